#include "sim/urliste.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/error.h"
#include "platform/messages.h"
#include "tests/sim/urliste_values.h"
#include "tests/support/error_of.h"

namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;

uint64_t OneMebibyte() { return kMiB; }
uint64_t NoMemory() { return 0; }

void ExpectOutOfMemory(const std::function<void()>& action) {
    EXPECT_EQ(ErrorOf(action), msg::kOutOfMemory);
}

TEST(Urliste, AppendKeepsRunOrderWhileGrowingAndDiscardEmpties) {
    Urliste urliste;
    EXPECT_TRUE(urliste.Empty());
    EXPECT_EQ(urliste.Size(), 0);
    EXPECT_TRUE(urliste.Values().empty());
    std::vector<double> appended;
    for (int i = 0; i < 5000; ++i) {
        appended.push_back(i % 7 * 0.5);
        urliste.Append(appended.back());
    }
    EXPECT_EQ(Values(urliste), appended);
    EXPECT_EQ(urliste.Size(), 5000);

    urliste.Discard();
    EXPECT_TRUE(urliste.Empty());
    EXPECT_EQ(urliste.Size(), 0);
    EXPECT_TRUE(urliste.Values().empty());
    urliste.Append(2.5);
    EXPECT_EQ(Values(urliste), std::vector<double>{2.5});
    EXPECT_EQ(urliste.Size(), 1);
}

// The sort moves values, never adds or drops one, and the list goes on at
// its end afterwards.
TEST(Urliste, SortKeepsTheSizeAndTheListGoesOnAfterIt) {
    Urliste urliste;
    for (int i = 0; i < 3000; ++i) urliste.Append((i * 7919) % 1000 * 0.25);
    urliste.Append(-1.0);
    ASSERT_TRUE(urliste.Sort());
    EXPECT_EQ(urliste.Size(), 3001);
    EXPECT_EQ(Values(urliste).front(), -1.0);
    EXPECT_EQ(Values(urliste).back(), 999 * 0.25);
    urliste.Append(0.5);
    EXPECT_EQ(urliste.Size(), 3002);
    EXPECT_EQ(Values(urliste).back(), 0.5);

    Urliste empty;
    EXPECT_TRUE(empty.Sort());
    EXPECT_TRUE(empty.Empty());
}

// Whether the values ascend is kept as they are appended and sorted, for
// the redraws that bisect instead of walking.
TEST(Urliste, KnowsWhetherItsValuesAscend) {
    Urliste urliste;
    EXPECT_TRUE(urliste.Ascending());
    for (const double value : {1.0, 2.0, 2.0, -0.0, 0.0}) urliste.Append(value);
    EXPECT_FALSE(urliste.Ascending());
    ASSERT_TRUE(urliste.Sort());
    EXPECT_TRUE(urliste.Ascending());
    urliste.Append(2.0);
    EXPECT_TRUE(urliste.Ascending());
    urliste.Append(1.5);
    EXPECT_FALSE(urliste.Ascending());
    urliste.Discard();
    EXPECT_TRUE(urliste.Ascending());
    urliste.Append(3.0);
    urliste.Append(-0.0);
    EXPECT_FALSE(urliste.Ascending());
}

// Several values at once are what appending each in turn makes: the values,
// their order and whether they ascend, across the growth of the array and
// with the drop at the first value of a group, inside one, or at none.
TEST(Urliste, AppendingSeveralIsAppendingEachInTurn) {
    const std::vector<std::vector<std::vector<double>>> runs = {
        {{}, {1.0}, {1.0, 2.0, 2.0}, {}, {3.0}},
        {{1.0, 2.0}, {1.5, 3.0}},
        {{1.0, 2.0}, {2.0, 1.0}},
        {{-0.0, 0.0}, {0.0, -0.0, 5.0}},
    };
    for (const auto& groups : runs) {
        Urliste together, oneByOne;
        for (const auto& group : groups) {
            together.Append(std::span<const double>(group));
            for (const double value : group) oneByOne.Append(value);
            EXPECT_EQ(Values(together), Values(oneByOne));
            EXPECT_EQ(together.Ascending(), oneByOne.Ascending());
        }
    }
    Urliste grown, oneByOne;
    std::vector<double> group(3000);
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < group.size(); ++i) group[i] = round + i * 1e-4;
        grown.Append(std::span<const double>(group));
        for (const double value : group) oneByOne.Append(value);
    }
    EXPECT_EQ(Values(grown), Values(oneByOne));
    EXPECT_TRUE(grown.Ascending());
}

// Room appended for values yet to come is the end of the list, within a
// reservation or grown without one; its values are not known to ascend
// until the list is sorted, and room for none changes nothing.
TEST(Urliste, RoomForValuesToComeIsFilledInPlace) {
    Urliste urliste;
    urliste.Append(1.0);
    urliste.Reserve(4);
    const std::span<double> none = urliste.AppendUnfilled(0);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(urliste.Ascending());
    const std::span<double> room = urliste.AppendUnfilled(3);
    ASSERT_EQ(room.size(), 3u);
    EXPECT_EQ(urliste.Size(), 4);
    EXPECT_FALSE(urliste.Ascending());
    room[0] = 2.0;
    room[1] = 3.0;
    room[2] = 4.0;
    urliste.Append(5.0);
    std::span<double> grown = urliste.AppendUnfilled(5000);
    for (size_t i = 0; i < grown.size(); ++i) grown[i] = 6.0 + static_cast<double>(i);
    const std::vector<double> values = Values(urliste);
    ASSERT_EQ(values.size(), 5005u);
    EXPECT_EQ(std::vector<double>(values.begin(), values.begin() + 6),
              (std::vector<double>{1.0, 2.0, 3.0, 4.0, 5.0, 6.0}));
    EXPECT_EQ(values.back(), 5005.0);
    ASSERT_TRUE(urliste.Sort());
    EXPECT_TRUE(urliste.Ascending());
}

TEST(Urliste, SortStopsWhenItsPollSaysSo) {
    Urliste urliste;
    for (int64_t i = 0; i < 300000; ++i)
        urliste.Append(static_cast<double>(i * 7919 % 100003) * 0.001);
    int polls = 0;
    EXPECT_FALSE(urliste.Sort([&polls] { return ++polls < 2; }));
    EXPECT_EQ(polls, 2);
    EXPECT_EQ(urliste.Size(), 300000);
    EXPECT_FALSE(urliste.Ascending());
}

TEST(Urliste, AppendAfterAReservationFillsItThenGrows) {
    Urliste urliste;
    urliste.Reserve(3);
    for (const double value : {3.0, 1.0, 2.0, 0.5, 4.0}) urliste.Append(value);
    EXPECT_EQ(Values(urliste), (std::vector<double>{3.0, 1.0, 2.0, 0.5, 4.0}));
    // A reservation counts the values to come, beside those held.
    urliste.Reserve(10000);
    for (int i = 0; i < 10000; ++i) urliste.Append(i);
    EXPECT_EQ(urliste.Size(), 10005);
    EXPECT_EQ(Values(urliste)[4], 4.0);
    EXPECT_EQ(Values(urliste).back(), 9999.0);
}

TEST(Urliste, ReservationBeyondAvailableMemoryIsRefused) {
    Urliste urliste;
    urliste.Append(1.0);
    // 2^40 values are 8 TiB, more than any machine this runs on.
    ExpectOutOfMemory([&] { urliste.Reserve(int64_t{1} << 40); });
    ExpectOutOfMemory([&] { urliste.Reserve(INT64_MAX); });
    EXPECT_EQ(Values(urliste), std::vector<double>{1.0});
    urliste.Append(2.0);
    EXPECT_EQ(Values(urliste), (std::vector<double>{1.0, 2.0}));
}

TEST(Urliste, ReservationLeavesAQuarterOfTheMemoryAndRoomToSort) {
    // Per value eight bytes and the one bit the sort may keep for a zero's
    // sign: 65 bits.
    Urliste urliste(OneMebibyte);
    const int64_t values = static_cast<int64_t>(kMiB / 4 * 3 * 8 / 65);
    ExpectOutOfMemory([&] { urliste.Reserve(values + 1); });
    urliste.Reserve(values);
}

TEST(Urliste, AppendRaisesWhenTheArrayCannotGrowAndLeavesTheListIntact) {
    Urliste empty(NoMemory);
    ExpectOutOfMemory([&] { empty.Append(1.0); });
    EXPECT_TRUE(empty.Empty());

    // Unreserved growth doubles the array; each new array is checked against
    // the memory reported, so a fixed budget of 1 MiB ends it at 1 MiB of
    // values at the latest.
    Urliste growing(OneMebibyte);
    int64_t appended = 0;
    ExpectOutOfMemory([&] {
        for (;; ++appended) growing.Append(static_cast<double>(appended));
    });
    EXPECT_GT(appended, 0);
    EXPECT_LE(appended, static_cast<int64_t>(kMiB / sizeof(double)));
    const std::vector<double> values = Values(growing);
    ASSERT_EQ(static_cast<int64_t>(values.size()), appended);
    EXPECT_EQ(values.back(), static_cast<double>(appended - 1));
}

}  // namespace

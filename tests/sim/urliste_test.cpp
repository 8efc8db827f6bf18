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

TEST(Urliste, AppendKeepsRunOrderAcrossChunksAndDiscardEmpties) {
    Urliste urliste;
    EXPECT_TRUE(urliste.Empty());
    EXPECT_EQ(urliste.Size(), 0);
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
    EXPECT_EQ(urliste.Head(), nullptr);
    urliste.Append(2.5);
    EXPECT_EQ(Values(urliste), std::vector<double>{2.5});
    EXPECT_EQ(urliste.Size(), 1);
    EXPECT_EQ(urliste.Head()->next, nullptr);
}

// The sorts and the layout move nodes or values, never add or drop one.
TEST(Urliste, SizeCountsTheNodesThroughSortsAndLayout) {
    Urliste urliste;
    for (int i = 0; i < 3000; ++i) urliste.Append((i * 7919) % 1000 * 0.25);
    urliste.Sort();
    EXPECT_EQ(urliste.Size(), 3000);
    urliste.LayOutInListOrder();
    EXPECT_EQ(urliste.Size(), 3000);
    urliste.Append(-1.0);
    urliste.SortAndLayOut();
    EXPECT_EQ(urliste.Size(), static_cast<int64_t>(Values(urliste).size()));
    EXPECT_EQ(urliste.Size(), 3001);
}

TEST(Urliste, AppendAfterAReservationFillsItThenGrows) {
    Urliste urliste;
    urliste.Reserve(3);
    for (const double value : {3.0, 1.0, 2.0, 0.5, 4.0}) urliste.Append(value);
    EXPECT_EQ(Values(urliste), (std::vector<double>{3.0, 1.0, 2.0, 0.5, 4.0}));
}

TEST(Urliste, ReservationBeyondAvailableMemoryIsRefused) {
    Urliste urliste;
    urliste.Append(1.0);
    // 2^40 nodes are 16 TiB, more than any machine this runs on.
    ExpectOutOfMemory([&] { urliste.Reserve(int64_t{1} << 40); });
    ExpectOutOfMemory([&] { urliste.Reserve(INT64_MAX); });
    EXPECT_EQ(Values(urliste), std::vector<double>{1.0});
    urliste.Append(2.0);
    EXPECT_EQ(Values(urliste), (std::vector<double>{1.0, 2.0}));
}

TEST(Urliste, ReservationLeavesAQuarterOfTheMemoryAndRoomToSort) {
    // Per node the node itself and two pointers of scratch for the sort (32
    // bytes with 64-bit pointers, 24 with the 32-bit ones of WebAssembly).
    Urliste urliste(OneMebibyte);
    const int64_t nodes = kMiB / 4 * 3 / (sizeof(UrlisteNode) + 2 * sizeof(UrlisteNode*));
    ExpectOutOfMemory([&] { urliste.Reserve(nodes + 1); });
    urliste.Reserve(nodes);
}

TEST(Urliste, AppendRaisesWhenNoChunkFitsAndLeavesTheListIntact) {
    Urliste empty(NoMemory);
    ExpectOutOfMemory([&] { empty.Append(1.0); });
    EXPECT_TRUE(empty.Empty());

    // Unreserved growth doubles the list; each new chunk is checked against
    // the memory reported, so a fixed budget of 1 MiB ends it at 1 MiB of
    // nodes at the latest.
    Urliste growing(OneMebibyte);
    int64_t appended = 0;
    ExpectOutOfMemory([&] {
        for (;; ++appended) growing.Append(static_cast<double>(appended));
    });
    EXPECT_GT(appended, 0);
    EXPECT_LE(appended, static_cast<int64_t>(kMiB / sizeof(UrlisteNode)));
    const std::vector<double> values = Values(growing);
    ASSERT_EQ(static_cast<int64_t>(values.size()), appended);
    EXPECT_EQ(values.back(), static_cast<double>(appended - 1));
}

TEST(Urliste, LayOutInListOrderPutsTheNodesSideBySideAndKeepsTheList) {
    Urliste urliste;
    const std::vector<double> values = {4.0, 1.0, 3.0, 1.0, 2.0};
    for (const double value : values) urliste.Append(value);
    urliste.Sort();
    const std::vector<double> sorted = Values(urliste);

    urliste.LayOutInListOrder();
    EXPECT_EQ(Values(urliste), sorted);
    for (const UrlisteNode* node = urliste.Head(); node->next != nullptr; node = node->next) {
        EXPECT_EQ(node->next, node + 1);
    }
    urliste.Append(0.5);
    EXPECT_EQ(Values(urliste).back(), 0.5);
}

uint64_t scriptedBytes = 0;
uint64_t ScriptedMemory() { return scriptedBytes; }

TEST(Urliste, LayOutInListOrderKeepsTheListWhenNoBlockFits) {
    scriptedBytes = kMiB;
    Urliste urliste(ScriptedMemory);
    for (const double value : {3.0, 1.0, 2.0}) urliste.Append(value);
    urliste.Sort();
    const UrlisteNode* head = urliste.Head();

    scriptedBytes = 0;
    urliste.LayOutInListOrder();
    EXPECT_EQ(urliste.Head(), head);
    EXPECT_EQ(Values(urliste), (std::vector<double>{1.0, 2.0, 3.0}));
}

}  // namespace

// The run's sort by value against the relinking sort followed by the layout:
// the same values in the same order, bit for bit, and nodes side by side.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/bit_cast.h"
#include "sim/urliste.h"
#include "tests/sim/urliste_values.h"

namespace {

uint64_t availableBytes = uint64_t{1} << 30;
uint64_t ScriptedMemory() { return availableBytes; }

std::vector<uint64_t> Bits(const std::vector<double>& values) {
    std::vector<uint64_t> bits;
    for (const double value : values) bits.push_back(BitCast<uint64_t>(value));
    return bits;
}

// How a list gets its nodes before it is sorted.
enum class Build {
    kReserved,  // one reserved chunk, as a run appends them
    kGrown,     // appended without reservation, over several chunks
    kRelinked,  // sorted once by relinking and appended to, so out of address order
};

void BuildList(Urliste& urliste, const std::vector<double>& values, Build build) {
    availableBytes = uint64_t{1} << 30;
    if (build == Build::kReserved) urliste.Reserve(static_cast<int64_t>(values.size()));
    if (build != Build::kRelinked) {
        for (const double value : values) urliste.Append(value);
        return;
    }
    const size_t half = values.size() / 2;
    for (size_t i = 0; i < half; ++i) urliste.Append(values[i]);
    urliste.Sort();
    for (size_t i = half; i < values.size(); ++i) urliste.Append(values[i]);
}

bool SideBySide(const Urliste& urliste) {
    for (const UrlisteNode* node = urliste.Head(); node != nullptr; node = node->next) {
        if (node->next != nullptr && node->next != node + 1) return false;
    }
    return true;
}

// Sorts `values` both ways, built each way, with and without memory for
// the scratch.
void ExpectSortedLikeTheRelinkingSort(const std::vector<double>& values) {
    for (const Build build : {Build::kReserved, Build::kGrown, Build::kRelinked}) {
        Urliste expected(ScriptedMemory);
        BuildList(expected, values, build);
        expected.Sort();
        expected.LayOutInListOrder();
        const std::vector<uint64_t> expectedBits = Bits(Values(expected));

        for (const uint64_t scratch : {uint64_t{1} << 30, uint64_t{0}}) {
            Urliste urliste(ScriptedMemory);
            BuildList(urliste, values, build);
            availableBytes = scratch;
            urliste.SortAndLayOut();
            EXPECT_EQ(Bits(Values(urliste)), expectedBits)
                << values.size() << " values, build " << static_cast<int>(build) << ", scratch "
                << scratch;
            if (scratch != 0) {
                EXPECT_TRUE(SideBySide(urliste)) << values.size() << " values";
            }
            // The list goes on at its last node.
            availableBytes = uint64_t{1} << 30;
            urliste.Append(-1.5);
            EXPECT_EQ(Values(urliste).back(), -1.5);
        }
    }
}

TEST(SortAndLayOut, RandomListsWithTiesOfEverySize) {
    std::mt19937 engine(20240611);
    for (const int distinctValues : {1, 2, 40, 100000}) {
        std::uniform_int_distribution<int> pick(0, distinctValues - 1);
        for (const size_t size : {2u, 3u, 64u, 513u, 1500u, 70000u}) {
            std::vector<double> values(size);
            for (double& value : values) value = pick(engine) * 0.06;
            ExpectSortedLikeTheRelinkingSort(values);
        }
    }
}

// Negative T comes from N < 0; -0.0 and 0.0 compare equal and must keep
// their order; the extremes of the double range order by their bits too.
TEST(SortAndLayOut, NegativeValuesSignedZerosAndExtremes) {
    const double inf = std::numeric_limits<double>::infinity();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double huge = std::numeric_limits<double>::max();
    ExpectSortedLikeTheRelinkingSort({-0.9999999999999999, 0.0, -0.0, -2.5, 0.0, -0.0, 4.64});
    ExpectSortedLikeTheRelinkingSort({-0.0, 0.0, -0.0});
    ExpectSortedLikeTheRelinkingSort({0.0, -0.0, 0.0, -0.0, 0.0});
    ExpectSortedLikeTheRelinkingSort(std::vector<double>(300, -0.9999999999999999));
    ExpectSortedLikeTheRelinkingSort(
        {inf, -inf, huge, -huge, tiny, -tiny, 0.0, -0.0, 1.0, -1.0, std::nextafter(1.0, 2.0)});

    std::mt19937 engine(5);
    std::uniform_int_distribution<int> pick(-50, 50);
    std::vector<double> mixed(5000);
    for (double& value : mixed) {
        const int drawn = pick(engine);
        value = drawn == 0 ? (engine() % 2 ? 0.0 : -0.0) : drawn * 0.25;
    }
    ExpectSortedLikeTheRelinkingSort(mixed);
}

TEST(SortAndLayOut, SortedReversedAndTinyLists) {
    std::vector<double> ascending(1000);
    for (size_t i = 0; i < ascending.size(); ++i) ascending[i] = static_cast<double>(i / 3);
    const std::vector<double> descending(ascending.rbegin(), ascending.rend());
    for (const auto& values :
         {ascending, descending, std::vector<double>{4.64}, std::vector<double>{2.0, 1.0}}) {
        ExpectSortedLikeTheRelinkingSort(values);
    }
    Urliste empty;
    empty.SortAndLayOut();
    EXPECT_TRUE(empty.Empty());
}

}  // namespace

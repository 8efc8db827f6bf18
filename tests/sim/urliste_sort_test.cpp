/*
 * Checks that sorting an Urliste leaves its nodes, not merely its values, in the order of a stable
 * ascending sort. Each list is appended in run order, sorted, and read back as the run indices of
 * its nodes, so that two equal values which traded places show up as a difference. Small lists are
 * compared with a plain exchange sort, the large one with std::stable_sort. Both ways of sorting
 * are driven through one shared memory budget, which has to be set before a list is built and
 * again before it is sorted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <unordered_map>
#include <vector>

#include "sim/urliste.h"
#include "tests/sim/urliste_values.h"

namespace {

// The exchange sort of adjacent nodes the list is defined by, as the oracle:
// passes over the whole list swap a node with its successor by relinking
// while it is strictly greater, until a pass makes no exchange.
struct OracleNode {
    double value;
    size_t runIndex;
    OracleNode* next;
};

std::vector<size_t> ExchangeSortOrder(const std::vector<double>& values) {
    // Sized once and never grown, since the nodes point at one another inside this vector.
    std::vector<OracleNode> nodes(values.size());
    OracleNode* head = nullptr;
    // Built from the back, so that each node's successor already exists when it is linked.
    for (size_t i = values.size(); i-- > 0;) {
        nodes[i] = {values[i], i, head};
        head = &nodes[i];
    }
    bool passWithoutExchange;
    do {
        passWithoutExchange = true;
        OracleNode* predecessor = nullptr;
        OracleNode* current = head;
        while (current != nullptr && current->next != nullptr) {
            OracleNode* successor = current->next;
            // Strictly greater: equal neighbours stay as they are, which makes the order stable
            // and lets the passes come to an end.
            if (current->value > successor->value) {
                (predecessor != nullptr ? predecessor->next : head) = successor;
                current->next = successor->next;
                successor->next = current;
                passWithoutExchange = false;
                // After the exchange the successor stands in front, so stepping on from it makes
                // the greater node current again and carries it further in the same pass. {3, 1,
                // 2} becomes 1, 3, 2 and then 1, 2, 3 in one pass; the second finds nothing to
                // exchange, and the result is {1, 2, 0}.
                current = successor;
            }
            predecessor = current;
            current = current->next;
        }
    } while (!passWithoutExchange);

    std::vector<size_t> order;
    for (const OracleNode* node = head; node != nullptr; node = node->next) {
        order.push_back(node->runIndex);
    }
    return order;
}

// The memory the lists below report as available: plenty while they are
// built, and none for the sort's scratch array when `kWithoutScratch` is
// chosen, so that both ways of sorting are checked.
uint64_t availableBytes = 0;
uint64_t ScriptedMemory() { return availableBytes; }

enum class Scratch { kWithScratch, kWithoutScratch };

// Sorts an Urliste of `values` and returns, for each node from the head on,
// the index of the experiment that appended it: node identity, not value.
std::vector<size_t> UrlisteSortOrder(const std::vector<double>& values, Scratch scratch) {
    availableBytes = uint64_t{1} << 30;
    Urliste urliste(ScriptedMemory);
    for (const double value : values) urliste.Append(value);
    std::unordered_map<const UrlisteNode*, size_t> runIndex;
    for (const UrlisteNode* node = urliste.Head(); node != nullptr; node = node->next) {
        // The size before the insertion is the index, so the head gets 0. Addresses identify nodes
        // only if the sort relinks them: were values moved between nodes instead, the order read
        // back would be 0, 1, 2 and so on.
        runIndex.emplace(node, runIndex.size());
    }
    if (scratch == Scratch::kWithoutScratch) availableBytes = 0;
    urliste.Sort();
    std::vector<size_t> order;
    for (const UrlisteNode* node = urliste.Head(); node != nullptr; node = node->next) {
        order.push_back(runIndex.at(node));
    }
    return order;
}

void ExpectSortedLikeTheOracle(const std::vector<double>& values) {
    const std::vector<size_t> expected = ExchangeSortOrder(values);
    for (const Scratch scratch : {Scratch::kWithScratch, Scratch::kWithoutScratch}) {
        EXPECT_EQ(UrlisteSortOrder(values, scratch), expected)
            << values.size() << " values, scratch " << static_cast<int>(scratch);
    }
}

TEST(SortUrliste, MatchesTheExchangeSortNodeForNodeOnRandomListsWithTies) {
    std::mt19937 engine(20240611);
    for (const int distinctValues : {1, 2, 5, 40}) {
        std::uniform_int_distribution<int> pick(0, distinctValues - 1);
        for (const size_t size : {2u, 3u, 7u, 64u, 100u, 513u, 1500u}) {
            std::vector<double> values(size);
            // With one distinct value every element is 0.0, and the expected order is the run
            // order itself.
            for (double& value : values) value = pick(engine) * 0.06;
            ExpectSortedLikeTheOracle(values);
        }
    }
}

TEST(SortUrliste, SortedReversedAndTinyLists) {
    std::vector<double> ascending(300);
    // Integer division gives each value three times: 0, 0, 0, 1, 1, 1, up to 99.
    for (size_t i = 0; i < ascending.size(); ++i) ascending[i] = static_cast<double>(i / 3);
    std::vector<double> descending(ascending.rbegin(), ascending.rend());
    std::vector<double> sawtooth;
    for (int repeat = 0; repeat < 4; ++repeat) {
        sawtooth.insert(sawtooth.end(), ascending.begin(), ascending.begin() + 50);
    }
    for (const auto& values : {ascending, descending, sawtooth, std::vector<double>{4.64},
                               std::vector<double>{2.0, 1.0}, std::vector<double>{}}) {
        ExpectSortedLikeTheOracle(values);
    }
}

TEST(SortUrliste, KeepsNegativeAndEqualValuesInRunOrder) {
    // The expected order is 3, 0, 2, 1, 4.
    const std::vector<double> values = {-0.9999999999999999, 0.0, -0.9999999999999999, -2.5, 0.0};
    ExpectSortedLikeTheOracle(values);
}

TEST(SortUrliste, LeavesTheListReadyForFurtherAppends) {
    // In the first list the sort changes which node is last, from 2.0 to 3.0; in the second it
    // does not. The 0.5 must follow 3.0 in both, though it is the smallest.
    for (const std::vector<double>& values :
         {std::vector<double>{3.0, 1.0, 2.0}, std::vector<double>{1.0, 2.0, 3.0}}) {
        for (const uint64_t available : {uint64_t{1} << 30, uint64_t{0}}) {
            availableBytes = uint64_t{1} << 30;
            Urliste urliste(ScriptedMemory);
            for (const double value : values) urliste.Append(value);
            availableBytes = available;
            urliste.Sort();
            availableBytes = uint64_t{1} << 30;
            urliste.Append(0.5);
            EXPECT_EQ(Values(urliste), (std::vector<double>{1.0, 2.0, 3.0, 0.5}));
        }
    }

    Urliste empty;
    empty.Sort();
    EXPECT_TRUE(empty.Empty());
    empty.Append(1.0);
    EXPECT_EQ(Values(empty), std::vector<double>{1.0});
}

TEST(SortUrliste, LargeRandomListIsSortedAndStable) {
    std::mt19937 engine(7);
    std::uniform_int_distribution<int> pick(0, 300);
    std::vector<double> values(200000);
    for (double& value : values) value = pick(engine) * 0.06;
    std::vector<size_t> expected(values.size());
    for (size_t i = 0; i < expected.size(); ++i) expected[i] = i;
    // Sorts indices by the values they refer to, as the exchange sort's quadratic time would be
    // too long for 200000 values. Only 301 distinct values occur, so ties are plentiful.
    std::stable_sort(expected.begin(), expected.end(),
                     [&](size_t a, size_t b) { return values[a] < values[b]; });
    for (const Scratch scratch : {Scratch::kWithScratch, Scratch::kWithoutScratch}) {
        EXPECT_EQ(UrlisteSortOrder(values, scratch), expected);
    }
}

}  // namespace

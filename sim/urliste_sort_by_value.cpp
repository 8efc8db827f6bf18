#include <algorithm>

#include "platform/bit_cast.h"
#include "sim/radix_sort.h"
#include "sim/urliste.h"

// Sorting the values rather than the nodes: a radix sort over a compact
// array of keys reads and writes memory front to back, where sorting node
// pointers by their values jumps through the whole list at every step. The
// result is the same list of values: keys equal as numbers are equal bit for
// bit, except -0.0 and +0.0, which are kept apart from the sort and go back
// into the list in their order.

void Urliste::SortAndLayOut() {
    if (size_ < 2) return;
    const size_t count = static_cast<size_t>(size_);
    // The keys and the radix sort's buffer, in one array.
    LargeArray<uint64_t> scratch;
    if (FitsInMemory(size_, 2 * sizeof(uint64_t))) {
        scratch = AllocateLargeArray<uint64_t>(2 * count);
    }
    if (!scratch) {
        Sort();
        LayOutInListOrder();
        return;
    }
    uint64_t* keys = scratch.get();
    uint64_t* buffer = keys + count;

    // Non-zero values to the front as keys; zeros to the back as they are,
    // the first one last, so that their signs survive in list order.
    size_t nonzero = 0;
    size_t zerosFrom = count;
    bool sideBySide = true;
    for (const UrlisteNode* node = head_; node != nullptr; node = node->next) {
        if (node->value == 0) {
            keys[--zerosFrom] = BitCast<uint64_t>(node->value);
        } else {
            keys[nonzero++] = SortKeyOf(node->value);
        }
        sideBySide = sideBySide && (node->next == nullptr || node->next == node + 1);
    }
    const uint64_t* sorted = RadixSortKeys(keys, buffer, nonzero);
    const auto isNegative = [](uint64_t key) { return key < kSignBit; };
    const auto negatives =
        static_cast<size_t>(std::partition_point(sorted, sorted + nonzero, isNegative) - sorted);

    // The negative values, the zeros, the positive values.
    UrlisteNode* node = head_;
    for (size_t i = 0; i < negatives; ++i, node = node->next) {
        node->value = ValueOfSortKey(sorted[i]);
    }
    for (size_t i = count; i-- > nonzero; node = node->next) {
        node->value = BitCast<double>(keys[i]);
    }
    for (size_t i = negatives; i < nonzero; ++i, node = node->next) {
        node->value = ValueOfSortKey(sorted[i]);
    }

    // A run appends its nodes side by side, so it is laid out already; any
    // other list is laid out once the scratch is given back.
    scratch.reset();
    if (!sideBySide) LayOutInListOrder();
}

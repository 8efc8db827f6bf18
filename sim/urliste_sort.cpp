#include <algorithm>
#include <array>
#include <memory>
#include <new>

#include "sim/urliste.h"

// SortUrliste: a stable ascending sort that only relinks nodes and never
// copies a value. A list that is already in order costs one pass.
//
// The usual way is a stable sort of an array of node pointers by the nodes'
// values, then relinking in that order: the array is walked sequentially, so
// the processor loads many nodes at once. A merge sort on the links alone
// follows one pointer at a time and waits on memory at every node once the
// list outgrows the caches, which makes it several times slower for 10^6
// nodes. It remains the way when memory for the array cannot be had, so a
// run that fitted never fails at its sort.

namespace {

// A sorted piece of the list whose last node has a null next.
struct Run {
    UrlisteNode* head = nullptr;
    UrlisteNode* tail = nullptr;
};

bool IsSorted(const UrlisteNode* head, int64_t& count) {
    count = 0;
    bool sorted = true;
    for (const UrlisteNode* node = head; node != nullptr; node = node->next) {
        ++count;
        if (node->next != nullptr && node->next->value < node->value) sorted = false;
    }
    return sorted;
}

Run SortThroughArray(UrlisteNode* head, int64_t count, UrlisteNode** order) {
    UrlisteNode** end = order;
    for (UrlisteNode* node = head; node != nullptr; node = node->next) *end++ = node;
    std::stable_sort(
        order, end, [](const UrlisteNode* a, const UrlisteNode* b) { return a->value < b->value; });
    for (int64_t i = 0; i + 1 < count; ++i) order[i]->next = order[i + 1];
    order[count - 1]->next = nullptr;
    return {order[0], order[count - 1]};
}

// Cuts the longest non-decreasing run off the front of `rest`.
Run TakeRun(UrlisteNode*& rest) {
    Run run{rest, rest};
    while (run.tail->next != nullptr && !(run.tail->next->value < run.tail->value)) {
        run.tail = run.tail->next;
    }
    rest = run.tail->next;
    run.tail->next = nullptr;
    return run;
}

// Merges two non-empty runs whose nodes in `earlier` all came before those in
// `later`. A node of `later` goes first only when it is strictly smaller, so
// equal values keep their order.
Run Merge(Run earlier, Run later) {
    UrlisteNode* a = earlier.head;
    UrlisteNode* b = later.head;
    UrlisteNode* head = nullptr;
    UrlisteNode** link = &head;
    for (;;) {
        if (b->value < a->value) {
            *link = b;
            link = &b->next;
            b = b->next;
            if (b == nullptr) {
                *link = a;
                return {head, earlier.tail};
            }
        } else {
            *link = a;
            link = &a->next;
            a = a->next;
            if (a == nullptr) {
                *link = b;
                return {head, later.tail};
            }
        }
    }
}

// A natural merge sort on the links: the list is cut into its ascending runs,
// which are merged bottom-up. pending[i] holds 2^i runs merged, or nothing,
// like the bits of a binary counter; a higher slot always holds earlier
// nodes. Merging equal counts of runs keeps the merges balanced.
Run MergeSort(UrlisteNode* head) {
    std::array<Run, 64> pending{};
    UrlisteNode* rest = head;
    while (rest != nullptr) {
        Run run = TakeRun(rest);
        size_t slot = 0;
        for (; pending[slot].head != nullptr; ++slot) {
            run = Merge(pending[slot], run);
            pending[slot] = Run{};
        }
        pending[slot] = run;
    }
    Run sorted;
    for (const Run& run : pending) {
        if (run.head != nullptr) sorted = sorted.head == nullptr ? run : Merge(run, sorted);
    }
    return sorted;
}

}  // namespace

void Urliste::Sort() {
    int64_t count = 0;
    if (IsSorted(head_, count)) return;
    // The pointer array and the stable sort's buffer of up to as many again.
    std::unique_ptr<UrlisteNode*[]> order;
    if (FitsInMemory(count, 2 * sizeof(UrlisteNode*))) {
        order.reset(new (std::nothrow) UrlisteNode*[static_cast<size_t>(count)]);
    }
    const Run sorted = order ? SortThroughArray(head_, count, order.get()) : MergeSort(head_);
    head_ = sorted.head;
    tail_ = sorted.tail;
}

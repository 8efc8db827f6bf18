#include <array>

#include "sim/urliste.h"

// SortUrliste as a natural merge sort on the linked list: it cuts the list
// into its ascending runs and merges them bottom-up, relinking nodes and never
// copying a value. It costs O(n log n) comparisons, a single pass when the
// list is already sorted, and keeps equal values in run order.

namespace {

// A sorted piece of the list whose last node has a null next.
struct Run {
    UrlisteNode* head = nullptr;
    UrlisteNode* tail = nullptr;
};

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

// Merges two non-empty runs whose nodes in `earlier` all ran before those in
// `later`. A node of `later` goes first only when it is strictly smaller, so
// equal values keep their run order.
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

}  // namespace

void Urliste::Sort() {
    // pending[i] holds 2^i runs merged, or nothing, like the bits of a binary
    // counter; a higher slot always holds earlier nodes. Merging equal counts
    // of runs keeps the merges balanced, and merging as soon as a pair is
    // complete works on nodes that were touched recently.
    std::array<Run, 64> pending{};
    UrlisteNode* rest = head_;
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
    head_ = sorted.head;
    tail_ = sorted.tail;
}

#pragma once

#include <cstdint>

#include "sim/urliste.h"

// The walks the evaluations and the plot make over the list, in list order
// from the head. Naming them keeps the one rule that differs between callers
// visible at the call: whether the last node takes part.

// Every node.
template <typename Visit>
void ForEachNode(const UrlisteNode* head, Visit visit) {
    for (const UrlisteNode* node = head; node != nullptr; node = node->next) visit(*node);
}

// How many nodes the list from `head` on holds: the count for callers that
// have only the head, not the Urliste.
inline int64_t NodeCount(const UrlisteNode* head) {
    int64_t count = 0;
    ForEachNode(head, [&count](const UrlisteNode&) { ++count; });
    return count;
}

// Every node that has a successor: all but the last. visit(node) may read
// the successor as node.next.
template <typename Visit>
void ForEachNodeWithSuccessor(const UrlisteNode* head, Visit visit) {
    for (const UrlisteNode* node = head; node != nullptr && node->next != nullptr;
         node = node->next) {
        visit(*node);
    }
}

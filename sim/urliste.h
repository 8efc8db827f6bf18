#pragma once

#include <cstdint>

struct UrlisteNode {
    double value;
    UrlisteNode* next;
};

// The singly linked list of the T values of the last completed run. It owns
// its nodes; every other part only reads them through Head().
class Urliste {
public:
    Urliste() = default;
    ~Urliste();
    Urliste(const Urliste&) = delete;
    Urliste& operator=(const Urliste&) = delete;

    const UrlisteNode* Head() const { return head_; }
    bool Empty() const { return head_ == nullptr; }

    // Makes sure `count` nodes can be held before a run appends them; raises
    // "Speicher reicht nicht aus" when they cannot.
    void Reserve(int64_t count);
    // Appends a node at the end; raises "Speicher reicht nicht aus" when
    // memory runs out.
    void Append(double value);
    // SortUrliste: stable ascending sort by relinking nodes.
    void Sort();
    // DiscardUrliste: frees every node; the list is empty afterwards.
    void Discard();

private:
    UrlisteNode* head_ = nullptr;
    UrlisteNode* tail_ = nullptr;
};

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sim/available_memory.h"
#include "sim/large_array.h"

struct UrlisteNode {
    double value;
    UrlisteNode* next;
};

// The singly linked list of the T values of the last completed run. It owns
// its nodes; every other part only reads them through Head().
//
// The nodes live in chunks the list allocates and frees as a whole: a run
// reserves one chunk for all of its nodes before the first throw, which is
// both faster than one allocation per node and the point where a run that
// cannot fit is refused. Memory is only taken when it fits into three
// quarters of what the probe reports as available, so a huge run gets
// "Speicher reicht nicht aus" instead of the out-of-memory killer; the last
// quarter stays for the rest of the program and the machine. A reservation
// also counts the scratch memory the fast sorts need, two 8-byte words per
// node, so a run that is admitted can be sorted fast without waiting on
// memory.
class Urliste {
  public:
    // Reports the bytes of memory still available; injectable for tests.
    using MemoryProbe = uint64_t (*)();

    Urliste() = default;
    explicit Urliste(MemoryProbe probe) : probe_(probe) {}
    ~Urliste();
    Urliste(const Urliste&) = delete;
    Urliste& operator=(const Urliste&) = delete;

    const UrlisteNode* Head() const { return head_; }
    bool Empty() const { return head_ == nullptr; }
    // The number of nodes, kept as they are appended: no walk.
    int64_t Size() const { return size_; }

    // Makes sure `count` nodes can be held, and sorted, before a run appends
    // them; raises "Speicher reicht nicht aus" when they cannot.
    void Reserve(int64_t count);
    // Appends a node at the end; raises "Speicher reicht nicht aus" when
    // memory runs out.
    void Append(double value);
    // SortUrliste: stable ascending sort by relinking nodes.
    void Sort();
    // Moves the nodes, each with its value, into one block in list order, so
    // that every later walk of a sorted list reads memory front to back
    // instead of jumping; each evaluation and redraw walks the whole list.
    // Keeps the list as it is when the block cannot be had.
    void LayOutInListOrder();
    // The values and the layout that Sort followed by LayOutInListOrder
    // give, at the speed of an array: the values are sorted as numbers in a
    // compact array and written back into the nodes in list order, so nodes
    // keep their places and take new values. Falls back to the two steps
    // when the array's memory cannot be had.
    void SortAndLayOut();
    // DiscardUrliste: frees every node; the list is empty afterwards.
    void Discard();

  private:
    // Whether `count` items of `size` bytes fit into three quarters of the
    // memory the probe reports.
    bool FitsInMemory(int64_t count, size_t size) const;
    // Takes a chunk for `count` more nodes; the list is unchanged when that
    // raises.
    void AddChunk(int64_t count);

    UrlisteNode* head_ = nullptr;
    UrlisteNode* tail_ = nullptr;
    int64_t size_ = 0;

    MemoryProbe probe_ = AvailableMemoryBytes;
    std::vector<LargeArray<UrlisteNode>> chunks_;
    int64_t capacity_ = 0;             // nodes in all chunks
    UrlisteNode* unused_ = nullptr;    // first unused node of the newest chunk
    UrlisteNode* chunkEnd_ = nullptr;  // end of the newest chunk
};

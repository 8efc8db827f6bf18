#include "sim/urliste.h"

#include <algorithm>
#include <limits>
#include <new>

#include "platform/error.h"
#include "platform/messages.h"

namespace {

// Growth of a list that was not reserved: chunks double with the list, from a
// small first chunk up to a size that keeps each memory check meaningful.
constexpr int64_t kSmallestChunk = 1024;
constexpr int64_t kLargestGrowth = int64_t{1} << 20;

// A node, and its share of the sorts' scratch: a pointer in the array that
// is sorted and one in the stable sort's buffer, or a key in the radix sort's
// array and one in its buffer.
constexpr size_t kBytesPerSortableNode = sizeof(UrlisteNode) + 2 * sizeof(UrlisteNode*);

}  // namespace

Urliste::~Urliste() { Discard(); }

bool Urliste::FitsInMemory(int64_t count, size_t size) const {
    if (count < 0 || static_cast<uint64_t>(count) > std::numeric_limits<uint64_t>::max() / size) {
        return false;
    }
    const uint64_t bytes = static_cast<uint64_t>(count) * size;
    const uint64_t available = probe_();
    return bytes <= available - available / 4;
}

void Urliste::Reserve(int64_t count) {
    if (count <= chunkEnd_ - unused_) return;
    if (!FitsInMemory(count, kBytesPerSortableNode)) throw KubelnError(msg::kOutOfMemory);
    AddChunk(count);
}

void Urliste::Append(double value) {
    if (unused_ == chunkEnd_) AddChunk(std::clamp(capacity_, kSmallestChunk, kLargestGrowth));
    UrlisteNode* node = unused_++;
    node->value = value;
    node->next = nullptr;
    if (tail_ != nullptr) {
        tail_->next = node;
    } else {
        head_ = node;
    }
    tail_ = node;
    ++size_;
}

void Urliste::LayOutInListOrder() {
    if (size_ == 0 || !FitsInMemory(size_, sizeof(UrlisteNode))) return;
    LargeArray<UrlisteNode> block = AllocateLargeArray<UrlisteNode>(static_cast<size_t>(size_));
    if (!block) return;
    UrlisteNode* out = block.get();
    for (const UrlisteNode* node = head_; node != nullptr; node = node->next, ++out) {
        *out = {node->value, out + 1};
    }
    UrlisteNode* first = block.get();
    chunks_.clear();
    chunks_.push_back(std::move(block));
    head_ = first;
    tail_ = first + size_ - 1;
    tail_->next = nullptr;
    capacity_ = size_;
    unused_ = chunkEnd_ = first + size_;
}

void Urliste::Discard() {
    chunks_.clear();
    capacity_ = 0;
    unused_ = chunkEnd_ = nullptr;
    head_ = tail_ = nullptr;
    size_ = 0;
}

void Urliste::AddChunk(int64_t count) {
    if (!FitsInMemory(count, sizeof(UrlisteNode))) throw KubelnError(msg::kOutOfMemory);
    LargeArray<UrlisteNode> chunk = AllocateLargeArray<UrlisteNode>(static_cast<size_t>(count));
    if (!chunk) throw KubelnError(msg::kOutOfMemory);
    try {
        chunks_.push_back(std::move(chunk));
    } catch (const std::bad_alloc&) {
        throw KubelnError(msg::kOutOfMemory);
    }
    capacity_ += count;
    unused_ = chunks_.back().get();
    chunkEnd_ = unused_ + count;
}

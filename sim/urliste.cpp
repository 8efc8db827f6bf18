/*
 * Keeps a growing array of doubles and a flag telling whether they ascend. Both ways of appending
 * grow the array on demand, while reserving first sizes it for a whole run. Growth goes through
 * one memory check and one copy, so a refusal leaves the list as it was. Sorting works on the
 * filled part and sets the flag anew.
 */
#include "sim/urliste.h"

#include <algorithm>
#include <limits>

#include "platform/error.h"
#include "platform/messages.h"

namespace {

// Growth of a list that was not reserved: the array doubles with the list,
// from a small first size, so that each value is copied a few times at most.
constexpr int64_t kSmallest = 1024;

}  // namespace

bool Urliste::FitsInMemory(int64_t count) const {
    // Eight bytes a value, and one bit for the sign of a zero that the sort
    // may keep aside.
    constexpr uint64_t kBitsPerValue = 8 * sizeof(double) + 1;
    // Keeps the multiplication below from wrapping round to a small size that would seem to fit.
    if (count < 0 ||
        static_cast<uint64_t>(count) > std::numeric_limits<uint64_t>::max() / kBitsPerValue) {
        return false;
    }
    const uint64_t bytes = (static_cast<uint64_t>(count) * kBitsPerValue + 7) / 8;
    const uint64_t available = probe_();
    // With 12000 bytes available, up to 9000 may be taken.
    return bytes <= available - available / 4;
}

void Urliste::Reserve(int64_t count) {
    if (count <= capacity_ - size_) return;
    if (count > std::numeric_limits<int64_t>::max() - size_) {
        throw KubelnError(msg::kOutOfMemory);
    }
    Grow(size_ + count);
}

void Urliste::Append(double value) {
    // A full list grows from 0 to 1024, then to 2048 and 4096.
    if (size_ == capacity_) Grow(size_ + std::max(capacity_, kSmallest));
    if (size_ > 0 && value < values_[static_cast<size_t>(size_ - 1)]) ascending_ = false;
    values_[static_cast<size_t>(size_++)] = value;
}

void Urliste::Append(std::span<const double> values) {
    double previous = size_ > 0        ? values_[static_cast<size_t>(size_ - 1)]
                      : values.empty() ? 0.0
                                       : values[0];
    bool ascending = ascending_;
    for (const double value : values) {
        ascending = ascending && !(value < previous);
        previous = value;
    }
    // This clears ascending_, so the result worked out above is stored only after the copy.
    const std::span<double> room = AppendUnfilled(static_cast<int64_t>(values.size()));
    std::copy(values.begin(), values.end(), room.begin());
    ascending_ = ascending;
}

std::span<double> Urliste::AppendUnfilled(int64_t count) {
    // With 1000 values in room for 1024, adding 100 grows to 2024, adding 5000 to 6000.
    if (count > capacity_ - size_) Grow(size_ + std::max({count, capacity_, kSmallest}));
    const std::span<double> room(values_.get() + size_, static_cast<size_t>(count));
    size_ += count;
    if (count > 0) ascending_ = false;
    return room;
}

bool Urliste::Sort(const SortKeepGoing& keepGoing, int threads) {
    // A cancelled sort leaves the flag false.
    ascending_ = SortValues({values_.get(), static_cast<size_t>(size_)}, keepGoing, threads) ==
                 SortOutcome::sorted;
    return ascending_;
}

void Urliste::Discard() {
    values_.reset();
    size_ = 0;
    capacity_ = 0;
    ascending_ = true;
}

void Urliste::Grow(int64_t capacity) {
    if (!FitsInMemory(capacity)) throw KubelnError(msg::kOutOfMemory);
    LargeArray<double> grown = AllocateLargeArray<double>(static_cast<size_t>(capacity));
    if (!grown) throw KubelnError(msg::kOutOfMemory);
    // Both arrays exist until the copy is done.
    std::copy(values_.get(), values_.get() + size_, grown.get());
    values_ = std::move(grown);
    capacity_ = capacity;
}

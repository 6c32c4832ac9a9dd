// The kernel's list: an ordered sequence with ring-style positional access.
//
// Positions are clamped the way the rest of the kernel relies on: a position at or past
// the end means the last element, a negative one the first. Storage is contiguous, so
// walking a list is linear and positional access is constant time.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace quarn {

template <class T>
class RingList {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }

    // Places the value after the last element.
    void Append(T value) { items_.push_back(std::move(value)); }

    // Places the value before element 0, so that it becomes element 0.
    void PushFront(T value) { items_.insert(items_.begin(), std::move(value)); }

    // Places a copy of the value immediately before element n (clamped as in ValueAt).
    // On an empty list nothing is inserted and 0 is returned; otherwise 1.
    int InsertAt(const T& value, int n) {
        if (items_.empty()) return 0;
        items_.insert(items_.begin() + Clamp(n), value);
        return 1;
    }

    // Element n; n >= Count() gives the last element, n < 0 the first.
    // The list must not be empty.
    T& ValueAt(int n) { return items_[Clamp(n)]; }
    const T& ValueAt(int n) const { return items_[Clamp(n)]; }

    // As ValueAt, but null on an empty list.
    T* Find(int n) { return items_.empty() ? nullptr : &items_[Clamp(n)]; }
    const T* Find(int n) const { return items_.empty() ? nullptr : &items_[Clamp(n)]; }

    // Removes element n (clamped); nothing on an empty list.
    void RemoveAt(int n) {
        if (!items_.empty()) items_.erase(items_.begin() + Clamp(n));
    }

    void Clear() { items_.clear(); }

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

private:
    std::size_t Clamp(int n) const {
        if (n < 0) return 0;
        std::size_t s = items_.size();
        return static_cast<std::size_t>(n) >= s ? s - 1 : static_cast<std::size_t>(n);
    }

    std::vector<T> items_;
};

// Lists of numbers (cell lists, candidate lists) and of support nodes.
using IndexList = RingList<int>;
using NodeList = RingList<int>;

}  // namespace quarn

/*
 * Stores a binary heap in one vector, with the greatest item at slot 0. Enqueue appends and sifts
 * up, Dequeue moves the last item to the root and sifts down, and Swap keeps each item's
 * QueueIndex equal to its slot. That index lets Contains and UpdateElement find an item without
 * searching, so other code must not change it while the item is queued.
 */
#pragma once
// A max-heap of items (by their CompareTo) in an array of fixed capacity. Items are not owned.
#include <utility>
#include <vector>

#include "common/utility/i_queueable.h"
#include "engine/core/log.h"

namespace Orvak::Common::Utility {

template <class T>
class PriorityQueue {
  public:
    // The array is sized here and never grows; a zero or negative maxItems gives a queue that
    // refuses every item.
    explicit PriorityQueue(int maxItems)
        : _items(static_cast<size_t>(maxItems > 0 ? maxItems : 0), nullptr) {}

    int Count() const { return _currentItemCount; }
    int Capacity() const { return static_cast<int>(_items.size()); }

    // A full queue refuses the item (logged) and answers false.
    bool Enqueue(T* item) {
        if (!item) return false;
        if (_currentItemCount >= Capacity()) {
            engine::Log::Error("PriorityQueue: full at {} items; the item is not queued", Capacity());
            return false;
        }
        // SortUp starts from the item's own index, so it must be set first.
        item->SetQueueIndex(_currentItemCount);
        _items[static_cast<size_t>(_currentItemCount)] = item;
        ++_currentItemCount;
        SortUp(item);
        return true;
    }

    // Null (logged) when the queue is empty.
    T* Dequeue() {
        if (_currentItemCount == 0) {
            engine::Log::Error("PriorityQueue: Dequeue on an empty queue");
            return nullptr;
        }
        T* first = _items[0];
        --_currentItemCount;
        // When the last item leaves, this copies slot 0 onto itself, the next line clears it and
        // the sift is skipped.
        _items[0] = _items[static_cast<size_t>(_currentItemCount)];
        _items[static_cast<size_t>(_currentItemCount)] = nullptr;
        if (_currentItemCount > 0) {
            _items[0]->SetQueueIndex(0);
            SortDown(_items[0]);
        }
        return first;
    }

    // After the item's priority rose.
    void UpdateElement(T* item) {
        if (Contains(item)) SortUp(item);
    }

    // Dequeue does not reset the item's index, so the slot itself must be compared too.
    bool Contains(const T* item) const {
        if (!item) return false;
        int i = item->QueueIndex();
        return i >= 0 && i < _currentItemCount && _items[static_cast<size_t>(i)] == item;
    }

  private:
    void SortUp(T* item) {
        while (true) {
            int index = item->QueueIndex();
            if (index == 0) return;
            // Slot 4 has its parent at (4 - 1) / 2 = 1, whose children are slots 3 and 4.
            T* parent = _items[static_cast<size_t>((index - 1) / 2)];
            if (item->CompareTo(*parent) <= 0) return;
            Swap(item, parent);
        }
    }

    void SortDown(T* item) {
        while (true) {
            int left = item->QueueIndex() * 2 + 1;
            int right = left + 1;
            if (left >= _currentItemCount) return;
            // The greater child must rise, or it would end up below its lesser sibling.
            int swapIndex = left;
            if (right < _currentItemCount &&
                _items[static_cast<size_t>(right)]->CompareTo(*_items[static_cast<size_t>(left)]) > 0)
                swapIndex = right;
            T* child = _items[static_cast<size_t>(swapIndex)];
            if (child->CompareTo(*item) <= 0) return;
            Swap(item, child);
        }
    }

    void Swap(T* a, T* b) {
        int ia = a->QueueIndex();
        int ib = b->QueueIndex();
        _items[static_cast<size_t>(ia)] = b;
        _items[static_cast<size_t>(ib)] = a;
        a->SetQueueIndex(ib);
        b->SetQueueIndex(ia);
    }

    std::vector<T*> _items;
    int _currentItemCount = 0;
};

}  // namespace Orvak::Common::Utility

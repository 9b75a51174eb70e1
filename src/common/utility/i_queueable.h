#pragma once
// An item of a PriorityQueue: the queue keeps its slot index in it; the order comes from
// CompareTo (greater first).
namespace Orvak::Common::Utility {

template <class T>
class IQueueable {
  public:
    virtual ~IQueueable() = default;
    virtual float Priority() const = 0;
    virtual int QueueIndex() const = 0;
    virtual void SetQueueIndex(int index) = 0;
    virtual long long InsertionIndex() const = 0;
    virtual void SetInsertionIndex(long long index) = 0;
    // Positive when this item should leave the queue before `other`.
    virtual int CompareTo(const T& other) const = 0;
};

}  // namespace Orvak::Common::Utility

#pragma once
// A handle to an engine object that reads as null once the object is freed. Compares and hashes
// by identity; never dangles.
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle_(object ? object->handle() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : handle_(other.handle_) {}

    T* get() const {
        if (!handle_ || !handle_->object) return nullptr;
        return static_cast<T*>(static_cast<Object*>(handle_->object));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    // True when this handle ever pointed at an object, even one now freed.
    bool assigned() const { return handle_ != nullptr; }
    const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }

    template <class U>
    bool operator==(const Ref<U>& o) const {
        return handle_ == o.handle();
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

  private:
    template <class U>
    friend class Ref;
    std::shared_ptr<ObjectHandle> handle_;
};

// Checked down-cast of a reference (null when the object is not a T).
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(static_cast<Object*>(r.get())));
}

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept {
        return std::hash<const void*>()(r.handle().get());
    }
};

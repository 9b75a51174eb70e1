#pragma once
// A multicast event that refuses a listener already registered (same target, same function).
// Before each raise the duplicate guard forgets listeners whose target is absent (free
// functions) or destroyed; listeners of destroyed targets are never called.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/object.h"

namespace Orvak::Common::Utility {

// Identity of a listener: what it is bound to and which function it calls. An engine object is
// known by its instance id, never by its address: a new object made where a destroyed one stood
// is a different listener. Plain objects are known by address and remove their listeners before
// they go (their events cannot see them die).
struct ListenerKey {
    const void* target = nullptr;                        // a plain target; null for free functions
    int64_t targetId = 0;                                // an engine target's instance id
    std::shared_ptr<engine::ObjectHandle> engineTarget;  // set when the target is an engine object
    unsigned char function[2 * sizeof(void*)] = {};
    size_t functionSize = 0;

    bool targetAbsentOrDestroyed() const {
        if (engineTarget) return engineTarget->object == nullptr;
        return target == nullptr;
    }
    bool targetDestroyed() const { return engineTarget && engineTarget->object == nullptr; }
    bool operator==(const ListenerKey& o) const {
        return target == o.target && targetId == o.targetId && functionSize == o.functionSize &&
               std::memcmp(function, o.function, functionSize) == 0;
    }
};

struct ListenerKeyHash {
    size_t operator()(const ListenerKey& k) const noexcept {
        size_t h = std::hash<const void*>()(k.target) ^ std::hash<int64_t>()(k.targetId);
        for (size_t i = 0; i < k.functionSize; ++i)
            h = h * 131 + k.function[i];
        return h;
    }
};

template <class... Args>
class SecureEventBase {
  public:
    struct Listener {
        ListenerKey key;
        std::function<void(Args...)> call;
    };

    // A member function of `target`.
    template <class T, class R, class... P>
    static Listener Bind(T* target, R (T::*fn)(P...)) {
        Listener l;
        SetTarget(l.key, target);
        SetFunction(l.key, fn);
        l.call = [target, fn](Args... a) { (target->*fn)(a...); };
        return l;
    }
    // A free or static function.
    static Listener Bind(void (*fn)(Args...)) {
        Listener l;
        SetFunction(l.key, fn);
        l.call = fn;
        return l;
    }
    // A callable bound to `target`, identified by `id` (lambdas have no stable identity).
    template <class T, class F>
    static Listener Bind(T* target, const void* id, F&& f) {
        Listener l;
        SetTarget(l.key, target);
        SetFunction(l.key, id);
        l.call = std::forward<F>(f);
        return l;
    }

    void AddListener(const Listener& l, bool noDuplicates = true) {
        if (noDuplicates && HasListener(l)) return;
        list_.push_back(l);
        guard_.insert(l.key);
    }
    void RemoveListener(const Listener& l) {
        std::erase_if(list_, [&](const Listener& x) { return x.key == l.key; });
        guard_.erase(l.key);
    }
    void RemoveAllListeners() {
        list_.clear();
        guard_.clear();
    }
    bool HasListener(const Listener& l) const { return guard_.count(l.key) > 0; }

    template <class T, class R, class... P>
    void AddListener(T* target, R (T::*fn)(P...)) {
        AddListener(Bind(target, fn));
    }
    template <class T, class R, class... P>
    void RemoveListener(T* target, R (T::*fn)(P...)) {
        RemoveListener(Bind(target, fn));
    }
    template <class T, class R, class... P>
    bool HasListener(T* target, R (T::*fn)(P...)) const {
        return HasListener(Bind(target, fn));
    }
    void AddListener(void (*fn)(Args...)) { AddListener(Bind(fn)); }
    void RemoveListener(void (*fn)(Args...)) { RemoveListener(Bind(fn)); }
    bool HasListener(void (*fn)(Args...)) const { return HasListener(Bind(fn)); }

    void Invoke(Args... args) {
        CleanEvent();
        // Listeners added or removed while raising take effect from the next raise.
        auto snapshot = list_;
        for (auto& l : snapshot) {
            if (l.key.targetDestroyed()) continue;
            if (l.call) l.call(args...);
        }
    }

    SecureEventBase& operator+=(const Listener& l) {
        AddListener(l);
        return *this;
    }
    SecureEventBase& operator-=(const Listener& l) {
        RemoveListener(l);
        return *this;
    }

    size_t registrationCount() const { return list_.size(); }

  private:
    void CleanEvent() {
        for (auto it = guard_.begin(); it != guard_.end();) {
            if (it->targetAbsentOrDestroyed())
                it = guard_.erase(it);
            else
                ++it;
        }
    }
    template <class T>
    static void SetTarget(ListenerKey& k, T* target) {
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            if (!target) return;
            auto* object = static_cast<const engine::Object*>(target);
            k.targetId = object->instanceId();
            k.engineTarget = object->handle();
        } else {
            k.target = static_cast<const void*>(target);
        }
    }
    template <class F>
    static void SetFunction(ListenerKey& k, F fn) {
        static_assert(sizeof(F) <= sizeof(k.function));
        std::memcpy(k.function, &fn, sizeof(F));
        k.functionSize = sizeof(F);
    }

    std::vector<Listener> list_;
    std::unordered_set<ListenerKey, ListenerKeyHash> guard_;
};

// The five arities share one implementation.
template <class... Args>
class SecureEvent : public SecureEventBase<Args...> {};

// Named event classes fix the argument types for a use.
class BoolEvent : public SecureEvent<bool> {};
class IntEvent : public SecureEvent<int> {};
class FloatEvent : public SecureEvent<float> {};
class StringEvent : public SecureEvent<std::string> {};
class Vector2Event : public SecureEvent<glm::vec2> {};
class Vector3Event : public SecureEvent<glm::vec3> {};
class IntIntEvent : public SecureEvent<int, int> {};

}  // namespace Orvak::Common::Utility

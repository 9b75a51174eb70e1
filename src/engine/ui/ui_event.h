#pragma once
// Events of UI components (a button's click, a slider's value change). Calls bound in data run
// first, in their order, then the listeners added by code. Data calls are written as
//   "onClick": [{"target": 12, "operation": "ChangeLanguage", "int": -1}]
// with at most one of "bool", "int", "float", "string" or "object" (an id of the same file or an
// asset path). A call without an argument to an operation that takes the event's own value (a
// slider's float, a toggle's bool, a field's text) receives that value.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_operations.h"

namespace engine {
class Archive;
}

namespace engine::ui {

struct PersistentCall {
    Ref<Object> target;
    std::string operation;
    OperationArgument argument;

    void Serialize(Archive& a);
    // Runs the call; `dynamic` is the event's value for operations that take it.
    void Invoke(const OperationArgument* dynamic) const;
};

template <class T>
OperationArgument MakeArgument(const T& v) {
    OperationArgument a;
    if constexpr (std::is_same_v<T, bool>) {
        a.kind = ArgumentKind::Bool;
        a.boolValue = v;
    } else if constexpr (std::is_integral_v<T>) {
        a.kind = ArgumentKind::Int;
        a.intValue = static_cast<int>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        a.kind = ArgumentKind::Float;
        a.floatValue = static_cast<float>(v);
    } else if constexpr (std::is_convertible_v<T, std::string>) {
        a.kind = ArgumentKind::String;
        a.stringValue = v;
    }
    return a;
}

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener l) {
        listeners_.push_back({++nextId_, std::move(l)});
        return nextId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    // Removes the listeners added by code; calls bound in data stay.
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) {
        if (!persistentCalls.empty()) {
            if constexpr (sizeof...(Args) == 1) {
                auto dynamic = MakeArgument(args...);
                for (auto& c : persistentCalls)
                    c.Invoke(&dynamic);
            } else {
                for (auto& c : persistentCalls)
                    c.Invoke(nullptr);
            }
        }
        // A listener may add or remove listeners; those changes apply from the next raise.
        auto snapshot = listeners_;
        for (auto& e : snapshot)
            if (e.fn) e.fn(args...);
    }

    std::vector<PersistentCall> persistentCalls;

  private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 0;
};

}  // namespace engine::ui

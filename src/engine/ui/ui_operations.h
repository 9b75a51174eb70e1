#pragma once
// The registry of operations that scene and template data may bind to UI events: a button's
// click names a target (a component or an object of the same file), an operation registered for
// the target's type (or a base type) and at most one argument: bool, int, float, string or object.
//
//   ENGINE_UI_OPERATION(UI_Settings, ChangeLanguage);   // void UI_Settings::ChangeLanguage(int)
#include <functional>
#include <map>
#include <string>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

namespace engine::ui {

enum class ArgumentKind { None, Bool, Int, Float, String, Object };

struct OperationArgument {
    ArgumentKind kind = ArgumentKind::None;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    Ref<Object> objectValue;
};

class UiOperations {
  public:
    struct Operation {
        ArgumentKind argument = ArgumentKind::None;
        std::function<void(Object* target, const OperationArgument& arg)> call;
    };

    template <class T>
    static void Register(const char* name, void (T::*fn)()) {
        Add(T::StaticTypeName(), name,
            {ArgumentKind::None, [fn](Object* t, const OperationArgument&) { (static_cast<T*>(t)->*fn)(); }});
    }
    template <class T>
    static void Register(const char* name, void (T::*fn)(bool)) {
        Add(T::StaticTypeName(), name, {ArgumentKind::Bool, [fn](Object* t, const OperationArgument& a) {
                                            (static_cast<T*>(t)->*fn)(a.boolValue);
                                        }});
    }
    template <class T>
    static void Register(const char* name, void (T::*fn)(int)) {
        Add(T::StaticTypeName(), name, {ArgumentKind::Int, [fn](Object* t, const OperationArgument& a) {
                                            (static_cast<T*>(t)->*fn)(a.intValue);
                                        }});
    }
    template <class T>
    static void Register(const char* name, void (T::*fn)(float)) {
        Add(T::StaticTypeName(), name, {ArgumentKind::Float, [fn](Object* t, const OperationArgument& a) {
                                            (static_cast<T*>(t)->*fn)(a.floatValue);
                                        }});
    }
    template <class T>
    static void Register(const char* name, void (T::*fn)(std::string)) {
        Add(T::StaticTypeName(), name, {ArgumentKind::String, [fn](Object* t, const OperationArgument& a) {
                                            (static_cast<T*>(t)->*fn)(a.stringValue);
                                        }});
    }
    template <class T>
    static void Register(const char* name, void (T::*fn)(const std::string&)) {
        Add(T::StaticTypeName(), name, {ArgumentKind::String, [fn](Object* t, const OperationArgument& a) {
                                            (static_cast<T*>(t)->*fn)(a.stringValue);
                                        }});
    }
    // An object argument: an object or component of the same file, or an asset.
    template <class T, class U>
    static void Register(const char* name, void (T::*fn)(U*)) {
        static_assert(std::is_base_of_v<Object, U>);
        Add(T::StaticTypeName(), name, {ArgumentKind::Object, [fn](Object* t, const OperationArgument& a) {
                                            (static_cast<T*>(t)->*fn)(Cast<U>(a.objectValue.get()));
                                        }});
    }

    // The operation for the target's type or its nearest base; null when none.
    static const Operation* Find(const Object* target, const std::string& name);
    static bool Exists(const std::string& typeName, const std::string& name);

  private:
    template <class U>
    static U* Cast(Object* o) {
        if (auto* u = dynamic_cast<U*>(o)) return u;
        if constexpr (std::is_base_of_v<Component, U>) {
            if (auto* go = dynamic_cast<GameObject*>(o)) return go->GetComponent<U>();
        }
        return nullptr;
    }
    static void Add(const std::string& type, const std::string& name, Operation op);
    static std::map<std::string, Operation>& Table();
};

struct UiOperationRegistrar {
    explicit UiOperationRegistrar(void (*registerFn)()) { registerFn(); }
};

#define ENGINE_UI_OPERATION(T, Name)                                                                   \
    static const ::engine::ui::UiOperationRegistrar ENGINE_CONCAT(engine_ui_operation_, __COUNTER__) { \
        [] { ::engine::ui::UiOperations::Register<T>(#Name, &T::Name); }                               \
    }

}  // namespace engine::ui

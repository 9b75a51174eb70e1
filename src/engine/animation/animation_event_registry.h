#pragma once
// Animation events call a named operation on the behaviours of the animator's object. Behaviour
// types register the operations they answer to, once, from their source file:
//
//   static const engine::AnimationEventRegistrar<Actor_MonsterSound> r("FootStep",
//   &Actor_MonsterSound::FootStep);
//
// An operation may take nothing, a float, an int, a string or the whole event.
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/core/behaviour.h"

namespace engine {

class AnimationClip;
class GameObject;

struct AnimationEvent {
    std::string functionName;
    float time = 0.0f;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
    const AnimationClip* clip = nullptr;
};

class AnimationEventRegistry {
  public:
    using Handler = std::function<void(Behaviour&, const AnimationEvent&)>;

    static void Register(const std::string& typeName, const std::string& function, Handler handler);
    // The handler of `function` for a type or its nearest registered base; null when none.
    static const Handler* Find(const std::string& typeName, const std::string& function);
    // Calls `function` on every enabled behaviour of the object that answers to it; the number
    // of behaviours called.
    static int Dispatch(GameObject& object, const AnimationEvent& event);

  private:
    static std::map<std::pair<std::string, std::string>, Handler>& Table();
};

template <class T>
struct AnimationEventRegistrar {
    AnimationEventRegistrar(const char* function, void (T::*fn)()) {
        Add(function, [fn](Behaviour& b, const AnimationEvent&) { (static_cast<T&>(b).*fn)(); });
    }
    AnimationEventRegistrar(const char* function, void (T::*fn)(float)) {
        Add(function,
            [fn](Behaviour& b, const AnimationEvent& e) { (static_cast<T&>(b).*fn)(e.floatParameter); });
    }
    AnimationEventRegistrar(const char* function, void (T::*fn)(int)) {
        Add(function,
            [fn](Behaviour& b, const AnimationEvent& e) { (static_cast<T&>(b).*fn)(e.intParameter); });
    }
    AnimationEventRegistrar(const char* function, void (T::*fn)(const std::string&)) {
        Add(function,
            [fn](Behaviour& b, const AnimationEvent& e) { (static_cast<T&>(b).*fn)(e.stringParameter); });
    }
    AnimationEventRegistrar(const char* function, void (T::*fn)(const AnimationEvent&)) {
        Add(function, [fn](Behaviour& b, const AnimationEvent& e) { (static_cast<T&>(b).*fn)(e); });
    }

  private:
    static void Add(const char* function, AnimationEventRegistry::Handler h) {
        AnimationEventRegistry::Register(T::StaticTypeName(), function, std::move(h));
    }
};

}  // namespace engine

/*
 * Keeps an actor's behaviours in a serialized list and finds them by type. The engine's frame and
 * destruction callbacks are forwarded to the actor's own methods, which walk that list. The
 * dictionary is derived data, so code that edits the public list directly must call
 * RefreshDictionary, or a lookup can still return a behaviour taken out.
 */
#pragma once
// A living thing of the game: owns an ordered list of behaviours and passes the engine's
// callbacks to them in list order.
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "common/utility/secure_event.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

// This header and the behaviour's include each other; the full class is needed only by the
// template at the end.
class ActorBehaviour;

class Actor : public engine::Behaviour {
    ENGINE_TYPE(Actor, engine::Behaviour)
  public:
    class ActorEvent : public Orvak::Common::Utility::SecureEvent<Actor*> {};

    bool _debug = false;
    std::vector<engine::Ref<ActorBehaviour>> actorBehaviours;

    template <class T>
    T* GetBehaviour() const;

    void RefreshDictionary();
    void AddBehaviour(ActorBehaviour* b);
    void AddBehaviours(const std::vector<ActorBehaviour*>& list);
    void RemoveBehaviour(ActorBehaviour* b);
    void RemoveBehaviours(const std::vector<ActorBehaviour*>& list);
    void AssignActorReferences();
    void InitializeActor();
    void UpdateActor();
    void LateUpdateActor();
    void FixedUpdateActor();
    void TerminateActor();

    void Awake() override;
    void Update() override { UpdateActor(); }
    void LateUpdate() override { LateUpdateActor(); }
    void FixedUpdate() override { FixedUpdateActor(); }
    void OnDestroy() override { TerminateActor(); }
    void Serialize(engine::Archive& a) override;

  private:
    // Behaviours in list order; freed entries are skipped.
    template <class F>
    void Tick(F&& f);
    void RefuseDuplicateTypes();

    std::unordered_map<std::type_index, engine::Ref<ActorBehaviour>> actorBehaviourDictionary;
};

#include "actors/framework/actor_behaviour.h"

template <class T>
T* Actor::GetBehaviour() const {
    // An entry's key is its exact dynamic type, which makes the static_cast valid.
    auto it = actorBehaviourDictionary.find(std::type_index(typeid(T)));
    if (it != actorBehaviourDictionary.end())
        if (auto* b = it->second.get()) return static_cast<T*>(b);
    // Serves base classes, which have no key of their own: asking for ActorBehaviour gives the
    // first live entry.
    for (auto& r : actorBehaviours)
        if (auto* t = dynamic_cast<T*>(r.get())) return t;
    return nullptr;
}

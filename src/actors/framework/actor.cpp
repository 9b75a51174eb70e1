/*
 * Runs an actor's behaviours from one ordered list, with a dictionary by exact type derived from
 * it for lookups. Awake removes duplicates, hands out references and then initializes; later
 * callbacks pass through Tick in list order. Methods that change the list rebuild the dictionary
 * before they return.
 */
#include "actors/framework/actor.h"

#include <algorithm>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor);

void Actor::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_debug", _debug);
    a("actorBehaviours", actorBehaviours);
}

// typeid on the dereferenced pointer gives the dynamic type, so a behaviour is filed under its
// most derived class. emplace leaves an existing key alone, so the first of a type in the list
// wins.
void Actor::RefreshDictionary() {
    actorBehaviourDictionary.clear();
    for (auto& r : actorBehaviours)
        if (auto* b = r.get()) actorBehaviourDictionary.emplace(std::type_index(typeid(*b)), r);
}

void Actor::RefuseDuplicateTypes() {
    // One behaviour per exact type: a second of the same type would shadow the first in lookups.
    std::set<std::type_index> seen;
    std::vector<engine::Ref<ActorBehaviour>> kept;
    for (auto& r : actorBehaviours) {
        auto* b = r.get();
        // Empty references are dropped here too, without a log line.
        if (!b) continue;
        if (!seen.insert(std::type_index(typeid(*b))).second) {
            engine::Log::Error(
                "Actor \"{}\": a second {} is refused; an actor holds one behaviour of each type",
                gameObject() ? gameObject()->name() : name(), b->typeName());
            continue;
        }
        kept.push_back(r);
    }
    actorBehaviours = std::move(kept);
}

void Actor::Awake() {
    RefuseDuplicateTypes();
    RefreshDictionary();
    // Every listed behaviour gets its references before any is initialized below. The loop goes by
    // index because these virtual calls may append to the list, which would invalidate iterators.
    for (size_t i = 0; i < actorBehaviours.size(); ++i)
        if (auto* b = actorBehaviours[i].get()) b->AssignActorReferences(this);
    RefreshDictionary();
    for (size_t i = 0; i < actorBehaviours.size(); ++i)
        if (auto* b = actorBehaviours[i].get(); b && !b->initialized) b->InitializeBehaviour(this);
}

void Actor::AddBehaviour(ActorBehaviour* b) {
    if (!b) return;
    // Presence is judged by pointer, not by type. A behaviour already listed is not appended
    // again, but is still initialized if that has not happened.
    bool present =
        std::any_of(actorBehaviours.begin(), actorBehaviours.end(), [&](auto& r) { return r.get() == b; });
    if (!present) actorBehaviours.emplace_back(b);
    RefreshDictionary();
    if (!b->initialized) b->InitializeBehaviour(this);
}

void Actor::AddBehaviours(const std::vector<ActorBehaviour*>& list) {
    // Each behaviour is initialized before later ones are appended, so it cannot find those yet.
    // The dictionary is rebuilt once at the end; until then, GetBehaviour finds new types through
    // its scan of the list.
    for (auto* b : list) {
        if (!b) continue;
        bool present = std::any_of(actorBehaviours.begin(), actorBehaviours.end(),
                                   [&](auto& r) { return r.get() == b; });
        if (!present) actorBehaviours.emplace_back(b);
        if (!b->initialized) b->InitializeBehaviour(this);
    }
    RefreshDictionary();
}

void Actor::RemoveBehaviour(ActorBehaviour* b) {
    if (!b) return;
    // The behaviour leaves the list and the dictionary before it is terminated, so lookups made
    // during its termination no longer return it.
    std::erase_if(actorBehaviours, [&](auto& r) { return r.get() == b; });
    RefreshDictionary();
    b->TerminateBehaviour();
}

void Actor::RemoveBehaviours(const std::vector<ActorBehaviour*>& list) {
    for (auto* b : list) {
        if (!b) continue;
        std::erase_if(actorBehaviours, [&](auto& r) { return r.get() == b; });
        b->TerminateBehaviour();
    }
    RefreshDictionary();
}

void Actor::AssignActorReferences() {
    RefreshDictionary();
    for (size_t i = 0; i < actorBehaviours.size(); ++i)
        if (auto* b = actorBehaviours[i].get()) b->AssignActorReferences(this);
}

// The initialized flag lets this be called again after new behaviours arrive without initializing
// the earlier ones twice.
void Actor::InitializeActor() {
    RefreshDictionary();
    for (size_t i = 0; i < actorBehaviours.size(); ++i)
        if (auto* b = actorBehaviours[i].get(); b && !b->initialized) b->InitializeBehaviour(this);
}

template <class F>
void Actor::Tick(F&& f) {
    // The count is read again before every step: behaviours appended during the pass are ticked
    // in the same pass.
    for (size_t i = 0; i < actorBehaviours.size(); ++i)
        if (auto* b = actorBehaviours[i].get()) f(b);
}

void Actor::UpdateActor() {
    Tick([](ActorBehaviour* b) { b->UpdateBehaviour(); });
}
void Actor::LateUpdateActor() {
    Tick([](ActorBehaviour* b) { b->LateUpdateBehaviour(); });
}
void Actor::FixedUpdateActor() {
    Tick([](ActorBehaviour* b) { b->FixedUpdateBehaviour(); });
}
void Actor::TerminateActor() {
    Tick([](ActorBehaviour* b) { b->TerminateBehaviour(); });
}

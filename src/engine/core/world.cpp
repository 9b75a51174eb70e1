/*
 * Calls the behaviours in registration order, while starts and destroys wait in queues for
 * CallStarts and ProcessDestroys. Callbacks may add or remove behaviours, so a removal during a
 * pass only nulls its slot. The list holds plain pointers, so a behaviour must be unregistered
 * before it is freed.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

void World::Register(Behaviour* b) {
    behaviours_.push_back(b);
}

void World::Unregister(Behaviour* b) {
    // From the back: objects are mostly destroyed newest first.
    auto rit = std::find(behaviours_.rbegin(), behaviours_.rend(), b);
    if (rit == behaviours_.rend()) return;
    // A reverse iterator's base() points one past its element, hence the step with next first.
    auto it = std::next(rit).base();
    if (iterating_ > 0) {
        *it = nullptr;
        ++nulls_;
    } else {
        behaviours_.erase(it);
    }
}

void World::QueueStart(Behaviour* b) {
    pendingStart_.emplace_back(b);
}

size_t World::behaviourCount() const {
    return behaviours_.size() - nulls_;
}

template <class F>
void World::ForEach(F&& f) {
    ++iterating_;
    // Behaviours added during the pass wait for the next one.
    const size_t n = behaviours_.size();
    // Indexing survives a callback that registers a behaviour and makes the vector reallocate.
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || b->life_ != Behaviour::Life::Started || b->destroyRequested()) continue;
        if (!b->gameObject() || !b->gameObject()->activeInHierarchy()) continue;
        f(b);
    }
    --iterating_;
    // Only the outermost pass compacts; doing so in a nested one would shift the slots the outer
    // loop is still counting through.
    if (iterating_ == 0 && nulls_ > 0) {
        behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
        nulls_ = 0;
    }
}

void World::CallStarts() {
    // Start may queue more starts (objects made in Start): run until none are left.
    for (int guard = 0; guard < 16 && !pendingStart_.empty(); ++guard) {
        // Taking the list out first lets Start queue new entries without disturbing this loop.
        // What is left after 16 rounds waits for the next call.
        auto pending = std::move(pendingStart_);
        pendingStart_.clear();
        // One that is not enabled now is queued again when it is.
        for (auto& r : pending)
            if (Behaviour* b = r.get()) b->Advance(Behaviour::LifeStep::Start);
    }
}

void World::FixedUpdate() {
    ForEach([](Behaviour* b) { b->FixedUpdate(); });
}
void World::Update() {
    ForEach([](Behaviour* b) { b->Update(); });
}
void World::LateUpdate() {
    ForEach([](Behaviour* b) { b->LateUpdate(); });
}

void World::ApplicationQuit() {
    ++iterating_;
    const size_t n = behaviours_.size();
    // Unlike ForEach, this also reaches inactive behaviours and those not yet started, as long as
    // they are past Created.
    for (size_t i = 0; i < n; ++i)
        if (behaviours_[i] && behaviours_[i]->life_ != Behaviour::Life::Created)
            behaviours_[i]->OnApplicationQuit();
    --iterating_;
}

void World::ApplicationPause(bool paused) {
    ForEach([paused](Behaviour* b) { b->OnApplicationPause(paused); });
}

void World::QueueDestroy(Object* o, float delay) {
    if (!o || !o->handle()->object) return;
    double at = Engine::Current().time().time + std::max(0.0f, delay);
    // Without a delay the object is flagged now, so passes skip it at once, and -1 makes it due at
    // the next ProcessDestroys. At time 10, a delay of 2.5 is due at 12.5.
    if (delay <= 0.0f) o->destroyRequested_ = true;
    destroys_.push_back({Ref<Object>(o), delay <= 0.0f ? -1.0 : at});
}

void World::ProcessDestroys() {
    if (destroys_.empty()) return;
    double now = Engine::Current().time().time;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& d : destroys_) {
        if (d.at < 0.0 || d.at <= now)
            due.push_back(d);
        else
            later.push_back(d);
    }
    // The queue is replaced before anything is destroyed, so destroys requested meanwhile are kept
    // for a later call.
    destroys_ = std::move(later);
    for (auto& d : due) {
        if (Object* o = d.object.get()) {
            o->destroyRequested_ = true;
            o->DestroyNow();
        }
    }
}

void World::DestroyAllNow() {
    destroys_.clear();
}

}  // namespace engine

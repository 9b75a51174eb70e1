#pragma once
// The live behaviours and the deferred destroys of the running engine.
#include <cstdint>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Behaviour;
class Object;

class World {
  public:
    void Register(Behaviour* b);
    void Unregister(Behaviour* b);
    void QueueStart(Behaviour* b);

    void QueueDestroy(Object* o, float delay);
    // Frees everything whose delay has run out (end of frame).
    void ProcessDestroys();
    void DestroyAllNow();

    void CallStarts();
    void FixedUpdate();
    void Update();
    void LateUpdate();
    void ApplicationQuit();
    void ApplicationPause(bool paused);

    size_t behaviourCount() const;

  private:
    template <class F>
    void ForEach(F&& f);

    struct PendingDestroy {
        Ref<Object> object;
        double at;
    };
    std::vector<Behaviour*> behaviours_;  // creation order; null where removed
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<PendingDestroy> destroys_;
    size_t nulls_ = 0;
    int iterating_ = 0;
};

}  // namespace engine

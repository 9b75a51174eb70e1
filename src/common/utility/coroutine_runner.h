#pragma once
// Runs routines for code that is not a component, on a hidden object that survives scene loads.
#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

namespace Orvak::Common::Utility {

class CoroutineRunnerObject : public engine::Behaviour {
    ENGINE_TYPE(CoroutineRunnerObject, engine::Behaviour)
};

class CoroutineRunner {
  public:
    static engine::Coroutine RunCoroutine(engine::Routine routine);
    static void StopCoroutine(const engine::Coroutine& routine);
    static CoroutineRunnerObject* host() { return _coroutineRunnerObject.get(); }
    static void Reset();

  private:
    static inline engine::Ref<CoroutineRunnerObject> _coroutineRunnerObject;
};

}  // namespace Orvak::Common::Utility

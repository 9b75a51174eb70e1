/*
 * Starts and stops routines on one host component, created on first use in the persistent scene
 * and shared by later calls. A static reference holds the host, and the reset hook registered here
 * clears it.
 */
#include "common/utility/coroutine_runner.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"

namespace Orvak::Common::Utility {

ENGINE_REGISTER_TYPE(CoroutineRunnerObject);

namespace {
const engine::StaticResetRegistrar g_reset("CoroutineRunner", &CoroutineRunner::Reset);
}

engine::Coroutine CoroutineRunner::RunCoroutine(engine::Routine routine) {
    // Without a routine nothing is started and no host is made.
    if (!routine) return {};
    // Empty before the first routine and again after Reset(), so the next routine makes a new
    // host.
    if (!_coroutineRunnerObject) {
        auto& scenes = engine::Engine::Current().scenes();
        auto* go = engine::GameObject::Create("CoroutineRunnerObject", scenes.persistentScene());
        _coroutineRunnerObject = go->AddComponent<CoroutineRunnerObject>();
    }
    return _coroutineRunnerObject->StartCoroutine(std::move(routine));
}

void CoroutineRunner::StopCoroutine(const engine::Coroutine& routine) {
    if (!routine || !_coroutineRunnerObject) return;
    _coroutineRunnerObject->StopCoroutine(routine);
}

// Drops the reference only; the host object is not destroyed here.
void CoroutineRunner::Reset() {
    _coroutineRunnerObject = nullptr;
}

}  // namespace Orvak::Common::Utility

#include "common/input/input_controller.h"

#include <algorithm>

#include "common/spine/application_config_data.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"

namespace Orvak::Common::Input {
namespace {

bool g_reportedNoPlatformEntry = false;
const engine::StaticResetRegistrar g_reset("InputController", [] { g_reportedNoPlatformEntry = false; });

// A system without a device is normal until the player's input behaviour hands it one; it is a
// fault only when the configuration has no entry for this platform, since then input never
// starts. That is said once, not every frame.
void ReportMissingPlatformEntry() {
    if (g_reportedNoPlatformEntry) return;
    auto* config = engine::Engine::HasCurrent() ? ApplicationConfigData::instance() : nullptr;
    if (!config) return;
    if (config->currentInputDevice()) return;
    g_reportedNoPlatformEntry = true;
    if (config->currentPlatformInfo().platforms.empty())
        engine::Log::Error(
            "Input is off: no platform entry of the application configuration lists the running platform "
            "\"{}\"",
            engine::Application::platform());
    else
        engine::Log::Error(
            "Input is off: the application configuration's entry for the platform \"{}\" names no "
            "input device",
            engine::Application::platform());
}

}  // namespace

ENGINE_REGISTER_TYPE(InputController);

bool InputController::InputActive() {
    InputSystem* system = GetCurrentInputSystem();
    if (!system) return false;
    InputDeviceData* device = system->deviceIndexPair.inputDeviceData.get();
    if (!device) {
        ReportMissingPlatformEntry();
        return false;
    }
    const std::string platform = engine::Application::platform();
    if (std::find(_supportedPlatforms.begin(), _supportedPlatforms.end(), platform) ==
        _supportedPlatforms.end())
        return false;
    return std::any_of(_supportedDevices.begin(), _supportedDevices.end(),
                       [&](const engine::Ref<InputDeviceData>& d) { return d.get() == device; });
}

void InputController::Update() {
    if (InputActive()) UpdateInput();
}

void InputController::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_supportedPlatforms", _supportedPlatforms);
    a("_supportedDevices", _supportedDevices);
}

}  // namespace Orvak::Common::Input

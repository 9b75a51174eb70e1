/*
 * These tests check when an InputController runs its per-frame update and what it logs when it
 * cannot. A controller is active only if it has an input system whose device is among its
 * supported devices and the running platform is among its supported platforms. Each test loads an
 * application configuration, attaches a controller with chosen lists, then runs frames and counts
 * updates or log errors. The configuration must be loaded first, because the device assets are
 * looked up from it.
 */
#include "common/input/input_controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/spine/application_config_data.h"
#include "engine/core/asset_database.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "support/engine_fixture.h"

namespace Orvak::Common::Input {
namespace {

// Stands in for a real controller: the test chooses the input system, and UpdateInput only counts
// its calls.
class TestController : public InputController {
  public:
    InputSystem* system = nullptr;
    int updates = 0;
    InputSystem* GetCurrentInputSystem() override { return system; }
    void UpdateInput() override { ++updates; }
    // Fills the fields that would otherwise come from loaded data.
    void Set(std::vector<std::string> platforms, std::vector<engine::Ref<InputDeviceData>> devices) {
        _supportedPlatforms = std::move(platforms);
        _supportedDevices = std::move(devices);
    }
};

class InputControllerTest : public quarb_test::EngineTest {
  protected:
    // Takes the platform list as JSON text and splices it into the configuration, so each test can
    // choose which platforms have an entry. The two device assets are the same for all tests.
    void LoadConfig(const std::string& platformsJson) {
        auto s = engine_->assets().LoadFromJson({
            {"assets/input/keyboard_mouse.json", engine::Json::parse(R"({"type": "InputDeviceData"})")},
            {"assets/input/touch.json", engine::Json::parse(R"({"type": "InputDeviceData"})")},
            {"assets/application_config.json",
             engine::Json::parse(R"({"type": "ApplicationConfigData", "_platforms": )" + platformsJson +
                                 "}")},
        });
        ASSERT_TRUE(s.ok()) << s.error();
    }
    InputDeviceData* Device(const char* path) {
        return engine_->assets().Find<InputDeviceData>(std::string("assets/input/") + path + ".json");
    }
};

// LinuxPlayer is the platform the tests run as, so this configuration has an entry for it.
constexpr const char* kDesktopConfig =
    R"([{"platforms": ["LinuxPlayer"], "inputDevice": "assets/input/keyboard_mouse.json"},
        {"platforms": ["Android"], "inputDevice": "assets/input/touch.json"}])";

struct ActiveCase {
    const char* name;
    bool hasSystem;
    const char* systemDevice;  // null: none
    std::vector<std::string> platforms;
    std::vector<const char*> devices;
    bool active;
};

class InputControllerActiveTest : public InputControllerTest,
                                  public ::testing::WithParamInterface<ActiveCase> {};

TEST_P(InputControllerActiveTest, UpdatesOnlyWhenEverythingMatches) {
    LoadConfig(kDesktopConfig);
    const auto& c = GetParam();
    auto* go = engine::GameObject::Create("Player");
    auto* controller = go->AddComponent<TestController>();
    if (c.hasSystem) {
        controller->system = go->AddComponent<InputSystem>();
        // A case without a device name gives a system whose device is null, which differs from
        // having no system at all.
        controller->system->deviceIndexPair = {c.systemDevice ? Device(c.systemDevice) : nullptr, 0};
    }
    std::vector<engine::Ref<InputDeviceData>> devices;
    for (auto* d : c.devices)
        devices.emplace_back(Device(d));
    controller->Set(c.platforms, devices);
    EXPECT_EQ(controller->InputActive(), c.active);
    engine_->RunFrames(3);
    // An active controller is updated once per frame, so three frames give three updates; an
    // inactive one gets none.
    EXPECT_EQ(controller->updates, c.active ? 3 : 0);
}

// Each inactive case breaks one condition and keeps the others. In OneOfSeveral the system uses
// touch although the configuration gives LinuxPlayer the keyboard and mouse: what counts is the
// device the system holds and that the controller supports it.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputControllerActiveTest,
    ::testing::Values(
        ActiveCase{"Desktop", true, "keyboard_mouse", {"LinuxPlayer"}, {"keyboard_mouse"}, true},
        ActiveCase{"NoSystem", false, nullptr, {"LinuxPlayer"}, {"keyboard_mouse"}, false},
        ActiveCase{"SystemWithoutDevice", true, nullptr, {"LinuxPlayer"}, {"keyboard_mouse"}, false},
        ActiveCase{"OtherPlatform", true, "keyboard_mouse", {"Android"}, {"keyboard_mouse"}, false},
        ActiveCase{"OtherDevice", true, "keyboard_mouse", {"LinuxPlayer"}, {"touch"}, false},
        ActiveCase{
            "OneOfSeveral", true, "touch", {"Android", "LinuxPlayer"}, {"keyboard_mouse", "touch"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputControllerTest, MissingPlatformEntryIsReportedOnce) {
    // Only Android has an entry here, so the running platform is missing from the configuration.
    LoadConfig(R"([{"platforms": ["Android"], "inputDevice": "assets/input/touch.json"}])");
    auto* go = engine::GameObject::Create("Player");
    auto* controller = go->AddComponent<TestController>();
    controller->system = go->AddComponent<InputSystem>();
    controller->system->deviceIndexPair = {ApplicationConfigData::instance()->currentInputDevice(), 0};
    controller->Set({"LinuxPlayer"}, {Device("keyboard_mouse")});
    engine::Log::StartCapture();
    engine_->RunFrames(5);
    auto lines = engine::Log::StopCapture();
    int errors = 0;
    for (auto& l : lines)
        if (l.level == engine::LogLevel::Error &&
            l.text.find("no platform entry of the application configuration lists the running platform "
                        "\"LinuxPlayer\"") != std::string::npos)
            ++errors;
    // Five frames pass with the same fault, yet the error must appear once and not flood the log.
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(controller->updates, 0);
}

TEST_F(InputControllerTest, DeviceNotYetAssignedIsNoFaultWhenTheEntryExists) {
    LoadConfig(kDesktopConfig);
    auto* go = engine::GameObject::Create("Player");
    auto* controller = go->AddComponent<TestController>();
    controller->system = go->AddComponent<InputSystem>();
    // The system has no device yet, so the controller is inactive. Since the platform entry
    // exists, this is a normal state during start-up and must not log an error.
    controller->Set({"LinuxPlayer"}, {Device("keyboard_mouse")});
    engine::Log::StartCapture();
    engine_->RunFrames(2);
    auto lines = engine::Log::StopCapture();
    for (auto& l : lines)
        EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
}

}  // namespace
}  // namespace Orvak::Common::Input

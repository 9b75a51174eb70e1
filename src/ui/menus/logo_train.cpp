/*
 * Plays the splash logos in a coroutine while Update counts touches beside it. Whichever finishes
 * first calls Leave, which runs once, stops the logos, raises the cover and asks for the main menu
 * in place of the splash scene. The seconds spent on fixed waits add up in a static total that
 * other code can read after this object is gone.
 */
#include "ui/menus/logo_train.h"

#include "actors/input/cursor_control.h"
#include "actors/touch/mobile_touch.h"
#include "common/spine/scene_transition.h"
#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(LogoTrain);

using Orvak::Common::Utility::SceneTransition;
using Orvak::Common::Utility::SceneTransitionRequest;

namespace {
const engine::StaticResetRegistrar g_reset("LogoTrain", &LogoTrain::Reset);
}

void LogoTrain::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_logos", _logos);
    a("_timeOnLogo", _timeOnLogo);
    a("_timeBetweenLogos", _timeBetweenLogos);
    a("_coverup", _coverup);
    a("_touchesToSkip", _touchesToSkip);
}

void LogoTrain::Awake() {
    CursorControl::ShowCursor();
    if (auto* c = _coverup.get()) c->SetActive(false);
}

void LogoTrain::Start() {
    _videoRoutine = StartCoroutine(LogoRoutine());
}

void LogoTrain::Update() {
    if (!Mobile_Touch::HasTouched()) return;
    if (++_touchCount >= _touchesToSkip) {
        // Pushes the count far below the threshold, so further touches during the exit do not
        // reach it again.
        _touchCount = -1000000;
        Leave();
    }
}

engine::Routine LogoTrain::LogoRoutine() {
    for (_index = 0; _index < static_cast<int>(_logos.size()); ++_index) {
        engine::GameObject* logo = _logos[static_cast<size_t>(_index)].get();
        if (!logo) continue;
        logo->SetActive(true);
        _player = logo->GetComponent<engine::VideoPlayer>();
        bool still = true;
        if (auto* player = _player.get()) {
            player->Play();
            const float started = engine::Time::time();
            // The player is tested again after every frame, since it may disappear while the
            // coroutine waits. An error or the time limit ends the wait and leaves `still` true.
            while (_player && !_player->isPlaying() && !_player->errorReported() &&
                   engine::Time::time() - started < kVideoStartLimit)
                co_await engine::WaitNextFrame{};
            if (_player && _player->isPlaying()) {
                still = false;
                while (_player && _player->isPlaying())
                    co_await engine::WaitNextFrame{};
                co_await engine::WaitForSeconds{0.5f};
                if (_player) _player->Stop();
            } else {
                engine::Log::Warning("LogoTrain: the video of \"{}\" is not playing; it shows as a still",
                                     logo->name());
            }
        }
        if (still) {
            // Added before the wait, so a skip halfway still counts the full time. Three stills at
            // the default times add 3 * (2.0 + 0.5) = 7.5 seconds; the running time of a video is
            // not counted.
            _logoWaitSeconds += _timeOnLogo;
            co_await engine::WaitForSeconds{_timeOnLogo};
        }
        if (auto* l = _logos[static_cast<size_t>(_index)].get()) l->SetActive(false);
        _player = nullptr;
        _logoWaitSeconds += _timeBetweenLogos;
        co_await engine::WaitForSeconds{_timeBetweenLogos};
    }
    Leave();
}

void LogoTrain::Leave() {
    if (_leaving) return;
    _leaving = true;
    // A skip ends the logos here: nothing shows or asks for the menu again behind the cover.
    if (_videoRoutine) StopCoroutine(_videoRoutine);
    if (auto* p = _player.get()) p->Stop();
    // The exit is a coroutine of its own, so stopping the logo routine does not stop it, even when
    // that routine made this call.
    StartCoroutine(LeaveRoutine());
}

engine::Routine LogoTrain::LeaveRoutine() {
    if (auto* c = _coverup.get()) c->SetActive(true);
    // Leaves the cover a moment on screen before the scenes change behind it.
    co_await engine::WaitForSeconds{0.1f};
    SceneTransitionRequest request;
    request.loadScenes = std::vector<std::string>{"MainMenu"};
    request.unloadScenes = std::vector<std::string>{"SplashScreen"};
    request.activeSceneName = "MainMenu";
    SceneTransition::Transition(std::move(request));
}

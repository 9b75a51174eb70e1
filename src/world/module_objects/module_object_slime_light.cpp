/*
 * Sets up a hidden wall message and fades it in and out. Awake checks the data, shows one random
 * splat and either calls SetCode at once or waits for the door-code event. SetCode fills in the
 * content, while the canvas group's alpha alone decides whether it can be seen. Each Light call
 * restarts a short wait in StayLit and asks for a fade-in. StartFade lets one fade run at a time,
 * so the routines settle late changes through _lit and _fadeInComplete.
 */
#include "world/module_objects/module_object_slime_light.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "world/doors/door_codes.h"

ENGINE_REGISTER_TYPE(ModuleObject_SlimeLight);

void ModuleObject_SlimeLight::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_messageType", _messageType);
    a("_doorIndex", _doorIndex);
    a("_symbolDatabase", _symbolDatabase);
    a("_timeToFadeOut", _timeToFadeOut);
    a("_timeToFadeIn", _timeToFadeIn);
    a("_group", _group);
    a("_text", _text);
    a("_image", _image);
    a("_splatPanes", _splatPanes);
    a("_hiddenMessage", _hiddenMessage);
}

std::string ModuleObject_SlimeLight::Who() const {
    return "ModuleObject_SlimeLight \"" + gameObject()->name() + "\"";
}

void ModuleObject_SlimeLight::Awake() {
    if (auto* g = _group.get()) g->alpha = 0.0f;
    if (_messageType == HiddenMessageType::joke && _text) _text->text = "Insert Joke Here";
    // A joke needs no door, so its _doorIndex is not checked.
    if (_messageType != HiddenMessageType::joke && (_doorIndex < 0 || _doorIndex >= kDoorCount)) {
        engine::Log::Error("{}: _doorIndex {} is outside 0..4; the message stays hidden", Who(), _doorIndex);
        usable_ = false;
        // SetCode passes this flag to the DoorCodes lookups, which will meet the same bad number
        // again.
        reported_ = true;
    }
    if (_splatPanes.empty()) {
        engine::Log::Error("{}: _splatPanes: no splat; the message stays hidden", Who());
        usable_ = false;
    } else {
        // All panes are hidden before one is picked, so exactly one can show whatever state the
        // scene saved.
        for (auto& s : _splatPanes)
            if (s) s->SetActive(false);
        const auto pick = engine::Random::Range(0, static_cast<int>(_splatPanes.size()));
        if (auto* splat = _splatPanes[static_cast<size_t>(pick)].get()) splat->SetActive(true);
    }
    // A message woken after the codes were generated (instantiated later) is set at once.
    if (DoorCodes::generated()) {
        SetCode();
    } else {
        DoorCodes::doorCodesGeneratedEvent().AddListener(this, &ModuleObject_SlimeLight::SetCode);
        listening_ = true;
    }
}

void ModuleObject_SlimeLight::OnDestroy() {
    // The event holds a pointer to this object, so it must be dropped before the object goes.
    if (listening_)
        DoorCodes::doorCodesGeneratedEvent().RemoveListener(this, &ModuleObject_SlimeLight::SetCode);
    listening_ = false;
}

void ModuleObject_SlimeLight::SetCode() {
    // Once per message: a later generation (a new run) reaches a new scene's messages.
    if (listening_)
        DoorCodes::doorCodesGeneratedEvent().RemoveListener(this, &ModuleObject_SlimeLight::SetCode);
    listening_ = false;
    auto* text = _text.get();
    auto* image = _image.get();
    switch (_messageType) {
        case HiddenMessageType::pinCode: {
            auto code = DoorCodes::Code(_doorIndex, Who(), &reported_);
            // Without a code the message is left unfilled, and Light then returns early, so alpha
            // stays at 0.
            if (!code) {
                usable_ = false;
                return;
            }
            if (text) {
                text->text = code->idLetter + code->code;
                // Replaces any value from the data, so the last step of this method turns the text
                // back on.
                _hiddenMessage = text->gameObject();
            }
            if (image) image->sprite = {};
            break;
        }
        case HiddenMessageType::symbol: {
            const int wire = DoorCodes::WireCode(_doorIndex, Who(), &reported_);
            if (wire < 0) {
                usable_ = false;
                return;
            }
            if (text) text->text.clear();
            if (auto* db = _symbolDatabase.get()) {
                if (image) image->sprite = db->ReturnSymbol(_doorIndex, wire);
            } else {
                engine::Log::Error("{}: no symbol database; the symbol message shows nothing", Who());
            }
            if (image) _hiddenMessage = image->gameObject();
            break;
        }
        default:
            break;
    }
    // Both are switched off before the chosen one is switched on, since _hiddenMessage may be
    // either of them. A joke keeps the _hiddenMessage from the data.
    if (text) text->gameObject()->SetActive(false);
    if (image) image->gameObject()->SetActive(false);
    if (auto* shown = _hiddenMessage.get()) shown->SetActive(true);
}

void ModuleObject_SlimeLight::Light() {
    if (!usable_) return;
    // Restarting the wait on every call makes it count from the last touch of the beam.
    if (_stayLitRoutine) StopCoroutine(_stayLitRoutine);
    _stayLitRoutine = StartCoroutine(StayLit());
    if (!_fadeInComplete) StartFade(true);
}

engine::Routine ModuleObject_SlimeLight::StayLit() {
    _lit = true;
    co_await engine::WaitForSeconds{kStayLitTime};
    _lit = false;
    _stayLitRoutine = engine::Coroutine();
    // Refused while a fade-in still runs; Fade then sees _lit false at its end and starts the
    // fade-out itself.
    StartFade(false);
}

void ModuleObject_SlimeLight::StartFade(bool fadeIn) {
    // A running fade is not cut short. If the beam returns during a fade-out, the fade-in starts
    // with the first Light call after it ends.
    if (_litRoutine.running()) return;
    _fadeInComplete = false;
    _litRoutine = StartCoroutine(Fade(fadeIn));
}

engine::Routine ModuleObject_SlimeLight::Fade(bool fadeIn) {
    const float duration = fadeIn ? _timeToFadeIn : _timeToFadeOut;
    float timer = 0.0f;
    while (timer < 1.0f) {
        // The timer is a share of the duration: at 0.4 s and 0.02 s frames it grows by 0.05, about
        // 20 frames. A duration of 0 or less jumps straight to the end value and avoids the
        // division.
        timer = duration > 0.0f ? timer + engine::Time::deltaTime() / duration : 1.0f;
        const float t = engine::Mathf::Clamp01(timer);
        if (auto* g = _group.get()) g->alpha = fadeIn ? t : 1.0f - t;
        co_await engine::WaitNextFrame{};
    }
    // Cleared before the StartFade below, which would refuse while this handle still counts as
    // running.
    _litRoutine = engine::Coroutine();
    if (!fadeIn) co_return;
    _fadeInComplete = true;
    // A fade-in that outlasted the stay-lit wait would otherwise leave the message lit for good.
    if (!_lit) StartFade(false);
}

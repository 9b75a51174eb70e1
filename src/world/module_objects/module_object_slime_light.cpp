#include "world/module_objects/module_object_slime_light.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"

ENGINE_REGISTER_TYPE(ModuleObject_SlimeLight);

void ModuleObject_SlimeLight::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_messageType", _messageType);
    a("_doorIndex", _doorIndex);
    a("_timeToFadeOut", _timeToFadeOut);
    a("_timeToFadeIn", _timeToFadeIn);
    a("_group", _group);
    a("_text", _text);
    a("_image", _image);
    a("_splatPanes", _splatPanes);
    a("_hiddenMessage", _hiddenMessage);
}

void ModuleObject_SlimeLight::Awake() {
    if (auto* g = _group.get()) g->alpha = 0.0f;
    if (_messageType == HiddenMessageType::joke && _text) _text->text = "Insert Joke Here";
    if (_messageType != HiddenMessageType::joke && (_doorIndex < 0 || _doorIndex >= kDoorCount)) {
        engine::Log::Error(
            "ModuleObject_SlimeLight on \"{}\": _doorIndex {} is outside 0..4; the message stays "
            "hidden",
            gameObject()->name(), _doorIndex);
        usable_ = false;
    }
    if (_splatPanes.empty()) {
        engine::Log::Error(
            "ModuleObject_SlimeLight on \"{}\": _splatPanes: no splat; the message stays hidden",
            gameObject()->name());
        usable_ = false;
        return;
    }
    for (auto& s : _splatPanes)
        if (s) s->SetActive(false);
    if (auto* splat =
            _splatPanes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_splatPanes.size())))]
                .get())
        splat->SetActive(true);
}

void ModuleObject_SlimeLight::OnDestroy() {}

void ModuleObject_SlimeLight::SetCode() {}

void ModuleObject_SlimeLight::Light() {
    if (!usable_) return;
    if (_stayLitRoutine) StopCoroutine(_stayLitRoutine);
    _stayLitRoutine = StartCoroutine(StayLit());
    if (!_fadeInComplete) StartFade(true);
}

engine::Routine ModuleObject_SlimeLight::StayLit() {
    _lit = true;
    co_await engine::WaitForSeconds{kStayLitTime};
    _lit = false;
    _stayLitRoutine = engine::Coroutine();
    StartFade(false);
}

void ModuleObject_SlimeLight::StartFade(bool fadeIn) {
    if (_litRoutine.running()) return;
    _fadeInComplete = false;
    _litRoutine = StartCoroutine(Fade(fadeIn));
}

engine::Routine ModuleObject_SlimeLight::Fade(bool fadeIn) {
    const float duration = fadeIn ? _timeToFadeIn : _timeToFadeOut;
    float timer = 0.0f;
    while (timer < 1.0f) {
        timer = duration > 0.0f ? timer + engine::Time::deltaTime() / duration : 1.0f;
        const float t = engine::Mathf::Clamp01(timer);
        if (auto* g = _group.get()) g->alpha = fadeIn ? t : 1.0f - t;
        co_await engine::WaitNextFrame{};
    }
    _litRoutine = engine::Coroutine();
    if (!fadeIn) co_return;
    _fadeInComplete = true;
    // A fade-in that outlasted the stay-lit wait would otherwise leave the message lit for good.
    if (!_lit) StartFade(false);
}

/*
 * Offsets a transform from its starting local pose by noise sampled along a running timer. Start
 * stores that pose and creates the noise source; until then Update does nothing.
 */
#include "common/animation/wiggle.h"

#include "engine/core/archive.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"

namespace Orvak::Common::Utility {

ENGINE_REGISTER_TYPE(Wiggle);

namespace {
// Each axis reads the noise at a different place, so axes with equal frequencies do not move in
// unison.
constexpr float kPositionOffsets[3] = {0.0f, 122.234f, 352.763f};
constexpr float kRotationOffsets[3] = {561.562f, 712.254f, 940.967f};
}  // namespace

void Wiggle::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_wiggler", _wiggler);
    a("_positionFrequency", _positionFrequency);
    a("_positionAmplitude", _positionAmplitude);
    a("_rotationFrequency", _rotationFrequency);
    a("_rotationAmplitude", _rotationAmplitude);
}

void Wiggle::Start() {
    if (!_wiggler) _wiggler = transform();
    _startLocalPosition = _wiggler->localPosition();
    _startLocalRotation = _wiggler->localRotation();
    _perlin = std::make_unique<Perlin>();
}

void Wiggle::Update() {
    engine::Transform* t = _wiggler.get();
    if (!t || !_perlin) return;
    float dt = engine::Time::deltaTime();
    // Far from zero the noise input loses precision: wrap round instead.
    _timer = _timer + dt > 10000.0f ? -10000.0f : _timer + dt;
    for (int i = 0; i < 3; ++i) {
        // An axis with no amplitude skips the noise lookup and stays at its starting value.
        _positionChange[i] = engine::Mathf::Approximately(_positionAmplitude[i], 0.0f)
                                 ? 0.0f
                                 : _perlin->Noise(_positionFrequency[i] * _timer + kPositionOffsets[i]) *
                                       _positionAmplitude[i];
        _rotationChange[i] = engine::Mathf::Approximately(_rotationAmplitude[i], 0.0f)
                                 ? 0.0f
                                 : _perlin->Noise(_rotationFrequency[i] * _timer + kRotationOffsets[i]) *
                                       _rotationAmplitude[i];
    }
    // Built from the stored pose rather than the current one, so the offsets never add up to a
    // drift.
    t->setLocalPosition(_startLocalPosition + _positionChange);
    // Multiplying on the right applies the wobble about the axes of the starting rotation.
    t->setLocalRotation(_startLocalRotation * engine::Quat::Euler(_rotationChange));
}

}  // namespace Orvak::Common::Utility

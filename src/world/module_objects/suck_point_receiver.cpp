/*
 * Holds the global suction values and hands them to the materials of each receiver's renderers.
 * Writers change the statics during the frame, and LateUpdate converts the point for each renderer
 * through one reused pivot. Two lists of references record which scene points and monsters are
 * enabled.
 */
#include "world/module_objects/suck_point_receiver.h"

#include <algorithm>

#include <glm/vec4.hpp>

#include "engine/core/game_object.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(SuckPointReceiver);

namespace {
const engine::StaticResetRegistrar g_reset("SuckPointReceiver", &SuckPointReceiver::Reset);
}

void SuckPointReceiver::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_renderers", _renderers);
}

// Leaves both lists alone, so objects that are already enabled stay registered; Reset empties them
// too.
void SuckPointReceiver::ClearSuction() {
    suckPoint = glm::vec3(0.0f);
    suckStrength = 0.0f;
    suckRadius = 0.0f;
    toolHoldsSuction_ = false;
}

void SuckPointReceiver::Reset() {
    ClearSuction();
    sceneWriters_.clear();
    radiusDrivers_.clear();
}

void SuckPointReceiver::Set(std::vector<engine::Ref<engine::Object>>& list, engine::Object* o, bool enabled) {
    // Removing the object first keeps it listed at most once, even if enabled twice, and drops
    // destroyed entries on the way.
    std::erase_if(list, [&](const engine::Ref<engine::Object>& r) { return !r || r.get() == o; });
    if (enabled && o) list.emplace_back(o);
}

int SuckPointReceiver::Live(std::vector<engine::Ref<engine::Object>>& list) {
    // Objects destroyed without unregistering are pruned here, so they do not count.
    std::erase_if(list, [](const engine::Ref<engine::Object>& r) { return !r; });
    return static_cast<int>(list.size());
}

void SuckPointReceiver::SetSceneWriter(engine::Object* writer, bool enabled) {
    Set(sceneWriters_, writer, enabled);
}

int SuckPointReceiver::sceneWriterCount() {
    return Live(sceneWriters_);
}

void SuckPointReceiver::SetMonsterDrivesRadius(engine::Object* monster, bool enabled) {
    Set(radiusDrivers_, monster, enabled);
}

bool SuckPointReceiver::monsterDrivesRadius() {
    return Live(radiusDrivers_) > 0;
}

void SuckPointReceiver::Start() {
    auto* pivot = engine::GameObject::Create("Scaler", gameObject()->scene());
    pivot->transform()->SetParent(transform(), false);
    _transformer = pivot->transform();
}

void SuckPointReceiver::LateUpdate() {
    auto* pivot = _transformer.get();
    if (!pivot) return;
    for (auto& r : _renderers) {
        auto* renderer = r.get();
        if (!renderer) continue;
        // The pivot copies position and rotation but not the renderer's scale. With an unrotated
        // renderer at x = 2, a suck point at x = 5 and an unscaled receiver, the local x is 3.
        pivot->SetPositionAndRotation(renderer->transform()->position(), renderer->transform()->rotation());
        const glm::vec3 local = pivot->InverseTransformPoint(suckPoint);
        auto* material = renderer->material();
        material->SetVector("_Point", glm::vec4(local, 0.0f));
        material->SetFloat("_Strength", suckStrength);
        material->SetFloat("_Radius", suckRadius);
    }
}

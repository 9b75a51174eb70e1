/*
 * Pulls targets at `kMultiplier` without checking for ultra-only ones, and feeds the static
 * suction state in `SuckPointReceiver` on each update. The hold flag goes out first; point and
 * strength follow unless the tool is idle and a scene writer is present.
 */
#include "actors/multitool/modules/actor_multi_tool_module_ultra_vac.h"

#include <fmt/format.h>

#include "actors/multitool/actor_multi_tool.h"
#include "actors/multitool/multi_tool_object_reference.h"
#include "common/debug/hud_debug.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "world/module_objects/module_object_vacuumable.h"
#include "world/module_objects/suck_point_receiver.h"
#include "world/module_objects/vacuumable_quarb.h"

ENGINE_REGISTER_TYPE(Actor_MultiToolModule_UltraVac);

void Actor_MultiToolModule_UltraVac::DetectVacuumable(ModuleObject* target) {
    auto* v = dynamic_cast<ModuleObject_Vacuumable*>(target);
    if (v && !v->destroyRequested()) v->Vacuuming(this, kMultiplier);
}

void Actor_MultiToolModule_UltraVac::UpdateBehaviour() {
    Actor_MultiToolModule_SlimeVac::UpdateBehaviour();
    const bool holding = vacuuming() || Vacuumable_Quarb::quarbVacuumed();
    // While it works (or has taken the monster) the tool's values win over any scene suck point;
    // otherwise it only eases its strength back down when no scene point writes.
    SuckPointReceiver::SetToolHoldsSuction(holding);
    // With the tool idle, leave point and strength to the scene writer, or the two would overwrite
    // each other.
    if (!holding && SuckPointReceiver::sceneWriterCount() > 0) return;
    auto* tool = multiTool() ? multiTool()->multiToolObjectReference() : nullptr;
    if (tool && tool->suckPoint) SuckPointReceiver::suckPoint = tool->suckPoint->position();
    // Moves at most 2 per second, so a full rise from 0 to 1 takes half a second; a 0.02 s frame
    // adds 0.04.
    SuckPointReceiver::suckStrength = engine::Mathf::MoveTowards(
        SuckPointReceiver::suckStrength, holding ? 1.0f : 0.0f, 2.0f * engine::Time::deltaTime());
    const glm::vec3 p = SuckPointReceiver::suckPoint;
    HUD_Debug::AddLine(fmt::format("Point:    ({:.3f}, {:.3f}, {:.3f})", p.x, p.y, p.z));
    HUD_Debug::AddLine(fmt::format("Strength: {:.3f}", SuckPointReceiver::suckStrength));
    HUD_Debug::AddLine(fmt::format("Radius:   {:.3f}", SuckPointReceiver::suckRadius));
}

// The suction values are static and outlast this module, so they are cleared by hand; otherwise
// the last pull would stay in force.
void Actor_MultiToolModule_UltraVac::TerminateBehaviour() {
    Actor_MultiToolModule_SlimeVac::TerminateBehaviour();
    SuckPointReceiver::SetToolHoldsSuction(false);
    SuckPointReceiver::suckStrength = 0.0f;
    SuckPointReceiver::suckRadius = 0.0f;
}

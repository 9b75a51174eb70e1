/*
 * Runs the multitool's slots: a pickup is instantiated as a behaviour, put on the actor, stored in
 * a slot and selected, and a drop undoes this and leaves a pickup in the world. Input reaches
 * CycleModule and DropSelectedModule through UpdateBehaviour, while world pickups enter through
 * InteractWithModule. These paths share the selected index, the slot vector and one cooldown.
 * InitializeBehaviour must run first, because it builds the slots and guarantees that slot 0 is
 * unlocked. Listeners learn of changes through the events, where the Empty data takes the place of
 * null.
 */
#include "actors/multitool/actor_multi_tool.h"

#include <algorithm>
#include <typeinfo>

#include "actors/framework/actor.h"
#include "actors/multitool/actor_fps_raycaster.h"
#include "actors/multitool/modules/actor_multi_tool_module.h"
#include "actors/multitool/multi_tool_object_reference.h"
#include "actors/player/actor_camera.h"
#include "actors/player/actor_hide.h"
#include "actors/player/actor_input.h"
#include "common/debug/hud_debug.h"
#include "common/spine/layer_mask_database.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registry.h"
#include "engine/physics/physics.h"
#include "systems/customization/customization.h"
#include "systems/customization/customization_database.h"
#include "systems/customization/multitool_item_data.h"
#include "systems/inventory/inventory.h"
#include "systems/inventory/store_item_data.h"
#include "systems/inventory/upgrade_data.h"
#include "ui/store/ui_store.h"

ENGINE_REGISTER_TYPE(Actor_MultiTool);

void Actor_MultiTool::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("moduleDatabase", moduleDatabase);
    a("extraModuleData", extraModuleData);
    a("equippedModulesHolder", equippedModulesHolder);
    a("dropModuleLocation", dropModuleLocation);
    a("skinParent", skinParent);
    a("actionCooldownTime", actionCooldownTime);
    a("moduleSlotCount", moduleSlotCount_);
    a("slotsUnlocked", slotsUnlocked_);
}

MultiToolObjectReference* Actor_MultiTool::multiToolObjectReference() const {
    return multiToolObjectReference_.get();
}

// Builds the slots from the serialized counts. With the defaults of 3 slots and 2 unlocked, slots
// 0 and 1 are open and slot 2 is locked. The vector is not resized afterwards, so the ModuleSlot
// pointers and references handed around stay valid until the next initialization.
void Actor_MultiTool::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    InstantiateSkin();
    collectedModules_.clear();
    // The slot loops below need one slot and one unlocked slot at least.
    if (moduleSlotCount_ < 1) {
        engine::Log::Error("Actor_MultiTool: moduleSlotCount {} is below 1; 1 is used", moduleSlotCount_);
        moduleSlotCount_ = 1;
    }
    if (slotsUnlocked_ < 1) {
        engine::Log::Error("Actor_MultiTool: slotsUnlocked {} is below 1; 1 is used", slotsUnlocked_);
        slotsUnlocked_ = 1;
    }
    // An upgrade already owned counts at once; otherwise the tool listens to the store until it is
    // bought.
    if (auto* extra = extraModuleData.get(); extra && Inventory::HasItem(extra->id))
        slotsUnlocked_ += 1;
    else if (extra)
        UI_Store::itemPurchasedEvent().AddListener(this, &Actor_MultiTool::OnItemPurchased);
    // Clamped after the upgrade is added: 3 unlocked of 3 plus the upgrade stays 3, which keeps
    // the unlocked count usable as a bound for slot indices.
    slotsUnlocked_ = std::min(slotsUnlocked_, moduleSlotCount_);
    moduleSlots_.clear();
    for (int i = 0; i < moduleSlotCount_; ++i)
        moduleSlots_.emplace_back(i, i >= slotsUnlocked_);
    selectedSlotIndex_ = 0;
}

// Each failure here is logged and leaves the tool without a skin object, but the slots are still
// built, since InitializeBehaviour goes on after the return.
void Actor_MultiTool::InstantiateSkin() {
    auto* skin = dynamic_cast<MultitoolItemData*>(Customization::currentMultitoolSkin());
    if (!skin) {
        // The debug road starts without the front end, which equips the default skin.
        if (auto* db = CustomizationDatabase::instance())
            for (auto& offer : db->multitoolSkins)
                if (offer && (skin = dynamic_cast<MultitoolItemData*>(offer->itemData.get()))) break;
        engine::Log::Warning(
            "Actor_MultiTool: no multitool skin is equipped; the first of the store, {}, is shown",
            skin ? skin->id : std::string("none"));
    }
    if (!skin || !skin->prefab) {
        engine::Log::Error("Actor_MultiTool: {}: prefab: the skin has no template; the tool is not shown",
                           skin ? skin->path() : std::string("no skin"));
        return;
    }
    auto made = engine::Engine::Current().scenes().Instantiate(skin->prefab->path(), skinParent.get());
    if (!made) {
        engine::Log::Error("Actor_MultiTool: {}: prefab: {}", skin->path(), made.error());
        return;
    }
    // The reference sits on the instance just made, not on the template, and is given this tool so
    // that the skin can follow it.
    multiToolObjectReference_ = (*made)->GetComponent<MultiToolObjectReference>();
    if (auto* ref = multiToolObjectReference_.get())
        ref->Initialize(this);
    else
        engine::Log::Error("Actor_MultiTool: {}: prefab: {} has no MultiToolObjectReference", skin->path(),
                           skin->prefab->path());
}

// A behaviour the actor lacks leaves its reference null, and the users test for that: without a
// camera, for example, DropPoint measures from the tool's own position. The lookup runs again
// after every module change.
void Actor_MultiTool::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    input_ = GetBehaviour<Actor_Input>();
    fPSRaycaster_ = GetBehaviour<Actor_FPSRaycaster>();
    camera_ = GetBehaviour<Actor_Camera>();
    hide_ = GetBehaviour<Actor_Hide>();
}

// Reacts to one purchase only: the item must be exactly an UpgradeData, not a subclass, and the
// very object set as extraModuleData.
void Actor_MultiTool::OnItemPurchased(StoreItemData* data, int /*quantity*/) {
    if (!data || !data->itemData || typeid(*data->itemData.get()) != typeid(UpgradeData) ||
        data->itemData.get() != extraModuleData.get())
        return;
    // Once: the slot after the unlocked ones opens, if there is one.
    UI_Store::itemPurchasedEvent().RemoveListener(this, &Actor_MultiTool::OnItemPurchased);
    if (slotsUnlocked_ >= moduleSlotCount_) return;
    slotsUnlocked_ += 1;
    // The count has already grown, so the newly opened slot is the count less one: going from 2 to
    // 3 unlocks index 2. The check against moduleSlotCount_ above keeps that index in range.
    moduleSlots_[static_cast<size_t>(slotsUnlocked_ - 1)].SetModuleLockState(false);
    moduleCountChangedEvent.Invoke();
}

// The debug lines come before the early returns, so they show even while the player hides.
// Swapping and dropping need the player out of hiding, the cooldown over and the selected module
// not in the middle of an action.
void Actor_MultiTool::UpdateBehaviour() {
    if (auto* module = GetEquippedModule(); module && module->moduleData)
        HUD_Debug::AddLine("SelectedMod: " + module->moduleData->id);
    HUD_Debug::AddLine("_selectedSlotIndex: " + std::to_string(selectedSlotIndex_));
    auto* input = input_.get();
    if (auto* hide = hide_.get(); hide && hide->hidingState() != Actor_Hide::HidingState::None) return;
    if (!input || !input->inputSystem_Character() || !actionAvailable_ || ModuleActive()) return;
    auto* system = input->inputSystem_Character();
    if (system->swapModule.onDown()) CycleModule();
    if (system->dropModule.onDown())
        DropSelectedModule(dropModuleLocation ? dropModuleLocation->position() : transform()->position());
}

// Supplies the data that stands for an empty slot, so the events and log lines can read an id
// without a null test. The built-in one is made and reported once, then kept by the tool, so
// pointers to it passed to listeners last as long as the tool does.
MultiToolModuleData* Actor_MultiTool::EmptyData() {
    if (auto* db = database()) return db->Empty();
    if (!builtInEmpty_) {
        engine::Log::Error(
            "Actor_MultiTool: moduleDatabase: not set and none loaded; a built-in empty module "
            "stands in");
        builtInEmpty_ = MultiToolDatabase::MakeBuiltInEmpty();
    }
    return builtInEmpty_.get();
}

// The database set on the tool wins over the global instance; the result is null when neither
// exists.
MultiToolDatabase* Actor_MultiTool::database() const {
    return moduleDatabase ? moduleDatabase.get() : MultiToolDatabase::instance();
}

ModuleSlot* Actor_MultiTool::SelectedSlot() {
    if (selectedSlotIndex_ < 0 || selectedSlotIndex_ >= static_cast<int>(moduleSlots_.size())) return nullptr;
    return &moduleSlots_[static_cast<size_t>(selectedSlotIndex_)];
}

Actor_MultiToolModule* Actor_MultiTool::GetEquippedModule() const {
    if (selectedSlotIndex_ < 0 || selectedSlotIndex_ >= static_cast<int>(moduleSlots_.size())) return nullptr;
    return moduleSlots_[static_cast<size_t>(selectedSlotIndex_)].equippedModuleBehaviour.get();
}

bool Actor_MultiTool::ModuleActive() const {
    auto* module = GetEquippedModule();
    return module && module->PerformingAction();
}

// Compares ids, not pointers, so two data objects with one id count as the same module.
bool Actor_MultiTool::HasModule(const MultiToolModuleData* data) const {
    if (!data) return false;
    return std::any_of(moduleSlots_.begin(), moduleSlots_.end(), [&](const ModuleSlot& s) {
        return s.HasModule() && s.equippedModuleData->id == data->id;
    });
}

// Tells only whether the slot is empty and ignores its lock: an empty locked slot gives true here,
// whereas ModuleSlotOpen and GetOpenModuleSlot pass over it. An index out of range gives false.
bool Actor_MultiTool::IsModuleSlotOpen(int index) const {
    if (index < 0 || index >= static_cast<int>(moduleSlots_.size())) return false;
    return !moduleSlots_[static_cast<size_t>(index)].HasModule();
}

bool Actor_MultiTool::ModuleSlotOpen() const {
    return std::any_of(moduleSlots_.begin(), moduleSlots_.end(),
                       [](const ModuleSlot& s) { return !s.HasModule() && !s.locked; });
}

ModuleSlot* Actor_MultiTool::GetOpenModuleSlot() {
    for (auto& s : moduleSlots_)
        if (!s.HasModule() && !s.locked) return &s;
    return nullptr;
}

// Moves to the next unlocked slot, empty ones included, so the player can also select bare hands.
// The old module is switched off before the new one is switched on; with a single unlocked slot
// both are the same module, which must end up on.
void Actor_MultiTool::CycleModule() {
    if (moduleSlots_.empty()) return;
    MultiToolModuleData* oldData = EmptyData();
    if (auto* module = GetEquippedModule()) {
        if (module->moduleData) oldData = module->moduleData.get();
        module->SetModuleState(false);
    }
    const int count = static_cast<int>(moduleSlots_.size());
    // Wraps round and passes over locked slots: with 3 slots and the last one locked, 1 goes to 2
    // and on to 0. The loop ends because at least one slot is unlocked; if every slot were locked
    // it would spin forever.
    do {
        selectedSlotIndex_ = (selectedSlotIndex_ + 1) % count;
    } while (moduleSlots_[static_cast<size_t>(selectedSlotIndex_)].locked);
    StartActionCooldown();
    MultiToolModuleData* newData = EmptyData();
    auto& slot = moduleSlots_[static_cast<size_t>(selectedSlotIndex_)];
    if (auto* module = slot.equippedModuleBehaviour.get(); module && slot.HasModule()) {
        module->SetModuleState(true);
        // An empty slot does not reach this, so the raycaster keeps the reach of the module
        // selected before.
        if (auto* raycaster = fPSRaycaster_.get())
            raycaster->SetModuleSettings(slot.equippedModuleData.get());
        newData = slot.equippedModuleData.get();
    }
    engine::Log::Info("Actor_MultiTool: cycled to slot {}: {} -> {}", selectedSlotIndex_, oldData->id,
                      newData->id);
    moduleChangedEvent.Invoke(oldData, newData);
    if (actor) actor->AssignActorReferences();
}

// Selects a given slot without testing its lock or starting the cooldown; both are left to the
// caller. The slot must be one of this tool's own, since its index becomes the selected one.
void Actor_MultiTool::CycleToSlot(ModuleSlot& slot) {
    MultiToolModuleData* oldData = EmptyData();
    if (auto* module = GetEquippedModule()) {
        if (module->moduleData) oldData = module->moduleData.get();
        module->SetModuleState(false);
    }
    selectedSlotIndex_ = slot.index;
    MultiToolModuleData* newData = EmptyData();
    if (auto* module = slot.equippedModuleBehaviour.get(); module && slot.HasModule()) {
        module->SetModuleState(true);
        if (auto* raycaster = fPSRaycaster_.get())
            raycaster->SetModuleSettings(slot.equippedModuleData.get());
        newData = slot.equippedModuleData.get();
    }
    moduleChangedEvent.Invoke(oldData, newData);
    if (actor) actor->AssignActorReferences();
}

// Both refusals come before the drop, so a pickup turned down by them does not cost the player the
// module in hand. With no open slot the selected module is dropped at the pickup's place and its
// slot is reused.
bool Actor_MultiTool::InteractWithModule(MultiToolModuleData* data, const glm::vec3& pos) {
    if (!data || !data->prefab) {
        engine::Log::Error("Actor_MultiTool: {}: prefab: a module without a behaviour template is not taken",
                           data ? data->path() : std::string("no module data"));
        return false;
    }
    // A second behaviour of one kind would be refused by the actor and leave the slot broken.
    if (HasModule(data)) {
        engine::Log::Warning("Actor_MultiTool: \"{}\" is already held; the pickup stays", data->id);
        return false;
    }
    ModuleSlot* slot = GetOpenModuleSlot();
    if (!slot) {
        DropSelectedModule(pos);
        slot = SelectedSlot();
    }
    if (!slot) return false;
    StartActionCooldown();
    return AddModule(data, *slot);
}

// Makes the module from its template under the holder, then adds it to the actor, fills the slot
// and selects it, in that order. Selecting reads the slot's behaviour and ends with a new
// reference lookup on the actor, so both must be in place by then.
bool Actor_MultiTool::AddModule(MultiToolModuleData* data, ModuleSlot& slot) {
    auto made =
        engine::Engine::Current().scenes().Instantiate(data->prefab->path(), equippedModulesHolder.get());
    if (!made) {
        engine::Log::Error("Actor_MultiTool: {}: prefab: {}", data->path(), made.error());
        return false;
    }
    auto* module = (*made)->GetComponent<Actor_MultiToolModule>();
    if (!module) {
        engine::Log::Error("Actor_MultiTool: {}: prefab: {} carries no module behaviour", data->path(),
                           data->prefab->path());
        engine::Object::Destroy(*made);
        return false;
    }
    // Must be settled before SetModule, which copies the module's own data into the slot; without
    // data HasModule would report the slot empty.
    if (!module->moduleData) {
        engine::Log::Error("Actor_MultiTool: {}: moduleData is not set; {} is used", data->prefab->path(),
                           data->path());
        module->moduleData = data;
    }
    if (actor) actor->AddBehaviour(module);
    slot.SetModule(module);
    CycleToSlot(slot);
    // Grown before the pick-up is announced, so its listeners read the new count.
    const bool grew = collectedModules_.insert(engine::Ref<MultiToolModuleData>(data)).second;
    engine::Log::Info("Actor_MultiTool: picked up {} into slot {} ({} kinds collected)", data->id, slot.index,
                      collectedModulesCount());
    modulePickedUpEvent.Invoke(slot);
    const int unique = database() ? database()->UniqueModuleCount() : 0;
    // Fires on the pickup that completes the set: with 5 kinds the fifth new one fires it, and
    // later repeats do not, as they no longer grow the set. A count of 0, as without a database,
    // never fires it.
    if (grew && unique > 0 && collectedModulesCount() == unique) allUniqueModulesCollectedEvent.Invoke();
    return true;
}

// Returns the wished position if the straight way from the camera is clear and a 0.25 sphere there
// touches nothing. Otherwise the pickup goes to the player's own x and z, half a unit above the
// floor: a floor at 2.0 gives 2.5. If no floor lies within 5 units below the camera, the player's
// own height is used instead.
glm::vec3 Actor_MultiTool::DropPoint(const glm::vec3& position) const {
    const auto mask = static_cast<uint32_t>(LayerMaskDatabase::groundInteractable());
    auto* cam = camera_ ? camera_->gameCamera() : nullptr;
    const glm::vec3 from = cam ? cam->transform()->position() : transform()->position();
    const glm::vec3 toward = position - from;
    const float distance = glm::length(toward);
    // The distance test also guards the division, since a zero vector has no direction.
    bool blocked = distance > 0.0f && engine::Physics::Raycast(from, toward / distance, distance, mask);
    blocked = blocked || !engine::Physics::OverlapSphere(position, 0.25f, mask).empty();
    if (!blocked) return position;
    const glm::vec3 self = transform()->position();
    engine::RaycastHit floor;
    const float y = engine::Physics::Raycast(from, {0, -1, 0}, floor, 5.0f, mask) ? floor.point.y : self.y;
    return {self.x, y + 0.5f, self.z};
}

// Does nothing but work out the point when the selected slot is empty. The drop event goes out
// while the slot still holds the module, so its listeners can read which one it was; the change
// event follows the removal, so those listeners find the slot empty.
void Actor_MultiTool::DropSelectedModule(const glm::vec3& position) {
    const glm::vec3 point = DropPoint(position);
    auto* module = GetEquippedModule();
    ModuleSlot* slot = SelectedSlot();
    if (!module || !slot || !slot->HasModule()) return;
    auto* oldData = slot->equippedModuleData.get();
    module->SetModuleState(false);
    StartActionCooldown();
    engine::Log::Info("Actor_MultiTool: dropped {} from slot {}", oldData->id, slot->index);
    moduleDroppedEvent.Invoke(*slot);
    PlaceModulePickup(oldData, point);
    RemoveSelectedModule();
    moduleChangedEvent.Invoke(oldData, EmptyData());
    // Siblings still wired to the dropped module look again.
    if (actor) actor->AssignActorReferences();
}

void Actor_MultiTool::PlaceModulePickup(MultiToolModuleData* data, const glm::vec3& position) {
    if (!data || !data->pickupPrefab) {
        engine::Log::Error("Actor_MultiTool: {}: pickupPrefab: not set; the dropped module leaves no pickup",
                           data ? data->path() : std::string("no module data"));
        return;
    }
    engine::Engine::Current().scenes().Instantiate(data->pickupPrefab->path(), position,
                                                   glm::quat(1, 0, 0, 0));
}

// Takes the behaviour off the actor before destroying it, so the actor does not keep one about to
// go. The whole object goes, as AddModule made it from a template of its own. The slot is cleared
// even if its behaviour is already gone.
void Actor_MultiTool::RemoveSelectedModule() {
    ModuleSlot* slot = SelectedSlot();
    if (!slot) return;
    if (auto* module = slot->equippedModuleBehaviour.get()) {
        if (actor) actor->RemoveBehaviour(module);
        engine::Object::Destroy(module->gameObject());
    }
    slot->RemoveModule();
}

// A request during a running cooldown neither restarts nor lengthens it. A pickup into a full tool
// asks twice, once for the drop and once for the take, and still gets a single wait.
void Actor_MultiTool::StartActionCooldown() {
    if (actionCooldownRoutine_.running()) return;
    actionCooldownRoutine_ = StartCoroutine(ActionCooldown());
}

// Blocks tool actions for actionCooldownTime, 0.3 s by default. The handle is cleared at the end
// so that the next request starts a fresh wait.
engine::Routine Actor_MultiTool::ActionCooldown() {
    actionAvailable_ = false;
    co_await engine::WaitForSeconds{actionCooldownTime};
    actionAvailable_ = true;
    actionCooldownRoutine_ = engine::Coroutine();
}

// The store's event does not belong to the tool, so the registration has to be withdrawn when the
// tool ends, as the upgrade may never have been bought.
void Actor_MultiTool::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    UI_Store::itemPurchasedEvent().RemoveListener(this, &Actor_MultiTool::OnItemPurchased);
}

void Actor_MultiTool::OnDestroy() {
    UI_Store::itemPurchasedEvent().RemoveListener(this, &Actor_MultiTool::OnItemPurchased);
}

/*
 * Records which family members the player has collected and lights the matching figures on the
 * multitool. A game event delivers the member's data, which is stored unless already present, and
 * its id is then resolved to a figure object. The id list and the figure table are paired by
 * index, so their order is a shared contract. Initialising empties the store and darkens the
 * figures again.
 */
#include "actors/player/actor_store_family.h"

#include <fmt/format.h>
#include <algorithm>

#include "actors/framework/actor_player.h"
#include "actors/multitool/actor_multi_tool.h"
#include "actors/multitool/multi_tool_object_reference.h"
#include "common/debug/hud_debug.h"
#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_info.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_StoreFamily);

using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventManager;

// The order here must match the figure table in Figure(), which uses the position of an id as its
// index.
const std::vector<std::string>& Actor_StoreFamily::FigureIds() {
    static const std::vector<std::string> kIds = {"Pippet", "Dorra", "Bastel", "Wuffin",
                                                  "Nubbin", "Rulo",  "Jorvi"};
    return kIds;
}

// Works without an instance at hand by finding the store through the global player.
int Actor_StoreFamily::PlayerCollectedCount() {
    Actor* player = Actor_Player::player.get();
    auto* store = player ? player->GetBehaviour<Actor_StoreFamily>() : nullptr;
    return store ? store->collectedCount() : 0;
}

void Actor_StoreFamily::AssignActorReferences(Actor* newActor) {
    Super::AssignActorReferences(newActor);
    multitool = GetBehaviour<Actor_MultiTool>();
    if (auto* db = GameEventDatabase::instance(); db && db->collectFamilyEvent)
        GameEventManager::AddListener(db->collectFamilyEvent.get(), this,
                                      &Actor_StoreFamily::CollectFamilyReceived);
}

void Actor_StoreFamily::InitializeBehaviour(Actor* newActor) {
    Super::InitializeBehaviour(newActor);
    collectedFamilyMembers.clear();
    // Figure() gives null while there is no multitool or object reference, so a figure that cannot
    // be reached is passed over.
    for (const std::string& id : FigureIds())
        if (engine::GameObject* figure = Figure(id)) figure->SetActive(false);
}

void Actor_StoreFamily::UpdateBehaviour() {
    HUD_Debug::AddLine(fmt::format("Family members found: {}/{}", collectedCount(), kFamilySize));
}

void Actor_StoreFamily::CollectFamilyReceived(const Orvak::Common::GameEvents::GameEventInfo& info) {
    CollectFamilyMember(info.GetObject<FamilyMemberData>("FamilyMember"));
}

bool Actor_StoreFamily::HasFamilyMember(const FamilyMemberData* data) const {
    // Compares object identity, not ids: two data objects with the same id would count as two
    // members.
    return data && std::any_of(collectedFamilyMembers.begin(), collectedFamilyMembers.end(),
                               [&](const auto& m) { return m.get() == data; });
}

void Actor_StoreFamily::CollectFamilyMember(FamilyMemberData* data) {
    if (!data) {
        engine::Log::Warning("Actor_StoreFamily: a family member without data was not stored");
        return;
    }
    if (HasFamilyMember(data)) return;
    // Stored before the figure is looked up, so a member without one still counts towards the
    // total.
    collectedFamilyMembers.emplace_back(data);
    const auto& ids = FigureIds();
    // Ids outside the list skip the lookup and leave the figure null, which the log line then
    // reports as "no figure".
    engine::GameObject* figure =
        std::find(ids.begin(), ids.end(), data->id) == ids.end() ? nullptr : Figure(data->id);
    if (figure) figure->SetActive(true);
    engine::Log::Info("Actor_StoreFamily: {} stored, {}; Family members found: {}/{}", data->id,
                      figure ? "its figure lit" : "no figure", collectedCount(), kFamilySize);
}

engine::GameObject* Actor_StoreFamily::Figure(const std::string& id) const {
    auto* tool = multitool.get();
    auto* ref = tool ? tool->multiToolObjectReference() : nullptr;
    if (!ref) return nullptr;
    // Holds pointers to the Ref fields, so nothing is resolved until a match is found. "Bastel",
    // for example, is index 2 in both lists and yields the third entry here.
    const engine::Ref<engine::GameObject>* figures[] = {&ref->Pippet, &ref->Dorra, &ref->Bastel, &ref->Wuffin,
                                                        &ref->Nubbin, &ref->Rulo,  &ref->Jorvi};
    const auto& ids = FigureIds();
    // The bound comes from the id list, not from the table: an id added there without an entry
    // here would read past the end of the array.
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) return figures[i]->get();
    return nullptr;
}

/*
 * Runs one chapter's object hunt from layout to ending. Start compares the save's current chapter
 * with the configured one, then either destroys this object or places the presents and listens for
 * the quarb event. That event starts a coroutine that fades in the victory screen, holds it and
 * tells the player's HUD that the game is over. Spawned presents are kept as references so that
 * ClearPresents can destroy them, and PresentsTree reads the needed count through the static
 * instance.
 */
#include "world/presents/presents_mode.h"

#include <algorithm>
#include <set>

#include <glm/gtc/quaternion.hpp>

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "actors/player/actor_hud.h"
#include "common/utility/animation_curves.h"
#include "common/utility/extra_math.h"
#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/math/random.h"
#include "engine/ui/canvas_group.h"
#include "systems/difficulty/chapter_data.h"
#include "systems/difficulty/chapter_database.h"
#include "systems/profile/save_info.h"
#include "world/module_objects/vacuumable_quarb.h"
#include "world/presents/present_location.h"
#include "world/presents/presents_tree.h"

ENGINE_REGISTER_TYPE(PresentsMode);

using Orvak::Common::Utility::ExtraMath;

namespace {
constexpr float kVictoryFade = 1.0f;
constexpr float kVictoryHold = 7.0f;
}  // namespace

void PresentsMode::PresentLocationGroup::Serialize(engine::Archive& a) {
    a("groupID", groupID);
    a("locations", locations);
}

void PresentsMode::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_presentsNeeded", _presentsNeeded);
    a("_presentsModeData", _presentsModeData);
    a("_tree", _tree);
    a("_presentPrefabs", _presentPrefabs);
    a("_slimePresentPrefabs", _slimePresentPrefabs);
    a("_lockPresentPrefabs", _lockPresentPrefabs);
    a("_locationGroups", _locationGroups);
    a("_victoryScreen", _victoryScreen);
}

// Set here rather than in Start, because PresentsTree::Start already reads it.
void PresentsMode::Awake() {
    instance = this;
}

void PresentsMode::Start() {
    const auto& save = SaveInfo::data();
    ChapterData* chapter = save && !save->currentChapter.empty()
                               ? ChapterDatabase::GetChapterByID(save->currentChapter)
                               : nullptr;
    // Without a save or a chapter ID, chapter is null and the object goes as well. The comparison
    // is by pointer, so it asks for the same chapter object, not one with equal contents.
    if (!chapter || chapter != _presentsModeData.get()) {
        engine::Object::Destroy(gameObject());
        return;
    }
    PlacePresents();
    Vacuumable_Quarb::quarbVacuumedEvent().AddListener(this, &PresentsMode::Victory);
}

void PresentsMode::OnDestroy() {
    Vacuumable_Quarb::quarbVacuumedEvent().RemoveListener(this, &PresentsMode::Victory);
    // Clears the pointer only if it still names this object, so an instance that has since taken
    // over stays registered.
    if (instance.get() == this) instance = nullptr;
}

// Deals presents to the shuffled groups in turn: with 7 presents and 3 groups, g runs 0, 1, 2, 0,
// 1, 2, 0, so the first group gets three turns and the others two. A present that can't be placed
// is logged or passed over and not retried, so fewer than _presentsNeeded may appear.
void PresentsMode::PlacePresents() {
    if (_locationGroups.empty()) return;
    ExtraMath::Shuffle(_locationGroups);
    // Spots taken so far: a group used again takes one of its free spots first.
    std::set<PresentLocation*> taken;
    std::set<size_t> groupsUsed;
    const size_t groups = _locationGroups.size();
    for (int i = 0; i < _presentsNeeded; ++i) {
        const size_t g = static_cast<size_t>(i) % groups;
        auto& group = _locationGroups[g];
        std::vector<PresentLocation*> all, free;
        for (auto& l : group.locations)
            if (auto* loc = l.get()) {
                all.push_back(loc);
                if (!taken.count(loc)) free.push_back(loc);
            }
        if (all.empty()) {
            engine::Log::Warning("PresentsMode: _locationGroups \"{}\": no locations; present {} not placed",
                                 group.groupID, i);
            continue;
        }
        // When a group has more turns than spots, its taken spots are used again: the third
        // present in a group of two shares a spot with an earlier one.
        const auto& pool = free.empty() ? all : free;
        PresentLocation* location =
            pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
        const std::vector<engine::Ref<engine::Template>>* list = nullptr;
        const char* field = "";
        switch (location->locationType) {
            case PresentLocation::LocationType::Normal:
                list = &_presentPrefabs, field = "_presentPrefabs";
                break;
            case PresentLocation::LocationType::Slime:
                list = &_slimePresentPrefabs, field = "_slimePresentPrefabs";
                break;
            case PresentLocation::LocationType::Lock:
                list = &_lockPresentPrefabs, field = "_lockPresentPrefabs";
                break;
        }
        // A type value outside the enum, which loaded data could hold, leaves the list null and
        // skips this present.
        if (!list) continue;
        if (list->empty()) {
            engine::Log::Warning("PresentsMode: {}: empty; present {} at \"{}\" not placed", field, i,
                                 location->gameObject()->name());
            continue;
        }
        // The present's index picks the template, not a random draw: in a list of 3, presents 1
        // and 4 would both take the second one.
        auto* prefab = (*list)[static_cast<size_t>(i) % list->size()].get();
        if (!prefab) continue;
        // The present becomes a child of the spot, and the zeroed local position and rotation then
        // give it the spot's own place and facing.
        auto made = engine::Engine::Current().scenes().Instantiate(prefab->path(), location->transform());
        if (!made) {
            engine::Log::Error("PresentsMode: {}: {}", field, made.error());
            continue;
        }
        (*made)->transform()->setLocalPosition(glm::vec3(0.0f));
        (*made)->transform()->setLocalRotation(glm::quat(1, 0, 0, 0));
        // Where each present lies, as the layout names its hiding places: scripted runs find it there.
        engine::Log::Info("{} IN {}", (*made)->name(), location->gameObject()->name());
        // Marked only after the present exists, so a failed attempt leaves the spot free for a
        // later one.
        taken.insert(location);
        groupsUsed.insert(g);
        _spawnedPresents.emplace_back(*made);
    }
    engine::Log::Info("PresentsMode: {} presents placed in {} groups", _spawnedPresents.size(),
                      groupsUsed.size());
}

void PresentsMode::Victory() {
    // A further event during the ending is ignored, which avoids a second overlay and a second
    // game over.
    if (_victoryRoutine.running()) return;
    _victoryRoutine = StartCoroutine(VictoryRoutine());
}

// Without a usable screen the routine still takes the same time, about 1 s of fade and 7 s of
// hold, and then ends the run.
engine::Routine PresentsMode::VictoryRoutine() {
    engine::ui::CanvasGroup* group = nullptr;
    if (auto* screen = _victoryScreen.get()) {
        auto made = engine::Engine::Current().scenes().Instantiate(screen->path());
        if (made)
            group = (*made)->GetComponentInChildren<engine::ui::CanvasGroup>();
        else
            engine::Log::Error("PresentsMode: _victoryScreen: {}", made.error());
    }
    // Held as a Ref because the routine is suspended between frames and the overlay may be
    // destroyed meanwhile; each step therefore fetches the pointer again.
    engine::Ref<engine::ui::CanvasGroup> fade(group);
    auto* curves = Orvak::Common::Utility::AnimationCurves::instance();
    for (float t = 0.0f; t < kVictoryFade; t += engine::Time::deltaTime()) {
        const float k = t / kVictoryFade;
        if (auto* g = fade.get()) g->alpha = curves ? curves->easeOut.Evaluate(k) : k;
        co_await engine::WaitNextFrame{};
    }
    // Inside the loop k stays below 1 and may stop at, say, 0.98, so the fade is finished here.
    if (auto* g = fade.get()) g->alpha = 1.0f;
    co_await engine::WaitForSeconds{kVictoryHold};
    if (auto* player = Actor_Player::player.get())
        if (auto* hud = player->GetBehaviour<Actor_Hud>()) hud->GameOver();
}

// Presents that are already gone read as null and are skipped. Emptying the list lets
// PlacePresents fill it afresh.
void PresentsMode::ClearPresents() {
    for (auto& p : _spawnedPresents)
        if (auto* go = p.get()) engine::Object::Destroy(go);
    _spawnedPresents.clear();
}

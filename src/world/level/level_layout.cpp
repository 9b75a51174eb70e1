/*
 * Hides one layout's items in the searchables of the house. SpawnItems handles modules, hints,
 * family members, story objects and scare objects in that order, and each placement goes through
 * PlaceInRoom, which passes over searchables that already hold something, so earlier kinds have
 * first claim on the free ones. The first three kinds use PickRoom to draw from the rooms listed
 * with the entry, while the last two draw from the whole room network in PlaceInEligibleRooms.
 * Drawn story objects leave the layout's own list, so a second run would start from a shorter one.
 */
#include "world/level/level_layout.h"

#include <algorithm>
#include <filesystem>

#include "ai/house/room_network.h"
#include "common/debug/hud_debug.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/math/random.h"
#include "systems/profile/save_info.h"
#include "world/interactables/interactable_searchable.h"

ENGINE_REGISTER_TYPE(LevelLayout);

void LevelLayout::RoomToolPair::Serialize(engine::Archive& a) {
    a("moduleData", moduleData);
    a("rooms", rooms);
}

void LevelLayout::RoomHintPair::Serialize(engine::Archive& a) {
    a("hintPrefab", hintPrefab);
    a("rooms", rooms);
}

void LevelLayout::RoomSlimePair::Serialize(engine::Archive& a) {
    a("familyMember", familyMember);
    a("rooms", rooms);
}

void LevelLayout::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_id", _id);
    a("_noSlimeChapters", _noSlimeChapters);
    a("tools", tools);
    a("hints", hints);
    a("slimes", slimes);
    a("storyObjectCount", storyObjectCount);
    a("storyObjects", storyObjects);
    a("randomScareObjects", randomScareObjects);
}

void LevelLayout::Update() {
    HUD_Debug::AddLine(gameObject()->name());
}

Interactable_Searchable* LevelLayout::PlaceInRoom(Room* room, engine::Template* prefab) {
    if (!room || !prefab) return nullptr;
    const auto& list = room->searchables();
    const int n = static_cast<int>(list.size());
    // A room without searchables takes nothing (and draws nothing: no start in 0..-1).
    if (n == 0) return nullptr;
    const int k = engine::Random::Range(0, n);
    // Starts at a random index and wraps round, so each searchable is tried once at most: with n =
    // 4 and k = 3 the order is 3, 0, 1, 2.
    for (int i = 0; i < n; ++i) {
        auto* s = list[static_cast<size_t>((k + i) % n)].get();
        if (s && !s->spawnPrefab()) {
            s->SetSpawnPrefab(prefab);
            return s;
        }
    }
    return nullptr;
}

Room* LevelLayout::PickRoom(const std::vector<engine::Ref<Room>>& rooms, const std::string& what) const {
    if (rooms.empty()) {
        engine::Log::Error("LevelLayout \"{}\": {}: no rooms; not placed", _id, what);
        return nullptr;
    }
    // One draw only: landing on a missing room gives none, even if other rooms in the list are
    // live.
    Room* room = rooms[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(rooms.size())))].get();
    if (!room) engine::Log::Error("LevelLayout \"{}\": {}: a listed room is missing; not placed", _id, what);
    return room;
}

namespace {
// "2_GuestRoom/DresserDrawer_2": furniture names repeat from room to room, so the log names the
// room too (a script walks to it by that name).
std::string Where(const Room* room, const Interactable_Searchable* s) {
    // Needs both pointers live. Callers use it only after PlaceInRoom returned a searchable, which
    // already proves that the room exists.
    return room->id() + "/" + s->gameObject()->name();
}
}  // namespace

void LevelLayout::SpawnItems() {
    for (size_t i = 0; i < tools.size(); ++i) {
        auto* module = tools[i].moduleData.get();
        const std::string what = "tools[" + std::to_string(i) + "]";
        if (!module || !module->pickupPrefab) {
            engine::Log::Error("LevelLayout \"{}\": {}: no module or no pickup template; skipped", _id, what);
            continue;
        }
        // A null room needs no check here, because PlaceInRoom answers it with none and the log
        // line is skipped.
        Room* room = PickRoom(tools[i].rooms, what);
        if (auto* s = PlaceInRoom(room, module->pickupPrefab.get()))
            engine::Log::Info("{} IN {}", module->id, Where(room, s));
    }
    for (size_t i = 0; i < hints.size(); ++i) {
        const std::string what = "hints[" + std::to_string(i) + "]";
        if (!hints[i].hintPrefab) {
            engine::Log::Error("LevelLayout \"{}\": {}: no template; skipped", _id, what);
            continue;
        }
        Room* room = PickRoom(hints[i].rooms, what);
        if (auto* s = PlaceInRoom(room, hints[i].hintPrefab.get()))
            engine::Log::Info("{} IN {}", std::filesystem::path(hints[i].hintPrefab->path()).stem().string(),
                              Where(room, s));
    }
    ChapterData* chapter = SaveInfo::GetCurrentChapterData();
    // Compares by identity with the current chapter. With no current chapter the flag stays false,
    // so family members are hidden as usual.
    const bool noSlimes = chapter && std::any_of(_noSlimeChapters.begin(), _noSlimeChapters.end(),
                                                 [&](const auto& c) { return c.get() == chapter; });
    if (!noSlimes)
        for (size_t i = 0; i < slimes.size(); ++i) {
            auto* member = slimes[i].familyMember.get();
            const std::string what = "slimes[" + std::to_string(i) + "]";
            if (!member) {
                engine::Log::Error("LevelLayout \"{}\": {}: no family member; skipped", _id, what);
                continue;
            }
            if (!member->prefab) {
                engine::Log::Warning("LevelLayout \"{}\": {}: \"{}\" has no template; not hidden", _id, what,
                                     member->id);
                continue;
            }
            Room* room = PickRoom(slimes[i].rooms, what);
            if (auto* s = PlaceInRoom(room, member->prefab.get())) {
                // The marker goes on the searchable that actually took the member, which is known
                // only once PlaceInRoom has returned it.
                s->SetSlimeHighlight(member->highlightPrefab.get());
                engine::Log::Info("{} IN {}", member->id, Where(room, s));
            }
        }
    // Drawn without repetition: each drawn template leaves the layout's list.
    std::vector<engine::Template*> drawn;
    // A count that is too high is only reported; the empty() test in the loop below is what stops
    // the drawing.
    if (storyObjectCount > static_cast<int>(storyObjects.size()))
        engine::Log::Error(
            "LevelLayout \"{}\": storyObjectCount {} is above the {} story objects; all are placed", _id,
            storyObjectCount, storyObjects.size());
    for (int i = 0; i < storyObjectCount && !storyObjects.empty(); ++i) {
        const int at = engine::Random::Range(0, static_cast<int>(storyObjects.size()));
        drawn.push_back(storyObjects[static_cast<size_t>(at)].get());
        // Erasing the drawn entry rules out repeats: a count of 3 from 5 objects leaves 2 in the
        // list. A missing template uses up one of the count as well, and is skipped when placing.
        storyObjects.erase(storyObjects.begin() + at);
    }
    PlaceInEligibleRooms(drawn, "story object");
    std::vector<engine::Template*> scares;
    // Unlike story objects, the whole list is offered; only the rooms are random.
    for (auto& t : randomScareObjects)
        scares.push_back(t.get());
    PlaceInEligibleRooms(scares, "scare object");
}

void LevelLayout::PlaceInEligibleRooms(const std::vector<engine::Template*>& objects, const char* what) {
    std::vector<Room*> eligible;
    // The list is rebuilt on each call, so a room that took a story object can still take a scare
    // object. The start room is left out by its id.
    for (auto& ref : RoomNetwork::rooms())
        if (auto* room = ref.get(); room && !room->searchables().empty() && room->id() != kStartRoom)
            eligible.push_back(room);
    for (auto* prefab : objects) {
        if (!prefab) continue;
        // With 3 eligible rooms and 5 objects, at most 3 are placed. Once the list is empty, each
        // remaining object is logged and passed over, which also keeps the draw below from running
        // on an empty range.
        if (eligible.empty()) {
            engine::Log::Error("LevelLayout \"{}\": no eligible room left for {} \"{}\"; not placed", _id,
                               what, prefab->path());
            continue;
        }
        const int at = engine::Random::Range(0, static_cast<int>(eligible.size()));
        // At most one of a kind per room; a room that was full stays eligible.
        if (PlaceInRoom(eligible[static_cast<size_t>(at)], prefab)) eligible.erase(eligible.begin() + at);
    }
}

#pragma once
// One prepared arrangement of the house (its doors, locks and props, the children of its object)
// with the lists of what the run hides where: modules, hint notes, family members, story and
// scare objects.
#include <string>
#include <vector>

#include "actors/family/family_member_data.h"
#include "actors/multitool/multi_tool_module_data.h"
#include "ai/house/room.h"
#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "systems/difficulty/chapter_data.h"

class Interactable_Searchable;

class LevelLayout : public engine::Behaviour {
    ENGINE_TYPE(LevelLayout, engine::Behaviour)
  public:
    struct RoomToolPair {
        engine::Ref<MultiToolModuleData> moduleData;
        std::vector<engine::Ref<Room>> rooms;
        void Serialize(engine::Archive& a);
    };
    struct RoomHintPair {
        engine::Ref<engine::Template> hintPrefab;
        std::vector<engine::Ref<Room>> rooms;
        void Serialize(engine::Archive& a);
    };
    struct RoomSlimePair {
        engine::Ref<FamilyMemberData> familyMember;
        std::vector<engine::Ref<Room>> rooms;
        void Serialize(engine::Archive& a);
    };

    static constexpr const char* kStartRoom = "1_Foyer";

    std::string _id;
    std::vector<engine::Ref<ChapterData>> _noSlimeChapters;
    std::vector<RoomToolPair> tools;
    std::vector<RoomHintPair> hints;
    std::vector<RoomSlimePair> slimes;
    int storyObjectCount = 0;
    std::vector<engine::Ref<engine::Template>> storyObjects;
    std::vector<engine::Ref<engine::Template>> randomScareObjects;

    const std::string& id() const { return _id; }

    // Fills the searchables for this layout: modules, hints, family members, story and scare
    // objects, each into a random room of its list.
    void SpawnItems();
    // Gives `prefab` to the first empty searchable of `room` from a random start; the searchable
    // that took it, or none when the room is full or has none.
    static Interactable_Searchable* PlaceInRoom(Room* room, engine::Template* prefab);

    void Update() override;
    void Serialize(engine::Archive& a) override;

  private:
    // A uniform pick of the pair's rooms; none (logged) for an empty list or no live room.
    Room* PickRoom(const std::vector<engine::Ref<Room>>& rooms, const std::string& what) const;
    void PlaceInEligibleRooms(const std::vector<engine::Template*>& objects, const char* what);
};

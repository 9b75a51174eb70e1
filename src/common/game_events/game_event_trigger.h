#pragma once
// A designer-set (or code-built) raise of one game event: the event, its payload pairs and an
// optional wait before it fires.
//
// In scene and template files a trigger list is an array of
//   {"gameEventData": "assets/game_events/x.json", "delay": 1.5, "delayType": 1,
//    "bools": [{"id": "Enable", "value": true}], "ints": [...], "floats": [...], "strings": [...],
//    "objects": [{"id": "Object", "value": 12}, {"id": "Prefab", "value": "templates/Popup.json"},
//                {"id": "FamilyMember", "value": "assets/family/mum.json"}],
//    "fmodEvents": [{"id": "Event", "value": "event:/SFX/Door"}]}
// where an object value is a local id of the same file, a template path or a data asset path.
#include <string>
#include <vector>

#include "common/game_events/game_event_data.h"
#include "engine/core/archive.h"
#include "engine/core/ref.h"

namespace Orvak::Common::GameEvents {

class GameEventTrigger {
  public:
    enum class TimeType { Unscaled = 0, Scaled = 1 };

    struct BoolIDPair {
        std::string id;
        bool value = false;
        void Serialize(engine::Archive& a);
    };
    struct IntIDPair {
        std::string id;
        int value = 0;
        void Serialize(engine::Archive& a);
    };
    struct FloatIDPair {
        std::string id;
        float value = 0.0f;
        void Serialize(engine::Archive& a);
    };
    struct StringIDPair {
        std::string id;
        std::string value;
        void Serialize(engine::Archive& a);
    };
    struct ObjectIDPair {
        std::string id;
        engine::Ref<engine::Object> value;
        void Serialize(engine::Archive& a);
    };
    struct FMODEventIDPair {
        std::string id;
        std::string value;
        void Serialize(engine::Archive& a);
    };

    engine::Ref<GameEventData> gameEventData;
    float delay = 0.0f;
    TimeType delayType = TimeType::Unscaled;
    std::vector<BoolIDPair> bools;
    std::vector<IntIDPair> ints;
    std::vector<FloatIDPair> floats;
    std::vector<StringIDPair> strings;
    std::vector<ObjectIDPair> objects;
    std::vector<FMODEventIDPair> fmodEvents;

    // Shorter delays fire in the frame of the trigger before.
    static constexpr float kMinimumDelay = 0.001f;

    // Raises at once, or with `useDelay` and a delay schedules itself on the routine runner.
    void Trigger(bool useDelay);
    GameEventInfo BuildPayload() const;
    // Drops pairs whose id the event does not declare for that value type.
    void ClearOldCache();

    void Serialize(engine::Archive& a);
};

}  // namespace Orvak::Common::GameEvents

#pragma once
// One game event: a designer data asset naming a happening and the parameters it carries.
// The declarations limit what a trigger offers in the editor; at run time a payload may hold
// any id.
#include <array>
#include <string>
#include <vector>

#include "common/game_events/game_event.h"
#include "engine/core/archive.h"
#include "engine/core/asset.h"

namespace Orvak::Common::GameEvents {

class GameEventData : public engine::Asset {
    ENGINE_TYPE(GameEventData, engine::Asset)
  public:
    enum class SupportedObjectType { SceneObject = 0, FamilyMemberData = 1 };

    struct ObjectIDTypePair {
        std::string objectID;
        SupportedObjectType type = SupportedObjectType::SceneObject;
        void Serialize(engine::Archive& a);
    };

    std::vector<std::string> eventBools;
    std::vector<std::string> eventInts;
    std::vector<std::string> eventFloats;
    std::vector<std::string> eventStrings;
    std::vector<ObjectIDTypePair> eventObjects;
    std::vector<std::string> eventFMODEvents;
    bool fmod = false;

    // Registered type names of the supported object types, indexed by SupportedObjectType.
    static const std::array<const char*, 2> typeArray;
    static const char* TypeFromEnum(SupportedObjectType type);
    // The declared type of an object id; null when the event declares no such id.
    const char* TypeFromID(const std::string& id) const;

    void AddListener(const GameEvent::Listener& listener);
    template <class T, class R, class... P>
    void AddListener(T* target, R (T::*fn)(P...)) {
        AddListener(GameEvent::Bind(target, fn));
    }
    void AddListener(void (*fn)(const GameEventInfo&)) { AddListener(GameEvent::Bind(fn)); }

    void Serialize(engine::Archive& a) override;
};

}  // namespace Orvak::Common::GameEvents

/*
 * Serializes the parameter ids an event declares and looks up the type of its object ids.
 * TypeFromID finds the entry and passes its type through TypeFromEnum. Listeners are handed to
 * GameEventManager under this asset, not stored in it.
 */
#include "common/game_events/game_event_data.h"

#include "common/game_events/game_event_manager.h"
#include "engine/core/type_registry.h"

namespace Orvak::Common::GameEvents {

ENGINE_REGISTER_TYPE(GameEventData);

// The order must follow SupportedObjectType, whose values are used as indexes.
const std::array<const char*, 2> GameEventData::typeArray = {"GameObject", "FamilyMemberData"};

const char* GameEventData::TypeFromEnum(SupportedObjectType type) {
    // The unsigned cast turns a negative value into a huge one, so a single comparison rejects
    // both ends.
    auto i = static_cast<size_t>(type);
    return i < typeArray.size() ? typeArray[i] : nullptr;
}

const char* GameEventData::TypeFromID(const std::string& id) const {
    for (auto& o : eventObjects)
        if (o.objectID == id) return TypeFromEnum(o.type);
    return nullptr;
}

void GameEventData::AddListener(const GameEvent::Listener& listener) {
    GameEventManager::AddListener(this, listener);
}

void GameEventData::ObjectIDTypePair::Serialize(engine::Archive& a) {
    a("objectID", objectID);
    a("type", type);
}

void GameEventData::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("eventBools", eventBools);
    a("eventInts", eventInts);
    a("eventFloats", eventFloats);
    a("eventStrings", eventStrings);
    a("eventObjects", eventObjects);
    a("eventFMODEvents", eventFMODEvents);
    a("fmod", fmod);
}

}  // namespace Orvak::Common::GameEvents

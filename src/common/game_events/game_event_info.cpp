/*
 * Stores and reads the values of one payload. Each value type has its own map, so one id may hold
 * both a bool and an int without a clash. The Put methods share a helper that refuses duplicates,
 * and the plain Get methods share one that falls back to a default. Objects are read separately,
 * because an object can go away after it was stored.
 */
#include "common/game_events/game_event_info.h"

#include "engine/core/log.h"

namespace Orvak::Common::GameEvents {

namespace {

template <class Map, class V>
void Put(Map& map, const char* kind, const std::string& id, V&& value) {
    // emplace leaves an existing entry alone and returns false in second: putting 3 and then 5
    // under one id keeps 3 and logs a warning.
    if (!map.emplace(id, std::forward<V>(value)).second)
        engine::Log::Warning("game event payload: {} id \"{}\" is given twice; the first value is kept", kind,
                             id);
}

template <class Map>
typename Map::mapped_type Get(const Map& map, const std::string& id) {
    // Uses find so that a read never adds the id, which would make the Has methods answer true.
    auto it = map.find(id);
    // The empty braces give false, 0 or an empty string, depending on the map.
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

}  // namespace

void GameEventInfo::PutBool(const std::string& id, bool value) {
    Put(bools, "bool", id, value);
}
void GameEventInfo::PutInt(const std::string& id, int value) {
    Put(ints, "int", id, value);
}
void GameEventInfo::PutFloat(const std::string& id, float value) {
    Put(floats, "float", id, value);
}
void GameEventInfo::PutString(const std::string& id, const std::string& value) {
    Put(strings, "string", id, value);
}
void GameEventInfo::PutObject(const std::string& id, engine::Object* value) {
    Put(objects, "object", id, engine::Ref<engine::Object>(value));
}
void GameEventInfo::PutFMODEvent(const std::string& id, const std::string& value) {
    Put(fmodEvents, "audio event", id, value);
}

bool GameEventInfo::GetBool(const std::string& id) const {
    return Get(bools, id);
}
int GameEventInfo::GetInt(const std::string& id) const {
    return Get(ints, id);
}
float GameEventInfo::GetFloat(const std::string& id) const {
    return Get(floats, id);
}
std::string GameEventInfo::GetString(const std::string& id) const {
    return Get(strings, id);
}
std::string GameEventInfo::GetFMODEvent(const std::string& id) const {
    return Get(fmodEvents, id);
}

engine::Object* GameEventInfo::GetObject(const std::string& id) const {
    auto it = objects.find(id);
    if (it == objects.end()) return nullptr;
    engine::Object* o = it->second.get();
    // An object marked for destruction still exists at this point but already counts as gone for
    // listeners.
    if (!o || o->destroyRequested()) return nullptr;
    return o;
}

// Reads the object's name and type, so o must not be null; the typed GetObject checks that first.
void GameEventInfo::ReportWrongType(const std::string& id, const engine::Object* o, const char* wanted) {
    engine::Log::Error("game event payload: object \"{}\" (\"{}\") is a {}, not a {}", id, o->name(),
                       o->typeName(), wanted);
}

}  // namespace Orvak::Common::GameEvents

/*
 * Turns a trigger's stored pairs into a raised event, and reads and writes the trigger as JSON.
 * Trigger either hands a copy of itself to GameEventManager to wait out the delay, or builds the
 * payload and invokes the event; the manager's routine later calls it again without the delay.
 * Object values take a detour through RawValue, because the form of the JSON decides how they are
 * looked up. ClearOldCache trims the pairs to the ids the event declares.
 */
#include "common/game_events/game_event_trigger.h"

#include <algorithm>

#include "common/game_events/game_event_manager.h"
#include "engine/core/asset.h"
#include "engine/core/log.h"

namespace Orvak::Common::GameEvents {

namespace {

// Keeps the field's JSON as written, so an object value can be resolved by its form.
struct RawValue {
    engine::Json json;
    // Accepts JSON of any kind, so an unsuitable value is reported by ResolvePayloadObject
    // together with its path.
    static engine::Result<RawValue> FromJson(const engine::Json& j) { return RawValue{j}; }
    engine::Json ToJson() const { return json; }
};

engine::Object* ResolvePayloadObject(engine::Archive& a, const engine::Json& value, const std::string& path) {
    // Null is a valid unset object and adds no error.
    if (value.is_null()) return nullptr;
    auto* resolver = a.resolver();
    if (!resolver) {
        a.AddError(path, "references cannot be resolved here");
        return nullptr;
    }
    std::string error;
    engine::Object* o = nullptr;
    // The order matters, as a template path is also a string. 12 is looked up as an object,
    // "templates/Popup.json" as a template and "assets/family/mum.json" as an asset, while 1.5 or
    // true ends in the error.
    if (value.is_number_integer()) {
        o = resolver->ResolveObject(value, "Object", error);
    } else if (value.is_string() && value.get<std::string>().rfind("templates/", 0) == 0) {
        o = resolver->ResolveAsset(value, "Template", path, error);
    } else if (value.is_string() || value.is_object()) {
        o = resolver->ResolveAsset(value, "Asset", path, error);
    } else {
        error = "expected the id of an object of this file, a template path or an asset path";
    }
    if (!error.empty()) a.AddError(path, error);
    return o;
}

template <class Pairs>
void DropUndeclared(Pairs& pairs, const std::vector<std::string>& declared) {
    // Runs from the back so that an erase shifts only pairs already checked. The test comes before
    // the decrement, so three pairs give 2, 1, 0 and an empty list gives none, without the
    // unsigned index wrapping inside the loop.
    for (size_t i = pairs.size(); i-- > 0;)
        if (std::find(declared.begin(), declared.end(), pairs[i].id) == declared.end())
            pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace

void GameEventTrigger::BoolIDPair::Serialize(engine::Archive& a) {
    a("id", id);
    a("value", value);
}
void GameEventTrigger::IntIDPair::Serialize(engine::Archive& a) {
    a("id", id);
    a("value", value);
}
void GameEventTrigger::FloatIDPair::Serialize(engine::Archive& a) {
    a("id", id);
    a("value", value);
}
void GameEventTrigger::StringIDPair::Serialize(engine::Archive& a) {
    a("id", id);
    a("value", value);
}
void GameEventTrigger::FMODEventIDPair::Serialize(engine::Archive& a) {
    a("id", id);
    a("value", value);
}

void GameEventTrigger::ObjectIDPair::Serialize(engine::Archive& a) {
    a("id", id);
    if (a.writing()) {
        // Scene objects have no path outside their file; assets and templates do.
        auto* asset = dynamic_cast<engine::Asset*>(value.get());
        // The cast yields null for a scene object and for an unset value, so both are written as
        // null.
        RawValue raw{asset ? engine::Json(engine::AssetPathOf(asset)) : engine::Json(nullptr)};
        a("value", raw);
        return;
    }
    RawValue raw;
    a("value", raw);
    // A default RawValue also holds null, so the key itself is checked: an absent key keeps the
    // current value, an explicit null clears it.
    if (a.readNode() && a.readNode()->contains("value"))
        value = ResolvePayloadObject(a, raw.json, a.path() + "/value");
}

// Pairs go in by list order, so of two with the same id and type the earlier one wins.
GameEventInfo GameEventTrigger::BuildPayload() const {
    GameEventInfo info;
    for (auto& p : bools)
        info.PutBool(p.id, p.value);
    for (auto& p : ints)
        info.PutInt(p.id, p.value);
    for (auto& p : floats)
        info.PutFloat(p.id, p.value);
    for (auto& p : strings)
        info.PutString(p.id, p.value);
    for (auto& p : objects)
        info.PutObject(p.id, p.value.get());
    for (auto& p : fmodEvents)
        info.PutFMODEvent(p.id, p.value);
    return info;
}

void GameEventTrigger::Trigger(bool useDelay) {
    // A delay of 0.0005 is under the minimum and raises at once. Otherwise the braces copy this
    // trigger into a list of one, so it may change or go away during the wait.
    if (useDelay && delay >= kMinimumDelay) {
        // The payload is built again when the delayed copy fires.
        GameEventManager::ExecuteTriggerList({*this});
        return;
    }
    if (!gameEventData) {
        engine::Log::Warning("a game event trigger names no game event; nothing raised");
        return;
    }
    GameEventManager::Invoke(gameEventData.get(), BuildPayload());
}

void GameEventTrigger::ClearOldCache() {
    // Without an event there are no declarations to compare with, so the pairs are kept.
    if (!gameEventData) return;
    auto& e = *gameEventData;
    DropUndeclared(bools, e.eventBools);
    DropUndeclared(ints, e.eventInts);
    DropUndeclared(floats, e.eventFloats);
    DropUndeclared(strings, e.eventStrings);
    DropUndeclared(fmodEvents, e.eventFMODEvents);
    // Object declarations are id and type pairs, not plain strings, so DropUndeclared does not
    // fit. Only the id is compared; an object of another type stays.
    for (size_t i = objects.size(); i-- > 0;) {
        bool declared = std::any_of(e.eventObjects.begin(), e.eventObjects.end(),
                                    [&](auto& o) { return o.objectID == objects[i].id; });
        if (!declared) objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void GameEventTrigger::Serialize(engine::Archive& a) {
    a("gameEventData", gameEventData);
    a("delay", delay);
    a("delayType", delayType);
    a("bools", bools);
    a("ints", ints);
    a("floats", floats);
    a("strings", strings);
    a("objects", objects);
    a("fmodEvents", fmodEvents);
}

}  // namespace Orvak::Common::GameEvents

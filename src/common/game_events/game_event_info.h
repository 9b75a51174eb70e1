#pragma once
// The payload of one game event: values by parameter id, one map per value type. Made fresh for
// each raise; listeners read what they need and get the type's default for an absent id.
#include <map>
#include <string>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace Orvak::Common::GameEvents {

class GameEventInfo {
  public:
    std::map<std::string, bool> bools;
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> strings;
    std::map<std::string, engine::Ref<engine::Object>> objects;
    std::map<std::string, std::string> fmodEvents;

    // One value per id and type: a repeated id keeps the first value and is logged.
    void PutBool(const std::string& id, bool value);
    void PutInt(const std::string& id, int value);
    void PutFloat(const std::string& id, float value);
    void PutString(const std::string& id, const std::string& value);
    void PutObject(const std::string& id, engine::Object* value);
    void PutFMODEvent(const std::string& id, const std::string& value);

    bool GetBool(const std::string& id) const;
    int GetInt(const std::string& id) const;
    float GetFloat(const std::string& id) const;
    std::string GetString(const std::string& id) const;
    // Null for an absent id and for an object that is gone or being destroyed.
    engine::Object* GetObject(const std::string& id) const;
    std::string GetFMODEvent(const std::string& id) const;

    bool HasBool(const std::string& id) const { return bools.count(id) > 0; }
    bool HasInt(const std::string& id) const { return ints.count(id) > 0; }
    bool HasFloat(const std::string& id) const { return floats.count(id) > 0; }
    bool HasString(const std::string& id) const { return strings.count(id) > 0; }
    // True also when the stored object is null.
    bool HasObject(const std::string& id) const { return objects.count(id) > 0; }
    bool HasFMODEvent(const std::string& id) const { return fmodEvents.count(id) > 0; }

    // Typed read. A scene object and its components stand for each other, as in scene files;
    // an object of another type reads as null and is logged as a data error.
    template <class T>
    T* GetObject(const std::string& id) const {
        engine::Object* o = GetObject(id);
        if (!o) return nullptr;
        if (auto* t = dynamic_cast<T*>(o)) return t;
        if constexpr (std::is_base_of_v<engine::Component, T>) {
            if (auto* go = dynamic_cast<engine::GameObject*>(o))
                if (auto* c = go->GetComponent<T>()) return c;
        }
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            if (auto* c = dynamic_cast<engine::Component*>(o)) return c->gameObject();
        }
        ReportWrongType(id, o, T::StaticTypeName());
        return nullptr;
    }

  private:
    static void ReportWrongType(const std::string& id, const engine::Object* o, const char* wanted);
};

}  // namespace Orvak::Common::GameEvents

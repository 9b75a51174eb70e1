#pragma once
// The unique id of a scene object that lighting scenarios address. Ids live in one registry for
// the process; the first holder to register an id keeps it, and a holder gives up only its own
// entry when it goes.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

namespace Vexa {

class Vexa_FrontEnd;

class Vexa_UID : public engine::Behaviour {
    ENGINE_TYPE(Vexa_UID, engine::Behaviour)
  public:
    std::string m_uniqueId;
    std::vector<std::string> m_searchTags;
    bool allowRecreate = false;

    ~Vexa_UID() override;

    // Registers the id (unless another live holder has it) and returns it.
    const std::string& GenerateUniqueID();
    const std::string& uniqueId() { return GenerateUniqueID(); }
    std::vector<std::string>& searchTags() { return m_searchTags; }
    // Makes this object the manager when it carries the scene's front end.
    void SetManagerInstanceID();

    static std::unordered_map<std::string, engine::Ref<Vexa_UID>>& allGuids();
    // The live holder registered under the id, or null.
    static Vexa_UID* Find(const std::string& id);
    static engine::GameObject* managerInstance();
    static void Reset();

    void Awake() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    void Unregister();

    int levelLoadedListener_ = 0;
};

}  // namespace Vexa

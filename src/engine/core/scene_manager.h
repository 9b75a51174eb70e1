#pragma once
// Additive, asynchronous scene loads and unloads; the active scene; the persistent scene for
// objects that survive loads; scene names with aliases (data/project/scenes.json).
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/core/json.h"
#include "engine/core/result.h"
#include "engine/core/scene.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;
class Transform;
class AssetDatabase;

class SceneManager {
  public:
    explicit SceneManager(AssetDatabase& assets);
    ~SceneManager();

    // Reads data/project/scenes.json: {"scenes": {"Name": {"file": "...", "aliases": [...]}}}.
    Status LoadRegistry(const std::filesystem::path& file);
    void RegisterScene(const std::string& name, const std::string& file,
                       std::vector<std::string> aliases = {});
    // The registered name for a name or alias; empty when unknown.
    std::string CanonicalName(const std::string& nameOrAlias) const;
    std::vector<std::string> RegisteredScenes() const;
    std::string FileOf(const std::string& name) const;

    AsyncOperation LoadSceneAsync(const std::string& name);
    AsyncOperation UnloadSceneAsync(const std::string& name);
    // Loads at once (the first scene, tools, tests).
    Result<Scene*> LoadScene(const std::string& name);
    // Builds a scene from a document; `origin` names it in error messages.
    Result<Scene*> LoadSceneFromJson(const std::string& name, const Json& doc, const std::string& origin);
    Scene* CreateScene(const std::string& name);
    void UnloadSceneNow(Scene* scene);

    Scene* GetSceneByName(const std::string& nameOrAlias) const;
    std::vector<Scene*> loadedScenes() const;  // load order, persistent scene excluded
    Scene* activeScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    Scene* persistentScene();
    void DontDestroyOnLoad(GameObject* go);

    // Runs queued operations (the frame loop's scene step).
    void Progress();
    bool busy() const { return !queue_.empty(); }

    // Object templates.
    Result<GameObject*> Instantiate(const std::string& templatePath, Transform* parent = nullptr);
    GameObject* Instantiate(const std::string& templatePath, const glm::vec3& position,
                            const glm::quat& rotation, Transform* parent = nullptr);

    std::vector<std::function<void(Scene*)>> sceneLoaded;
    // Listeners that come and go with a component: the id removes them again.
    int AddSceneLoadedListener(std::function<void(Scene*)> listener);
    void RemoveSceneLoadedListener(int id);
    std::vector<std::function<void(Scene*)>> sceneUnloaded;
    std::vector<std::function<void(Scene*)>> activeSceneChanged;

    void DestroyAll();

  private:
    struct Entry {
        std::string file;
        std::vector<std::string> aliases;
    };
    struct Operation {
        bool load;
        std::string name;
        AsyncOperation op;
    };
    void RunOperation(Operation& o);
    Result<GameObject*> InstantiateAt(const std::string& templatePath, Transform* parent,
                                      const glm::vec3* position, const glm::quat* rotation);
    void Unload(Scene* scene);

    AssetDatabase& assets_;
    std::map<std::string, Entry> registry_;
    std::map<std::string, std::string> aliases_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::deque<Operation> queue_;
    int nextHandle_ = 1;
    std::vector<std::pair<int, std::function<void(Scene*)>>> loadedListeners_;
    int nextListener_ = 1;
    int dispatching_ = 0;
};

}  // namespace engine

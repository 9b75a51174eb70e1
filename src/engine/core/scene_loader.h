#pragma once
// Builds game objects from scene and template documents.
//
// A document: {"objects": [OBJECT...]}. An OBJECT: {"id", "name", "layer", "tag", "active",
// "static" (never moves: its mesh may be batched), "position", "rotation" (Euler degrees), "scale", "components": [COMPONENT...], "children":
// [OBJECT...]}, or a template instance {"id", "template": "templates/x.json", "name",
// "position", "rotation", "scale", "active", "overrides": [{"target": id-in-template,
// "fields": {...}}]}. A COMPONENT: {"type": "Name", "id", "enabled", field: value...}.
// References: an id of the same file (object or component; an object id for a component field
// means that object's component of the field's type), an asset path, or an inline asset.
#include <map>
#include <string>
#include <vector>

#include "engine/core/archive.h"
#include "engine/core/asset_database.h"
#include "engine/core/result.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

class SceneLoader {
  public:
    SceneLoader(AssetDatabase& assets, std::string origin);

    // Instantiates the document's objects into `scene` under `parent`. On error nothing is
    // left in the scene.
    Result<std::vector<GameObject*>> Build(const Json& doc, Scene* scene, Transform* parent);
    // The objects created, for the caller to activate.
    const std::vector<GameObject*>& created() const { return created_; }

  private:
    friend class FileResolver;
    struct Pending {
        Object* object;
        const Json* json;
        std::string path;
        std::map<int64_t, Object*>* ids;
        std::string origin;
    };
    GameObject* BuildObject(const Json& j, const std::string& path, Scene* scene, Transform* parent,
                            std::map<int64_t, Object*>& ids, int depth);
    GameObject* BuildTemplateInstance(const Json& j, const std::string& path, Scene* scene, Transform* parent,
                                      std::map<int64_t, Object*>& ids, int depth);
    // False when the field is absent or of the wrong type (then an error).
    bool ReadName(const Json& j, const std::string& path, std::string& name);
    void ReadActive(const Json& j, const std::string& path, GameObject* go);
    void ReadTransform(const Json& j, const std::string& path, Transform* t);
    void Fail(const std::string& path, const std::string& message);

    AssetDatabase& assets_;
    std::string origin_;
    std::vector<std::string> errors_;
    std::vector<GameObject*> created_;
    std::vector<Pending> pending_;
    std::vector<std::unique_ptr<std::map<int64_t, Object*>>> idSpaces_;
    std::vector<std::string> originStack_;
};

}  // namespace engine

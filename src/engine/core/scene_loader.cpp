/*
 * Turns a JSON scene or template document into live game objects in two passes. The first walks
 * the object tree depth first, creating objects and components, recording their ids and queueing
 * each component's JSON; the second deserialises the queue once the ids are known. A template is
 * built by the same recursion with its own id map and its own origin for messages. Errors are
 * collected instead of stopping the walk, and a single one makes the build fail and removes what
 * was created. Nothing empties the queue or the error list, so a loader serves one Build call.
 */
#include "engine/core/scene_loader.h"

#include <set>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"

namespace engine {

namespace {
// A key outside this set is recorded as an error, so a misspelt field fails the load instead of
// being ignored.
const std::set<std::string> kObjectKeys = {"id",       "name",     "layer",    "tag",   "active",
                                           "static",   "position", "rotation", "scale", "components",
                                           "children", "template", "overrides"};
// Build's first pass reads these two itself, so they are exempted when a component's leftover
// fields are reported.
const std::set<std::string> kComponentReserved = {"type", "id"};
// Counts templates inside templates, not children: a child keeps its parent's depth. Instances at
// depths 0 to 15 are built and one at depth 16 is refused, which ends the recursion of a template
// that contains itself.
constexpr int kMaxTemplateDepth = 16;
}  // namespace

// Resolves the ids of one file (scene or template) and asset references.
class FileResolver : public AssetResolver {
  public:
    // The id map is borrowed and must outlive the resolver; SceneLoader keeps it in idSpaces_.
    FileResolver(AssetDatabase& db, std::vector<std::string>* errors, std::map<int64_t, Object*>* ids,
                 std::string origin)
        : AssetResolver(db, errors), ids_(ids) {
        // origin_ belongs to the base class, so it cannot be set in the initialiser list.
        origin_ = std::move(origin);
    }

    // Tries the object itself first, then steps from a game object to its component, then from a
    // component to its game object. With id 7 naming a game object, a field of type Transform gets
    // that object's transform, while a field of type GameObject gets the object. A null result
    // comes with a message in error.
    Object* ResolveObject(const Json& value, const std::string& wantedType, std::string& error) override {
        if (!value.is_number_integer()) {
            error = "expected the id of an object of this file";
            return nullptr;
        }
        auto id = value.get<int64_t>();
        auto it = ids_->find(id);
        if (it == ids_->end()) {
            error = "dangling reference: no object or component with id " + std::to_string(id);
            return nullptr;
        }
        Object* o = it->second;
        auto& reg = TypeRegistry::Get();
        if (reg.IsA(o->typeName(), wantedType)) return o;
        if (auto* go = dynamic_cast<GameObject*>(o); go && reg.IsA(wantedType, "Component")) {
            if (auto* c = go->GetComponentByType(wantedType)) return c;
            error = "object " + std::to_string(id) + " (\"" + go->name() + "\") has no " + wantedType;
            return nullptr;
        }
        if (auto* c = dynamic_cast<Component*>(o); c && wantedType == "GameObject") return c->gameObject();
        error = "id " + std::to_string(id) + " is a " + o->typeName() + ", not a " + wantedType;
        return nullptr;
    }

  private:
    std::map<int64_t, Object*>* ids_;
};

SceneLoader::SceneLoader(AssetDatabase& assets, std::string origin)
    : assets_(assets), origin_(std::move(origin)) {
    // The stack is never empty after this, which Fail relies on when it calls back(). The member
    // is pushed because the parameter has been moved from.
    originStack_.push_back(origin_);
}

// Records the error and returns, so callers decide whether to go on. The file named is the one on
// top of the origin stack, and an empty path is shown as "/".
void SceneLoader::Fail(const std::string& path, const std::string& message) {
    errors_.push_back(originStack_.back() + ": " + (path.empty() ? "/" : path) + ": " + message);
}

bool SceneLoader::ReadName(const Json& j, const std::string& path, std::string& name) {
    if (!j.contains("name")) return false;
    if (!j["name"].is_string()) {
        Fail(path + "/name", "expected a string");
        return false;
    }
    name = j["name"].get<std::string>();
    return true;
}

void SceneLoader::ReadActive(const Json& j, const std::string& path, GameObject* go) {
    if (!j.contains("active")) return;
    if (j["active"].is_boolean())
        go->SetActive(j["active"].get<bool>());
    else
        Fail(path + "/active", "expected a boolean");
}

// The three values start from the current pose, so a field the archive leaves untouched is written
// back unchanged. This lets a template instance change only its rotation and keep the position its
// template gave. The archive gets no resolver, as a pose holds no references.
void SceneLoader::ReadTransform(const Json& j, const std::string& path, Transform* t) {
    std::vector<std::string> errs;
    Archive a(j, originStack_.back(), path, nullptr, &errs);
    glm::vec3 p = t->localPosition();
    glm::quat r = t->localRotation();
    glm::vec3 s = t->localScale();
    a("position", p);
    a("rotation", r);
    a("scale", s);
    t->setLocalPosition(p);
    t->setLocalRotation(r);
    t->setLocalScale(s);
    errors_.insert(errors_.end(), errs.begin(), errs.end());
}

// Returns null only when no object could be made; a bad field is recorded and the object is still
// returned. The ids map belongs to the file that j comes from.
GameObject* SceneLoader::BuildObject(const Json& j, const std::string& path, Scene* scene, Transform* parent,
                                     std::map<int64_t, Object*>& ids, int depth) {
    if (!j.is_object()) {
        Fail(path, "expected an object");
        return nullptr;
    }
    if (j.contains("template")) return BuildTemplateInstance(j, path, scene, parent, ids, depth);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!kObjectKeys.count(it.key())) Fail(path + "/" + it.key(), "unknown field");

    std::string name = "GameObject";
    ReadName(j, path, name);
    GameObject* go = GameObject::CreateForLoad(name, scene);
    // Added before the children are visited, so parents precede their children: A with children B
    // and C gives A, B, C. Callers activate in this order.
    created_.push_back(go);
    if (parent) go->transform()->SetParent(parent, false);

    if (j.contains("id")) {
        // emplace leaves an existing entry alone, so the first holder keeps a repeated id. Objects
        // and components share one id space per file.
        if (!j["id"].is_number_integer())
            Fail(path + "/id", "expected an integer");
        else if (!ids.emplace(j["id"].get<int64_t>(), go).second)
            Fail(path + "/id", "id " + std::to_string(j["id"].get<int64_t>()) + " is used twice");
    }
    if (j.contains("layer")) {
        auto& l = j["layer"];
        if (l.is_string()) {
            int layer = Layers::NameToLayer(l.get<std::string>());
            if (layer < 0)
                Fail(path + "/layer", "unknown layer \"" + l.get<std::string>() + "\"");
            else
                go->setLayer(layer);
        } else if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < 32) {
            go->setLayer(l.get<int>());
        } else {
            Fail(path + "/layer", "expected a layer name or a number 0-31");
        }
    }
    if (j.contains("tag")) {
        if (j["tag"].is_string())
            go->setTag(j["tag"].get<std::string>());
        else
            Fail(path + "/tag", "expected a string");
    }
    ReadActive(j, path, go);
    if (j.contains("static")) {
        if (j["static"].is_boolean())
            go->setStatic(j["static"].get<bool>());
        else
            Fail(path + "/static", "expected a boolean");
    }
    ReadTransform(j, path, go->transform());

    if (j.contains("components")) {
        auto& comps = j["components"];
        if (!comps.is_array()) {
            Fail(path + "/components", "expected an array");
        } else {
            auto& reg = TypeRegistry::Get();
            for (size_t i = 0; i < comps.size(); ++i) {
                auto& c = comps[i];
                std::string cpath = path + "/components/" + std::to_string(i);
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    Fail(cpath + "/type", "a component names its type");
                    continue;
                }
                auto type = c["type"].get<std::string>();
                Component* comp = nullptr;
                // The object already has its transform, so an entry of this type creates nothing;
                // it gives the existing one an id and queues its fields.
                if (type == "Transform") {
                    comp = go->transform();
                } else if (!reg.IsA(type, "Component")) {
                    // This check is what makes the static_cast to Component below valid.
                    Fail(cpath + "/type", "unknown component type \"" + type + "\"");
                    continue;
                } else {
                    auto obj = reg.Create(type);
                    if (!obj) {
                        Fail(cpath + "/type", "component type \"" + type + "\" cannot be created");
                        continue;
                    }
                    // release() hands the new object over without a gap in ownership: the
                    // component's unique_ptr takes it at once and passes it to Attach.
                    comp = go->Attach(std::unique_ptr<Component>(static_cast<Component*>(obj.release())));
                }
                if (c.contains("id")) {
                    if (!c["id"].is_number_integer())
                        Fail(cpath + "/id", "expected an integer");
                    else if (!ids.emplace(c["id"].get<int64_t>(), comp).second)
                        Fail(cpath + "/id",
                             "id " + std::to_string(c["id"].get<int64_t>()) + " is used twice");
                }
                // Only pointers to the JSON and the id map are queued, so both must stay alive
                // until Build has drained the queue. The origin is copied because the stack will
                // have been popped by then.
                pending_.push_back({comp, &c, cpath, &ids, originStack_.back()});
            }
        }
    }
    // A child that returns null needs no handling here: its error is recorded and will undo the
    // whole build.
    if (j.contains("children")) {
        auto& kids = j["children"];
        if (!kids.is_array())
            Fail(path + "/children", "expected an array");
        else
            for (size_t i = 0; i < kids.size(); ++i)
                BuildObject(kids[i], path + "/children/" + std::to_string(i), scene, go->transform(), ids,
                            depth);
    }
    return go;
}

// Builds the template's root under the given parent, then lays the instance's own fields over it.
// The instance's id is entered in the map of the enclosing file, where it names the root.
GameObject* SceneLoader::BuildTemplateInstance(const Json& j, const std::string& path, Scene* scene,
                                               Transform* parent, std::map<int64_t, Object*>& ids,
                                               int depth) {
    // Narrower than kObjectKeys: layer, tag, static, components and children come from the
    // template and cannot be given on an instance.
    static const std::set<std::string> keys = {"id",       "template", "name",   "position",
                                               "rotation", "scale",    "active", "overrides"};
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!keys.count(it.key())) Fail(path + "/" + it.key(), "unknown field in a template instance");
    if (!j["template"].is_string()) {
        Fail(path + "/template", "expected a template path");
        return nullptr;
    }
    auto tpath = j["template"].get<std::string>();
    if (depth >= kMaxTemplateDepth) {
        Fail(path + "/template", "templates nest too deep (a template that contains itself?)");
        return nullptr;
    }
    auto t = assets_.LoadTemplate(tpath);
    if (!t) {
        Fail(path + "/template", t.error());
        return nullptr;
    }
    const Json& tj = (*t)->json();
    // One root is required because the instance supplies a single name, pose, parent and id.
    if (!tj.is_object() || !tj.contains("objects") || !tj["objects"].is_array() ||
        tj["objects"].size() != 1) {
        Fail(path + "/template", tpath + ": a template holds exactly one root object in \"objects\"");
        return nullptr;
    }
    // Each instance gets a fresh map, so ids in a template cannot clash with the enclosing file or
    // with a second instance. The maps are held by pointer, so references and queued addresses
    // stay valid when idSpaces_ grows.
    idSpaces_.push_back(std::make_unique<std::map<int64_t, Object*>>());
    auto& tids = *idSpaces_.back();
    // While the template is being built, errors name its file and paths restart at its root.
    // Popping comes before the null check, so the stack is balanced on failure too.
    originStack_.push_back(tpath);
    GameObject* root = BuildObject(tj["objects"][0], "/objects/0", scene, parent, tids, depth + 1);
    originStack_.pop_back();
    if (!root) return nullptr;

    std::string name = root->name();
    // A name of the wrong type is recorded and leaves the template's name in place.
    if (ReadName(j, path, name)) root->setName(name);
    ReadActive(j, path, root);
    ReadTransform(j, path, root->transform());
    if (j.contains("id")) {
        if (!j["id"].is_number_integer())
            Fail(path + "/id", "expected an integer");
        else if (!ids.emplace(j["id"].get<int64_t>(), root).second)
            Fail(path + "/id", "id " + std::to_string(j["id"].get<int64_t>()) + " is used twice");
    }
    if (j.contains("overrides")) {
        auto& ov = j["overrides"];
        if (!ov.is_array()) {
            Fail(path + "/overrides", "expected an array");
        } else {
            for (size_t i = 0; i < ov.size(); ++i) {
                std::string opath = path + "/overrides/" + std::to_string(i);
                auto& o = ov[i];
                if (!o.is_object() || !o.contains("target") || !o["target"].is_number_integer() ||
                    !o.contains("fields") || !o["fields"].is_object()) {
                    Fail(opath, "an override is {\"target\": id in the template, \"fields\": {...}}");
                    continue;
                }
                // tids holds the ids written in this template file only. Components inside a
                // template nested in it have their own map and cannot be targeted from here.
                auto it = tids.find(o["target"].get<int64_t>());
                Object* target = it == tids.end() ? nullptr : it->second;
                // A null target passes this cast as null and is reported by the next check.
                if (dynamic_cast<GameObject*>(target)) {
                    Fail(opath + "/target", "overrides target a component id of the template");
                    continue;
                }
                if (!target) {
                    Fail(opath + "/target", "dangling reference: the template has no id " +
                                                std::to_string(o["target"].get<int64_t>()));
                    continue;
                }
                // Queued after the template's own entries, so it is applied later and wins: a
                // component with speed 2 and an override of 5 ends at 5. Ids in the override's
                // values are looked up in the enclosing file's map, since that is where they are
                // written.
                pending_.push_back({target, &o["fields"], opath + "/fields", &ids, originStack_.back()});
            }
        }
    }
    return root;
}

Result<std::vector<GameObject*>> SceneLoader::Build(const Json& doc, Scene* scene, Transform* parent) {
    std::vector<GameObject*> roots;
    // Returns before anything is created, so no clean-up is needed.
    if (!doc.is_object()) return Error{origin_ + ": /: expected an object with \"objects\""};
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects") Fail("/" + it.key(), "unknown field");
    if (doc.contains("objects")) {
        if (!doc["objects"].is_array()) {
            Fail("/objects", "expected an array");
        } else {
            idSpaces_.push_back(std::make_unique<std::map<int64_t, Object*>>());
            auto& ids = *idSpaces_.back();
            for (size_t i = 0; i < doc["objects"].size(); ++i)
                if (auto* go = BuildObject(doc["objects"][i], "/objects/" + std::to_string(i), scene, parent,
                                           ids, 0))
                    roots.push_back(go);
        }
    }
    // Fields last, so references can point anywhere in the file.
    for (auto& p : pending_) {
        // Each entry gets its own resolver because the id map and origin differ between the scene
        // and its templates.
        FileResolver resolver(assets_, &errors_, p.ids, p.origin);
        Archive a(*p.json, p.origin, p.path, &resolver, &errors_);
        p.object->Serialize(a);
        // Must follow Serialize, which is what asks the archive for the fields the component
        // knows.
        a.ReportUnknownFields(kComponentReserved);
    }
    // All or nothing: the other objects hang below these roots or below the caller's parent
    // through them. created_ is emptied so that a caller cannot activate destroyed objects.
    if (!errors_.empty()) {
        for (auto* go : roots)
            Object::DestroyImmediate(go);
        created_.clear();
        std::string all;
        for (auto& e : errors_)
            all += (all.empty() ? "" : "\n") + e;
        return Error{all};
    }
    return roots;
}

}  // namespace engine

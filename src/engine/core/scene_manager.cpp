/*
 * Owns the loaded scenes and takes each one from name to file to built objects, then activates the
 * objects and notifies listeners and subsystems. Asynchronous requests wait in a queue that
 * Progress drains on the calling thread, through the same code as immediate loads. Objects that
 * must outlive a scene are moved to a separate persistent scene outside the normal list.
 * Activation is left until a document has been built without errors, so objects from a failed load
 * are never activated.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/asset_database.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_loader.h"

namespace engine {

SceneManager::SceneManager(AssetDatabase& assets) : assets_(assets) {}

SceneManager::~SceneManager() {
    DestroyAll();
}

// Drops queued operations unrun, then destroys scenes from the newest to the oldest and the
// persistent one last. Objects go while their Scene still exists. No unload callbacks are called.
void SceneManager::DestroyAll() {
    queue_.clear();
    while (!scenes_.empty()) {
        scenes_.back()->DestroyAllObjects();
        scenes_.pop_back();
    }
    if (persistent_) persistent_->DestroyAllObjects();
    persistent_.reset();
    active_ = nullptr;
}

// Stops at the first malformed entry and returns its error; scenes registered before it stay
// registered.
Status SceneManager::LoadRegistry(const std::filesystem::path& file) {
    auto j = ReadJsonFile(file);
    if (!j) return Error{j.error()};
    if (!j->contains("scenes") || !(*j)["scenes"].is_object())
        return Error{file.string() + ": /scenes: expected an object of scene names"};
    for (auto it = (*j)["scenes"].begin(); it != (*j)["scenes"].end(); ++it) {
        auto& e = it.value();
        std::string path = "/scenes/" + it.key();
        if (!e.is_object() || !e.contains("file") || !e["file"].is_string())
            return Error{file.string() + ": " + path + "/file: expected the scene file's path"};
        std::vector<std::string> aliases;
        if (e.contains("aliases")) {
            if (!e["aliases"].is_array())
                return Error{file.string() + ": " + path + "/aliases: expected an array"};
            for (auto& a : e["aliases"]) {
                if (!a.is_string()) return Error{file.string() + ": " + path + "/aliases: expected strings"};
                aliases.push_back(a.get<std::string>());
            }
        }
        RegisterScene(it.key(), e["file"].get<std::string>(), aliases);
    }
    return {};
}

void SceneManager::RegisterScene(const std::string& name, const std::string& file,
                                 std::vector<std::string> aliases) {
    // Must run before aliases is moved into the entry. An alias already in use is redirected to
    // the new name.
    for (auto& a : aliases)
        aliases_[a] = name;
    registry_[name] = {file, std::move(aliases)};
}

// A registered name wins over an alias spelled the same way. Aliases are followed for one step
// only.
std::string SceneManager::CanonicalName(const std::string& n) const {
    if (registry_.count(n)) return n;
    auto it = aliases_.find(n);
    return it == aliases_.end() ? std::string() : it->second;
}

std::vector<std::string> SceneManager::RegisteredScenes() const {
    std::vector<std::string> out;
    for (auto& [k, v] : registry_)
        out.push_back(k);
    return out;
}

std::string SceneManager::FileOf(const std::string& name) const {
    auto c = CanonicalName(name);
    auto it = registry_.find(c);
    return it == registry_.end() ? std::string() : it->second.file;
}

// Scenes loaded through the registry carry their canonical name, so an alias is translated first:
// with "Old" as an alias of "Town", asking for "Old" finds the loaded "Town". The raw name is
// compared too, for scenes that were never registered. If several match, the earliest loaded is
// returned.
Scene* SceneManager::GetSceneByName(const std::string& n) const {
    std::string canonical = CanonicalName(n);
    for (auto& s : scenes_)
        if (s->name() == n || (!canonical.empty() && s->name() == canonical)) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        out.push_back(s.get());
    return out;
}

// Refuses null and scenes not marked as loaded. Selecting the scene that is already active
// succeeds without notifying.
bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded()) return false;
    if (active_ == scene) return true;
    active_ = scene;
    for (auto& f : activeSceneChanged)
        f(scene);
    // The manager also works without a running engine, in which case there are no subsystems to
    // tell.
    if (Engine::HasCurrent())
        for (auto& s : Engine::Current().subsystems())
            s->ScenesChanged();
    return true;
}

// Created on first use with handle 0, which ordinary scenes never get because theirs count up from
// 1. It is not in scenes_, so name lookups and Unload do not reach it.
Scene* SceneManager::persistentScene() {
    if (!persistent_) {
        persistent_ = std::make_unique<Scene>(0, "DontDestroyOnLoad", "");
        persistent_->setLoaded(true);
    }
    return persistent_.get();
}

void SceneManager::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // Moves the topmost ancestor, so the whole hierarchy changes scene together and a child is not
    // split from its parent.
    Transform* root = go->transform()->root();
    root->gameObject()->MoveToScene(persistentScene());
}

// The scene is empty and counts as loaded at once. It becomes active only if there was no active
// scene, and neither case calls the listeners.
Scene* SceneManager::CreateScene(const std::string& name) {
    scenes_.push_back(std::make_unique<Scene>(nextHandle_++, name, ""));
    Scene* s = scenes_.back().get();
    s->setLoaded(true);
    if (!active_) active_ = s;
    return s;
}

// The scene joins scenes_ before it is built and is taken out again on failure, so callers see
// either a complete scene or an error. It is found by pointer, not assumed to be last.
Result<Scene*> SceneManager::LoadSceneFromJson(const std::string& name, const Json& doc,
                                               const std::string& origin) {
    scenes_.push_back(std::make_unique<Scene>(nextHandle_++, name, origin));
    Scene* scene = scenes_.back().get();
    SceneLoader loader(assets_, origin);
    auto built = loader.Build(doc, scene, nullptr);
    if (!built) {
        scene->DestroyAllObjects();
        scenes_.erase(
            std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == scene; }));
        return Error{built.error()};
    }
    // Marked loaded, and made active if none was, before any Awake runs, so that code sees the
    // scene in its final state.
    scene->setLoaded(true);
    if (!active_) active_ = scene;
    // Activation in creation order: Awake and OnEnable run now, Start before the first update.
    std::vector<Ref<GameObject>> created(loader.created().begin(), loader.created().end());
    // An Awake may destroy objects later in the list, so each reference is tested just before use.
    for (auto& go : created)
        if (go) go->FinishLoad();
    for (auto& f : sceneLoaded)
        f(scene);
    // A listener may remove others (by destroying their components): removal during the calls
    // only blanks the entry. Listeners added meanwhile hear the next load.
    ++dispatching_;
    // The size is fixed before the loop, so listeners added during it are left out. Each function
    // is copied before the call, which keeps it alive if the listener removes itself or the vector
    // reallocates.
    const size_t n = loadedListeners_.size();
    for (size_t i = 0; i < n; ++i)
        if (auto f = loadedListeners_[i].second) f(scene);
    // A listener may load another scene, raising the count to 2. Entries are erased only when it
    // returns to 0, since erasing earlier would shift the indices of the outer loop.
    if (--dispatching_ == 0) std::erase_if(loadedListeners_, [](auto& l) { return !l.second; });
    if (Engine::HasCurrent())
        for (auto& s : Engine::Current().subsystems())
            s->ScenesChanged();
    return scene;
}

// Returns the id just stored and then advances the counter, so ids start at 1 and are not reused.
int SceneManager::AddSceneLoadedListener(std::function<void(Scene*)> listener) {
    loadedListeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

// An unknown id changes nothing. Outside a dispatch the blanked entry is erased at once; during
// one, the dispatch erases it at its end.
void SceneManager::RemoveSceneLoadedListener(int id) {
    for (auto& l : loadedListeners_)
        if (l.first == id) l.second = nullptr;
    if (dispatching_ == 0) std::erase_if(loadedListeners_, [](auto& l) { return !l.second; });
}

Result<Scene*> SceneManager::LoadScene(const std::string& name) {
    std::string canonical = CanonicalName(name);
    if (canonical.empty()) return Error{"no scene named \"" + name + "\" in the project"};
    // at() finds the entry because RegisterScene stores one for every name its aliases point to.
    auto& entry = registry_.at(canonical);
    auto path = Resources::Resolve(assets_.dataDir(), entry.file);
    if (!path) return Error{path.error()};
    auto doc = ReadJsonFile(*path);
    if (!doc) return Error{doc.error()};
    return LoadSceneFromJson(canonical, *doc, entry.file);
}

// The caller and the queue share the operation's state. The name is not looked up until the
// operation runs, so an unknown one shows up later in op->error.
AsyncOperation SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperationState>();
    queue_.push_back({true, name, op});
    return op;
}

// Because lookup is deferred, this can be requested while the scene's own load is still queued
// ahead of it.
AsyncOperation SceneManager::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperationState>();
    queue_.push_back({false, name, op});
    return op;
}

void SceneManager::Progress() {
    // Operations complete in the order they were asked for; each takes at least until the frame's
    // scene step after the request.
    while (!queue_.empty()) {
        // Taken off the queue before it runs, because running it can call code that queues more.
        // Such additions are handled by this same loop, and busy() is already false during the
        // last operation.
        Operation o = std::move(queue_.front());
        queue_.pop_front();
        RunOperation(o);
    }
}

void SceneManager::RunOperation(Operation& o) {
    if (o.load) {
        auto r = LoadScene(o.name);
        if (!r) {
            o.op->error = r.error();
            Log::Error("scene \"{}\" failed to load: {}", o.name, r.error());
        } else {
            Log::Info("scene \"{}\" loaded", (*r)->name());
        }
    } else {
        Scene* s = GetSceneByName(o.name);
        if (!s) {
            o.op->error = "no loaded scene named \"" + o.name + "\"";
        } else {
            Unload(s);
            Log::Info("scene \"{}\" unloaded", o.name);
        }
    }
    // Set on failure as well, so isDone means finished, not succeeded; callers must look at error.
    o.op->progress = 1.0f;
    o.op->isDone = true;
}

void SceneManager::UnloadSceneNow(Scene* scene) {
    if (scene) Unload(scene);
}

// Ignores scenes that are not in scenes_. Objects are destroyed first, then the scene is marked
// unloaded, and the callbacks still receive a valid Scene.
void SceneManager::Unload(Scene* scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == scene; });
    if (it == scenes_.end()) return;
    scene->DestroyAllObjects();
    scene->setLoaded(false);
    for (auto& f : sceneUnloaded)
        f(scene);
    // Holds the Scene until the function returns, so it outlives its list entry while the active
    // scene is replaced and subsystems are told.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (active_ == scene) {
        // The oldest remaining scene takes over: with A active and B and C loaded, unloading A
        // selects B. If none is left, active_ becomes null and activeSceneChanged is not called.
        active_ = scenes_.empty() ? nullptr : scenes_.front().get();
        if (active_)
            for (auto& f : activeSceneChanged)
                f(active_);
    }
    if (Engine::HasCurrent())
        for (auto& s : Engine::Current().subsystems())
            s->ScenesChanged();
}

Result<GameObject*> SceneManager::InstantiateAt(const std::string& templatePath, Transform* parent,
                                                const glm::vec3* position, const glm::quat* rotation) {
    // The parent's scene comes first, then the active one; failing both, a new scene is made,
    // which CreateScene makes active if there is none.
    Scene* scene = parent && parent->gameObject() ? parent->gameObject()->scene() : active_;
    if (!scene) scene = CreateScene("Untitled");
    // Wraps the path in a document with a single template instance, so the loader needs no
    // separate entry point. A local document is enough because the loader reads it only during
    // Build.
    Json doc = {{"objects", Json::array({{{"template", templatePath}}})}};
    SceneLoader loader(assets_, templatePath);
    auto built = loader.Build(doc, scene, parent);
    if (!built) return Error{built.error()};
    GameObject* root = built->empty() ? nullptr : built->front();
    // The pose is set before Awake, as callers expect.
    if (root && position) root->transform()->setPosition(*position);
    // A null pointer keeps the pose that the template gives.
    if (root && rotation) root->transform()->setRotation(*rotation);
    std::vector<Ref<GameObject>> created(loader.created().begin(), loader.created().end());
    for (auto& go : created)
        if (go) go->FinishLoad();
    return root;
}

Result<GameObject*> SceneManager::Instantiate(const std::string& templatePath, Transform* parent) {
    return InstantiateAt(templatePath, parent, nullptr, nullptr);
}

// Unlike the overload without a pose, this one logs a failure and returns null instead of handing
// back the error.
GameObject* SceneManager::Instantiate(const std::string& templatePath, const glm::vec3& position,
                                      const glm::quat& rotation, Transform* parent) {
    auto r = InstantiateAt(templatePath, parent, &position, &rotation);
    if (!r) {
        Log::Error("cannot instantiate {}: {}", templatePath, r.error());
        return nullptr;
    }
    return *r;
}

}  // namespace engine

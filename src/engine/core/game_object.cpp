/*
 * Creates game objects, manages their components and carries active state and destruction down the
 * hierarchy. A scene owns each object once it is adopted, and the object owns its components. An
 * object is active in the hierarchy only when it is switched on itself, its parent is active and
 * it is not loading; a change of that state moves its behaviours through their life steps. Those
 * steps can run game code that adds or removes components, so the loops here work on snapshots or
 * search again.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(GameObject);

// The constructor is private and std::make_unique cannot reach it; this friend can.
struct GameObjectFactory {
    static std::unique_ptr<GameObject> Make() { return std::unique_ptr<GameObject>(new GameObject()); }
};

// The returned pointer does not own the object; the scene does. Without an active scene, one named
// "Untitled" is created to hold it.
GameObject* GameObject::Create(const std::string& name, Scene* scene) {
    if (!scene) {
        auto& sm = Engine::Current().scenes();
        scene = sm.activeScene();
        if (!scene) scene = sm.CreateScene("Untitled");
    }
    auto owned = GameObjectFactory::Make();
    GameObject* go = owned.get();
    go->setName(name);
    go->transform_ = static_cast<Transform*>(go->Attach(std::make_unique<Transform>()));
    go->scene_ = scene;
    scene->Adopt(std::move(owned));
    // Set directly, as the transform is the only component so far. Components attached from now on
    // are activated at once.
    go->activeInHierarchy_ = true;
    return go;
}

GameObject* GameObject::CreateForLoad(const std::string& name, Scene* scene) {
    auto owned = GameObjectFactory::Make();
    GameObject* go = owned.get();
    go->setName(name);
    // While this is set, Attach activates nothing and RefreshActiveInHierarchy works out inactive,
    // so components do not wake before their fields are read.
    go->loading_ = true;
    go->transform_ = static_cast<Transform*>(go->Attach(std::make_unique<Transform>()));
    go->scene_ = scene;
    scene->Adopt(std::move(owned));
    return go;
}

bool GameObject::destroyPendingInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (t->gameObject()->destroyRequested()) return true;
    return false;
}

// Searches the loaded scenes in order and the persistent scene last. Objects already marked for
// destruction are passed over, though they still exist until the frame ends.
GameObject* GameObject::Find(const std::string& name) {
    if (!Engine::HasCurrent()) return nullptr;
    auto& sm = Engine::Current().scenes();
    std::vector<Scene*> scenes = sm.loadedScenes();
    scenes.push_back(sm.persistentScene());
    for (auto* s : scenes)
        for (auto& go : s->objects())
            if (go->activeInHierarchy() && go->name() == name && !go->destroyRequested()) return go.get();
    return nullptr;
}

GameObject::~GameObject() = default;

// Takes ownership. The owner is set and the component listed before OnAttached, so that callback
// can already look up its siblings. Activation comes last, after a behaviour is registered with
// the world.
Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    if (raw->name().empty()) raw->setName(name());
    components_.push_back(std::move(c));
    raw->OnAttached();
    if (auto* b = dynamic_cast<Behaviour*>(raw)) Engine::Current().world().Register(b);
    if (!loading_ && activeInHierarchy_) ActivateComponent(raw);
    return raw;
}

Component* GameObject::AddComponent(const std::string& typeName) {
    auto& reg = TypeRegistry::Get();
    const char* problem = nullptr;
    if (!reg.Find(typeName))
        problem = "there is no type of that name";
    else if (!reg.IsA(typeName, "Component"))
        problem = "it is not a component type";
    else if (typeName == "Transform")
        problem = "every object has its one Transform";
    auto obj = problem ? nullptr : reg.Create(typeName);
    if (!problem && !obj) problem = "the type cannot be created (abstract)";
    if (problem) {
        Log::Error("AddComponent(\"{}\") on \"{}\": {}", typeName, name(), problem);
        return nullptr;
    }
    // The IsA test above makes this downcast valid.
    auto* c = static_cast<Component*>(obj.release());
    return Attach(std::unique_ptr<Component>(c));
}

// Matches derived types too: asking for "Component" returns the first one in the list.
Component* GameObject::GetComponentByType(const std::string& typeName) const {
    auto& reg = TypeRegistry::Get();
    for (auto& c : components_)
        if (reg.IsA(c->typeName(), typeName)) return c.get();
    return nullptr;
}

void GameObject::ActivateComponent(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) b->Advance(Behaviour::LifeStep::Activate);
}

void GameObject::RemoveComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
    if (it == components_.end()) return;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        b->Advance(Behaviour::LifeStep::Destroy);
        Engine::Current().world().Unregister(b);
    }
    // Callbacks may have added or removed components: find it again.
    it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
    if (it == components_.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    // Taken out of the list before it is destroyed, so its destructor does not find itself among
    // the object's components.
    components_.erase(it);
    owned.reset();
}

// Activates the object only if it is switched on and its parent is active; otherwise it waits for
// a later change.
void GameObject::FinishLoad() {
    loading_ = false;
    RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* p = transform_ ? transform_->parent() : nullptr;
    bool parentActive = !p || (p->gameObject() && p->gameObject()->activeInHierarchy_);
    bool now = activeSelf_ && parentActive && !loading_;
    // Only a real change is passed on. Switching on an object under an inactive parent works out
    // false again, so nothing runs.
    if (now != activeInHierarchy_) ApplyActiveChange(now);
}

void GameObject::ApplyActiveChange(bool nowActive) {
    // Set before the callbacks, so they read the new state.
    activeInHierarchy_ = nowActive;
    if (nowActive) {
        // Snapshot: Awake and OnEnable may add components.
        std::vector<Ref<Component>> comps;
        for (auto& c : components_)
            comps.emplace_back(c.get());
        for (auto& c : comps) {
            // An earlier callback may have destroyed this component or switched the object off
            // again.
            if (!c || !activeInHierarchy_) continue;
            c->OnHierarchyActiveChanged(true);
            ActivateComponent(c.get());
        }
    } else {
        std::vector<Ref<Component>> comps;
        for (auto& c : components_)
            comps.emplace_back(c.get());
        for (auto& c : comps) {
            if (!c) continue;
            // The reverse of activation: the behaviour is deactivated first, then the component
            // hears of the hierarchy change.
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->Advance(Behaviour::LifeStep::Deactivate);
            if (c) c->OnHierarchyActiveChanged(false);
        }
    }
    if (!transform_) return;
    // Each child works out its own state from this object's flag, so one that is switched off
    // itself stays off.
    std::vector<Transform*> kids = transform_->children();
    for (auto* child : kids)
        if (child && child->gameObject()) child->gameObject()->RefreshActiveInHierarchy();
}

// Hands ownership from the old scene to the new one and takes the children along; parent links
// stay as they are. An object without a scene is not moved.
void GameObject::MoveToScene(Scene* s) {
    if (!s || s == scene_ || !scene_) return;
    auto owned = scene_->Release(this);
    if (!owned) return;
    scene_ = s;
    s->Adopt(std::move(owned));
    for (auto* child : transform_->children())
        child->gameObject()->MoveToScene(s);
}

void GameObject::DestroyNow() {
    // Children first, then own components, then unlink from parent and scene.
    if (transform_) {
        std::vector<Ref<GameObject>> kids;
        for (auto* c : transform_->children())
            if (c->gameObject()) kids.emplace_back(c->gameObject());
        for (auto& k : kids)
            if (k) Object::DestroyImmediate(k.get());
    }
    // Every component sees OnDisable, then OnDestroy, while all its siblings still exist.
    std::vector<Ref<Component>> comps;
    for (auto& c : components_)
        comps.emplace_back(c.get());
    for (auto& c : comps)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->Advance(Behaviour::LifeStep::Deactivate);
    activeInHierarchy_ = false;
    for (auto& c : comps)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->Advance(Behaviour::LifeStep::Destroy);
    // Removes from the back and keeps the first component, the transform, which is still needed to
    // unlink from the parent.
    while (components_.size() > 1)
        RemoveComponent(components_.back().get());
    if (transform_ && transform_->parent()) {
        auto& c = transform_->parent()->children_;
        c.erase(std::remove(c.begin(), c.end(), transform_), c.end());
        transform_->parent_ = nullptr;
    }
    if (scene_) {
        // Release hands back ownership, so the reset deletes this object; no member may be touched
        // afterwards.
        auto owned = scene_->Release(this);
        scene_ = nullptr;
        owned.reset();
    } else {
        // No scene owns the object here, so it deletes itself.
        delete this;
    }
}

}  // namespace engine

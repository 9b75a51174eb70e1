/*
 * Builds an object from a template's path through the current engine's scenes, and turns each
 * failure into one log line and a null result.
 */
#include "ui/ui_templates.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"

engine::GameObject* UI_Templates::Instantiate(const engine::Template* tpl, engine::Transform* parent,
                                              const char* owner) {
    if (!tpl) {
        engine::Log::Error("{}: a template is missing", owner);
        return nullptr;
    }
    auto made = engine::Engine::Current().scenes().Instantiate(tpl->path(), parent);
    if (!made) {
        engine::Log::Error("{}: {}", owner, made.error());
        return nullptr;
    }
    return *made;
}

void UI_Templates::Reject(engine::GameObject* go, const char* owner, const char* wanted) {
    // The name is read for the log before the object is destroyed.
    engine::Log::Error("{}: \"{}\" has no {}", owner, go->name(), wanted);
    engine::Object::Destroy(go);
}

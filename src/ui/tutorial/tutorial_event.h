#pragma once
// One step of the first-run tutorial: the hint it shows while it is the current step.
#include "engine/core/archive.h"
#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

struct TutorialEvent {
    // The hint's template; a step without one shows nothing.
    engine::Ref<engine::Template> UI;
    engine::Ref<engine::Transform> parent;
    engine::Ref<engine::GameObject> uiInstance;
    bool active = false;
    bool complete = false;

    void Serialize(engine::Archive& a) {
        a("UI", UI);
        a("parent", parent);
    }
};

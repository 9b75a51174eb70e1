/*
 * Numbers new objects, ties each to a shared handle, and routes destruction through the world's
 * queue while an engine is current, or at once otherwise.
 */
#include "engine/core/object.h"

#include "engine/core/engine.h"

namespace engine {
namespace {
int64_t g_nextInstanceId = 1;
}

Object::Object() : instanceId_(g_nextInstanceId++), handle_(std::make_shared<ObjectHandle>()) {
    handle_->object = this;
}

Object::~Object() {
    handle_->object = nullptr;
}

void Object::Destroy(Object* obj, float delay) {
    if (!obj) return;
    if (!Engine::HasCurrent()) {
        DestroyImmediate(obj);
        return;
    }
    Engine::Current().world().QueueDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj || !obj->handle_->object) return;
    // Set before the virtual call, so teardown code already sees the request.
    obj->destroyRequested_ = true;
    obj->DestroyNow();
}

}  // namespace engine

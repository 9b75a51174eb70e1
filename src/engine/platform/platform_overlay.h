#pragma once
// What a local stand-in shows over the game: its template, made once into the persistent scene on
// first use. A template that cannot be made is logged once and the stand-in runs without it.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene_manager.h"

namespace engine {

template <class T>
class PlatformOverlay {
  public:
    PlatformOverlay(const char* templatePath, const char* owner)
        : templatePath_(templatePath), owner_(owner) {}

    // The overlay, made now if need be; null when it cannot be.
    T* get() {
        if (overlay_) return overlay_.get();
        if (failed_ || !Engine::HasCurrent()) return nullptr;
        auto& scenes = Engine::Current().scenes();
        auto* host = GameObject::Create(std::string(T::StaticTypeName()) + "Host", scenes.persistentScene());
        auto made = scenes.Instantiate(templatePath_, host->transform());
        T* o = made ? (*made)->GetComponent<T>() : nullptr;
        if (!o) {
            Log::Error("{}: cannot show its overlay: {}", owner_,
                       made ? templatePath_ + " has no " + T::StaticTypeName() : made.error());
            failed_ = true;
            Object::Destroy(host);
            return nullptr;
        }
        overlay_ = o;
        return o;
    }
    // Made and still there.
    bool exists() const { return static_cast<bool>(overlay_); }

  private:
    std::string templatePath_;
    const char* owner_;
    Ref<T> overlay_;
    bool failed_ = false;
};

}  // namespace engine

#pragma once
// Base of every single-instance data asset: finds the one loaded asset of its type.
#include <string>

#include "engine/core/asset.h"
#include "engine/core/asset_database.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/startup_hooks.h"

namespace Orvak::Common::Utility {

template <class T>
class AssetSingleton : public engine::Asset {
  public:
    // Not a registered type of its own: derived assets read as direct kinds of Asset.
    using Super = engine::Asset;

    static T* instance() {
        if (T* cached = _instance.get()) return cached;
        if (!engine::Engine::HasCurrent()) return nullptr;
        auto found = engine::Engine::Current().assets().template FindAll<T>();
        if (found.empty()) {
            engine::Log::Error(
                "No asset of type \"{}\" has been found in loaded resources. Please create a new one and add "
                "it to "
                "the \"Preloaded Assets\" array in Edit > Project Settings > Player > Other Settings.",
                T::StaticTypeName());
            _instance = nullptr;
            return nullptr;
        }
        if (found.size() > 1)
            engine::Log::Error(
                "There's more than one asset of type \"{}\" loaded in this project. It's called a Singleton "
                "for a "
                "reason, buddy! Please remove other assets of that type from this project.",
                T::StaticTypeName());
        _instance = found.front();
        return found.front();
    }

  private:
    static inline engine::Ref<T> _instance;
};

}  // namespace Orvak::Common::Utility

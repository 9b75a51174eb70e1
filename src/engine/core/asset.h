#pragma once
#include <string>

#include "engine/core/json.h"
#include "engine/core/object.h"

namespace engine {

// A designer data asset (JSON in data/assets) or a loaded resource, found by path.
class Asset : public Object {
    ENGINE_TYPE(Asset, Object)
  public:
    const std::string& path() const { return path_; }
    // Called once every asset of the start-up load has read its fields.
    virtual void OnLoaded() {}

  protected:
    void DestroyNow() override;

  private:
    friend class AssetDatabase;
    std::string path_;
};

// An object template file from data/templates, instantiated into scenes.
class Template final : public Asset {
    ENGINE_TYPE(Template, Asset)
  public:
    const Json& json() const { return json_; }

  private:
    friend class AssetDatabase;
    Json json_;
};

}  // namespace engine

#pragma once
// Every data asset, loaded at start before any start-up hook, found by path or by type.
// Templates load on first use.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/archive.h"
#include "engine/core/asset.h"
#include "engine/core/result.h"

namespace engine {

class AssetDatabase {
  public:
    explicit AssetDatabase(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}
    ~AssetDatabase();

    // Loads every JSON file under data/assets and data/animation. All errors are collected and
    // returned together.
    Status LoadAll();
    // Loads assets from JSON documents keyed by path (tests, generated data).
    Status LoadFromJson(const std::map<std::string, Json>& files);

    Asset* Find(const std::string& path) const;
    template <class T>
    T* Find(const std::string& path) const {
        return dynamic_cast<T*>(Find(path));
    }
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> out;
        for (auto* a : order_)
            if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
        return out;
    }
    Result<Template*> LoadTemplate(const std::string& path);
    // A template made in code (tests, generated content), as if read from `path`.
    Template* AddTemplate(const std::string& path, Json json);
    // The asset at `path`; before LoadAll has run (tests that skip it) its file loads on first
    // use, so scenes that name data assets still load.
    Result<Asset*> FindOrLoad(const std::string& path);

    // Adds an asset made in code; the database owns it.
    Asset* Add(std::unique_ptr<Asset> asset, const std::string& path);
    void Remove(Asset* asset);
    size_t count() const { return assets_.size(); }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Creates an asset written inline in another file's field.
    Object* CreateInline(const Json& value, const std::string& wantedType, const std::string& path,
                         ReferenceResolver* resolver, std::vector<std::string>* errors);

  private:
    std::filesystem::path dataDir_;
    bool loadedAll_ = false;
    std::map<std::string, std::unique_ptr<Asset>> assets_;
    std::vector<Asset*> order_;
};

// Resolves asset references (paths or inline assets) for any file; object references are
// errors unless a subclass knows local ids.
class AssetResolver : public ReferenceResolver {
  public:
    AssetResolver(AssetDatabase& db, std::vector<std::string>* errors) : db_(db), errors_(errors) {}
    Object* ResolveObject(const Json& value, const std::string& wantedType, std::string& error) override;
    Object* ResolveAsset(const Json& value, const std::string& wantedType, const std::string& path,
                         std::string& error) override;

  protected:
    AssetDatabase& db_;
    std::vector<std::string>* errors_;
    std::string origin_;
    friend class AssetDatabase;
};

}  // namespace engine

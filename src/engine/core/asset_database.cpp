/*
 * Builds typed assets from JSON and keeps them by path, in one map that owns them and one list,
 * order_, that keeps their order for type searches. Loading a set of documents takes two passes:
 * each asset is created and stored first, then its fields are read through an AssetResolver. The
 * resolver calls back into the database for a path or an inline object, so reading one asset may
 * load or create others. Errors are gathered across files rather than stopping at the first.
 */
#include "engine/core/asset_database.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/type_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(Asset);
ENGINE_REGISTER_TYPE(Template);

std::string AssetPathOf(const Asset* asset) {
    return asset ? asset->path() : std::string();
}

void Asset::DestroyNow() {
    // Assets are owned by the database; an asset made outside it is deleted directly.
    delete this;
}

// order_ holds plain pointers to objects that assets_ owns, so it is emptied before they are
// deleted.
AssetDatabase::~AssetDatabase() {
    order_.clear();
    assets_.clear();
}

namespace {
const std::set<std::string> kAssetReserved = {"type"};

// Links the two passes of LoadFromJson. json points into the caller's map, so an entry is valid
// only during that call.
struct PendingAsset {
    Asset* asset;
    const Json* json;
    std::string origin;
};
}  // namespace

Object* AssetResolver::ResolveObject(const Json&, const std::string& wantedType, std::string& error) {
    error = "a " + wantedType + " reference is not possible here (only assets can be referenced)";
    return nullptr;
}

// A string is a path and an object is an inline asset; any other JSON kind is an error. The
// field's wanted type decides whether a path is tried as a template.
Object* AssetResolver::ResolveAsset(const Json& value, const std::string& wantedType, const std::string& path,
                                    std::string& error) {
    if (value.is_string()) {
        auto p = value.get<std::string>();
        // rfind with position 0 is a prefix test. Template files go through LoadTemplate, which
        // keeps the raw JSON, whereas FindOrLoad demands a "type" field at the root.
        if (p.rfind("templates/", 0) == 0 && TypeRegistry::Get().IsA("Template", wantedType)) {
            auto t = db_.LoadTemplate(p);
            if (!t) {
                error = t.error();
                return nullptr;
            }
            return *t;
        }
        auto found = db_.FindOrLoad(p);
        if (!found) {
            error = found.error();
            return nullptr;
        }
        Asset* a = *found;
        // The lookup goes by path alone, so the type is checked here before the pointer reaches a
        // field of a narrower type.
        if (!TypeRegistry::Get().IsA(a->typeName(), wantedType)) {
            error = "asset \"" + p + "\" is a " + a->typeName() + ", not a " + wantedType;
            return nullptr;
        }
        return a;
    }
    // The new asset's path joins file and field with "#", so it is stored apart from the file's
    // own asset.
    if (value.is_object()) return db_.CreateInline(value, wantedType, origin_ + "#" + path, this, errors_);
    error = "expected an asset path or an inline asset";
    return nullptr;
}

Object* AssetDatabase::CreateInline(const Json& value, const std::string& wantedType, const std::string& path,
                                    ReferenceResolver* resolver, std::vector<std::string>* errors) {
    // "type" is optional for an inline asset: without it, or when it is not a string, the field's
    // own type is used.
    std::string type =
        value.contains("type") && value["type"].is_string() ? value["type"].get<std::string>() : wantedType;
    auto& reg = TypeRegistry::Get();
    // The type must fit the field and also descend from Asset; the static_cast below relies on the
    // second check.
    if (!reg.IsA(type, wantedType) || !reg.IsA(type, "Asset")) {
        if (errors) errors->push_back(path + ": \"" + type + "\" is not a " + wantedType);
        return nullptr;
    }
    auto obj = reg.Create(type);
    if (!obj) {
        if (errors) errors->push_back(path + ": unknown asset type \"" + type + "\"");
        return nullptr;
    }
    auto* asset = static_cast<Asset*>(obj.release());
    // Stored before its fields are read, so the database already owns it and can find it while
    // nested references resolve.
    Add(std::unique_ptr<Asset>(asset), path);
    // Splits the path back into file and field: "assets/a.json#items" gives "assets/a.json" and
    // "items", so the Archive gets the two separately. A path with no "#" is all file.
    auto hash = path.find('#');
    Archive a(value, hash == std::string::npos ? path : path.substr(0, hash),
              hash == std::string::npos ? "" : path.substr(hash + 1), resolver, errors);
    asset->Serialize(a);
    a.ReportUnknownFields(kAssetReserved);
    // Add has already derived a name, so the full path is used only if the name is empty after
    // reading.
    if (asset->name().empty()) asset->setName(path);
    return asset;
}

Asset* AssetDatabase::Add(std::unique_ptr<Asset> asset, const std::string& path) {
    Asset* raw = asset.get();
    raw->path_ = path;
    if (raw->name().empty()) {
        // The default name is the last path segment without its extension:
        // "assets/items/sword.json" gives "sword.json", then "sword". A path with no slash is used
        // from its start.
        auto slash = path.find_last_of('/');
        auto base = path.substr(slash == std::string::npos ? 0 : slash + 1);
        auto dot = base.rfind(".json");
        raw->setName(dot == std::string::npos ? base : base.substr(0, dot));
    }
    auto it = assets_.find(path);
    // A path holds one asset. The earlier one leaves order_ so that FindAll no longer returns it,
    // and the new one goes to the end of the order.
    if (it != assets_.end()) {
        order_.erase(std::remove(order_.begin(), order_.end(), it->second.get()), order_.end());
        it->second.release()->handle()->object = nullptr;  // superseded; kept alive by nothing
    }
    assets_[path] = std::move(asset);
    order_.push_back(raw);
    return raw;
}

void AssetDatabase::Remove(Asset* asset) {
    if (!asset) return;
    auto it = assets_.find(asset->path());
    // Compares the pointer as well as the path: an asset that was replaced still carries its old
    // path, and must not remove its successor.
    if (it == assets_.end() || it->second.get() != asset) return;
    // The order entry goes first, because erasing the map entry deletes the asset.
    order_.erase(std::remove(order_.begin(), order_.end(), asset), order_.end());
    assets_.erase(it);
}

Asset* AssetDatabase::Find(const std::string& path) const {
    auto it = assets_.find(path);
    return it == assets_.end() ? nullptr : it->second.get();
}

// The first call reads the file and later calls return the stored template. Failures are not
// stored, so a later call tries the file again.
Result<Template*> AssetDatabase::LoadTemplate(const std::string& path) {
    if (auto* a = Find(path)) {
        if (auto* t = dynamic_cast<Template*>(a)) return t;
        return Error{path + ": not a template"};
    }
    auto file = Resources::Resolve(dataDir_, path);
    if (!file) return Error{file.error()};
    auto j = ReadJsonFile(*file);
    if (!j) return Error{j.error()};
    auto t = std::make_unique<Template>();
    t->json_ = std::move(*j);
    auto* raw = t.get();
    Add(std::move(t), path);
    return raw;
}

// Goes through Add, so a template already stored at this path is replaced.
Template* AssetDatabase::AddTemplate(const std::string& path, Json json) {
    auto t = std::make_unique<Template>();
    t->json_ = std::move(json);
    auto* raw = t.get();
    Add(std::move(t), path);
    return raw;
}

// A document that fails a check is reported and skipped while the others still load. An error
// therefore does not mean that nothing was added.
Status AssetDatabase::LoadFromJson(const std::map<std::string, Json>& files) {
    std::vector<std::string> errors;
    std::vector<PendingAsset> pending;
    auto& reg = TypeRegistry::Get();
    // First every asset exists, then fields are read, so assets can refer to each other.
    for (auto& [path, j] : files) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
            errors.push_back(path + ": /type: an asset file names its type");
            continue;
        }
        auto type = j["type"].get<std::string>();
        if (!reg.IsA(type, "Asset")) {
            errors.push_back(path + ": /type: unknown asset type \"" + type + "\"");
            continue;
        }
        auto obj = reg.Create(type);
        if (!obj) {
            errors.push_back(path + ": /type: \"" + type + "\" cannot be created");
            continue;
        }
        auto* asset = static_cast<Asset*>(obj.release());
        Add(std::unique_ptr<Asset>(asset), path);
        // Only documents that passed the checks get here, so the later loops need no null tests.
        pending.push_back({asset, &j, path});
    }
    for (auto& p : pending) {
        // Each file gets its own resolver, since origin_ names the file under which its inline
        // assets are stored.
        AssetResolver resolver(*this, &errors);
        resolver.origin_ = p.origin;
        Archive a(*p.json, p.origin, "", &resolver, &errors);
        p.asset->Serialize(a);
        a.ReportUnknownFields(kAssetReserved);
    }
    // A separate loop, so OnLoaded can read the fields of other assets in this batch whatever
    // their order. It runs even when errors were collected.
    for (auto& p : pending)
        p.asset->OnLoaded();
    if (errors.empty()) return {};
    std::string all;
    for (auto& e : errors)
        all += (all.empty() ? "" : "\n") + e;
    return Error{all};
}

// Before LoadAll, a missing asset is read from disk as a batch of one. Two files that name each
// other still end: the first is stored before its fields are read, so the second finds it.
Result<Asset*> AssetDatabase::FindOrLoad(const std::string& path) {
    if (Asset* a = Find(path)) return a;
    auto file = Resources::Resolve(dataDir_, path);
    if (loadedAll_ || !file || !std::filesystem::is_regular_file(*file))
        return Error{"no asset at \"" + path + "\""};
    auto j = ReadJsonFile(*file);
    if (!j) return Error{j.error()};
    if (auto s = LoadFromJson({{path, std::move(*j)}}); !s) return Error{s.error()};
    // LoadFromJson returns only a status, so the new asset is looked up again.
    if (Asset* a = Find(path)) return a;
    return Error{"no asset at \"" + path + "\""};
}

Status AssetDatabase::LoadAll() {
    // Animation clips, controllers and override tables live in data/animation; they load in the
    // same pass so that data assets can name them.
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"assets", "animation"}) {
        auto root = dataDir_ / folder;
        if (!std::filesystem::exists(root)) continue;
        for (auto& e : std::filesystem::recursive_directory_iterator(root))
            if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    }
    if (files.empty()) return {};
    // Directory iteration has no fixed order; sorting makes the order of read errors repeatable.
    std::sort(files.begin(), files.end());
    std::map<std::string, Json> docs;
    std::string errors;
    for (auto& f : files) {
        // Keys are relative to the data folder with forward slashes on every platform, such as
        // "assets/items/sword.json", the form in which references name them.
        auto rel = std::filesystem::relative(f, dataDir_).generic_string();
        auto j = ReadJsonFile(f);
        if (!j) {
            errors += (errors.empty() ? "" : "\n") + j.error();
            continue;
        }
        // The map is ordered by key, so assets are created, and later listed by FindAll, in path
        // order.
        docs[rel] = std::move(*j);
    }
    // Set before the fields are read: references then resolve only among assets already stored,
    // and a file that could not be read above is not tried again.
    loadedAll_ = true;
    auto s = LoadFromJson(docs);
    if (!s) errors += (errors.empty() ? "" : "\n") + s.error();
    if (!errors.empty()) return Error{errors};
    Log::Info("loaded {} data assets", docs.size());
    return {};
}

}  // namespace engine

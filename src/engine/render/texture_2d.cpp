/*
 * Turns image files, or pixels made in code, into texture assets owned by the asset database, and
 * raises a version number whenever the pixels of a texture are replaced. Load goes by path and
 * reuses a texture the database already has, while OnLoaded fills a deserialized one from the
 * image file it names.
 */
#include "engine/render/texture_2d.h"

#include <memory>

#include "engine/core/archive.h"
#include "engine/core/asset_database.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/type_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(Texture2D);

Result<Texture2D*> Texture2D::Load(const std::string& path) {
    auto& db = Engine::Current().assets();
    if (auto* t = db.Find<Texture2D>(path)) return t;
    auto file = Resources::Resolve(path);
    if (!file) return Error{file.error()};
    auto img = Image::ReadFile(file->string());
    if (!img) return Error{img.error()};
    auto t = std::make_unique<Texture2D>();
    t->setName(std::filesystem::path(path).stem().string());
    t->file_ = path;
    t->image_ = std::move(*img);
    return static_cast<Texture2D*>(db.Add(std::move(t), path));
}

Texture2D* Texture2D::Create(Image image, const std::string& name) {
    auto t = std::make_unique<Texture2D>();
    t->setName(name);
    t->image_ = std::move(image);
    static int counter = 0;
    // The counter is shared by all names, so two textures called "noise" get different paths, such
    // as generated/textures/noise#1 and generated/textures/noise#2.
    return static_cast<Texture2D*>(Engine::Current().assets().Add(
        std::move(t), "generated/textures/" + name + "#" + std::to_string(++counter)));
}

void Texture2D::SetImage(Image image) {
    image_ = std::move(image);
    ++version_;
}

void Texture2D::Serialize(Archive& a) {
    a("file", file_);
}

void Texture2D::OnLoaded() {
    // A texture asset names its image file; the pixels load with it.
    if (file_.empty()) return;
    auto p = Resources::Resolve(file_);
    // A path that cannot be resolved becomes a failed image, so both failures share the log line
    // below and leave the old pixels and version in place.
    auto img = p ? Image::ReadFile(p->string()) : Result<Image>(Error{p.error()});
    if (!img) {
        Log::Error("{}: {}", path(), img.error());
        return;
    }
    image_ = std::move(*img);
    ++version_;
}

}  // namespace engine

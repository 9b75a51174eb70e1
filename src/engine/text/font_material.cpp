/*
 * Reads and writes the colours and shadow offset of a font material and finds materials by path in
 * the current engine's asset database, marking each one it finds as loaded.
 */
#include "engine/text/font_material.h"

#include "engine/core/archive.h"
#include "engine/core/asset_database.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

namespace engine::text {

ENGINE_REGISTER_TYPE(FontMaterial);

void FontMaterial::Serialize(Archive& a) {
    a("faceColor", faceColor);
    a("shadowColor", shadowColor);
    a("shadowOffset", shadowOffset);
}

FontMaterial* FontMaterial::LoadResource(const std::string& path) {
    // With no engine there is no database to search, so this returns null without a log line.
    if (!Engine::HasCurrent()) return nullptr;
    auto* m = Engine::Current().assets().Find<FontMaterial>(path);
    if (!m) {
        Log::Error("font material \"{}\" does not exist", path);
        return nullptr;
    }
    m->Load();
    return m;
}

}  // namespace engine::text

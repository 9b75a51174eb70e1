/*
 * Looks up a wire's sprite by door and wire code, and turns a sprite into a readable name for
 * logs. Both indices are range-checked, so callers must test the returned sprite before using it.
 */
#include "world/puzzles/wire_box_symbol_database.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(WireBox_SymbolDatabase);

void WireBox_SymbolDatabase::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_symbolSets", _symbolSets);
}

engine::ui::SpriteRef WireBox_SymbolDatabase::ReturnSymbol(int doorIndex, int spriteIndex) const {
    if (doorIndex < 0 || doorIndex >= static_cast<int>(_symbolSets.size())) {
        engine::Log::Error("WireBox_SymbolDatabase \"{}\": no symbol set for wire door {}", path(),
                           doorIndex);
        return {};
    }
    const auto& symbols = _symbolSets[static_cast<size_t>(doorIndex)]._symbols;
    if (spriteIndex < 0 || spriteIndex >= static_cast<int>(symbols.size())) {
        engine::Log::Error("WireBox_SymbolDatabase \"{}\": set {} has no symbol {}", path(), doorIndex,
                           spriteIndex);
        return {};
    }
    return symbols[static_cast<size_t>(spriteIndex)];
}

// Takes the file name without folder or extension, so "symbols/fruit_apple.png" gives
// "fruit_apple". A sprite without a path falls back to its own name.
std::string WireBox_SymbolDatabase::NameOf(const engine::ui::SpriteRef& symbol) {
    if (!symbol) return "none";
    const std::string& source = symbol->path.empty() ? symbol->name : symbol->path;
    return std::filesystem::path(source).stem().string();
}

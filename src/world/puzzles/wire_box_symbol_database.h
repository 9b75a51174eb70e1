#pragma once
// The symbols of the wire boxes: set d belongs to wire door d, and its symbol k marks the wire of
// wire code k. Each set has its own theme, so a hint that shows only a symbol still says which
// box it belongs to.
#include <string>
#include <vector>

#include "engine/core/archive.h"
#include "engine/core/asset.h"
#include "engine/ui/sprite.h"

class WireBox_SymbolDatabase : public engine::Asset {
    ENGINE_TYPE(WireBox_SymbolDatabase, engine::Asset)
  public:
    struct SymbolSet {
        std::vector<engine::ui::SpriteRef> _symbols;
        void Serialize(engine::Archive& a) { a("_symbols", _symbols); }
    };
    std::vector<SymbolSet> _symbolSets;

    // No sprite (logged) for a door or wire code the database does not hold.
    engine::ui::SpriteRef ReturnSymbol(int doorIndex, int spriteIndex) const;
    // The symbol's name as the logs give it ("fruit_apple"): what the player sees, in words.
    static std::string NameOf(const engine::ui::SpriteRef& symbol);

    void Serialize(engine::Archive& a) override;
};

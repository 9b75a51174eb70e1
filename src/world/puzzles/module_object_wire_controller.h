#pragma once
// One wire of a wire box: the electro cutter aims at its collider. Cutting an active wire raises
// `wireSelected` with the wire's code and swaps in the snipped model; a cut wire stays cut.
#include <string>

#include "common/utility/secure_event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/box_collider.h"
#include "engine/render/particle_burst.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "world/module_objects/module_object.h"

class ModuleObject_WireController : public ModuleObject {
    ENGINE_TYPE(ModuleObject_WireController, ModuleObject)
  public:
    engine::Ref<engine::ui::Image> _symbol;
    engine::Ref<engine::BoxCollider> _collider;
    engine::Ref<engine::GameObject> _wireFull;
    engine::Ref<engine::GameObject> _wireSnipped;
    engine::Ref<engine::ParticleBurst> _sparkOneShotFx;
    engine::Ref<engine::GameObject> _sparkLoopFx;

    // Raised with the wire's code when it is cut.
    Orvak::Common::Utility::IntEvent wireSelected;

    bool populated() const { return _populated; }
    bool wireActive() const { return _wireActive; }
    bool cut() const { return _cut; }
    int wireIndex() const { return _wireIndex; }

    // Gives the wire its code and symbol; the wire is intact and active.
    void InitWire(int wireIndex, const engine::ui::SpriteRef& sprite);
    // Set when the cover opens, cleared when it closes or a verdict is pending. A cut wire never
    // becomes active again.
    void SetWireState(bool state);
    // Called by the electro cutter; nothing unless active.
    void CutWire();
    // Back to a fresh, unpopulated wire (a new code generation).
    void ClearWire();

    void Serialize(engine::Archive& a) override;

  private:
    bool _populated = false;
    bool _wireActive = false;
    bool _cut = false;
    int _wireIndex = 0;
};

#pragma once
// Writing hidden under slime on a wall: invisible until the slime light's beam touches it; it
// then fades in, and fades out half a second after the beam has left. It shows a keypad code
// (letter and digits), the wire symbol of a wire-box door, or a joke.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "world/module_objects/module_object.h"
#include "world/puzzles/wire_box_symbol_database.h"

enum class HiddenMessageType { pinCode = 0, symbol = 1, joke = 2 };

class ModuleObject_SlimeLight : public ModuleObject {
    ENGINE_TYPE(ModuleObject_SlimeLight, ModuleObject)
  public:
    static constexpr float kStayLitTime = 0.5f;
    static constexpr int kDoorCount = 5;

    HiddenMessageType _messageType = HiddenMessageType::pinCode;
    int _doorIndex = 0;
    engine::Ref<WireBox_SymbolDatabase> _symbolDatabase;
    float _timeToFadeOut = 0.4f;
    float _timeToFadeIn = 0.4f;
    engine::Ref<engine::ui::CanvasGroup> _group;
    engine::Ref<engine::ui::Text> _text;
    engine::Ref<engine::ui::Image> _image;
    std::vector<engine::Ref<engine::GameObject>> _splatPanes;
    engine::Ref<engine::GameObject> _hiddenMessage;

    bool lit() const { return _lit; }
    bool fadeInComplete() const { return _fadeInComplete; }
    bool fading() const { return _litRoutine.running(); }
    float opacity() const { return _group ? _group->alpha : 0.0f; }
    // False when the message cannot show anything (bad door number, no splat); it stays hidden.
    bool usable() const { return usable_; }

    // Every frame the beam touches it.
    void Light();
    // When the door codes exist: puts the code, symbol or joke on the message (still invisible).
    void SetCode();

    void Awake() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    std::string Who() const;
    void StartFade(bool fadeIn);
    engine::Routine StayLit();
    engine::Routine Fade(bool fadeIn);

    bool usable_ = true;
    bool listening_ = false;
    bool reported_ = false;  // a refused door number is logged once
    bool _fadeInComplete = false;
    bool _lit = false;
    engine::Coroutine _stayLitRoutine;
    engine::Coroutine _litRoutine;
};

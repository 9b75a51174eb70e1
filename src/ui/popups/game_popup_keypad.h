#pragma once
// The code entry of a keypad door: keys (clicked, or the digits of the keyboard) fill a readout of
// at most four digits; confirm checks it against the door's code, shows the verdict for 0.75 s
// and reports it to DoorCodes; back (or Escape) leaves. However the popup ends, one frame later
// the door group's keypads hear that it was left.
#include <string>
#include <vector>

#include "common/game_events/game_event_trigger.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "ui/popups/game_popup.h"
#include "ui/popups/keypad_key.h"

class GamePopup_Keypad : public GamePopup {
    ENGINE_TYPE(GamePopup_Keypad, GamePopup)
  public:
    static constexpr float kConfirmTime = 0.75f;

    int _doorNumber = 0;
    int _groupIndex = 0;
    engine::Ref<engine::ui::Text> _readoutText;
    engine::Ref<engine::ui::Text> _letterText;
    engine::Ref<engine::GameObject> _dashes;
    engine::Ref<engine::ui::Image> _successImage;
    engine::Ref<engine::ui::Image> _screenImage;
    engine::ui::SpriteRef _neutralScreen;
    engine::ui::SpriteRef _successScreen;
    engine::ui::SpriteRef _failureScreen;
    std::vector<engine::Ref<Keypad_Key>> _keys;
    engine::Ref<engine::GameObject> _backButton;
    std::string _successSFXString;
    std::string _failSFXString;
    std::string _keyPressedSFXString;
    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _gameEventTriggersOnFail;

    const std::string& readout() const { return _readout; }
    bool confirming() const { return _confirmRoutine.running(); }

    void TapKey(std::string s);
    void Confirm();
    void CloseButton();
    void ShowText();
    void SetBackButtonState(bool state);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    void ClearReadout();
    void PlaySound(const std::string& path);
    engine::Routine ConfirmRoutine(bool success);
    // Raises the exit one frame from now on the shared routine host (it outlives the popup).
    void ScheduleExit();
    std::string Who() const;

    std::string _readout;
    engine::Coroutine _confirmRoutine;
    bool _exitScheduled = false;
};

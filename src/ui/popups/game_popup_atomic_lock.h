#pragma once
// The atomic-lock puzzle of one lock number: it builds the grid when it first runs, plays the
// end sequence on a win or a gate (about 1.4 s at a flash time of 0.2 s), then reports the
// verdict to DoorCodes and closes. Back (or Escape) leaves without a verdict. However it ends,
// the locks hear `atomicLockEnded` when it is gone.
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "ui/popups/game_popup.h"
#include "world/puzzles/atomic_lock_grid_controller.h"

class GamePopup_AtomicLock : public GamePopup {
    ENGINE_TYPE(GamePopup_AtomicLock, GamePopup)
  public:
    int _doorNum = 0;
    engine::Ref<AtomicLock_GridController> _gridController;
    engine::Ref<engine::ui::Image> _endStateBackdropImage;
    engine::Ref<engine::ui::Image> _endStateIndicatorImage;
    std::vector<glm::vec4> _stateColors;
    engine::ui::SpriteRef _lockIndicatorSprite;
    engine::ui::SpriteRef _unlockedIndicatorSprite;
    engine::ui::SpriteRef _failIndicatorSprite;
    engine::Ref<engine::GameObject> _backButtonGO;
    std::string _successSFXString;
    std::string _failSFXString;
    std::string _completePuzzleSFXString;
    std::string _hitGateSFXString;
    std::string _startPuzzleSFXString;
    float _flashTime = 0.2f;

    bool ending() const { return _endAtomicLockRoutine.running(); }
    void BackOut();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    void Win();
    void Fail();
    void ChainStarted();
    void StartEnd(bool success);
    engine::Routine EndAtomicLockRoutine(bool success);
    void PlaySound(const std::string& path);

    engine::Coroutine _endAtomicLockRoutine;
    bool _endedRaised = false;
};

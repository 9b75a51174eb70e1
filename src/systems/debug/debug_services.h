#pragma once
// The debug road to the online services (the scene "DebugServices"): buttons that make the same
// calls as the screens that will own them (the inventory's code redemption and pay-out, the
// leaderboard button, the lives screen's end, the respawn and timed-reward adverts, a collected
// family member), and lines in the log that say what came back.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

class Debug_Services : public engine::Behaviour {
    ENGINE_TYPE(Debug_Services, engine::Behaviour)
  public:
    engine::Ref<engine::ui::InputField> _codeField;
    engine::Ref<engine::ui::Text> _answerText;
    // Shown once a redemption has its answer (scripts wait for it).
    engine::Ref<engine::GameObject> _answerShown;

    void Start() override;
    void Serialize(engine::Archive& a) override;

    // Button handlers.
    void Redeem();
    void ShowBoards();
    void LoseLife();
    void Respawn();
    void Interstitial();
    void CollectFamily();

  private:
    void Answer(const std::string& text);
    engine::Routine LifeLost();
};

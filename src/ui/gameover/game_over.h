#pragma once
// The game-over screen: the title of a lost or won run, the respawn offer for a rewarded advert
// on the last life, else the run's time, coins, score, difficulty and collected family; the score
// reaches the leaderboards once per game over, whichever way the player leaves.
#include <string>
#include <vector>

#include "common/game_events/game_event_trigger.h"
#include "common/glossa/glossa_auto_assigner.h"
#include "common/spine/scene_transition_request.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "systems/difficulty/chapter_data.h"
#include "ui/gameover/game_over_family_element.h"
#include "ui/menus/ui_menu.h"

class Actor_GameStats;

class GameOver : public UI_Menu {
    ENGINE_TYPE(GameOver, UI_Menu)
  public:
    engine::Ref<engine::GameObject> _gameoverPanel;
    engine::Ref<engine::GameObject> _respawnPanel;
    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _respawnTriggers;
    // 0 the title of a lost run, 1 of a won run.
    std::vector<engine::Ref<engine::ui::Image>> _titles;
    engine::Ref<engine::ui::Text> _time;
    engine::Ref<engine::ui::Text> _coins;
    engine::Ref<engine::ui::Text> _score;
    engine::Ref<GlossaAutoAssigner> _difficulty;
    std::vector<engine::Ref<GameOver_FamilyElement>> _familyElements;
    engine::Ref<engine::GameObject> _familyElementsSection;
    engine::Ref<ChapterData> _presentsChapter;
    engine::Ref<engine::GameObject> _presentsSection;
    std::vector<engine::Ref<engine::ui::Image>> _presentsImages;

    void ShowStats();
    void Respawn();
    void MainMenu();
    void Restart();
    // Where MainMenu and Restart take the game.
    static Orvak::Common::Utility::SceneTransitionRequest MainMenuRequest();
    static Orvak::Common::Utility::SceneTransitionRequest RestartRequest();

    static constexpr glm::vec4 kPresentFound{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kPresentMissing{0.0f, 0.0f, 0.0f, 0.9f};

    // "hh:mm:ss" of a run's seconds (whole days are not shown).
    static std::string FormatTime(float seconds);
    bool won() const { return _won; }
    bool scoreSent() const { return _scoreSent; }

    void Start() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    void OnMenuHostActive(bool active);
    // In the presents chapter: the presents delivered white, the rest dark; the delivered count.
    int ColourPresents();
    // The score goes to the leaderboards once per game over.
    void SendScoreOnce();
    void Leave();

    engine::Ref<Actor_GameStats> _stats;
    bool _won = false;
    bool _scoreSent = false;
    bool _statsShown = false;
};

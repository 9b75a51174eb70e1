#pragma once
// The lives screen: the hearts before the loss, one of them losing its life, the count going down,
// then `liveLostEvent` (the advert system unloads the scene on it). The game stays paused while
// it shows.
#include <vector>

#include "common/utility/secure_event.h"
#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/gameover/ui_life_element.h"

class UI_LivesScreen : public engine::Behaviour {
    ENGINE_TYPE(UI_LivesScreen, engine::Behaviour)
  public:
    float _duariton = 1.5f;
    engine::Ref<engine::Template> _lifeElementPrefab;
    engine::Ref<engine::ui::RectTransform> _livesRoot;
    engine::Ref<engine::ui::Text> _livesValue;

    // Loads "LivesScreen" over the game.
    static void OpenMenu();
    // The loss of a life has been shown.
    static Orvak::Common::Utility::SecureEvent<>& liveLostEvent();
    // A lives screen is alive.
    static inline bool losingLife = false;

    // The index of the heart lost now, with `lives` left after the loss (hearts go from the first).
    static int LostHeart(int maxLives, int lives) { return maxLives - (lives + 1); }

    const std::vector<engine::Ref<UI_LifeElement>>& lives() const { return _lives; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine LostLifeRoutine(int lifeLost);
    void ShowCount(int count);

    std::vector<engine::Ref<UI_LifeElement>> _lives;
    engine::Coroutine _lostLifeRoutine;
};

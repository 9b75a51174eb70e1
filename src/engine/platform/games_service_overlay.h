#pragma once
// What the local games service shows over the game: a toast for each unlocked achievement (one
// after the other, 3 s each, real time) and the boards with each one's best score, closed by its
// button ("GamesServiceBoardsClose") or Escape. Built from templates/platform/GamesServiceOverlay.json.
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace engine {

class GamesServiceOverlay : public Behaviour {
    ENGINE_TYPE(GamesServiceOverlay, Behaviour)
  public:
    static constexpr float toastSeconds = 3.0f;

    Ref<GameObject> toastPanel;
    Ref<ui::Text> toastTitle;
    Ref<ui::Text> toastText;
    Ref<GameObject> boardsPanel;
    Ref<ui::Text> boardsText;

    void ShowToast(const std::string& title, const std::string& text);
    void ShowBoards(const std::vector<std::string>& lines);
    void CloseBoards();
    bool toastShowing() const;
    bool boardsShowing() const;

    void Awake() override;
    void Update() override;
    void Serialize(Archive& a) override;

  private:
    void NextToast();

    std::deque<std::pair<std::string, std::string>> queued_;
    float toastLeft_ = 0.0f;
};

}  // namespace engine

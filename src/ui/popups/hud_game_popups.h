#pragma once
// The in-game popup queue: designer-wired `showGamePopupEvent`s append their "Prefab" template,
// and the queue opens one popup at a time, each on the first free-roam frame after the previous
// one is gone.
#include <deque>

#include "common/game_events/game_event_info.h"
#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "ui/popups/game_popup.h"

class HUD_GamePopups : public engine::Behaviour {
    ENGINE_TYPE(HUD_GamePopups, engine::Behaviour)
  public:
    // Where popups go; the queue's own object when unset.
    engine::Ref<engine::Transform> _popupParent;

    void CloseCurrent();
    void ShowPopupReceived(const Orvak::Common::GameEvents::GameEventInfo& info);

    GamePopup* currentPopup() const;
    size_t queued() const { return _queue.size(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    std::deque<engine::Ref<engine::Template>> _queue;
    engine::Ref<GamePopup> _currentPopup;
    bool _listening = false;
};

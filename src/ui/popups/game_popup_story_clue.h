#pragma once
// The card of a story clue found in the house. The first time a clue is seen it joins the
// inventory and `collectedClueEvent` announces it; a clue with a tape plays it.
#include "common/glossa/glossa_assigner_data.h"
#include "common/utility/secure_event.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "ui/popups/game_popup.h"
#include "world/interactables/story_clue_data_object.h"

class GamePopup_StoryClue : public GamePopup {
    ENGINE_TYPE(GamePopup_StoryClue, GamePopup)
  public:
    using ClueEvent = Orvak::Common::Utility::SecureEvent<StoryClueDataObject*>;
    static ClueEvent& collectedClueEvent() { return _collectedClueEvent; }

    engine::Ref<engine::ui::Image> _iconImage;
    GlossaAssignerData _titleText;
    GlossaAssignerData _descriptionText;
    engine::Ref<StoryClueDataObject> data;

    void Start() override;
    void Serialize(engine::Archive& a) override;
    static void Reset() { _collectedClueEvent.RemoveAllListeners(); }

  private:
    static inline ClueEvent _collectedClueEvent;
};

#pragma once
// The chapter screen: one chapter at a time with its pictures, description, difficulty and play
// button or price; paging, the NEW badge for a chapter added since the last visit, selling a
// locked chapter through the coin store, and starting the chosen one.
#include "common/glossa/glossa_assigner_data.h"
#include "common/utility/secure_event.h"
#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "systems/difficulty/chapter_data.h"
#include "systems/difficulty/difficulty_mode_data.h"
#include "ui/menus/ui_menu.h"

class UI_ChapterSelect : public UI_Menu {
    ENGINE_TYPE(UI_ChapterSelect, UI_Menu)
  public:
    static constexpr float kPurchaseOfferDelay = 0.5f;

    engine::Ref<engine::ui::Image> _title;
    engine::Ref<engine::ui::Image> _levelThumb;
    GlossaAssignerData _description;
    GlossaAssignerData _playText;
    GlossaAssignerData _difficultyText;
    engine::Ref<engine::GameObject> _difficultyButton;
    engine::Ref<engine::Template> _newBadge;
    engine::Ref<engine::ui::RectTransform> _badgeLocation;
    engine::Ref<engine::ui::RectTransform> _coinIcon;
    engine::Ref<DifficultyModeData> _normalMode;

    static Orvak::Common::Utility::SecureEvent<>& levelSelectedEvent() { return _levelSelectedEvent; }
    static void Reset() { _levelSelectedEvent.RemoveAllListeners(); }

    ChapterData* currentChapter() const { return _currentChapter.get(); }
    int index() const { return _index; }
    engine::GameObject* badge() const { return _badge.get(); }
    // The chapter has no store offer, or the player owns it.
    static bool IsUnlocked(const ChapterData* chapter);

    void Open() override;
    void SelectChapter();
    void SwitchChapter(int direction);
    void PurchaseChapter();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    void ChooseCurrentChapter();
    void ShowChapter();
    void ShowDifficulty(DifficultyModeData* mode);
    void CoveredReceived(bool covered);
    void SetCurrent(int index);

    int _index = 0;
    engine::Ref<ChapterData> _currentChapter;
    engine::Ref<engine::GameObject> _badge;
    static inline Orvak::Common::Utility::SecureEvent<> _levelSelectedEvent;
};

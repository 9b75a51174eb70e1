/*
 * Shows one chapter from the database at a time and either starts it or offers it for sale. Awake
 * picks the chapter from the save, SwitchChapter pages and saves the choice, and ShowChapter draws
 * whatever _currentChapter holds. The menu host and the difficulty screen each report when they
 * cover the screen, and CoveredReceived closes or reopens it to match. SelectChapter is the way
 * out: a locked chapter leads to the store, an unlocked one sets its lighting and fires
 * levelSelectedEvent.
 */
#include "ui/menus/ui_chapter_select.h"

#include "common/glossa/glossa_auto_assigner.h"
#include "common/utility/coroutine_runner.h"
#include "common/utility/extra_math.h"
#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"
#include "engine/text/format.h"
#include "engine/ui/ui_operations.h"
#include "systems/difficulty/chapter_database.h"
#include "systems/difficulty/difficulty.h"
#include "systems/difficulty/difficulty_database.h"
#include "systems/inventory/inventory.h"
#include "systems/profile/save_info.h"
#include "ui/menus/menu_global.h"
#include "ui/menus/ui_difficulty.h"
#include "ui/store/ui_store.h"
#include "ui/ui_templates.h"
#include "world/lighting/lighting_loader.h"

ENGINE_REGISTER_TYPE(UI_ChapterSelect);
ENGINE_UI_OPERATION(UI_ChapterSelect, SelectChapter);
ENGINE_UI_OPERATION(UI_ChapterSelect, SwitchChapter);
ENGINE_UI_OPERATION(UI_ChapterSelect, PurchaseChapter);

using Orvak::Common::Utility::CoroutineRunner;
using Orvak::Common::Utility::ExtraMath;

namespace {
const engine::StaticResetRegistrar g_reset("UI_ChapterSelect", &UI_ChapterSelect::Reset);

// Returns a reference, so the fallback is a static empty list that outlives the call. Callers can
// treat a missing database like an empty one.
const std::vector<engine::Ref<ChapterData>>& Chapters() {
    static const std::vector<engine::Ref<ChapterData>> none;
    auto* db = ChapterDatabase::instance();
    return db ? db->chapters : none;
}

// The item is taken by value so the suspended routine holds its own reference; PurchaseChapter has
// long returned when the wait ends.
engine::Routine OfferLater(engine::Ref<StoreItemData> item) {
    co_await engine::WaitForSeconds{UI_ChapterSelect::kPurchaseOfferDelay};
    UI_Store::remotePurchaseEvent().Invoke(item.get());
}
}  // namespace

void UI_ChapterSelect::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_title", _title);
    a("_levelThumb", _levelThumb);
    a("_description", _description);
    a("_playText", _playText);
    a("_difficultyText", _difficultyText);
    a("_difficultyButton", _difficultyButton);
    a("_newBadge", _newBadge);
    a("_badgeLocation", _badgeLocation);
    a("_coinIcon", _coinIcon);
    a("_normalMode", _normalMode);
}

bool UI_ChapterSelect::IsUnlocked(const ChapterData* chapter) {
    if (!chapter || !chapter->storeItem) return true;
    // A store item without item data names nothing that could be owned, so the chapter counts as
    // unlocked, as does a null chapter.
    auto* item = chapter->storeItem->itemData.get();
    return !item || Inventory::HasItem(item->id);
}

void UI_ChapterSelect::Awake() {
    Difficulty::difficultyChangedEvent().AddListener(this, &UI_ChapterSelect::ShowDifficulty);
    MenuGlobal::setActiveEvent().AddListener(this, &UI_ChapterSelect::CoveredReceived);
    UI_Difficulty::difficultyActiveEvent().AddListener(this, &UI_ChapterSelect::CoveredReceived);
    // The event reports only later changes, so the present mode is shown once by hand.
    ShowDifficulty(Difficulty::currentMode());
    ChooseCurrentChapter();
}

void UI_ChapterSelect::OnDestroy() {
    Difficulty::difficultyChangedEvent().RemoveListener(this, &UI_ChapterSelect::ShowDifficulty);
    MenuGlobal::setActiveEvent().RemoveListener(this, &UI_ChapterSelect::CoveredReceived);
    UI_Difficulty::difficultyActiveEvent().RemoveListener(this, &UI_ChapterSelect::CoveredReceived);
}

void UI_ChapterSelect::ShowDifficulty(DifficultyModeData* mode) {
    _difficultyText.glossa = mode ? mode->name : nullptr;
    GlossaAutoAssigner::UpdateText(_difficultyText);
}

// The index isn't checked against the list: with chapters present, callers must pass 0 to size -
// 1. An empty list gives a null current chapter, which the other methods test for.
void UI_ChapterSelect::SetCurrent(int index) {
    const auto& chapters = Chapters();
    _index = index;
    _currentChapter = chapters.empty() ? nullptr : chapters[static_cast<size_t>(index)].get();
}

void UI_ChapterSelect::ChooseCurrentChapter() {
    const auto& chapters = Chapters();
    if (chapters.empty()) {
        engine::Log::Error("UI_ChapterSelect: the chapter database is empty; there is nothing to play");
        return;
    }
    const auto& data = SaveInfo::data();
    const int count = static_cast<int>(chapters.size());
    // True without save data, without a saved chapter, or when the save counted fewer chapters
    // than the database holds. With 3 recorded and 4 in the database, the saved choice is passed
    // over and the last entry, index 3, is chosen below.
    bool fresh = !data || data->currentChapter.empty() || data->chaptersAvailable < count;
    if (!fresh) {
        for (int i = 0; i < count; ++i)
            if (chapters[static_cast<size_t>(i)] &&
                chapters[static_cast<size_t>(i)]->id == data->currentChapter) {
                SetCurrent(i);
                return;
            }
        // A chapter this build no longer has: start over as on a first start.
        engine::Log::Warning(
            "UI_ChapterSelect: the saved chapter \"{}\" is not in the chapter database; the newest applies",
            data->currentChapter);
    }
    // Reached on a fresh start or when the saved id matched nothing. The last entry is taken as
    // the newest, and both the choice and the chapter count go to the save, so the next start can
    // find this chapter by its id.
    SetCurrent(count - 1);
    SaveInfo::SetCurrentChapter(_currentChapter.get());
    SaveInfo::SetChaptersAvailable();
    if (_badgeLocation) {
        engine::Transform* parent = _badgeLocation->transform()->parent();
        _badge = UI_Templates::Instantiate(_newBadge.get(), parent, "UI_ChapterSelect (NEW badge)");
        // Places the badge right after its marker among the siblings: a marker at 2 puts the badge
        // at 3. Without a parent there is no sibling order to set.
        if (_badge && parent)
            _badge->transform()->SetSiblingIndex(_badgeLocation->transform()->GetSiblingIndex() + 1);
    }
}

void UI_ChapterSelect::Open() {
    UI_Menu::Open();
    ShowChapter();
}

void UI_ChapterSelect::ShowChapter() {
    ChapterData* chapter = _currentChapter.get();
    if (!chapter) return;
    // The root is hidden while the parts change and shown again at the end, so a half-updated
    // chapter isn't seen. The null check comes first, because returning after this line would
    // leave the screen hidden.
    SetRootActive(false);
    if (auto* t = _title.get()) t->sprite = chapter->title;
    if (auto* t = _levelThumb.get()) t->sprite = chapter->levelThumb;
    _description.glossa = chapter->description;
    GlossaAutoAssigner::UpdateText(_description);
    ShowDifficulty(Difficulty::currentMode());
    bool unlocked = IsUnlocked(chapter);
    if (auto* b = _difficultyButton.get()) b->SetActive(unlocked);
    if (auto* c = _coinIcon.get()) c->gameObject()->SetActive(!unlocked);
    if (unlocked) {
        _playText.glossa = chapter->playText;
        GlossaAutoAssigner::UpdateText(_playText);
    } else if (auto* label = _playText.textLabel.get()) {
        // The store item can't be null here: IsUnlocked returns true for a chapter without one, so
        // the locked branch implies a price.
        label->text = engine::text::Format::Number(chapter->storeItem->cost);
    }
    SetRootActive(true);
}

void UI_ChapterSelect::SwitchChapter(int direction) {
    const auto& chapters = Chapters();
    if (chapters.empty()) return;
    // Paging wraps at both ends. With 4 chapters, a step of 1 from index 3 has to give 0, and a
    // step of -1 from index 0 has to give 3; the plain % operator would leave -1 there, which
    // SetCurrent can't take.
    SetCurrent(ExtraMath::Modulus(_index + direction, static_cast<int>(chapters.size())));
    SaveInfo::SetCurrentChapter(_currentChapter.get());
    // The badge marks only the chapter picked at startup, so the first page turn removes it for
    // good.
    if (auto* b = _badge.get()) engine::Object::Destroy(b);
    _badge = nullptr;
    ChapterData* chapter = _currentChapter.get();
    DifficultyModeData* mode = Difficulty::currentMode();
    // A chapter that doesn't support the current mode switches to the first mode in its own list;
    // with an empty list the mode stays. This comes before ShowChapter so that the label shows the
    // final mode.
    if (chapter && !chapter->IsDifficultySupported(mode ? mode->id : std::string()) &&
        !chapter->difficulties.empty())
        Difficulty::SetDifficultyMode(chapter->difficulties.front().get());
    ShowChapter();
}

// Serves two senders, so a false from one doesn't prove the screen is free. Both give up their
// open state before sending false: CloseMenu clears _currentMenu, and UI_Difficulty::Close runs
// UI_Menu::Close first. The checks below therefore don't see the sender itself as still open.
void UI_ChapterSelect::CoveredReceived(bool covered) {
    if (covered) {
        Close();
        return;
    }
    // Only when nothing else covers the screen: the host's menu or the difficulty screen.
    if (MenuGlobal::menuOpen() || UI_Difficulty::showing()) return;
    Open();
}

void UI_ChapterSelect::Update() {
    ChapterData* chapter = _currentChapter.get();
    DifficultyModeData* mode = Difficulty::currentMode();
    // Checked each frame, so this one pairing of chapter and mode is undone wherever the mode was
    // set, not just after paging.
    if (chapter && mode && chapter->id == ChapterData::kPresentsId &&
        mode->id == DifficultyModeData::kPracticeId)
        Difficulty::SetDifficultyMode(DifficultyDatabase::defaultMode());
}

void UI_ChapterSelect::SelectChapter() {
    ChapterData* chapter = _currentChapter.get();
    if (!chapter) return;
    if (!IsUnlocked(chapter)) {
        PurchaseChapter();
        return;
    }
    // Set before the event, so listeners that start the level find the chapter's lighting already
    // chosen.
    LightingLoader::SetLightingSetup(chapter->lightingData.get());
    _levelSelectedEvent.Invoke();
}

void UI_ChapterSelect::PurchaseChapter() {
    ChapterData* chapter = _currentChapter.get();
    // The store is requested first and the offer follows half a second later. A loaded host
    // answers by opening the store and sending true, which closes this screen through
    // CoveredReceived. Without a chapter or store item, the request goes out but no offer follows.
    MenuGlobal::openStoreEvent().Invoke();
    if (!chapter || !chapter->storeItem) return;
    // On the routine runner: the offer still comes when this screen closes under the store.
    CoroutineRunner::RunCoroutine(OfferLater(chapter->storeItem));
}

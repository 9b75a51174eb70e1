/*
 * Lists the modes of the current chapter and shows the texts and best record of the current one. A
 * tap runs SelectMode, which sets the mode in Difficulty; the change event then makes each
 * listening element redraw its mark and the screen run ShowMode. Open creates the elements and
 * subscribes, and Close destroys them and unsubscribes. Both also send difficultyActiveEvent, by
 * which the chapter screen hides and returns.
 */
#include "ui/menus/ui_difficulty.h"

#include "common/glossa/glossa_auto_assigner.h"
#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"
#include "engine/text/format.h"
#include "engine/ui/ui_operations.h"
#include "systems/difficulty/chapter_data.h"
#include "systems/difficulty/difficulty.h"
#include "systems/leaderboards/leaderboard.h"
#include "systems/profile/save_info.h"
#include "ui/menus/menu_global.h"
#include "ui/popups/game_popup_modal.h"
#include "ui/popups/menu_keys.h"
#include "ui/ui_templates.h"

ENGINE_REGISTER_TYPE(UI_Difficulty);
ENGINE_REGISTER_TYPE(UI_DifficultyElement);
ENGINE_UI_OPERATION(UI_DifficultyElement, SelectMode);

using Orvak::Glossa::GlossaData;

namespace {
const engine::StaticResetRegistrar g_reset("UI_Difficulty", &UI_Difficulty::Reset);

void SetText(const engine::Ref<engine::ui::Text>& t, const std::string& s) {
    if (auto* text = t.get()) text->text = s;
}
}  // namespace

// --- element ---------------------------------------------------------------------------------

void UI_DifficultyElement::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_data", _data);
    a("_selector", _selector);
    a("_text", _text);
    a("_textColors", _textColors);
}

void UI_DifficultyElement::Initialize(DifficultyModeData* mode) {
    _data = mode;
    _text.glossa = mode ? mode->name : nullptr;
    GlossaAutoAssigner::UpdateText(_text);
    Refresh();
    // Initialize can run again with another mode; the flag keeps the element from subscribing
    // twice.
    if (!_listening) {
        _listening = true;
        Difficulty::difficultyChangedEvent().AddListener(this, &UI_DifficultyElement::ModeChanged);
    }
}

void UI_DifficultyElement::OnDestroy() {
    Difficulty::difficultyChangedEvent().RemoveListener(this, &UI_DifficultyElement::ModeChanged);
}

bool UI_DifficultyElement::selected() const {
    // The null test matters: without it an element with no mode would count as selected whenever
    // there is no current mode.
    return _data && Difficulty::currentMode() == _data.get();
}

void UI_DifficultyElement::Refresh() {
    bool on = selected();
    if (auto* s = _selector.get()) s->setEnabled(on);
    // Color 1 is for the selected mode and 0 for the others. With fewer than two colors the label
    // keeps its own.
    if (auto* t = _text.textLabel.get(); t && _textColors.size() >= 2) t->color = _textColors[on ? 1 : 0];
}

void UI_DifficultyElement::SelectMode() {
    Difficulty::SetDifficultyMode(_data.get());
    // Updates an element that was never initialized and so has no listener; listening elements
    // redraw through the change event.
    Refresh();
}

// --- screen ----------------------------------------------------------------------------------

void UI_Difficulty::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_monsterSpeed", _monsterSpeed);
    a("_monsterAgression", _monsterAgression);
    a("_slimesNeeded", _slimesNeeded);
    a("_scoreValue", _scoreValue);
    a("_slimesValue", _slimesValue);
    a("_timeValue", _timeValue);
    a("_familyNeededTitle", _familyNeededTitle);
    a("_slimesCollected", _slimesCollected);
    a("_elementTemplate", _elementTemplate);
    a("_difficultiesRoot", _difficultiesRoot);
    a("_slimesFoundData", _slimesFoundData);
    a("_presentsFoundData", _presentsFoundData);
}

void UI_Difficulty::Open() {
    UI_Menu::Open();
    _showing = this;
    ChapterData* chapter = SaveInfo::GetCurrentChapterData();
    // Without a chapter or template the list stays empty, but the texts and the record are still
    // shown.
    if (chapter && _elementTemplate) {
        engine::Transform* parent = _difficultiesRoot ? _difficultiesRoot->transform() : transform();
        for (auto& mode : chapter->difficulties) {
            auto* element = UI_Templates::InstantiateWith<UI_DifficultyElement>(_elementTemplate.get(),
                                                                                parent, "UI_Difficulty");
            // The same template would be used for the remaining modes, so one failure ends the
            // list.
            if (!element) break;
            element->Initialize(mode.get());
            // Named after its mode, so scripted runs tap the difficulty by name.
            if (mode) element->gameObject()->setName("Difficulty_" + mode->id);
            _elements.emplace_back(element);
        }
    }
    // Called by hand because the event reports only later changes.
    ShowMode(Difficulty::currentMode());
    Difficulty::difficultyChangedEvent().AddListener(this, &UI_Difficulty::ShowMode);
    MenuGlobal::setActiveEvent().AddListener(this, &UI_Difficulty::HostActiveReceived);
    // Sent once the screen is built and _showing is set, so a listener that asks showing() gets
    // the new state. The chapter screen closes on this signal.
    _difficultyActiveEvent.Invoke(true);
}

void UI_Difficulty::ShowMode(DifficultyModeData* mode) {
    ChapterData* chapter = SaveInfo::GetCurrentChapterData();
    // This chapter hides the family title and count and swaps the caption of the collected total;
    // other chapters turn them back on.
    bool presents = chapter && chapter->id == ChapterData::kPresentsId;
    if (auto* t = _familyNeededTitle.get()) t->SetActive(!presents);
    if (auto* t = _slimesNeeded.get()) t->gameObject()->SetActive(!presents);
    _slimesCollected.glossa = presents ? _presentsFoundData : _slimesFoundData;
    GlossaAutoAssigner::UpdateText(_slimesCollected);
    // A null mode blanks these texts, so those of the previous mode don't linger.
    SetText(_monsterSpeed, mode ? GlossaData::Text(mode->monsterSpeed) : std::string());
    SetText(_monsterAgression, mode ? GlossaData::Text(mode->monsterAgression) : std::string());
    SetText(_slimesNeeded, mode ? mode->familyToSave : std::string());
    // The record is looked up by mode and chapter together, so a change of either needs another
    // ShowMode.
    StatsItem best = Leaderboard::statsInfo().GetScore(mode ? mode->id : std::string(),
                                                       chapter ? chapter->id : std::string());
    SetText(_scoreValue, engine::text::Format::Integer(best.score));
    SetText(_slimesValue, engine::text::Format::Integer(best.slimes));
    SetText(_timeValue, engine::text::Format::ClockTime(best.time));
}

void UI_Difficulty::HostActiveReceived(bool active) {
    // A host menu that opens replaces this screen. Close then sends false to the chapter screen,
    // which stays closed because OpenMenu set _currentMenu before its event and menuOpen() is
    // already true. A false from the host is ignored: the chapter screen returns, not this one.
    if (active) Close();
}

void UI_Difficulty::Close() {
    // The teardown and the false signal belong to a screen that is open and active in the
    // hierarchy. Otherwise only the base Close runs, so closing an already closed screen doesn't
    // tell the chapter screen to reopen.
    if (gameObject()->activeInHierarchy() && isOpen()) {
        Difficulty::difficultyChangedEvent().RemoveListener(this, &UI_Difficulty::ShowMode);
        MenuGlobal::setActiveEvent().RemoveListener(this, &UI_Difficulty::HostActiveReceived);
        for (auto& e : _elements)
            if (auto* el = e.get()) engine::Object::Destroy(el->gameObject());
        _elements.clear();
        // Must come before the event: the chapter screen asks showing() in its handler and would
        // stay closed if this screen still counted as open.
        UI_Menu::Close();
        _difficultyActiveEvent.Invoke(false);
        return;
    }
    UI_Menu::Close();
}

void UI_Difficulty::Update() {
    // Escape leaves the difficulty screen last: after any dialog and the host's menu.
    if (!isOpen() || GamePopup_Modal::top() || MenuGlobal::menuOpen()) return;
    if (MenuKeys::TakeEscape()) Close();
}

void UI_Difficulty::OnDestroy() {
    // Covers a screen destroyed while open; the events are static and outlive it.
    Difficulty::difficultyChangedEvent().RemoveListener(this, &UI_Difficulty::ShowMode);
    MenuGlobal::setActiveEvent().RemoveListener(this, &UI_Difficulty::HostActiveReceived);
}

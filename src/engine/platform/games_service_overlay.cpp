/*
 * Shows queued toasts one at a time and a panel of board lines over the game. ShowToast fills a
 * queue that Update drains through NextToast, with toastLeft_ as the shared timer: above zero, a
 * toast is up. The boards panel has no timer and stays until CloseBoards.
 */
#include "engine/platform/games_service_overlay.h"

#include "engine/core/archive.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "engine/ui/ui_operations.h"

namespace engine {

ENGINE_REGISTER_TYPE(GamesServiceOverlay);
ENGINE_UI_OPERATION(GamesServiceOverlay, CloseBoards);

void GamesServiceOverlay::Serialize(Archive& a) {
    Super::Serialize(a);
    a("toastPanel", toastPanel);
    a("toastTitle", toastTitle);
    a("toastText", toastText);
    a("boardsPanel", boardsPanel);
    a("boardsText", boardsText);
}

void GamesServiceOverlay::Awake() {
    if (toastPanel) toastPanel->SetActive(false);
    if (boardsPanel) boardsPanel->SetActive(false);
}

// Starts at once only when no toast is up; two sent together show one after the other, the second
// once the first's 3 seconds have run out.
void GamesServiceOverlay::ShowToast(const std::string& title, const std::string& text) {
    queued_.emplace_back(title, text);
    if (toastLeft_ <= 0.0f) NextToast();
}

void GamesServiceOverlay::NextToast() {
    if (queued_.empty()) {
        toastLeft_ = 0.0f;
        if (toastPanel) toastPanel->SetActive(false);
        return;
    }
    // The pair is moved out before pop_front destroys the queue's own element.
    auto [title, text] = std::move(queued_.front());
    queued_.pop_front();
    if (toastTitle) toastTitle->text = title;
    if (toastText) toastText->text = text;
    if (toastPanel) toastPanel->SetActive(true);
    toastLeft_ = toastSeconds;
}

void GamesServiceOverlay::ShowBoards(const std::vector<std::string>& lines) {
    std::string text;
    for (auto& l : lines)
        text += (text.empty() ? "" : "\n") + l;
    if (boardsText) boardsText->text = text.empty() ? "No leaderboards" : text;
    if (boardsPanel) boardsPanel->SetActive(true);
}

void GamesServiceOverlay::CloseBoards() {
    if (boardsPanel) boardsPanel->SetActive(false);
}

bool GamesServiceOverlay::toastShowing() const {
    return toastPanel && toastPanel->activeSelf();
}

bool GamesServiceOverlay::boardsShowing() const {
    return boardsPanel && boardsPanel->activeSelf();
}

void GamesServiceOverlay::Update() {
    if (toastLeft_ > 0.0f) {
        // Unscaled time, so a toast also runs out while the game's time is slowed or stopped.
        toastLeft_ -= Time::unscaledDeltaTime();
        if (toastLeft_ <= 0.0f) NextToast();
    }
    if (boardsShowing() && Input::GetKeyDown(KeyCode::Escape)) CloseBoards();
}

}  // namespace engine

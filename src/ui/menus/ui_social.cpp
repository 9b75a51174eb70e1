/*
 * Hands text, or text with a picture of the frame, to the platform's share sheet, and opens the
 * leaderboard. ShareScore does its work in a capture callback that uses no member of the object,
 * and failures end up in the log, not on the screen.
 */
#include "ui/menus/ui_social.h"

#include <filesystem>

#include "common/spine/application_config_data.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/platform/share_sheet.h"
#include "engine/render/screen_capture.h"
#include "engine/ui/ui_operations.h"
#include "systems/difficulty/difficulty.h"
#include "systems/leaderboards/leaderboard.h"

ENGINE_REGISTER_TYPE(UI_Social);
ENGINE_REGISTER_TYPE(UI_Leaderboard);
ENGINE_UI_OPERATION(UI_Social, ShareLink);
ENGINE_UI_OPERATION(UI_Social, ShareScore);
ENGINE_UI_OPERATION(UI_Leaderboard, OpenLeaderboard);

namespace {
// A share that went well leaves no trace; just the error is logged.
void LogShare(const engine::Result<std::filesystem::path>& r) {
    if (!r) engine::Log::Error("UI_Social: {}", r.error());
}
}  // namespace

std::string UI_Social::HighscorePath() {
    return (std::filesystem::path(engine::Application::persistentDataPath()) / "cache" / "highscore.png")
        .string();
}

void UI_Social::ShareLink() {
    auto* config = ApplicationConfigData::instance();
    LogShare(engine::ShareSheet::Open(
        {std::string(kShareLinkText) + (config ? config->siteLink : std::string()), "", ""}));
}

void UI_Social::ShareScore() {
    engine::ScreenCapture::CaptureFrame([](const engine::Image& frame) {
        std::string path = HighscorePath();
        std::error_code ec;
        // This overload reports through ec instead of throwing. The code is not read, because a
        // folder that could not be made shows up as a failed WritePng.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        if (auto s = frame.WritePng(path); !s) {
            engine::Log::Error("UI_Social: {}", s.error());
            return;
        }
        engine::Log::Info("UI_Social: high score picture {}x{} written to {}", frame.width, frame.height,
                          path);
        // Reached only after the PNG is written, so the sheet is never given the path of a failed
        // write.
        LogShare(engine::ShareSheet::Open({kShareScoreText, kShareScoreSubject, path}));
    });
}

void UI_Leaderboard::OpenLeaderboard() {
    Leaderboard::ShowUI(Difficulty::currentMode());
}

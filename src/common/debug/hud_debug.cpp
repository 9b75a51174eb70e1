/*
 * Gathers text in one static buffer that LateUpdate moves to the display and empties once per run.
 * Text added after that run waits for the next one. Bound trims after each addition, because
 * adding works without a display.
 */
#include "common/debug/hud_debug.h"

#include "common/spine/application_config_data.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(HUD_Debug);

namespace {
const engine::StaticResetRegistrar g_reset("HUD_Debug", &HUD_Debug::Reset);
}

void HUD_Debug::AddText(std::string_view text) {
    _currentText += text;
    Bound();
}

void HUD_Debug::AddLine(std::string_view text) {
    _currentText += text;
    _currentText += '\n';
    Bound();
}

void HUD_Debug::Bound() {
    if (_currentText.size() <= kMaxBufferSize) return;
    // With 16400 characters, cut starts at 16; a line break at index 20 moves it to 21.
    size_t cut = _currentText.size() - kMaxBufferSize;
    // Whole lines go where there is a line break to cut at.
    size_t lineEnd = _currentText.find('\n', cut);
    // A break at the very end is not used, since cutting there would empty the buffer.
    if (lineEnd != std::string::npos && lineEnd + 1 < _currentText.size()) cut = lineEnd + 1;
    _currentText.erase(0, cut);
}

void HUD_Debug::Reset() {
    _instance = nullptr;
    _currentText.clear();
}

void HUD_Debug::Awake() {
    _instance = this;
}

void HUD_Debug::LateUpdate() {
    auto* config = ApplicationConfigData::instance();
    std::string shown = config && config->releaseBuild ? std::string() : _currentText;
    _currentText.clear();
    // Must run before the move below; unchanged text is not logged again.
    if (shown != _text && !shown.empty()) engine::Log::Debug("debug text:\n{}", shown);
    _text = std::move(shown);
    if (_tmp) _tmp->text = _text;
}

void HUD_Debug::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_tmp", _tmp);
}

/*
 * Sends a typed code for redeeming and shows the answer, one request at a time. SubmitRequest
 * locks the button, greys the background and calls redeemer(), which leads to ToyCodeRequest
 * unless replaced. The reply returns to ReplyReceived, which unlocks the form, prints the filtered
 * text and colours the background by the result.
 */
#include "ui/store/ui_toy_code.h"

#include "common/spine/application_config_data.h"
#include "engine/core/application.h"
#include "engine/core/archive.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"
#include "engine/text/utf8.h"
#include "engine/ui/ui_operations.h"
#include "systems/web/toy_code_request.h"

ENGINE_REGISTER_TYPE(UI_ToyCode);
ENGINE_UI_OPERATION(UI_ToyCode, SubmitRequest);

namespace {
const engine::StaticResetRegistrar g_reset("UI_ToyCode", &UI_ToyCode::Reset);
constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr glm::vec4 kGreen{0.2f, 0.75f, 0.3f, 1.0f};
constexpr glm::vec4 kRed{0.85f, 0.2f, 0.2f, 1.0f};

void Redeem(const std::string& code, const std::string& platform, const std::string& version,
            UI_ToyCode::Reply reply) {
    ToyCodeRequest::RedeemCodeRequest(code, platform, version, std::move(reply));
}
}  // namespace

// The static is created on first use, so start-up order doesn't matter. Assigning through the
// returned reference swaps the function; Reset restores the default.
UI_ToyCode::Redeemer& UI_ToyCode::redeemer() {
    static Redeemer r = &Redeem;
    return r;
}

void UI_ToyCode::Reset() {
    redeemer() = &Redeem;
}

void UI_ToyCode::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_backgroundImage", _backgroundImage);
    a("_codeInputField", _codeInputField);
    a("_logText", _logText);
    a("_submitButton", _submitButton);
}

// The limit counts characters, not bytes. DecodeUtf8 moves i past one character and its original
// bytes are copied whole, so the cut doesn't split a multi-byte character. Control characters
// become spaces: a line break between two words turns into one space.
std::string UI_ToyCode::PlainReply(const std::string& response) {
    std::string out;
    size_t count = 0;
    for (size_t i = 0; i < response.size() && count < kMaxReplyLength;) {
        size_t start = i;
        char32_t c = engine::text::DecodeUtf8(response, i);
        if (c < 0x20 || c == 0x7F)
            out += ' ';
        else
            out.append(response, start, i - start);
        ++count;
    }
    return out;
}

void UI_ToyCode::SubmitRequest() {
    auto* field = _codeInputField.get();
    if (_requestRunning || !field || field->text().empty()) return;
    // Set before the redeemer is called, so a reply that comes at once can clear it again.
    _requestRunning = true;
    if (auto* b = _submitButton.get()) b->interactable = false;
    if (auto* bg = _backgroundImage.get()) bg->color = kGrey;
    auto* config = ApplicationConfigData::instance();
    engine::Ref<UI_ToyCode> self(this);
    redeemer()(field->text(), engine::Application::platform(), config ? config->versionNumber : std::string(),
               [self](bool success, const std::string& response) {
                   if (auto* s = self.get()) s->ReplyReceived(success, response);
               });
}

void UI_ToyCode::ReplyReceived(bool success, const std::string& response) {
    _requestRunning = false;
    if (auto* b = _submitButton.get()) b->interactable = true;
    if (auto* t = _logText.get()) {
        // Markup in the response is shown as plain characters instead of being applied.
        t->richText = false;
        t->text = PlainReply(response);
    }
    if (auto* bg = _backgroundImage.get()) bg->color = success ? kGreen : kRed;
}

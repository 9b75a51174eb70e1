#pragma once
// The code redemption form: one request at a time for a non-empty code; the reply shows as
// plain text of at most 200 characters, the background green on success and red on failure.
#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

class UI_ToyCode : public engine::Behaviour {
    ENGINE_TYPE(UI_ToyCode, engine::Behaviour)
  public:
    static constexpr size_t kMaxReplyLength = 200;
    using Reply = std::function<void(bool success, const std::string& response)>;
    // Sends one redemption request; the answer comes later through `reply`.
    using Redeemer = std::function<void(const std::string& code, const std::string& platform,
                                        const std::string& version, Reply reply)>;

    engine::Ref<engine::ui::Image> _backgroundImage;
    engine::Ref<engine::ui::InputField> _codeInputField;
    engine::Ref<engine::ui::Text> _logText;
    engine::Ref<engine::ui::Button> _submitButton;

    // The way requests go out: the redemption service; tests put a fake in.
    static Redeemer& redeemer();
    static void Reset();
    // Control characters as blanks, cut to 200 characters; shown without markup.
    static std::string PlainReply(const std::string& response);

    bool requestRunning() const { return _requestRunning; }
    void SubmitRequest();
    void ReplyReceived(bool success, const std::string& response);

    void Serialize(engine::Archive& a) override;

  private:
    bool _requestRunning = false;
};

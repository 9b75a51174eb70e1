#pragma once
// The on-screen debug text: parts of the game add lines during a frame, the display shows them
// for that frame and empties the buffer. Empty in release builds.
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

class HUD_Debug : public engine::Behaviour {
    ENGINE_TYPE(HUD_Debug, engine::Behaviour)
  public:
    // Oldest lines go first past this size, so the buffer stays bounded with no display loaded.
    static constexpr size_t kMaxBufferSize = 16 * 1024;

    static void AddText(std::string_view text);
    static void AddLine(std::string_view text);

    // What has been added since the last display.
    static const std::string& currentText() { return _currentText; }
    // The last debug display created, when it is still there.
    static HUD_Debug* instance() { return _instance.get(); }
    // The text shown this frame; a debug overlay draws it until the HUD has a text of its own.
    const std::string& text() const { return _text; }

    static void Reset();

    void Awake() override;
    void LateUpdate() override;
    void Serialize(engine::Archive& a) override;

    // The text component it fills.
    engine::Ref<engine::ui::Text> _tmp;

  private:
    static void Bound();

    std::string _text;
    static inline engine::Ref<HUD_Debug> _instance;
    static inline std::string _currentText;
};

/*
 * Keeps the pointer's lock mode and visibility in one process-wide state and passes both to the
 * installed applier. The setters skip values that change nothing, while SetApplier and Reset apply
 * regardless.
 */
#include "engine/input/cursor.h"

#include "engine/core/startup_hooks.h"

namespace engine {
namespace {
struct CursorState {
    CursorLockMode lock = CursorLockMode::None;
    bool visible = true;
    std::function<void(CursorLockMode, bool)> apply;
};
CursorState& State() {
    static CursorState s;
    return s;
}
void Apply() {
    auto& s = State();
    if (s.apply) s.apply(s.lock, s.visible);
}
const StaticResetRegistrar g_reset("Cursor", &Cursor::Reset);
}  // namespace

CursorLockMode Cursor::lockState() {
    return State().lock;
}
void Cursor::setLockState(CursorLockMode mode) {
    if (State().lock == mode) return;
    State().lock = mode;
    Apply();
}
bool Cursor::visible() {
    return State().visible;
}
void Cursor::setVisible(bool visible) {
    if (State().visible == visible) return;
    State().visible = visible;
    Apply();
}
void Cursor::SetApplier(std::function<void(CursorLockMode, bool)> apply) {
    State().apply = std::move(apply);
    // Applying at once brings a newly installed applier up to date with state set before it
    // existed.
    Apply();
}
void Cursor::Reset() {
    State().lock = CursorLockMode::None;
    State().visible = true;
    // The applier itself survives a reset.
    Apply();
}

}  // namespace engine

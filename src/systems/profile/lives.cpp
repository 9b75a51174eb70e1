/*
 * Registers Lives::Reset, which sets the counter to 0, not to the maximum.
 */
#include "systems/profile/lives.h"

#include "engine/core/startup_hooks.h"

namespace {
const engine::StaticResetRegistrar g_reset("Lives", &Lives::Reset);
}

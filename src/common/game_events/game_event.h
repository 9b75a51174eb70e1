#pragma once
// The event of one game event asset, raised with its payload.
#include "common/game_events/game_event_info.h"
#include "common/utility/secure_event.h"

namespace Orvak::Common::GameEvents {

class GameEvent : public Utility::SecureEvent<const GameEventInfo&> {};

}  // namespace Orvak::Common::GameEvents

#pragma once
// An event carrying a screen position (a tap's, for the interaction rays).
#include <glm/vec2.hpp>

#include "common/utility/secure_event.h"

class Vector2Event : public Orvak::Common::Utility::SecureEvent<glm::vec2> {};

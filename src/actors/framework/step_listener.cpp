/*
 * Subscribes to a game event on start and, at each raise, writes the event's name and this
 * component's type name in capitals to the GameEvents log, and the payload's "Steppy" string to
 * the engine log.
 */
#include "actors/framework/step_listener.h"

#include <algorithm>
#include <cctype>

#include "common/debug/scribbo.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

using Orvak::Common::GameEvents::GameEventInfo;

ENGINE_REGISTER_TYPE(StepListener);

namespace {
std::string Upper(std::string s) {
    // toupper is undefined for negative char values, so the lambda takes each byte as unsigned.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}
}  // namespace

void StepListener::Start() {
    if (gameEvent) gameEvent->AddListener(this, &StepListener::FootstepTest);
}

void StepListener::FootstepTest(const GameEventInfo& info) {
    Orvak::Common::Utility::Scribbo::Log(
        "GameEvents", fmt::format("Event {} triggered of type {}", Upper(gameEvent ? gameEvent->name() : ""),
                                  Upper(typeName())));
    engine::Log::Info("{}", info.GetString("Steppy"));
}

void StepListener::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("gameEvent", gameEvent);
}

/*
 * Holds the sign-in event, cloud factory and play-time clock in one shared state, which the save
 * chunks reach through static functions. Both callbacks are optional, and Reset clears them.
 */
#include "common/save/save_services.h"

#include "engine/core/startup_hooks.h"

namespace {

struct Seams {
    Orvak::Common::Utility::SecureEvent<bool> userAuthenticatedEvent;
    SaveServices::CloudSaveSystemFactory cloudFactory;
    SaveServices::PlayTimeClock clock;
};

// Built on first use, so code running during static initialisation can reach it whatever the order
// of the source files.
Seams& State() {
    static Seams s;
    return s;
}

const engine::StaticResetRegistrar g_reset("SaveServices", &SaveServices::Reset);

}  // namespace

Orvak::Common::Utility::SecureEvent<bool>& SaveServices::userAuthenticatedEvent() {
    return State().userAuthenticatedEvent;
}

void SaveServices::SetCloudSaveSystemFactory(CloudSaveSystemFactory factory) {
    State().cloudFactory = std::move(factory);
}

std::shared_ptr<ISaveSystem> SaveServices::CreateCloudSaveSystem() {
    return State().cloudFactory ? State().cloudFactory() : nullptr;
}

void SaveServices::SetPlayTimeClock(PlayTimeClock clock) {
    State().clock = std::move(clock);
}

TimeSpan SaveServices::GetTotalPlayerTime() {
    return State().clock ? State().clock() : TimeSpan::zero();
}

void SaveServices::Reset() {
    State().cloudFactory = nullptr;
    State().clock = nullptr;
}

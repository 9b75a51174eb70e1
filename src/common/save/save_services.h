#pragma once
// What the save chunks take from systems that come later: the games-service sign-in result, the
// cloud back end made after a successful sign-in, and the profile's play-time clock.
#include <functional>
#include <memory>

#include "common/save/i_save_system.h"
#include "common/utility/secure_event.h"

class SaveServices {
  public:
    using CloudSaveSystemFactory = std::function<std::shared_ptr<ISaveSystem>()>;
    using PlayTimeClock = std::function<TimeSpan()>;

    // Raised by the sign-in with its result; every save chunk listens.
    static Orvak::Common::Utility::SecureEvent<bool>& userAuthenticatedEvent();

    static void SetCloudSaveSystemFactory(CloudSaveSystemFactory factory);
    // A new cloud back end; null while no factory is set.
    static std::shared_ptr<ISaveSystem> CreateCloudSaveSystem();

    // The clock advances the profile's counter each time it is read.
    static void SetPlayTimeClock(PlayTimeClock clock);
    // Zero while no clock is set.
    static TimeSpan GetTotalPlayerTime();

    // Forgets the factory and the clock; the event keeps its listeners (the chunks remove
    // themselves when they go).
    static void Reset();
};

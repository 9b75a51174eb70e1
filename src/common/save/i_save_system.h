#pragma once
// A save back end: stores record texts by id and answers loads through its events.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "common/utility/secure_event.h"

// The player's total play time, in ticks of 100 ns.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

class ISaveSystem {
  public:
    using DataLoadedEvent =
        Orvak::Common::Utility::SecureEvent<const std::string&, const std::vector<std::uint8_t>&>;
    using FailedToLoadDataEvent = Orvak::Common::Utility::SecureEvent<const std::string&>;

    virtual ~ISaveSystem() = default;
    virtual void Save(const std::string& id, const std::string& json, TimeSpan totalPlayerTime) = 0;
    // Answers through one of the two events, at once or later.
    virtual void Load(const std::string& id) = 0;
    virtual void Delete(const std::string& id) = 0;
    // Raised with the id and the record's text as UTF-8 bytes.
    virtual DataLoadedEvent& dataLoadedEvent() = 0;
    // Raised with the id when a load finds nothing or fails.
    virtual FailedToLoadDataEvent& failedToLoadDataEvent() = 0;
};

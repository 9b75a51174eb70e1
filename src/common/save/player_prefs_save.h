#pragma once
// The local save back end: each record under its id in the preference store, written to disk on
// every save. Loads answer at once.
#include "common/save/i_save_system.h"

class PlayerPrefsSave : public ISaveSystem {
  public:
    void Save(const std::string& id, const std::string& json, TimeSpan totalPlayerTime) override;
    void Load(const std::string& id) override;
    void Delete(const std::string& id) override;
    DataLoadedEvent& dataLoadedEvent() override { return _dataLoadedEvent; }
    FailedToLoadDataEvent& failedToLoadDataEvent() override { return _failedToLoadDataEvent; }

  private:
    DataLoadedEvent _dataLoadedEvent;
    FailedToLoadDataEvent _failedToLoadDataEvent;
};

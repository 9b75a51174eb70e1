#pragma once
// The cloud back end of the save chunks: each record is a saved-game snapshot of the games
// service named by the chunk id, written with the total play time, "Saved at ..." and a cover
// (the screen, 1024 x 700).
//
// One commit per id is in flight at a time; saves made meanwhile keep only the newest text,
// which is committed when the running one has answered. The service never lets a snapshot with
// a longer played time be replaced by one with a shorter time.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "common/save/i_save_system.h"
#include "common/utility/secure_event.h"
#include "engine/render/image.h"

class CloudSave_Android : public ISaveSystem, public std::enable_shared_from_this<CloudSave_Android> {
  public:
    void Save(const std::string& id, const std::string& json, TimeSpan totalPlayTime) override;
    void Load(const std::string& id) override;
    void Delete(const std::string& id) override;
    // Shared by every instance.
    DataLoadedEvent& dataLoadedEvent() override { return saveDataLoadedEvent(); }
    FailedToLoadDataEvent& failedToLoadDataEvent() override { return _failedToLoadDataEvent; }

    static DataLoadedEvent& saveDataLoadedEvent();
    // A commit has answered, with whether it was written.
    static Orvak::Common::Utility::SecureEvent<bool>& saveDataWrittenEvent();

    // Commits running or waiting (tests).
    static bool commitPending(const std::string& id);
    static void Reset();

  private:
    struct Commit {
        std::string json;
        TimeSpan totalPlayTime{};
    };
    struct IdState {
        bool inFlight = false;
        std::optional<Commit> next;
    };
    static std::map<std::string, IdState>& Commits();
    static void StartCommit(const std::string& id, Commit commit);
    static void WriteSnapshot(const std::string& id, Commit commit, engine::Image cover);
    static void CommitDone(const std::string& id);
    // Opens the snapshot, then runs `next`; a failure ends in its log line and `failed`.
    static void OpenSaveData(const std::string& id, std::function<void()> next,
                             std::function<void()> failed = {});

    FailedToLoadDataEvent _failedToLoadDataEvent;
};

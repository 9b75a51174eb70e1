#pragma once
// The player's profile record, saved as "saveinfo": play time, one-time rewards collected, the
// chapter last chosen, how many chapters the player has seen, the age from the age gate. Also
// the play-time clock every save reads.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/save/record_check.h"
#include "common/save/save_chunk.h"
#include "engine/core/archive.h"

class ChapterData;

class SaveInfo {
  public:
    struct Data {
        std::int64_t timePlayed = 0;  // whole seconds of scaled game time
        std::vector<std::string> secrets;
        std::string currentChapter;  // empty: none chosen yet
        std::int32_t chaptersAvailable = 0;
        std::int32_t age = -1;  // -1: not asked yet

        void Serialize(engine::Archive& a) {
            a("timePlayed", timePlayed);
            a("secrets", secrets);
            a("currentChapter", currentChapter);
            a("chaptersAvailable", chaptersAvailable);
            a("age", age);
        }
        // A play time the clock cannot count, or a negative count, takes the default.
        void Check(RecordCheck& check);
    };

    // The longest play time a time span of 100 ns ticks holds, in seconds.
    static constexpr std::int64_t kMaxTimePlayed = TimeSpan::max().count() / TimeSpan::period::den;

    // Absent until the record has loaded or the defaults were made.
    static const std::optional<Data>& data() { return State().data; }
    // The game clock at the last play-time update.
    static double lastSaveTime() { return State().lastSaveTime; }

    // Start-up hook, before any scene. Does not load.
    static void Initialize();
    static void Load();
    static void Save();
    static void DataLoaded(const Data& info);
    static void CreateDefaults();

    // Brings the play time up to the game clock and returns it.
    static TimeSpan GetTime();

    static bool GetSecretStatus(const std::string& secretID);
    static void SetSecretStatus(const std::string& secretID);
    static ChapterData* GetCurrentChapterData();
    static void SetCurrentChapter(const ChapterData* chapter);
    static void SetChaptersAvailable();
    static void SetAge(int newAge);

    static SaveChunk<Data>* chunk() { return State().chunk.get(); }

    static void Reset();

  private:
    struct StateData {
        std::optional<Data> data;
        double lastSaveTime = 0.0;
        std::unique_ptr<SaveChunk<Data>> chunk;
    };
    static StateData& State();
    // The record to change, loading it first if need be; null when there is none.
    static Data* Writable(const char* operation);
};

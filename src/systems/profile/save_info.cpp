#include "systems/profile/save_info.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/time.h"
#include "systems/difficulty/chapter_database.h"

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::BeforeAnyScene, "SaveInfo",
                                          &SaveInfo::Initialize);
const engine::StaticResetRegistrar g_reset("SaveInfo", &SaveInfo::Reset);

double GameClock() {
    return engine::Engine::HasCurrent() ? engine::Time::timeAsDouble() : 0.0;
}
}  // namespace

void SaveInfo::Data::Check(RecordCheck& check) {
    const Data d;
    check.Range<std::int64_t>("timePlayed", timePlayed, 0, kMaxTimePlayed, d.timePlayed);
    check.Range<std::int32_t>("chaptersAvailable", chaptersAvailable, 0,
                              std::numeric_limits<std::int32_t>::max(), d.chaptersAvailable);
    // What a secret of the wrong type left behind.
    std::erase(secrets, std::string());
}

SaveInfo::StateData& SaveInfo::State() {
    // Never destroyed: the chunk must not outlive, at exit, the sign-in event it listens to.
    static StateData& s = *new StateData;
    return s;
}

void SaveInfo::Initialize() {
    auto& s = State();
    s.chunk = std::make_unique<SaveChunk<Data>>("saveinfo");
    s.chunk->failedToLoadDataEvent.AddListener(&SaveInfo::CreateDefaults);
    s.chunk->dataLoadedEvent.AddListener(&SaveInfo::DataLoaded);
    SaveServices::SetPlayTimeClock(&SaveInfo::GetTime);
    engine::Application::AddQuitListener("SaveInfo", &SaveInfo::Save);
}

void SaveInfo::Load() {
    auto& s = State();
    if (!s.chunk) return;
    s.chunk->Load();
    // The local store answers at once: still nothing means the stored text was empty, and a
    // profile without a record would leave every later save without its play time.
    if (!s.data && !SaveChunk<Data>::cloudSaveSystem()) {
        engine::Log::Warning("\"saveinfo\" holds no record; the profile starts from its defaults");
        CreateDefaults();
    }
}

void SaveInfo::Save() {
    auto& s = State();
    if (!s.chunk || !s.data) return;
    GetTime();
    s.chunk->Save(*s.data);
}

void SaveInfo::DataLoaded(const Data& info) {
    State().data = info;
}

void SaveInfo::CreateDefaults() {
    State().data = Data{};
    Save();
}

TimeSpan SaveInfo::GetTime() {
    auto& s = State();
    // Before the profile exists the interval stays open and is counted once it does.
    if (!s.data) return TimeSpan::zero();
    const double now = GameClock();
    const double whole = std::max(0.0, std::trunc(now - s.lastSaveTime));
    // Saturates rather than overflow the time span.
    const double total = static_cast<double>(s.data->timePlayed) + whole;
    s.data->timePlayed = total >= static_cast<double>(kMaxTimePlayed)
                             ? kMaxTimePlayed
                             : s.data->timePlayed + static_cast<std::int64_t>(whole);
    // The fraction of a second stays on the clock for the next save.
    s.lastSaveTime += whole;
    return std::chrono::duration_cast<TimeSpan>(std::chrono::seconds(s.data->timePlayed));
}

SaveInfo::Data* SaveInfo::Writable(const char* operation) {
    auto& s = State();
    if (!s.data) Load();
    if (!s.data) {
        engine::Log::Error("SaveInfo::{}: the profile has not loaded; nothing is changed", operation);
        return nullptr;
    }
    return &*s.data;
}

bool SaveInfo::GetSecretStatus(const std::string& secretID) {
    auto& d = State().data;
    return d && std::find(d->secrets.begin(), d->secrets.end(), secretID) != d->secrets.end();
}

void SaveInfo::SetSecretStatus(const std::string& secretID) {
    auto* d = Writable("SetSecretStatus");
    if (!d) return;
    if (std::find(d->secrets.begin(), d->secrets.end(), secretID) == d->secrets.end())
        d->secrets.push_back(secretID);
    Save();
}

ChapterData* SaveInfo::GetCurrentChapterData() {
    auto& d = State().data;
    if (!d || d->currentChapter.empty()) return nullptr;
    return ChapterDatabase::GetChapterByID(d->currentChapter);
}

void SaveInfo::SetCurrentChapter(const ChapterData* chapter) {
    auto* d = Writable("SetCurrentChapter");
    if (!d) return;
    d->currentChapter = chapter ? chapter->id : std::string();
    Save();
}

void SaveInfo::SetChaptersAvailable() {
    auto* d = Writable("SetChaptersAvailable");
    if (!d) return;
    auto* db = ChapterDatabase::instance();
    d->chaptersAvailable = db ? static_cast<std::int32_t>(db->chapters.size()) : 0;
    Save();
}

void SaveInfo::SetAge(int newAge) {
    auto* d = Writable("SetAge");
    if (!d) return;
    d->age = newAge;
    Save();
}

void SaveInfo::Reset() {
    State() = StateData{};
}

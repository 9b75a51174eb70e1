/*
 * Answers requests for sign-in, snapshots, achievements and scores without making the caller wait
 * for the disk. Requests that need the store become jobs for one worker thread, which runs them in
 * order and gets from each a closure holding the answer. PollInput and Flush run those closures on
 * their caller's thread, so callbacks never run on the worker. Answers that need no store go
 * through Later, so no callback runs inside the request itself. Jobs work on copies of names and
 * catalog entries; the sign-in flag, the catalog and the overlay are left to the calling side.
 */
#include "engine/platform/local_games_service.h"

#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/platform/games_service_overlay.h"
#include "engine/platform/games_service_store.h"
#include "engine/platform/services_config.h"

namespace engine {

namespace {

constexpr const char* kTag = "games service (local stand-in)";

// Pixels are rows without padding, w * channels bytes each. The writer hands its output to the
// lambda, which appends it, so the result does not depend on how many pieces arrive. If encoding
// fails nothing is appended, and the empty result is stored as a snapshot without a cover.
std::vector<std::uint8_t> EncodePng(int w, int h, int channels, const std::uint8_t* pixels) {
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
            auto* p = static_cast<std::uint8_t*>(data);
            v->insert(v->end(), p, p + size);
        },
        &out, w, h, channels, pixels, w * channels);
    return out;
}

// The cover of a snapshot: the capture resized, or a plain one when nothing was drawn.
std::vector<std::uint8_t> Cover(const Image& capture) {
    constexpr int W = LocalGamesService::coverWidth, H = LocalGamesService::coverHeight;
    if (capture.empty() || (capture.channels != 3 && capture.channels != 4)) {
        // Encoded once, on first need, and copied for each later snapshot that has no usable
        // capture.
        static const std::vector<std::uint8_t> plain = [] {
            std::vector<std::uint8_t> px(static_cast<size_t>(W) * H * 3);
            for (size_t i = 0; i < px.size(); i += 3) {
                px[i] = 24;
                px[i + 1] = 28;
                px[i + 2] = 38;
            }
            return EncodePng(W, H, 3, px.data());
        }();
        return plain;
    }
    // The capture is stretched to the fixed cover size, so its proportions are not kept. The
    // channel count stays, so a capture with 4 channels gives a cover with 4.
    std::vector<std::uint8_t> resized(static_cast<size_t>(W) * H * capture.channels);
    stbir_resize_uint8(capture.pixels.data(), capture.width, capture.height, capture.width * capture.channels,
                       resized.data(), W, H, W * capture.channels, capture.channels);
    return EncodePng(W, H, capture.channels, resized.data());
}

}  // namespace

const char* GamesServiceStatusName(GamesServiceStatus status) {
    switch (status) {
        case GamesServiceStatus::Success:
            return "Success";
        case GamesServiceStatus::NotSignedIn:
            return "NotSignedIn";
        case GamesServiceStatus::StoreUnavailable:
            return "StoreUnavailable";
        case GamesServiceStatus::UnknownId:
            return "UnknownId";
        case GamesServiceStatus::Conflict:
            return "Conflict";
        case GamesServiceStatus::InternalError:
            return "InternalError";
    }
    // Reached only for a value outside the enum's cases. With no default label, a compiler can
    // warn when a new status is not handled above.
    return "?";
}

// ---- catalog ---------------------------------------------------------------------------------

LocalGamesService::Catalog LocalGamesService::Catalog::Load(const std::filesystem::path& file) {
    Catalog c;
    // A catalog that cannot be read is not fatal: it stays empty, and later reports of
    // achievements or scores are answered with false.
    auto j = ReadJsonFile(file);
    if (!j) {
        Log::Error("{}; the games service knows no achievements or boards", j.error());
        return c;
    }
    const std::string where = file.string();
    // A missing list is allowed and gives null silently; one of the wrong type is logged and then
    // treated as missing.
    auto list = [&](const char* key) -> const Json* {
        auto it = j->find(key);
        if (it == j->end()) return nullptr;
        if (!it->is_array()) {
            Log::Error("{}: field \"{}\": expected a list", where, key);
            return nullptr;
        }
        return &*it;
    };
    // Logs the full place of a bad field, such as achievements[2].title, and returns false so that
    // the caller skips just this entry.
    auto text = [&](const Json& e, const char* key, const std::string& path, std::string& out) {
        auto it = e.find(key);
        if (it == e.end() || !it->is_string() || it->get<std::string>().empty()) {
            Log::Error("{}: field \"{}.{}\": expected a text; the entry is left out", where, path, key);
            return false;
        }
        out = it->get<std::string>();
        return true;
    };
    if (const Json* a = list("achievements")) {
        for (size_t i = 0; i < a->size(); ++i) {
            const Json& e = (*a)[i];
            const std::string path = "achievements[" + std::to_string(i) + "]";
            AchievementInfo info;
            if (!e.is_object() || !text(e, "id", path, info.id) || !text(e, "title", path, info.title))
                continue;
            // steps may be left out. A bad value is logged and the default of AchievementInfo
            // stays, so the entry itself is kept.
            if (auto s = e.find("steps"); s != e.end()) {
                if (!s->is_number_integer() || s->get<int>() < 1) {
                    Log::Error("{}: field \"{}.steps\": expected a whole number of 1 or more; 1 applies",
                               where, path);
                } else {
                    info.steps = s->get<int>();
                }
            }
            c.achievements.push_back(std::move(info));
        }
    }
    if (const Json* b = list("leaderboards")) {
        for (size_t i = 0; i < b->size(); ++i) {
            const Json& e = (*b)[i];
            const std::string path = "leaderboards[" + std::to_string(i) + "]";
            BoardInfo info;
            if (!e.is_object() || !text(e, "id", path, info.id) || !text(e, "title", path, info.title))
                continue;
            // order may be left out too; an unknown word is logged and leaves the default of
            // BoardInfo in place.
            if (auto o = e.find("order"); o != e.end()) {
                if (*o == "higher")
                    info.higherIsBetter = true;
                else if (*o == "lower")
                    info.higherIsBetter = false;
                else
                    Log::Error("{}: field \"{}.order\": expected \"higher\" or \"lower\"; \"higher\" applies",
                               where, path);
            }
            c.leaderboards.push_back(std::move(info));
        }
    }
    return c;
}

// Returns the first match, so of two entries with one id the later is never found. The pointer
// leads into the vector and holds as long as the catalog is not changed.
const LocalGamesService::AchievementInfo* LocalGamesService::Catalog::FindAchievement(
    const std::string& id) const {
    for (auto& a : achievements)
        if (a.id == id) return &a;
    return nullptr;
}

const LocalGamesService::BoardInfo* LocalGamesService::Catalog::FindBoard(const std::string& id) const {
    for (auto& b : leaderboards)
        if (b.id == id) return &b;
    return nullptr;
}

// ---- worker ----------------------------------------------------------------------------------

struct LocalGamesService::Worker {
    using Job = std::function<std::function<void()>(GamesServiceStore*)>;

    explicit Worker(std::filesystem::path f) : file(std::move(f)), thread([this] { Run(); }) {}
    // stop is set under the lock so that the worker cannot miss it between testing its condition
    // and going to sleep. join then waits for the jobs still queued.
    ~Worker() {
        {
            std::lock_guard lock(m);
            stop = true;
        }
        cv.notify_all();
        thread.join();
    }

    void Push(Job job) {
        {
            std::lock_guard lock(m);
            jobs.push_back(std::move(job));
        }
        cv.notify_all();
    }

    // Takes the whole list in one swap. The caller runs the answers after the lock is released, so
    // a callback may push a new job without a deadlock.
    std::vector<std::function<void()>> TakeAnswers() {
        std::lock_guard lock(m);
        return std::exchange(answers, {});
    }

    // An empty queue is not enough: the job being run has already left it, and busy stands for
    // that one. On return, the answers of all finished jobs are ready to be taken.
    void WaitIdle() {
        std::unique_lock lock(m);
        idle.wait(lock, [&] { return jobs.empty() && !busy; });
    }

    void Run() {
        std::unique_lock lock(m);
        for (;;) {
            cv.wait(lock, [&] { return stop || !jobs.empty(); });
            // Queued work is finished before the worker stops, so no commit is lost at quit.
            if (jobs.empty()) return;
            Job job = std::move(jobs.front());
            jobs.pop_front();
            busy = true;
            // The job runs unlocked, so requests can be pushed while the disk is busy.
            lock.unlock();
            // The store is opened with the first job, on this thread, and tried only once. After a
            // failure every job gets a null store and has to answer for that itself.
            if (!opened) {
                opened = true;
                auto s = GamesServiceStore::Open(file);
                if (s)
                    store = std::move(*s);
                else
                    Log::Error("{}; the games service keeps nothing in this run (the file is left as it is)",
                               s.error());
            }
            auto answer = job(store.get());
            lock.lock();
            // Stored before busy is cleared and under the same lock, so whoever waits in WaitIdle
            // finds this answer.
            if (answer) answers.push_back(std::move(answer));
            busy = false;
            idle.notify_all();
        }
    }

    std::filesystem::path file;
    std::unique_ptr<GamesServiceStore> store;
    bool opened = false;
    std::mutex m;
    std::condition_variable cv, idle;
    std::deque<Job> jobs;
    std::vector<std::function<void()>> answers;
    bool busy = false;
    bool stop = false;
    // Written by the worker and read from other threads without the mutex, hence atomic.
    std::atomic<double> lastCommitSeconds{0.0};
    std::thread thread;  // last: starts once the rest is built
};

// ---- service ---------------------------------------------------------------------------------

LocalGamesService::LocalGamesService(std::filesystem::path storeFile, Catalog catalog)
    : storeFile_(std::move(storeFile)),
      catalog_(std::move(catalog)),
      worker_(std::make_unique<Worker>(storeFile_)),
      overlay_("templates/platform/GamesServiceOverlay.json", kTag) {
    // The file has not been touched yet at this point; the worker opens it when the first job
    // arrives.
    Log::Info("{}: account store {}", kTag, storeFile_.string());
}

LocalGamesService::~LocalGamesService() {
    // Joins after the queued work; answers are not run any more.
    worker_.reset();
}

// A configured directory comes first, which lets several profiles share one account; otherwise the
// file lies below the profile. With neither, SQLite's ":memory:" name gives a database that is
// gone when it is closed.
std::filesystem::path LocalGamesService::DefaultStoreFile() {
    const auto& config = ServicesConfig::Get();
    if (!config.gamesServiceDirectory.empty())
        return std::filesystem::path(config.gamesServiceDirectory) / "games_service.db";
    const std::string profile = Application::persistentDataPath();
    if (profile.empty()) return ":memory:";
    return std::filesystem::path(profile) / "games-service" / "games_service.db";
}

LocalGamesService* LocalGamesService::Find() {
    return Engine::HasCurrent() ? Engine::Current().Get<LocalGamesService>() : nullptr;
}

// Creates the service on first use and hands it to the engine, which owns it from then on; later
// calls find it there. An engine must be current.
LocalGamesService& LocalGamesService::Get() {
    if (auto* s = Find()) return *s;
    auto& engine = Engine::Current();
    auto service = std::make_unique<LocalGamesService>(
        DefaultStoreFile(), Catalog::Load(engine.config().dataDir / "project" / "games_service.json"));
    // Taken before the move, which leaves service empty.
    auto* raw = service.get();
    engine.AddSubsystem(std::move(service));
    return *raw;
}

void LocalGamesService::Queue(std::function<std::function<void()>(GamesServiceStore*)> job) {
    worker_->Push(std::move(job));
}

void LocalGamesService::Later(std::function<void()> answer) {
    later_.push_back(std::move(answer));
}

void LocalGamesService::PollInput() {
    // A headless frame takes no fixed real time, so a store answer would come after as many frames
    // as the machine's pace gives: on the simulated clock it comes in the frame after the call,
    // and the same seed and script play the same run.
    if (Engine::Current().config().headless) worker_->WaitIdle();
    // Swapped out before running, so an answer that calls Later again adds to a fresh list: it is
    // run in the next poll and does not disturb this loop.
    auto later = std::exchange(later_, {});
    for (auto& a : later)
        a();
    for (auto& a : worker_->TakeAnswers())
        a();
}

// Only waits for the jobs. Their answers stay queued until PollInput or Flush runs them.
void LocalGamesService::WaitForWorker() {
    worker_->WaitIdle();
}

// Repeats because an answer may send new requests: a read whose callback commits needs a second
// round for the commit's answer. It returns only when a round finds both lists empty.
void LocalGamesService::Flush() {
    for (;;) {
        worker_->WaitIdle();
        auto later = std::exchange(later_, {});
        auto answers = worker_->TakeAnswers();
        if (later.empty() && answers.empty()) return;
        for (auto& a : later)
            a();
        for (auto& a : answers)
            a();
    }
}

void LocalGamesService::ApplicationQuit() {
    quitting_ = true;
    // Runs the open callbacks while the service still exists; the destructor finishes queued jobs
    // but drops their answers.
    Flush();
}

double LocalGamesService::lastCommitWorkerSeconds() const {
    return worker_->lastCommitSeconds.load();
}

void LocalGamesService::Authenticate(BoolCallback callback) {
    const SignInOutcome outcome = ServicesConfig::Get().signIn;
    // signedIn_ changes when the answer runs, not at the call. On a first sign-in, a snapshot
    // request sent right after Authenticate, before the next poll, is still answered with
    // NotSignedIn.
    Later([this, outcome, callback = std::move(callback)] {
        signedIn_ = outcome == SignInOutcome::Success;
        Log::Info("{}: sign-in {}", kTag, signedIn_ ? "succeeded" : "failed (as services.json says)");
        if (callback) callback(signedIn_);
    });
}

void LocalGamesService::OpenSnapshot(const std::string& name, StatusCallback callback) {
    if (!signedIn_) return Later([callback] { callback(GamesServiceStatus::NotSignedIn); });
    // Nothing is read or created here: the answer tells only whether the store could be opened. A
    // name without a row shows up later, as empty data in ReadSnapshot.
    Queue([name, callback](GamesServiceStore* store) -> std::function<void()> {
        const auto status = store ? GamesServiceStatus::Success : GamesServiceStatus::StoreUnavailable;
        return [callback, status] { callback(status); };
    });
}

void LocalGamesService::CommitSnapshot(const std::string& name, SnapshotUpdate update,
                                       StatusCallback callback) {
    if (!signedIn_) return Later([callback] { callback(GamesServiceStatus::NotSignedIn); });
    // The job takes the raw pointer, since worker_ is already null while the destructor lets the
    // queue run out.
    auto* worker = worker_.get();
    Queue([name, update = std::move(update), callback,
           worker](GamesServiceStore* store) -> std::function<void()> {
        if (!store) return [callback] { callback(GamesServiceStatus::StoreUnavailable); };
        // The measured time includes resizing and encoding the cover, which is done here to keep
        // that work off the game's thread.
        const auto start = std::chrono::steady_clock::now();
        StoredSnapshot snap{name, update.data, update.playedTimeMs, update.description, Cover(update.cover)};
        auto written = store->CommitSnapshot(snap);
        worker->lastCommitSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!written) {
            return [callback, error = written.error()] {
                Log::Error("{}: {}", kTag, error);
                callback(GamesServiceStatus::InternalError);
            };
        }
        // Conflict means the stored snapshot has a longer play time and was kept; nothing was
        // written.
        const auto status = *written == GamesServiceStore::Commit::Written ? GamesServiceStatus::Success
                                                                           : GamesServiceStatus::Conflict;
        return [callback, status] { callback(status); };
    });
}

void LocalGamesService::ReadSnapshot(const std::string& name, DataCallback callback) {
    if (!signedIn_) return Later([callback] { callback(GamesServiceStatus::NotSignedIn, {}); });
    Queue([name, callback](GamesServiceStore* store) -> std::function<void()> {
        if (!store) return [callback] { callback(GamesServiceStatus::StoreUnavailable, {}); };
        auto snap = store->ReadSnapshot(name);
        // The outer result tells of a database error, the inner optional of a missing or damaged
        // row. Only the first is answered as InternalError.
        if (!snap) {
            return [callback, error = snap.error()] {
                Log::Error("{}: {}", kTag, error);
                callback(GamesServiceStatus::InternalError, {});
            };
        }
        // A snapshot that was never written opens empty, as on the phone.
        std::string data = *snap ? (*snap)->data : std::string();
        return [callback, data = std::move(data)] { callback(GamesServiceStatus::Success, data); };
    });
}

void LocalGamesService::DeleteSnapshot(const std::string& name, StatusCallback callback) {
    if (!signedIn_) return Later([callback] { callback(GamesServiceStatus::NotSignedIn); });
    Queue([name, callback](GamesServiceStore* store) -> std::function<void()> {
        if (!store) return [callback] { callback(GamesServiceStatus::StoreUnavailable); };
        auto deleted = store->DeleteSnapshot(name);
        // Deleting a name that has no row is also a Success: the test asks whether the statement
        // ran, not whether a row went away.
        const auto status = deleted ? GamesServiceStatus::Success : GamesServiceStatus::InternalError;
        return [callback, status] { callback(status); };
    });
}

void LocalGamesService::ReportProgress(const std::string& achievementId, double percent,
                                       BoolCallback callback) {
    const auto* info = catalog_.FindAchievement(achievementId);
    // Percent becomes whole steps, rounded down, so only a full 100 reaches the last one: of 10
    // steps, 45 gives 4 and 99 gives 9. For an unknown id the target is 0, and AdvanceAchievement
    // reports the error.
    const int target =
        info ? static_cast<int>(std::floor(std::clamp(percent, 0.0, 100.0) / 100.0 * info->steps)) : 0;
    AdvanceAchievement(achievementId, 0, target, std::move(callback));
}

void LocalGamesService::IncrementAchievement(const std::string& achievementId, int steps,
                                             BoolCallback callback) {
    AdvanceAchievement(achievementId, steps, 0, std::move(callback));
}

// Serves both ways of reporting: addSteps adds to the progress, atLeastSteps raises it to a level.
// Each caller sets one of them and passes 0 for the other.
void LocalGamesService::AdvanceAchievement(const std::string& id, int addSteps, int atLeastSteps,
                                           BoolCallback callback) {
    if (!callback) callback = [](bool) {};
    if (!signedIn_) return Later([callback] { callback(false); });
    const auto* info = catalog_.FindAchievement(id);
    if (!info) {
        Log::Error("{}: no achievement \"{}\" in data/project/games_service.json", kTag, id);
        return Later([callback] { callback(false); });
    }
    // Copied, so that the job and its answer hold the entry itself and not a pointer into the
    // catalog.
    const AchievementInfo a = *info;
    Queue([this, a, addSteps, atLeastSteps, callback](GamesServiceStore* store) -> std::function<void()> {
        if (!store) return [callback] { callback(false); };
        // Raising to a level is adding what is missing; the store never lowers progress.
        auto steps = store->AddAchievementSteps(a.id, addSteps, a.steps);
        // The first call adds addSteps, which is 0 for a level, and so returns the present count.
        // With 1 step stored and a level of 4, the second call adds 3; with 6 stored it is skipped
        // and the progress stays.
        if (steps && atLeastSteps > steps->steps)
            steps = store->AddAchievementSteps(a.id, atLeastSteps - steps->steps, a.steps);
        if (!steps) {
            return [callback, error = steps.error()] {
                Log::Error("{}: {}", kTag, error);
                callback(false);
            };
        }
        const bool unlocked = steps->unlockedNow;
        return [this, callback, unlocked, a] {
            // The toast is shown from the answer, not from the job, because the overlay belongs to
            // the game's thread.
            if (unlocked) Toast(a.title);
            callback(true);
        };
    });
}

void LocalGamesService::ReportScore(const std::string& boardId, std::int64_t score, BoolCallback callback) {
    if (!callback) callback = [](bool) {};
    if (!signedIn_) return Later([callback] { callback(false); });
    const auto* info = catalog_.FindBoard(boardId);
    if (!info) {
        Log::Error("{}: no leaderboard \"{}\" in data/project/games_service.json", kTag, boardId);
        return Later([callback] { callback(false); });
    }
    const bool higher = info->higherIsBetter;
    Queue([boardId, score, higher, callback](GamesServiceStore* store) -> std::function<void()> {
        if (!store) return [callback] { callback(false); };
        auto posted = store->SubmitScore(boardId, score, higher);
        if (!posted) {
            return [callback, error = posted.error()] {
                Log::Error("{}: {}", kTag, error);
                callback(false);
            };
        }
        // True means the score was handled, not that it is a new best; the store's own true or
        // false is not passed on.
        return [callback] { callback(true); };
    });
}

// Needs no sign-in. Without a store, or when reading fails, the list stays empty and each board
// shows "-".
void LocalGamesService::ShowLeaderboardsUI() {
    Queue([this](GamesServiceStore* store) -> std::function<void()> {
        std::vector<BoardScore> best;
        if (store) {
            if (auto b = store->BestScores()) best = std::move(*b);
        }
        return [this, best = std::move(best)] {
            std::vector<std::string> lines;
            // The catalog sets the titles and their order. A stored board that is not in the
            // catalog is not shown, and a catalog board without a score keeps its dash.
            for (auto& board : catalog_.leaderboards) {
                std::string value = "-";
                for (auto& b : best)
                    if (b.board == board.id) value = std::to_string(b.score);
                lines.push_back(board.title + ": " + value);
            }
            Log::Info("{}: leaderboards", kTag);
            for (auto& l : lines)
                Log::Info("  {}", l);
            if (auto* o = overlay()) o->ShowBoards(lines);
        };
    });
}

void LocalGamesService::Toast(const std::string& title) {
    Log::Info("{}: achievement unlocked: {}", kTag, title);
    // The log line above comes in any case; the toast is shown only if there is an overlay.
    if (auto* o = overlay()) o->ShowToast("Achievement unlocked", title);
}

GamesServiceOverlay* LocalGamesService::overlay() {
    return overlay_.get();
}

}  // namespace engine

/*
 * Stores, reads and deletes save texts as snapshots of the games service, each by way of a
 * callback chain that opens the snapshot first. Saves are serialised per id: one commit runs, at
 * most one newer text waits, and CommitDone starts the waiting one. The commit table and the
 * loaded and written events are static, so they are shared by every instance, while a failed load
 * is reported on the instance that asked. The signed-in service is looked up again at each step
 * because sign-in can end between callbacks.
 */
#include "systems/authentication/cloud_save_android.h"

#include <chrono>

#include "engine/core/date_time.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/platform/local_games_service.h"
#include "engine/render/screen_capture.h"

using engine::GamesServiceStatus;
using engine::LocalGamesService;

namespace {
const engine::StaticResetRegistrar g_reset("CloudSave_Android", &CloudSave_Android::Reset);

// Null stands both for no service and for a player who is not signed in, so callers need a single
// test.
LocalGamesService* SignedInService() {
    auto* s = LocalGamesService::Find();
    return s && s->isAuthenticated() ? s : nullptr;
}
}  // namespace

ISaveSystem::DataLoadedEvent& CloudSave_Android::saveDataLoadedEvent() {
    static DataLoadedEvent e;
    return e;
}

Orvak::Common::Utility::SecureEvent<bool>& CloudSave_Android::saveDataWrittenEvent() {
    static Orvak::Common::Utility::SecureEvent<bool> e;
    return e;
}

// Keyed by id and shared between instances, so two objects saving the same id still go through one
// queue.
std::map<std::string, CloudSave_Android::IdState>& CloudSave_Android::Commits() {
    static std::map<std::string, IdState> m;
    return m;
}

bool CloudSave_Android::commitPending(const std::string& id) {
    auto it = Commits().find(id);
    return it != Commits().end() && (it->second.inFlight || it->second.next);
}

// An answer that arrives after this finds no entry in CommitDone and is ignored there.
void CloudSave_Android::Reset() {
    Commits().clear();
    saveDataLoadedEvent().RemoveAllListeners();
    saveDataWrittenEvent().RemoveAllListeners();
}

// Exactly one of the two continuations follows an answer: next on success, failed otherwise. An
// empty failed is allowed, but next must be callable.
void CloudSave_Android::OpenSaveData(const std::string& id, std::function<void()> next,
                                     std::function<void()> failed) {
    engine::Log::Error("===================== Cloud Save Open Save Data");
    auto* service = SignedInService();
    if (!service) {
        engine::Log::Error("===================== OpenSaveData client is null {}", id);
        if (failed) failed();
        return;
    }
    service->OpenSnapshot(
        id, [id, next = std::move(next), failed = std::move(failed)](GamesServiceStatus status) {
            if (status != GamesServiceStatus::Success) {
                engine::Log::Error("===================== Save file {} could not be opened:\t {}", id,
                                   engine::GamesServiceStatusName(status));
                if (failed) failed();
                return;
            }
            next();
        });
}

// With A being committed, saving B and then C replaces B by C, so the service receives A and then
// C.
void CloudSave_Android::Save(const std::string& id, const std::string& json, TimeSpan totalPlayTime) {
    if (id.empty()) return;
    auto& state = Commits()[id];
    if (state.inFlight) {
        // Only the newest text matters; it goes once the running commit has answered.
        state.next = Commit{json, totalPlayTime};
        return;
    }
    StartCommit(id, Commit{json, totalPlayTime});
}

// Marks the id as busy until CommitDone. Each path from here must end in that call, or later saves
// of this id would wait without being sent.
void CloudSave_Android::StartCommit(const std::string& id, Commit commit) {
    Commits()[id].inFlight = true;
    OpenSaveData(
        id,
        [id, commit = std::move(commit)]() mutable {
            // No frame is drawn any more once the game quits: the cover is a plain one then.
            auto* service = SignedInService();
            if (!engine::ScreenCapture::available() || (service && service->quitting()))
                return WriteSnapshot(id, std::move(commit), {});
            // The cover is the screen as the frame in which the save happened finishes drawing.
            engine::ScreenCapture::CaptureFrame(
                [id, commit = std::move(commit)](const engine::Image& frame) mutable {
                    WriteSnapshot(id, std::move(commit), frame);
                });
        },
        [id] { CommitDone(id); });
}

// Can run a frame or more after the save was asked for, because of the screen capture, so the
// service is checked again.
void CloudSave_Android::WriteSnapshot(const std::string& id, Commit commit, engine::Image cover) {
    auto* service = SignedInService();
    if (!service) {
        engine::Log::Error("===================== OpenSaveData client is null {}", id);
        return CommitDone(id);
    }
    engine::SnapshotUpdate update;
    update.data = std::move(commit.json);
    // The cast cuts off fractions of a millisecond: 1.2345 seconds become 1234.
    update.playedTimeMs = std::chrono::duration_cast<std::chrono::milliseconds>(commit.totalPlayTime).count();
    update.description = "Saved at " + engine::LocalDateTimeText(engine::UtcNow());
    update.cover = std::move(cover);
    service->CommitSnapshot(id, std::move(update), [id](GamesServiceStatus status) {
        engine::Log::Error("===================== SAVE DATA WRITTEN {}",
                           engine::GamesServiceStatusName(status));
        // Raised while the id still counts as busy, so a listener that saves again has its text
        // queued, and the CommitDone that follows sends it.
        saveDataWrittenEvent().Invoke(status == GamesServiceStatus::Success);
        CommitDone(id);
    });
}

// Takes the waiting text out before starting it, so it is sent once and the slot is free for a
// newer save. Without one, the id becomes idle.
void CloudSave_Android::CommitDone(const std::string& id) {
    auto it = Commits().find(id);
    if (it == Commits().end()) return;
    it->second.inFlight = false;
    if (auto next = std::exchange(it->second.next, std::nullopt)) StartCommit(id, std::move(*next));
}

void CloudSave_Android::Load(const std::string& id) {
    if (!SignedInService()) {
        engine::Log::Error("===================== Load Failed: save game is empty");
        _failedToLoadDataEvent.Invoke(id);
        return;
    }
    if (id.empty()) {
        engine::Log::Error("===================== Load Failed: Id is null or empty");
        return;
    }
    // Kept alive until the service has answered.
    auto self = shared_from_this();
    OpenSaveData(id, [self, id] {
        if (auto* service = SignedInService()) {
            service->ReadSnapshot(id, [self, id](GamesServiceStatus status, const std::string& data) {
                if (status == GamesServiceStatus::Success) {
                    // Copies the text byte for byte, including zero bytes, into the form the
                    // loaded event carries.
                    std::vector<std::uint8_t> bytes(data.begin(), data.end());
                    saveDataLoadedEvent().Invoke(id, bytes);
                } else {
                    self->_failedToLoadDataEvent.Invoke(id);
                }
            });
        }
    });
}

// Deletes only after the snapshot has been opened, and does nothing more if the player is signed
// out by the time an answer arrives.
void CloudSave_Android::Delete(const std::string& id) {
    if (id.empty()) {
        engine::Log::Error("===================== Delete Failed: Id is null or empty");
        return;
    }
    OpenSaveData(id, [id] {
        auto* service = SignedInService();
        if (!service) return;
        service->OpenSnapshot(id, [id](GamesServiceStatus status) {
            if (status != GamesServiceStatus::Success) {
                engine::Log::Error("===================== Failed to delete {}", id);
                return;
            }
            if (auto* s = SignedInService()) s->DeleteSnapshot(id, [](GamesServiceStatus) {});
        });
    });
}

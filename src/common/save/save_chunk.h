#pragma once
// One record the player keeps: its id, its JSON form and the back ends it is written to.
// The stored text is the compact JSON of the record's fields in declaration order, written with
// the engine's archive and read back with it into a fresh record. A field that cannot be read
// costs that field only: it keeps its default, the stored text is kept aside and the repaired
// record is written back.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "common/save/i_save_system.h"
#include "common/save/player_prefs_save.h"
#include "common/save/record_check.h"
#include "common/save/save_services.h"
#include "common/utility/secure_event.h"
#include "engine/core/archive.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"

namespace save_chunk_detail {

// The outcome of reading a stored text into a record.
struct ReadOutcome {
    struct FieldProblem {
        std::string field;  // the path inside the record, "/age"
        std::string problem;
    };
    bool empty = false;                       // the text was empty
    std::string problem;                      // why the text cannot be a record at all; empty when it can
    std::vector<FieldProblem> fieldProblems;  // fields that kept their defaults
    std::vector<std::string> unknownFields;
};

// Parses `text`, reads it into a record with `read` and sorts the archive's complaints.
ReadOutcome ReadRecord(const std::string& id, const std::string& text,
                       const std::function<void(engine::Archive&)>& read);
// Keeps an unreadable text under "<id>.corrupt" before the owner's defaults replace it.
void KeepUnreadable(const std::string& id, const std::string& text, const std::string& problem,
                    ISaveSystem& backend);
// Keeps the stored text of a record some of whose fields took their defaults.
void KeepRepaired(const std::string& id, const std::string& text, int fields, ISaveSystem& backend);
// Leaves out of `record` every number that is not finite (the JSON writer would turn it into
// null), so that the field loads as its default; logs each one.
void DropNonFinite(const std::string& id, engine::Json& record);
std::string BackupKey(const std::string& id);

}  // namespace save_chunk_detail

template <class T>
class SaveChunk {
  public:
    explicit SaveChunk(std::string id) : _id(std::move(id)) {
        RegisterReset();
        _localSaveSystem = std::make_shared<PlayerPrefsSave>();
        SaveServices::userAuthenticatedEvent().AddListener(this, &SaveChunk::OnUserAuthenticated);
        _source = _cloudSaveSystem ? _cloudSaveSystem : _localSaveSystem;
        _source->failedToLoadDataEvent().AddListener(this, &SaveChunk::OnFailedToLoadData);
        _source->dataLoadedEvent().AddListener(this, &SaveChunk::OnDataLoaded);
    }
    ~SaveChunk() {
        SaveServices::userAuthenticatedEvent().RemoveListener(this, &SaveChunk::OnUserAuthenticated);
        _source->failedToLoadDataEvent().RemoveListener(this, &SaveChunk::OnFailedToLoadData);
        _source->dataLoadedEvent().RemoveListener(this, &SaveChunk::OnDataLoaded);
    }
    SaveChunk(const SaveChunk&) = delete;
    SaveChunk& operator=(const SaveChunk&) = delete;

    // Raised with a freshly read record after a successful load.
    Orvak::Common::Utility::SecureEvent<const T&> dataLoadedEvent;
    // Raised when there is no record to load, or the stored one cannot be read (it is kept
    // aside first); owners then make and save their defaults.
    Orvak::Common::Utility::SecureEvent<> failedToLoadDataEvent;

    const std::string& id() const { return _id; }

    // The text a save writes.
    std::string ToJson(const T& record) const {
        engine::Json j = engine::ToJsonRecord(const_cast<T&>(record));
        save_chunk_detail::DropNonFinite(_id, j);
        return j.dump();
    }

    void Save(const T& record) {
        const std::string json = ToJson(record);
        const TimeSpan time = SaveServices::GetTotalPlayerTime();
        if (_localSaveSystem) _localSaveSystem->Save(_id, json, time);
        if (_cloudSaveSystem) _cloudSaveSystem->Save(_id, json, time);
    }

    void Load() {
        if (_cloudSaveSystem)
            _cloudSaveSystem->Load(_id);
        else if (_localSaveSystem)
            _localSaveSystem->Load(_id);
    }

    static ISaveSystem* localSaveSystem() { return _localSaveSystem.get(); }
    static ISaveSystem* cloudSaveSystem() { return _cloudSaveSystem.get(); }

  private:
    void OnDataLoaded(const std::string& id, const std::vector<std::uint8_t>& bytes) {
        // One cloud event serves every chunk.
        if (id != _id) return;
        const std::string text(bytes.begin(), bytes.end());
        T record{};
        auto outcome =
            save_chunk_detail::ReadRecord(_id, text, [&](engine::Archive& a) { record.Serialize(a); });
        if (outcome.empty) {
            engine::Log::Error("{} was null, not loading", _id);
            return;
        }
        // Copies go to the device, wherever the text came from.
        ISaveSystem& device = _localSaveSystem ? *_localSaveSystem : *_source;
        if (!outcome.problem.empty()) {
            save_chunk_detail::KeepUnreadable(_id, text, outcome.problem, device);
            failedToLoadDataEvent.Invoke();
            return;
        }
        for (auto& f : outcome.unknownFields)
            engine::Log::Warning("\"{}\": the stored field {} is no longer known and is dropped", _id, f);
        RecordCheck check(_id);
        for (auto& f : outcome.fieldProblems)
            check.Replaced(f.field, f.problem + "; the default applies");
        if constexpr (requires { record.Check(check); }) record.Check(check);
        if (check.replaced() > 0) {
            save_chunk_detail::KeepRepaired(_id, text, check.replaced(), device);
            // Written back whole, once, after the copy: the next load finds a sound record.
            Save(record);
        }
        dataLoadedEvent.Invoke(record);
    }

    void OnFailedToLoadData(const std::string& id) {
        if (id != _id) return;
        failedToLoadDataEvent.Invoke();
    }

    void OnUserAuthenticated(bool success) {
        if (!success) return;
        auto cloud = SaveServices::CreateCloudSaveSystem();
        if (!cloud) {
            engine::Log::Debug("\"{}\": signed in, but this build has no cloud save", _id);
            return;
        }
        _cloudSaveSystem = std::move(cloud);
        Load();
    }

    static void RegisterReset() {
        static const bool registered = [] {
            engine::StaticReset::Register(std::string("SaveChunk<") + typeid(T).name() + ">", [] {
                _localSaveSystem.reset();
                _cloudSaveSystem.reset();
            });
            return true;
        }();
        (void)registered;
    }

    std::string _id;
    // The back end this chunk listens to, kept alive while it does.
    std::shared_ptr<ISaveSystem> _source;

    static inline std::shared_ptr<ISaveSystem> _localSaveSystem;
    static inline std::shared_ptr<ISaveSystem> _cloudSaveSystem;
};

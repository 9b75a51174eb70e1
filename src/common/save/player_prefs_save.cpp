/*
 * Stores each record as one string in the preference store, with its id as the key, and logs
 * failed writes without telling the caller.
 */
#include "common/save/player_prefs_save.h"

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"

void PlayerPrefsSave::Save(const std::string& id, const std::string& json, TimeSpan) {
    engine::PlayerPrefs::SetString(id, json);
    // The record stays staged and is written with the next save; only the log learns of it.
    if (auto s = engine::PlayerPrefs::Save(); !s) engine::Log::Error("saving \"{}\": {}", id, s.error());
}

void PlayerPrefsSave::Load(const std::string& id) {
    // Either event fires inside this call, so listeners must be attached before Load is called.
    if (!engine::PlayerPrefs::HasKey(id)) {
        _failedToLoadDataEvent.Invoke(id);
        return;
    }
    std::string text = engine::PlayerPrefs::GetString(id);
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    _dataLoadedEvent.Invoke(id, bytes);
}

void PlayerPrefsSave::Delete(const std::string& id) {
    // An unknown id costs no disk write.
    if (!engine::PlayerPrefs::HasKey(id)) return;
    engine::PlayerPrefs::DeleteKey(id);
    if (auto s = engine::PlayerPrefs::Save(); !s) engine::Log::Error("deleting \"{}\": {}", id, s.error());
}

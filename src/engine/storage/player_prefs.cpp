/*
 * Serves typed preference values from one of two places: an open KeyValueStore, or a plain
 * in-memory map when no store is open. Reads and writes ask store() first and turn to the map when
 * it returns null. The store, the map and the commit observer sit in one process-wide PrefsState.
 * Opening, closing and resetting go through CloseStore, so staged changes get a flush before their
 * store is destroyed.
 */
#include "engine/storage/player_prefs.h"

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <variant>

#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/storage/key_value_store.h"

namespace engine {

namespace {

// The in-memory stand-in reads like the store: int and float convert into each other, other
// types read as the default.
class MemoryPrefs {
  public:
    using Value = std::variant<std::string, std::int32_t, float>;
    // The transparent std::less<> lets find take a string_view without building a std::string for
    // the lookup.
    std::map<std::string, Value, std::less<>> values;

    const Value* Find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }
    std::string GetString(std::string_view key, std::string_view def) const {
        auto* v = Find(key);
        if (auto* s = v ? std::get_if<std::string>(v) : nullptr) return *s;
        return std::string(def);
    }
    std::int32_t GetInt(std::string_view key, std::int32_t def) const {
        auto* v = Find(key);
        if (!v) return def;
        if (auto* i = std::get_if<std::int32_t>(v)) return *i;
        if (auto* f = std::get_if<float>(v)) {
            // NaN would pass both range checks below as false and reach the integer cast, whose
            // result is undefined for it.
            if (std::isnan(*f)) return def;
            constexpr auto lo = std::numeric_limits<std::int32_t>::min();
            constexpr auto hi = std::numeric_limits<std::int32_t>::max();
            if (*f <= static_cast<float>(lo)) return lo;
            // INT32_MAX has no exact float: the cast rounds it up to 2147483648, one past the
            // range. With >= that value saturates too, so the largest float reaching the plain
            // cast is 2147483520.
            if (*f >= static_cast<float>(hi)) return hi;
            return static_cast<std::int32_t>(*f);
        }
        return def;
    }
    float GetFloat(std::string_view key, float def) const {
        auto* v = Find(key);
        if (!v) return def;
        if (auto* f = std::get_if<float>(v)) return *f;
        if (auto* i = std::get_if<std::int32_t>(v)) return static_cast<float>(*i);
        return def;
    }
};

// A null store means memory mode. While a store is open the map stays empty, because Open clears
// it and the setters then write to the store.
struct PrefsState {
    std::unique_ptr<KeyValueStore> store;
    MemoryPrefs memory;
    // Stays set across Open and Close; ResetPrefs clears it.
    std::function<void()> commitObserver;
};

// Built on the first call, so it is ready even for code that runs during static initialization.
PrefsState& State() {
    static PrefsState s;
    return s;
}

// A failed flush is logged and the store is dropped anyway, so the caller can count on memory mode
// afterwards. This flush does not run the commit observer.
void CloseStore() {
    auto& s = State();
    if (!s.store) return;
    if (auto st = s.store->Flush(); !st) Log::Error("{}", st.error());
    s.store.reset();
}

void ResetPrefs() {
    CloseStore();
    State().memory.values.clear();
    State().commitObserver = nullptr;
}

const StaticResetRegistrar g_reset("PlayerPrefs", &ResetPrefs);

}  // namespace

Status PlayerPrefs::Open(const std::filesystem::path& file) {
    // Closing comes before opening, so reopening the same file reads the values just flushed. If
    // opening then fails, the map starts empty and does not take over the old store's values.
    CloseStore();
    State().memory.values.clear();
    auto opened = KeyValueStore::Open(file);
    if (!opened) return Error{opened.error()};
    State().store = std::move(opened).value();
    return {};
}

void PlayerPrefs::OpenInMemory() {
    CloseStore();
    State().memory.values.clear();
}

void PlayerPrefs::Close() {
    CloseStore();
    State().memory.values.clear();
}

bool PlayerPrefs::isPersistent() {
    return State().store != nullptr;
}

std::filesystem::path PlayerPrefs::path() {
    return State().store ? State().store->path() : std::filesystem::path();
}

// The pointer dangles after the next Open, OpenInMemory, Close or reset, so fetch it anew for each
// use.
KeyValueStore* PlayerPrefs::store() {
    return State().store.get();
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (auto* s = store())
        s->SetString(key, value);
    else
        State().memory.values.insert_or_assign(std::string(key), std::string(value));
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    if (auto* s = store())
        s->SetInt(key, value);
    else
        State().memory.values.insert_or_assign(std::string(key), value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (auto* s = store())
        s->SetFloat(key, value);
    else
        State().memory.values.insert_or_assign(std::string(key), value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    if (auto* s = store()) return s->GetString(key, defaultValue);
    return State().memory.GetString(key, defaultValue);
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    if (auto* s = store()) return s->GetInt(key, defaultValue);
    return State().memory.GetInt(key, defaultValue);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    if (auto* s = store()) return s->GetFloat(key, defaultValue);
    return State().memory.GetFloat(key, defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    if (auto* s = store()) return s->HasKey(key);
    return State().memory.Find(key) != nullptr;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    if (auto* s = store()) return s->DeleteKey(key);
    // Erasing goes through the iterator because find accepts a string_view, while erase by key
    // would need a std::string.
    if (auto it = State().memory.values.find(key); it != State().memory.values.end())
        State().memory.values.erase(it);
}

void PlayerPrefs::DeleteAll() {
    if (auto* s = store()) return s->DeleteAll();
    State().memory.values.clear();
}

Status PlayerPrefs::Save() {
    auto* s = store();
    // With nothing staged this succeeds without touching the disk, and the observer is not called.
    if (!s || !s->HasUnflushedChanges()) return {};
    Status flushed = s->Flush();
    if (flushed && State().commitObserver) State().commitObserver();
    return flushed;
}

void PlayerPrefs::SetCommitObserver(std::function<void()> observer) {
    State().commitObserver = std::move(observer);
}

}  // namespace engine

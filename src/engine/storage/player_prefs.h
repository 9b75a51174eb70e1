#pragma once
// The game's preference store: typed values under string keys. A real run opens it on the
// profile's database file; with nothing open the values live in memory only, so the game still
// runs (tests, a profile directory that cannot be written).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace engine {

class KeyValueStore;

class PlayerPrefs {
  public:
    // Closes whatever was open (flushing it) and opens the database file. On failure the
    // values stay in memory and the error is returned.
    static Status Open(const std::filesystem::path& file);
    // Closes any store and starts an empty in-memory one.
    static void OpenInMemory();
    // Flushes and closes the store; later values live in memory.
    static void Close();
    static bool isPersistent();
    // The open database file; empty in memory.
    static std::filesystem::path path();

    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes every change to disk in one transaction; in memory it does nothing.
    static Status Save();
    // Called after each Save that committed changes to disk (a test hook of crash tests).
    static void SetCommitObserver(std::function<void()> observer);

    // The store itself, when one is open.
    static KeyValueStore* store();
};

}  // namespace engine

#pragma once
// The saved profile: typed records under string keys in one SQLite database file. Changes are
// staged in memory and written by Flush in a single transaction, so a crash or power loss leaves
// either the old or the new values on disk, never a torn record.
#include "engine/core/result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
  public:
    // Creates the directory and the database file when missing. A file that is not a readable
    // database is left untouched and reported.
    static Result<std::unique_ptr<KeyValueStore>> Open(const std::filesystem::path& file);

    // Flushes; a failure is logged, the values it could not write are lost with the store.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);

    // A key stored as another type reads as the default, except that int and float convert into
    // each other (float to int truncates toward zero and saturates; NaN gives the default).
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every staged change in one committed transaction. On failure nothing is written and
    // the changes stay staged for the next call.
    Status Flush();
    bool HasUnflushedChanges() const { return deleteAllStaged_ || !staged_.empty(); }

    const std::filesystem::path& path() const { return path_; }

  private:
    using Value = std::variant<std::string, std::int32_t, float>;
    struct Statements;

    KeyValueStore(std::filesystem::path path, sqlite3* db);
    Status Prepare();
    Status Load();
    Status WriteStaged();
    void Stage(std::string_view key, std::optional<Value> value);
    Error SqlError(std::string_view what) const;

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> stmts_;
    std::map<std::string, Value, std::less<>> values_;
    // nullopt marks a deletion; applied after a staged DeleteAll.
    std::map<std::string, std::optional<Value>, std::less<>> staged_;
    bool deleteAllStaged_ = false;
};

}  // namespace engine

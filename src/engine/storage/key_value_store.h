#pragma once
// The saved profile: typed records under string keys in one SQLite database file. Changes are
// staged in memory and written by Flush in a single transaction, so a crash or power loss leaves
// either the old or the new values on disk, never a torn record.
//
// Nothing stored is dropped unseen. A record this build cannot read (a type it does not know, a
// value that does not fit its type) is moved at open into the table "set_aside" with the reason
// and the time, which frees its key. A damaged file (it fails SQLite's quick check, or is no
// database at all) is moved aside with its -wal and -shm under a name with the time, and the
// records that can still be read from it are copied into a new database, which goes on saving.
#include "engine/core/result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace engine {

class KeyValueStore {
  public:
    // What became of a damaged database file at open.
    struct Salvage {
        std::filesystem::path movedTo;  // the damaged file, beside its -wal and -shm
        std::string damage;             // what the check found
        std::vector<std::string> kept;  // records copied into the new database
        std::vector<std::string> lost;  // records that could be listed but not read
        bool allListed = false;         // every key could be listed, so nothing else was lost
    };

    // Creates the directory and the database file when missing. A damaged file is moved aside
    // and salvaged (logged); a file that cannot be opened for another reason (permissions, a
    // lock) is left untouched and reported.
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
    // Set when this open found the file damaged.
    const std::optional<Salvage>& salvage() const { return salvage_; }

  private:
    using Value = std::variant<std::string, std::int32_t, float>;
    struct ValueFree {
        void operator()(sqlite3_value* v) const;
    };
    // A stored value copied out of its statement, with its storage type.
    using ValueCopy = std::unique_ptr<sqlite3_value, ValueFree>;
    struct Statements;
    struct SalvagedRows;

    KeyValueStore(std::filesystem::path path, sqlite3* db);
    // Opens, checks and loads the file. When the file is damaged, `damage` says how.
    static Result<std::unique_ptr<KeyValueStore>> OpenFile(const std::filesystem::path& file,
                                                           std::string& damage);
    static Result<std::unique_ptr<KeyValueStore>> Recover(const std::filesystem::path& file,
                                                          const std::string& damage);
    static std::vector<ValueCopy> CopyRow(sqlite3_stmt* s, int columns);
    static SalvagedRows ReadSalvage(const std::filesystem::path& file, Salvage& salvage);
    // Copies the rows of `keys`, listed in the order of the walk `walk` (whose ?1 is an offset
    // into it), stepping over a row that cannot be read; stops at a key already `seen`.
    static void ReadRows(sqlite3* db, const char* walk, const std::vector<std::string>& keys,
                         std::set<std::string>& seen, std::vector<std::vector<ValueCopy>>& rows,
                         Salvage& salvage);
    Status Prepare();
    Status Load();
    void SetAside(const std::vector<std::pair<std::string, std::string>>& keysAndReasons);
    Status WriteSalvaged(const SalvagedRows& rows);
    // Runs `work` in one transaction, committed when it succeeds and rolled back when not.
    Status InTransaction(const std::function<Status()>& work);
    Status WriteStaged();
    void Stage(std::string_view key, std::optional<Value> value);
    Error SqlError(std::string_view what) const;

    std::filesystem::path path_;
    std::optional<Salvage> salvage_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> stmts_;
    std::map<std::string, Value, std::less<>> values_;
    // nullopt marks a deletion; applied after a staged DeleteAll.
    std::map<std::string, std::optional<Value>, std::less<>> staged_;
    bool deleteAllStaged_ = false;
};

}  // namespace engine

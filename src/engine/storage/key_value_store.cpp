#include "engine/storage/key_value_store.h"

#include "engine/core/log.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

namespace engine {
namespace {

// Stored in the type column; the numbers are part of the file format.
enum class ValueType : int { String = 0, Int = 1, Float = 2 };

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Resets on scope exit so a statement never keeps a read or write lock after use.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
    ~StatementUse() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

  private:
    sqlite3_stmt* s_;
};

int BindText(sqlite3_stmt* s, int index, std::string_view text) {
    return sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    const int size = sqlite3_column_bytes(s, column);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::int32_t FloatToInt(float f, std::int32_t fallback) {
    if (std::isnan(f)) return fallback;
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    if (f <= static_cast<float>(lo)) return lo;
    if (f >= static_cast<float>(hi)) return hi;
    return static_cast<std::int32_t>(f);
}

}  // namespace

struct KeyValueStore::Statements {
    Statement begin, commit, rollback, select, upsert, erase, eraseAll;
};

Result<std::unique_ptr<KeyValueStore>> KeyValueStore::Open(const std::filesystem::path& file) {
    const std::string where = "key-value store '" + file.string() + "'";
    if (file.empty()) return Error{"cannot open key-value store: empty path"};

    const auto dir = file.parent_path();
    if (!dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            return Error{"cannot open " + where + ": cannot create directory '" + dir.string() +
                         "': " + ec.message()};
        }
    }

    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return Error{"cannot open " + where + ": " + message};
    }
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(file, db));
    sqlite3_extended_result_codes(db, 1);
    // Another connection left mid-commit (a crashed process's lock is released by the OS).
    sqlite3_busy_timeout(db, 2000);

    // The first statements read the header: a file that is not a database fails here, and the
    // file is left as it is for the player or a tool to recover.
    std::string journalMode;
    char* err = nullptr;
    const auto keepMode = [](void* out, int, char** values, char**) {
        if (values[0]) *static_cast<std::string*>(out) = values[0];
        return 0;
    };
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL", keepMode, &journalMode, &err) != SQLITE_OK) {
        std::string message = err ? err : sqlite3_errmsg(db);
        sqlite3_free(err);
        return Error{"cannot open " + where + ": " + message};
    }
    if (journalMode != "wal") {
        // Still transactional with the rollback journal; only slower.
        Log::Warning("{}: WAL journal not available (mode '{}')", where, journalMode);
    }
    if (sqlite3_exec(db,
                     "PRAGMA synchronous=FULL;"
                     "CREATE TABLE IF NOT EXISTS records("
                     "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
                     nullptr, nullptr, &err) != SQLITE_OK) {
        std::string message = err ? err : sqlite3_errmsg(db);
        sqlite3_free(err);
        return Error{"cannot open " + where + ": " + message};
    }
    if (auto s = store->Prepare(); !s) return Error{s.error()};
    if (auto s = store->Load(); !s) return Error{s.error()};
    return store;
}

KeyValueStore::KeyValueStore(std::filesystem::path path, sqlite3* db)
    : path_(std::move(path)), db_(db), stmts_(std::make_unique<Statements>()) {}

KeyValueStore::~KeyValueStore() {
    if (auto s = Flush(); !s) Log::Error("{}", s.error());
    stmts_.reset();
    sqlite3_close(db_);
}

Error KeyValueStore::SqlError(std::string_view what) const {
    return Error{"key-value store '" + path_.string() + "': " + std::string(what) + ": " +
                 sqlite3_errmsg(db_)};
}

Status KeyValueStore::Prepare() {
    const std::pair<Statement*, const char*> sql[] = {
        {&stmts_->begin, "BEGIN IMMEDIATE"},
        {&stmts_->commit, "COMMIT"},
        {&stmts_->rollback, "ROLLBACK"},
        {&stmts_->select, "SELECT key, type, value FROM records"},
        {&stmts_->upsert, "INSERT OR REPLACE INTO records(key, type, value) VALUES(?1, ?2, ?3)"},
        {&stmts_->erase, "DELETE FROM records WHERE key = ?1"},
        {&stmts_->eraseAll, "DELETE FROM records"},
    };
    for (const auto& [stmt, text] : sql) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(db_, text, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
            return SqlError(std::string("cannot prepare \"") + text + "\"");
        }
        stmt->reset(raw);
    }
    return Status::Ok();
}

Status KeyValueStore::Load() {
    sqlite3_stmt* s = stmts_->select.get();
    StatementUse use(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::string key = ColumnText(s, 0);
        const int type = sqlite3_column_int(s, 1);
        const int storage = sqlite3_column_type(s, 2);
        if (type == static_cast<int>(ValueType::String) && storage == SQLITE_TEXT) {
            values_[std::move(key)] = ColumnText(s, 2);
        } else if (type == static_cast<int>(ValueType::Int) && storage == SQLITE_INTEGER) {
            const auto v = sqlite3_column_int64(s, 2);
            if (v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max()) {
                Log::Warning("key-value store '{}': record \"{}\": int out of range, ignored", path_.string(),
                             key);
                continue;
            }
            values_[std::move(key)] = static_cast<std::int32_t>(v);
        } else if (type == static_cast<int>(ValueType::Float) &&
                   (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            values_[std::move(key)] = static_cast<float>(sqlite3_column_double(s, 2));
        } else if (type == static_cast<int>(ValueType::Float) && storage == SQLITE_NULL) {
            // SQLite stores a NaN double as NULL.
            values_[std::move(key)] = std::numeric_limits<float>::quiet_NaN();
        } else {
            // Left in the file untouched: a newer build may know what it is.
            Log::Warning("key-value store '{}': record \"{}\" has unknown type {}, ignored", path_.string(),
                         key, type);
        }
    }
    if (rc != SQLITE_DONE) return SqlError("cannot read records");
    return Status::Ok();
}

void KeyValueStore::Stage(std::string_view key, std::optional<Value> value) {
    if (value) {
        values_.insert_or_assign(std::string(key), *value);
    } else if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
    }
    staged_.insert_or_assign(std::string(key), std::move(value));
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Stage(key, Value(std::in_place_type<std::string>, value));
}

void KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    Stage(key, Value(value));
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    Stage(key, Value(value));
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    }
    return std::string(defaultValue);
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
    if (const auto* f = std::get_if<float>(&it->second)) return FloatToInt(*f, defaultValue);
    return defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const auto* f = std::get_if<float>(&it->second)) return *f;
    if (const auto* i = std::get_if<std::int32_t>(&it->second)) return static_cast<float>(*i);
    return defaultValue;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// Staged even when absent from memory: the file may hold a record this build could not read.
void KeyValueStore::DeleteKey(std::string_view key) {
    Stage(key, std::nullopt);
}

void KeyValueStore::DeleteAll() {
    values_.clear();
    staged_.clear();
    deleteAllStaged_ = true;
}

Status KeyValueStore::Flush() {
    if (!HasUnflushedChanges()) return Status::Ok();

    {
        StatementUse use(stmts_->begin.get());
        if (sqlite3_step(stmts_->begin.get()) != SQLITE_DONE) return SqlError("cannot begin transaction");
    }
    Status written = WriteStaged();
    if (written) {
        StatementUse use(stmts_->commit.get());
        if (sqlite3_step(stmts_->commit.get()) == SQLITE_DONE) {
            staged_.clear();
            deleteAllStaged_ = false;
            return Status::Ok();
        }
        written = SqlError("cannot commit");
    }
    // Some errors roll the transaction back by themselves; otherwise undo it here.
    if (!sqlite3_get_autocommit(db_)) {
        StatementUse use(stmts_->rollback.get());
        sqlite3_step(stmts_->rollback.get());
    }
    return written;
}

Status KeyValueStore::WriteStaged() {
    if (deleteAllStaged_) {
        StatementUse use(stmts_->eraseAll.get());
        if (sqlite3_step(stmts_->eraseAll.get()) != SQLITE_DONE) return SqlError("cannot delete all records");
    }
    for (const auto& [key, value] : staged_) {
        if (!value) {
            sqlite3_stmt* s = stmts_->erase.get();
            StatementUse use(s);
            BindText(s, 1, key);
            if (sqlite3_step(s) != SQLITE_DONE) return SqlError("cannot delete record \"" + key + "\"");
            continue;
        }
        sqlite3_stmt* s = stmts_->upsert.get();
        StatementUse use(s);
        BindText(s, 1, key);
        ValueType type;
        if (const auto* str = std::get_if<std::string>(&*value)) {
            type = ValueType::String;
            BindText(s, 3, *str);
        } else if (const auto* i = std::get_if<std::int32_t>(&*value)) {
            type = ValueType::Int;
            sqlite3_bind_int(s, 3, *i);
        } else {
            type = ValueType::Float;
            sqlite3_bind_double(s, 3, static_cast<double>(std::get<float>(*value)));
        }
        sqlite3_bind_int(s, 2, static_cast<int>(type));
        if (sqlite3_step(s) != SQLITE_DONE) return SqlError("cannot write record \"" + key + "\"");
    }
    return Status::Ok();
}

}  // namespace engine

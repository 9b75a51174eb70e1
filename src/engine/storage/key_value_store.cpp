/*
 * Keeps string, int and float values by key in memory and saves their changes to a SQLite file,
 * one transaction for each Flush. Load fills values_ from the table records; the getters read that
 * map, and the setters change it at once and note the change in staged_ for Flush to write. Open
 * checks the file first, and when it is damaged Recover moves it aside, copies the rows that can
 * still be read into a new file and loads those. Rows that do not fit their type are moved to the
 * table set_aside, which keeps them from being overwritten.
 */
#include "engine/storage/key_value_store.h"

#include "engine/core/log.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <set>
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
        // A reset keeps the bound parameters, so they are cleared as well and the next use starts
        // with all of them NULL.
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

  private:
    sqlite3_stmt* s_;
};

int BindText(sqlite3_stmt* s, int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the text need not outlive this call. The
    // length is passed too, so no terminating zero is needed. The data pointer must not be null
    // even for empty text, or SQLite binds NULL; the callers pass std::string, whose data pointer
    // is never null.
    return sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* s, int column) {
    // The text is fetched before its size, because fetching may convert the value to UTF-8 and the
    // size must be that of the converted text. NULL becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    const int size = sqlite3_column_bytes(s, column);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

struct ConnectionCloser {
    // sqlite3_close refuses to close a connection that still has open statements, so every
    // Statement made on it must be destroyed before it.
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

// The columns type and value declare no type, so SQLite keeps integers, reals, text and blobs as
// they were stored. The key is not unique here: the same key can be set aside more than once.
constexpr const char* kCreateSetAside =
    "CREATE TABLE IF NOT EXISTS set_aside("
    "key TEXT NOT NULL, type, value, reason TEXT NOT NULL, at TEXT NOT NULL)";

// What SQLite reports for a file that is no database or has broken pages; other failures
// (permissions, locks, a full disk) are no damage of the file.
bool IsDamage(int code) {
    // The low byte of an extended code is its primary code: 267 is 11 + 256, a kind of
    // SQLITE_CORRUPT. A short read is compared in full, as its low byte is the general
    // SQLITE_IOERR, which other I/O failures share.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || code == SQLITE_IOERR_SHORT_READ;
}

// Runs `sql`, handing the first column of each row to `row`; the error message on failure.
std::optional<std::string> Exec(sqlite3* db, const char* sql, std::function<void(const char*)> row = {}) {
    // The lambda captures nothing, so that + can turn it into the plain function pointer SQLite
    // takes; the row function travels through the void pointer. A result other than 0 would stop
    // the query. A NULL column arrives as a null pointer, which the row function has to handle.
    const auto call = [](void* f, int, char** values, char**) {
        (*static_cast<std::function<void(const char*)>*>(f))(values[0]);
        return 0;
    };
    char* err = nullptr;
    if (sqlite3_exec(db, sql, row ? +call : nullptr, row ? &row : nullptr, &err) == SQLITE_OK)
        return std::nullopt;
    // The message is copied before SQLite's buffer is freed.
    std::string message = err ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    return message;
}

// Gives an empty Statement when the SQL does not compile, for example because its table does not
// exist. ReadSalvage relies on this for files that never had a set_aside table.
Statement PrepareOnce(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return nullptr;
    }
    return Statement(raw);
}

// Lists at most `most` items and marks the rest: five items with a limit of 3 give "a, b, c, ...".
std::string Join(const std::vector<std::string>& items, std::size_t most = SIZE_MAX) {
    std::string out;
    for (std::size_t i = 0; i < items.size() && i < most; ++i)
        out += (i ? ", " : "") + items[i];
    if (items.size() > most) out += ", ...";
    return out;
}

const char* StorageName(int storage) {
    switch (storage) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "a blob";
        default:
            return "NULL";
    }
}

// Appends the keys `sql` lists, in its order; false when a broken page stopped the listing.
bool ListKeys(sqlite3* db, const char* sql, std::vector<std::string>& keys) {
    Statement list = PrepareOnce(db, sql);
    if (!list) return false;
    int rc;
    // Keys read before a failure stay in the list, so a false result can still come with a usable
    // first part.
    while ((rc = sqlite3_step(list.get())) == SQLITE_ROW)
        keys.push_back(ColumnText(list.get(), 0));
    return rc == SQLITE_DONE;
}

// The files SQLite keeps beside a database.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// += appends without a separator, so profile.db and -wal give profile.db-wal, the name SQLite
// itself uses.
std::filesystem::path WithSuffix(std::filesystem::path p, const char* suffix) {
    return p += suffix;
}

// Removes a database file and its companions when it goes.
struct RemovedAtEnd {
    std::filesystem::path file;
    ~RemovedAtEnd() {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        for (const char* c : kCompanions)
            std::filesystem::remove(WithSuffix(file, c), ignored);
    }
};

// Renames the database file and its companions to one free name with the time, all or none.
Result<std::filesystem::path> MoveAside(const std::filesystem::path& file) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const auto taken = [&](const std::filesystem::path& p) {
        std::error_code ec;
        // A name also counts as taken when just one of its companions exists, since a rename would
        // replace that file.
        bool any = std::filesystem::exists(p, ec);
        for (const char* c : kCompanions)
            any = any || std::filesystem::exists(WithSuffix(p, c), ec);
        return any;
    };
    // For profile.db this gives profile.damaged-TIME.db, and when that is taken
    // profile.damaged-TIME-2.db, then -3 and so on.
    const std::string base = file.stem().string() + ".damaged-" + stamp;
    std::filesystem::path aside;
    for (int n = 1;; ++n) {
        aside =
            file.parent_path() / (base + (n == 1 ? "" : "-" + std::to_string(n)) + file.extension().string());
        if (!taken(aside)) break;
    }
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moved;
    // Takes back the renames done so far, so that a database is not parted from its log when a
    // later rename fails.
    const auto undo = [&] {
        std::error_code ignored;
        for (auto& [from, to] : moved)
            std::filesystem::rename(to, from, ignored);
    };
    std::error_code ec;
    // The database file goes first; if that fails, nothing has moved yet and there is nothing to
    // undo.
    std::filesystem::rename(file, aside, ec);
    if (ec) return Error{"cannot move it aside to '" + aside.string() + "': " + ec.message()};
    moved.emplace_back(file, aside);
    // A journal left beside a new file would be replayed into it.
    for (const char* c : kCompanions) {
        const auto from = WithSuffix(file, c);
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, WithSuffix(aside, c), ec);
        if (ec) {
            undo();
            return Error{"cannot move its '" + from.string() + "' aside: " + ec.message()};
        }
        moved.emplace_back(from, WithSuffix(aside, c));
    }
    return aside;
}

// Cuts off the fraction toward zero (2.9 gives 2, -2.9 gives -2) and clamps to the int range; NaN
// gives the fallback. As a float, the upper limit rounds up to 2147483648, so the >= test catches
// every value the cast could not hold, and the largest float below it, 2147483520, still converts.
std::int32_t FloatToInt(float f, std::int32_t fallback) {
    if (std::isnan(f)) return fallback;
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    if (f <= static_cast<float>(lo)) return lo;
    if (f >= static_cast<float>(hi)) return hi;
    return static_cast<std::int32_t>(f);
}

}  // namespace

void KeyValueStore::ValueFree::operator()(sqlite3_value* v) const {
    sqlite3_value_free(v);
}

std::vector<KeyValueStore::ValueCopy> KeyValueStore::CopyRow(sqlite3_stmt* s, int columns) {
    std::vector<KeyValueStore::ValueCopy> row;
    for (int i = 0; i < columns; ++i)
        row.emplace_back(sqlite3_value_dup(sqlite3_column_value(s, i)));
    return row;
}

struct KeyValueStore::Statements {
    Statement begin, commit, rollback, select, upsert, erase, eraseAll;
};

struct KeyValueStore::SalvagedRows {
    // Columns as stored: key, type, value; and key, type, value, reason, at.
    std::vector<std::vector<ValueCopy>> records, setAside;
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
    // OpenFile fills this in only for a broken file. With any other failure, such as a lock or
    // missing permission, it stays empty and the error is returned, so a sound file is not moved
    // aside.
    std::string damage;
    auto opened = OpenFile(file, damage);
    if (opened || damage.empty()) return opened;
    return Recover(file, damage);
}

Result<std::unique_ptr<KeyValueStore>> KeyValueStore::OpenFile(const std::filesystem::path& file,
                                                               std::string& damage) {
    const std::string where = "key-value store '" + file.string() + "'";
    damage.clear();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a connection even when the open fails; it holds the message and
        // still has to be closed.
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        if (IsDamage(rc)) damage = message;
        sqlite3_close(db);
        return Error{"cannot open " + where + ": " + message};
    }
    // From here the store owns the connection, and each error return below closes it through the
    // destructor.
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(file, db));
    sqlite3_extended_result_codes(db, 1);
    // Another connection left mid-commit (a crashed process's lock is released by the OS).
    sqlite3_busy_timeout(db, 2000);
    // Looks at the connection's last error before anything else runs on it. Filling in damage is
    // what sends Open on to Recover.
    const auto failed = [&](const std::string& message) {
        if (IsDamage(sqlite3_extended_errcode(db))) damage = sqlite3_errmsg(db);
        return Error{message};
    };

    // Until the file has passed its check, closing must not fold the log into it or remove it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The first statement reads the file: one that is not a database fails here. A database
    // with broken pages passes the open and fails the check.
    std::vector<std::string> findings;
    if (auto e =
            Exec(db, "PRAGMA quick_check", [&](const char* row) { findings.emplace_back(row ? row : ""); }))
        return failed("cannot open " + where + ": " + *e);
    // A sound file gives exactly one row, "ok"; otherwise each row is a finding, and the first
    // three go into the message.
    if (findings != std::vector<std::string>{"ok"}) {
        damage = Join(findings, 3);
        return Error{"cannot open " + where + ": it fails its check: " + damage};
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // SQLite reports a refused switch by returning the mode that stays in force, not by an error,
    // so the returned row has to be compared.
    std::string journalMode;
    if (auto e = Exec(db, "PRAGMA journal_mode=WAL", [&](const char* row) { journalMode = row ? row : ""; }))
        return failed("cannot open " + where + ": " + *e);
    if (journalMode != "wal") {
        // Still transactional with the rollback journal; only slower.
        Log::Warning("{}: WAL journal not available (mode '{}')", where, journalMode);
    }
    if (auto e = Exec(db,
                      "PRAGMA synchronous=FULL;"
                      "CREATE TABLE IF NOT EXISTS records("
                      "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID"))
        return failed("cannot open " + where + ": " + *e);
    // Preparing compiles the statements against the schema, so the table records must exist by
    // now; Load in turn uses the prepared select.
    if (auto s = store->Prepare(); !s) return failed(s.error());
    if (auto s = store->Load(); !s) return failed(s.error());
    return store;
}

Result<std::unique_ptr<KeyValueStore>> KeyValueStore::Recover(const std::filesystem::path& file,
                                                              const std::string& damage) {
    const std::string where = "key-value store '" + file.string() + "'";
    // The damaged file must be out of the way before OpenFile runs again, since that creates a new
    // database under the same name.
    auto aside = MoveAside(file);
    if (!aside) return Error{where + " is damaged (" + damage + "), and " + aside.error()};
    Log::Error("{} is damaged ({}); it is moved aside to '{}' (with its -wal and -shm when there are any)",
               where, damage, aside->string());

    Salvage salvage{*aside, damage, {}, {}, false};
    // The rows are held in memory from here on, independent of the old file.
    const SalvagedRows rows = ReadSalvage(*aside, salvage);
    std::string again;
    auto fresh = OpenFile(file, again);
    if (!fresh) return Error{"cannot make a new " + where + " in place of the damaged one: " + fresh.error()};
    auto& store = **fresh;
    // A failed write is rolled back and leaves the new store empty but usable, so the keys counted
    // as kept are moved over to the lost ones.
    if (auto s = store.WriteSalvaged(rows); !s) {
        Log::Error("{}; what could be salvaged stays in '{}'", s.error(), aside->string());
        salvage.lost.insert(salvage.lost.end(), salvage.kept.begin(), salvage.kept.end());
        // OpenFile has loaded the table while it was still empty, so it is loaded again to bring
        // the salvaged rows into memory. This also sets aside the rows that do not fit their type.
        salvage.kept.clear();
    } else if (auto loaded = store.Load(); !loaded) {
        return Error{loaded.error()};
    }

    if (salvage.kept.empty())
        Log::Error("{}: no record could be read from the damaged file", where);
    else
        Log::Warning("{}: {} record{} salvaged into a new database: {}", where, salvage.kept.size(),
                     salvage.kept.size() == 1 ? "" : "s", Join(salvage.kept));
    if (!salvage.lost.empty()) Log::Error("{}: not salvaged, unreadable: {}", where, Join(salvage.lost));
    if (!salvage.allListed && !salvage.kept.empty())
        Log::Error("{}: the records on its damaged pages could not be listed and are not salvaged", where);
    store.salvage_ = std::move(salvage);
    return fresh;
}

KeyValueStore::SalvagedRows KeyValueStore::ReadSalvage(const std::filesystem::path& file, Salvage& salvage) {
    SalvagedRows rows;
    // SQLite may rewrite a log or an index it opens, even to read: it reads a copy, so the
    // damaged files stay as they were moved.
    const auto copy = WithSuffix(file, ".reading");
    // Declared before the connection and so destroyed after it: the copy is closed before its
    // files are removed.
    const RemovedAtEnd cleanup{copy};
    std::error_code ec;
    std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing, ec);
    for (const char* c : kCompanions)
        if (!ec && std::filesystem::exists(WithSuffix(file, c), ec))
            std::filesystem::copy_file(WithSuffix(file, c), WithSuffix(copy, c),
                                       std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        Log::Error("cannot copy '{}' to read what is left in it: {}", file.string(), ec.message());
        return rows;
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // Takes over the handle before the result is checked, so that a failed open is closed too.
    const Connection db(raw);
    if (rc != SQLITE_OK) return rows;
    // Lets SQLite read a file shorter than its header says; nothing is written.
    (void)Exec(raw, "PRAGMA writable_schema=ON; PRAGMA query_only=1");

    // Keys sit at the front of each row, so they can be listed past a value that cannot be
    // read; from the end too, when a broken page stops the walk.
    std::set<std::string> seen;
    std::vector<std::string> keys;
    // The listing and the walk use the same order, so the key at index i belongs to the row at
    // OFFSET i; LIMIT -1 means no limit. This pairing lets ReadRows name a row whose value it
    // cannot read.
    salvage.allListed = ListKeys(raw, "SELECT key FROM records ORDER BY key", keys);
    ReadRows(raw, "SELECT key, type, value FROM records ORDER BY key LIMIT -1 OFFSET ?1", keys, seen,
             rows.records, salvage);
    // The second pass comes from the far end and stops at the first key already seen. With keys a
    // to f and a broken page holding c and d, the first pass can take a and b and the second f and
    // e.
    if (!salvage.allListed) {
        keys.clear();
        ListKeys(raw, "SELECT key FROM records ORDER BY key DESC", keys);
        ReadRows(raw, "SELECT key, type, value FROM records ORDER BY key DESC LIMIT -1 OFFSET ?1", keys, seen,
                 rows.records, salvage);
    }
    // Records an earlier open set aside stay set aside.
    if (Statement kept = PrepareOnce(raw, "SELECT key, type, value, reason, at FROM set_aside")) {
        while (sqlite3_step(kept.get()) == SQLITE_ROW)
            rows.setAside.push_back(CopyRow(kept.get(), 5));
    }
    return rows;
}

// Copies the rows behind `keys` and steps over those that cannot be read. With keys a, b and c and
// a broken b, the first walk keeps a and fails at index 1, b is noted as lost, and a new walk from
// offset 2 keeps c. Without a statement, rc stays an error and every key not yet seen is noted as
// lost.
void KeyValueStore::ReadRows(sqlite3* db, const char* walk, const std::vector<std::string>& keys,
                             std::set<std::string>& seen, std::vector<std::vector<ValueCopy>>& rows,
                             Salvage& salvage) {
    Statement s = PrepareOnce(db, walk);
    std::size_t i = 0;
    while (i < keys.size() && !seen.count(keys[i])) {
        int rc = SQLITE_ERROR;
        if (s) {
            StatementUse use(s.get());
            sqlite3_bind_int64(s.get(), 1, static_cast<sqlite3_int64>(i));
            // The key is tested before the step, so that each row fetched belongs to keys[i]; i
            // moves on only after the row is copied.
            while (i < keys.size() && !seen.count(keys[i]) && (rc = sqlite3_step(s.get())) == SQLITE_ROW) {
                seen.insert(keys[i]);
                salvage.kept.push_back(keys[i]);
                rows.push_back(CopyRow(s.get(), 3));
                ++i;
            }
        }
        // SQLITE_ROW means the inner loop ended because the keys ran out or a seen key was
        // reached, SQLITE_DONE that the table has no more rows. Anything else is a failure at row
        // i.
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) break;
        // The row at i cannot be read: the walk starts again past it.
        seen.insert(keys[i]);
        salvage.lost.push_back(keys[i]);
        ++i;
    }
}

KeyValueStore::KeyValueStore(std::filesystem::path path, sqlite3* db)
    : path_(std::move(path)), db_(db), stmts_(std::make_unique<Statements>()) {}

// Changes not yet flushed are written here, and a failure can just be logged. The statements must
// go before the connection, which would otherwise refuse to close.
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
    // BEGIN IMMEDIATE takes the write lock at the start, so a competing writer shows up there and
    // not halfway through the changes.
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

// Replaces values_ with what the table holds and leaves staged_ alone. A record is accepted when
// its type number and SQLite's storage class agree; type 1 (Int) holding text, for example, ends
// in the last branch.
Status KeyValueStore::Load() {
    values_.clear();
    // Misfits are collected first and moved after the block, when the select has been reset and no
    // longer reads the table they are deleted from.
    std::vector<std::pair<std::string, std::string>> unreadable;
    {
        sqlite3_stmt* s = stmts_->select.get();
        StatementUse use(s);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            std::string key = ColumnText(s, 0);
            const auto type = sqlite3_column_int64(s, 1);
            const int storage = sqlite3_column_type(s, 2);
            if (type == static_cast<int>(ValueType::String) && storage == SQLITE_TEXT) {
                values_[std::move(key)] = ColumnText(s, 2);
            } else if (type == static_cast<int>(ValueType::Int) && storage == SQLITE_INTEGER) {
                const auto v = sqlite3_column_int64(s, 2);
                // SQLite integers have 64 bits: 2147483648 is one too many for the map's type and
                // is set aside, not wrapped around.
                if (std::in_range<std::int32_t>(v))
                    values_[std::move(key)] = static_cast<std::int32_t>(v);
                else
                    unreadable.emplace_back(std::move(key),
                                            "holds the int " + std::to_string(v) + ", out of range");
            } else if (type == static_cast<int>(ValueType::Float) &&
                       (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
                const double v = sqlite3_column_double(s, 2);
                // Infinity passes, because a float can hold it. A finite 1e39 is beyond the
                // largest float, about 3.4e38, and is set aside.
                if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
                    unreadable.emplace_back(std::move(key), "holds a float out of range");
                else
                    values_[std::move(key)] = static_cast<float>(v);
            } else if (type == static_cast<int>(ValueType::Float) && storage == SQLITE_NULL) {
                // SQLite stores a NaN double as NULL.
                values_[std::move(key)] = std::numeric_limits<float>::quiet_NaN();
            } else if (type < static_cast<int>(ValueType::String) ||
                       type > static_cast<int>(ValueType::Float)) {
                // A newer build may know it: it is kept, out of the way of this one.
                unreadable.emplace_back(std::move(key), "has unknown type " + std::to_string(type));
            } else {
                unreadable.emplace_back(std::move(key), "of type " + std::to_string(type) + " holds " +
                                                            StorageName(storage) +
                                                            ", which that type cannot");
            }
        }
        if (rc != SQLITE_DONE) return SqlError("cannot read records");
    }
    // Loading succeeds even if this fails: the keys are missing from values_ in either case, so
    // the getters give their defaults.
    if (!unreadable.empty()) SetAside(unreadable);
    return Status::Ok();
}

// Moves each record from records to set_aside, which frees its key: a later write of the same key
// would otherwise replace the old row. Copy and delete share one transaction, so a failure on any
// key leaves all the records where they were.
void KeyValueStore::SetAside(const std::vector<std::pair<std::string, std::string>>& keysAndReasons) {
    Status moved = InTransaction([&]() -> Status {
        // Exec returns a message on failure and nothing on success, so a true result here is the
        // error case.
        if (Exec(db_, kCreateSetAside)) return SqlError("cannot make the table set_aside");
        Statement move = PrepareOnce(db_,
                                     "INSERT INTO set_aside(key, type, value, reason, at) "
                                     "SELECT key, type, value, ?2, datetime('now', 'localtime') FROM records "
                                     "WHERE key = ?1");
        if (!move) return SqlError("cannot prepare the move into set_aside");
        for (const auto& [key, reason] : keysAndReasons) {
            {
                StatementUse use(move.get());
                BindText(move.get(), 1, key);
                BindText(move.get(), 2, reason);
                if (sqlite3_step(move.get()) != SQLITE_DONE)
                    return SqlError("cannot set \"" + key + "\" aside");
            }
            // The row is deleted after its copy has been inserted, since the insert selects from
            // it.
            StatementUse use(stmts_->erase.get());
            BindText(stmts_->erase.get(), 1, key);
            if (sqlite3_step(stmts_->erase.get()) != SQLITE_DONE)
                return SqlError("cannot free the key \"" + key + "\"");
        }
        return Status::Ok();
    });
    if (!moved) {
        Log::Error("{}; the records this build cannot read stay where they are", moved.error());
        return;
    }
    for (const auto& [key, reason] : keysAndReasons)
        Log::Warning("key-value store '{}': record \"{}\" {}; it is kept in the table set_aside",
                     path_.string(), key, reason);
}

// Writes the rows with the type and value they had in the old file, without judging them; the Load
// that follows in Recover sorts out the misfits. One transaction covers both tables, so the new
// file gets all the rows or none.
Status KeyValueStore::WriteSalvaged(const SalvagedRows& rows) {
    if (rows.records.empty() && rows.setAside.empty()) return Status::Ok();
    return InTransaction([&]() -> Status {
        for (const auto& row : rows.records) {
            sqlite3_stmt* s = stmts_->upsert.get();
            StatementUse use(s);
            // SQLite counts parameters from 1 but columns from 0, hence i + 1.
            for (int i = 0; i < 3; ++i)
                sqlite3_bind_value(s, i + 1, row[static_cast<std::size_t>(i)].get());
            if (sqlite3_step(s) != SQLITE_DONE) return SqlError("cannot write the salvaged records");
        }
        if (rows.setAside.empty()) return Status::Ok();
        if (Exec(db_, kCreateSetAside)) return SqlError("cannot make the table set_aside");
        Statement insert = PrepareOnce(
            db_, "INSERT INTO set_aside(key, type, value, reason, at) VALUES(?1, ?2, ?3, ?4, ?5)");
        if (!insert) return SqlError("cannot prepare the salvaged set_aside rows");
        for (const auto& row : rows.setAside) {
            StatementUse use(insert.get());
            for (int i = 0; i < 5; ++i)
                sqlite3_bind_value(insert.get(), i + 1, row[static_cast<std::size_t>(i)].get());
            if (sqlite3_step(insert.get()) != SQLITE_DONE)
                return SqlError("cannot write the salvaged set_aside rows");
        }
        return Status::Ok();
    });
}

// Changes the map at once and notes the same change for Flush, with nullopt standing for a
// deletion. A later change replaces an earlier one for its key: setting "a" and then deleting it
// leaves just the deletion to write.
void KeyValueStore::Stage(std::string_view key, std::optional<Value> value) {
    if (value) {
        // The map gets a copy, because the value is moved into staged_ at the end.
        values_.insert_or_assign(std::string(key), *value);
    } else if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
    }
    staged_.insert_or_assign(std::string(key), std::move(value));
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    // The alternative is named because a string_view does not convert to std::string implicitly.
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
        // Numbers are not turned into text: a key holding an int or float gives the default.
        if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    }
    return std::string(defaultValue);
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
    // A stored float is converted, so 2.9 reads as 2; a NaN or a string gives the default.
    if (const auto* f = std::get_if<float>(&it->second)) return FloatToInt(*f, defaultValue);
    return defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const auto* f = std::get_if<float>(&it->second)) return *f;
    // Ints beyond 2^24 may be rounded here: 16777217 reads as 16777216.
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

// Earlier staged changes are dropped, as the deletion would undo them anyway. Changes made after
// this call are staged anew and written after the deletion: set "a", delete all, set "b" leaves
// "b" alone in records. Rows in set_aside are not touched.
void KeyValueStore::DeleteAll() {
    values_.clear();
    staged_.clear();
    deleteAllStaged_ = true;
}

Status KeyValueStore::Flush() {
    if (!HasUnflushedChanges()) return Status::Ok();
    Status written = InTransaction([this] { return WriteStaged(); });
    // After a failure the staged changes stay, so the next Flush tries them again.
    if (written) {
        staged_.clear();
        deleteAllStaged_ = false;
    }
    return written;
}

// Runs `work` between BEGIN and COMMIT and rolls back when it or the commit fails. SQLite does not
// nest transactions, so `work` must not call this again.
Status KeyValueStore::InTransaction(const std::function<Status()>& work) {
    {
        StatementUse use(stmts_->begin.get());
        if (sqlite3_step(stmts_->begin.get()) != SQLITE_DONE) return SqlError("cannot begin transaction");
    }
    Status done = work();
    if (done) {
        StatementUse use(stmts_->commit.get());
        if (sqlite3_step(stmts_->commit.get()) == SQLITE_DONE) return done;
        // A failed commit can leave the transaction open, so control goes on to the rollback
        // below.
        done = SqlError("cannot commit");
    }
    // Some errors roll the transaction back by themselves; otherwise undo it here.
    if (!sqlite3_get_autocommit(db_)) {
        StatementUse use(stmts_->rollback.get());
        sqlite3_step(stmts_->rollback.get());
    }
    return done;
}

// Has to run inside InTransaction; otherwise each statement would commit by itself and a failure
// could leave half the changes in the file.
Status KeyValueStore::WriteStaged() {
    // The full deletion comes first, because staged_ holds just what was changed after it.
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
            // Every float fits a double exactly, so Load gets the same number back. SQLite stores
            // a NaN as NULL, which Load turns back into NaN by the Float type.
            sqlite3_bind_double(s, 3, static_cast<double>(std::get<float>(*value)));
        }
        // Bound last because the type is known only once the value's alternative has been found;
        // the order of binding does not matter to SQLite.
        sqlite3_bind_int(s, 2, static_cast<int>(type));
        if (sqlite3_step(s) != SQLITE_DONE) return SqlError("cannot write record \"" + key + "\"");
    }
    return Status::Ok();
}

}  // namespace engine

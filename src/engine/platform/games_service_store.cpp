/*
 * Keeps snapshots, achievement steps and best scores in three SQLite tables behind one connection.
 * Open prepares the file and checks the tables before it hands out a store, so the other methods
 * can rely on the layout. Each of them prepares its own statement, binds, steps and lets the
 * statement finalize at scope exit. The rules about which value wins sit in the SQL or in a write
 * transaction, because another process may use the same file at the same time. Failures come back
 * as an Error with the path and SQLite's message.
 */
#include "engine/platform/games_service_store.h"

#include <sqlite3.h>

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

namespace {

// IF NOT EXISTS leaves a table of the same name as it is, whatever its columns, which is why Open
// probes the layout afterwards. The upserts below need the primary keys for their ON CONFLICT
// clauses.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS snapshots(name TEXT PRIMARY KEY NOT NULL, data BLOB NOT NULL, "
    "played_time_ms INTEGER NOT NULL, description TEXT NOT NULL, cover BLOB, "
    "saved_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ','now')));"
    "CREATE TABLE IF NOT EXISTS achievements(id TEXT PRIMARY KEY NOT NULL, steps INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS scores(board TEXT PRIMARY KEY NOT NULL, score INTEGER NOT NULL);";

// A prepared statement, finalized on scope exit.
class Stmt {
  public:
    // When preparing fails, s_ stays null and ok() is false; callers check that before they bind
    // or step. Finalizing null does nothing, so the destructor needs no test.
    Stmt(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
    ~Stmt() { sqlite3_finalize(s_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    bool ok() const { return rc_ == SQLITE_OK; }
    sqlite3_stmt* get() const { return s_; }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so v may go away before Step. Parameters count
    // from 1, result columns from 0.
    void Text(int i, const std::string& v) {
        sqlite3_bind_text64(s_, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    void Blob(int i, const void* data, size_t size) {
        sqlite3_bind_blob64(s_, i, data, size, SQLITE_TRANSIENT);
    }
    void Int(int i, std::int64_t v) { sqlite3_bind_int64(s_, i, v); }
    int Step() { return sqlite3_step(s_); }
    // The length comes from SQLite, so zero bytes inside the value are kept. A NULL or zero-length
    // value can give a null pointer, which reads as an empty string.
    std::string ColumnText(int c) const {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s_, c));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s_, c))) : std::string();
    }

  private:
    sqlite3_stmt* s_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    // Copied into error first, because the message belongs to SQLite and is freed on the next
    // line.
    error = err ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    return false;
}

}  // namespace

// Reads the connection's latest message, so call it before any other SQLite call replaces that
// message.
Error GamesServiceStore::SqlError(const std::string& what) const {
    return Error{path_.string() + ": " + what + ": " + sqlite3_errmsg(db_)};
}

Result<std::unique_ptr<GamesServiceStore>> GamesServiceStore::Open(const std::filesystem::path& file) {
    const std::string where = file.string();
    // SQLite creates a missing file but not its directory. A bare file name has no parent path and
    // skips this.
    if (!file.parent_path().empty()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return Error{where + ": cannot create its directory: " + ec.message()};
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually gives back a handle even when opening fails: it holds the message and
        // still has to be closed.
        std::string message = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return Error{where + ": " + message};
    }
    // The store owns the connection from here on, so each early return below closes it.
    std::unique_ptr<GamesServiceStore> store(new GamesServiceStore(file, db));
    sqlite3_extended_result_codes(db, 1);
    // Another profile of the same account may be writing.
    sqlite3_busy_timeout(db, 2000);
    // With the write-ahead log, readers in other processes go on while one writes. FULL syncs the
    // log at each commit, so a committed write survives a power cut.
    std::string error;
    // The first statement reads the header: a file that is not a database fails here, unwritten.
    if (!Exec(db, "PRAGMA journal_mode=WAL", error) || !Exec(db, "PRAGMA synchronous=FULL", error) ||
        !Exec(db, kSchema, error))
        return Error{where + ": " + error};
    // Tables of another layout (an older or foreign file) would fail every later statement.
    const char* probes[] = {"SELECT name, data, played_time_ms, description, cover FROM snapshots LIMIT 0",
                            "SELECT id, steps FROM achievements LIMIT 0",
                            "SELECT board, score FROM scores LIMIT 0"};
    // Preparing is enough: a missing table or column already fails there, and no row is read.
    for (const char* sql : probes) {
        Stmt s(db, sql);
        if (!s.ok()) return Error{where + ": the tables have another layout: " + sqlite3_errmsg(db)};
    }
    return store;
}

GamesServiceStore::~GamesServiceStore() {
    // Closing works only when no statement is left open; each Stmt is local to a method, so none
    // outlives its call.
    sqlite3_close(db_);
}

Result<std::optional<StoredSnapshot>> GamesServiceStore::ReadSnapshot(const std::string& name) {
    Stmt s(db_, "SELECT data, played_time_ms, description, cover FROM snapshots WHERE name = ?1");
    if (!s.ok()) return SqlError("cannot read snapshot \"" + name + "\"");
    s.Text(1, name);
    const int rc = s.Step();
    // No row is a normal result, not an error: the optional comes back empty.
    if (rc == SQLITE_DONE) return std::optional<StoredSnapshot>();
    if (rc != SQLITE_ROW) return SqlError("cannot read snapshot \"" + name + "\"");
    // A damaged row is logged and then treated like a missing one, so the caller can still start
    // from an empty snapshot.
    auto bad = [&](const char* field, const char* why) {
        Log::Error("{}: snapshot \"{}\": field {} {}; the snapshot reads as empty", path_.string(), name,
                   field, why);
        return std::optional<StoredSnapshot>();
    };
    // SQLite stores a type with each value, not just with the column, so the types are checked
    // before the values are read.
    const int dataType = sqlite3_column_type(s.get(), 0);
    if (dataType != SQLITE_BLOB && dataType != SQLITE_TEXT) return bad("data", "is not text");
    if (sqlite3_column_type(s.get(), 1) != SQLITE_INTEGER)
        return bad("played_time_ms", "is not a whole number");
    if (sqlite3_column_type(s.get(), 2) != SQLITE_TEXT) return bad("description", "is not text");
    StoredSnapshot out;
    out.name = name;
    out.data = s.ColumnText(0);
    out.playedTimeMs = sqlite3_column_int64(s.get(), 1);
    out.description = s.ColumnText(2);
    // A cover of another type is left out without giving up the snapshot.
    if (sqlite3_column_type(s.get(), 3) == SQLITE_BLOB) {
        const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(s.get(), 3));
        out.coverPng.assign(p, p + sqlite3_column_bytes(s.get(), 3));
    }
    return std::optional<StoredSnapshot>(std::move(out));
}

// The stored row is replaced when the new play time is equal or longer. With 5000 ms stored, 4000
// gives KeptLonger and changes nothing, while 5000 or 6000 gives Written. A stored time that is
// not an integer loses to any new one.
Result<GamesServiceStore::Commit> GamesServiceStore::CommitSnapshot(const StoredSnapshot& snap) {
    // One statement, so that two profiles committing at once still keep the longer play time.
    Stmt s(db_,
           "INSERT INTO snapshots(name, data, played_time_ms, description, cover, saved_at) "
           "VALUES(?1, ?2, ?3, ?4, ?5, strftime('%Y-%m-%dT%H:%M:%SZ','now')) "
           "ON CONFLICT(name) DO UPDATE SET data = excluded.data, played_time_ms = excluded.played_time_ms, "
           "description = excluded.description, cover = excluded.cover, saved_at = excluded.saved_at "
           "WHERE typeof(snapshots.played_time_ms) != 'integer' "
           "OR excluded.played_time_ms >= snapshots.played_time_ms");
    if (!s.ok()) return SqlError("cannot write snapshot \"" + snap.name + "\"");
    s.Text(1, snap.name);
    s.Blob(2, snap.data.data(), snap.data.size());
    s.Int(3, snap.playedTimeMs);
    s.Text(4, snap.description);
    // An empty cover is stored as NULL, which ReadSnapshot turns back into an empty vector.
    if (snap.coverPng.empty())
        sqlite3_bind_null(s.get(), 5);
    else
        s.Blob(5, snap.coverPng.data(), snap.coverPng.size());
    if (s.Step() != SQLITE_DONE) return SqlError("cannot write snapshot \"" + snap.name + "\"");
    // The statement also succeeds when its WHERE clause refuses the update; only the count of
    // changed rows tells the two apart.
    return sqlite3_changes(db_) > 0 ? Commit::Written : Commit::KeptLonger;
}

Result<bool> GamesServiceStore::DeleteSnapshot(const std::string& name) {
    Stmt s(db_, "DELETE FROM snapshots WHERE name = ?1");
    if (!s.ok()) return SqlError("cannot delete snapshot \"" + name + "\"");
    s.Text(1, name);
    if (s.Step() != SQLITE_DONE) return SqlError("cannot delete snapshot \"" + name + "\"");
    // False means there was no such snapshot, which is not an error.
    return sqlite3_changes(db_) > 0;
}

Result<AchievementSteps> GamesServiceStore::AddAchievementSteps(const std::string& id, int steps,
                                                                int totalSteps) {
    std::string error;
    // IMMEDIATE takes the write lock before the read. Otherwise two profiles could read the same
    // count, and one's steps would be lost.
    if (!Exec(db_, "BEGIN IMMEDIATE", error)) return Error{path_.string() + ": " + error};
    auto fail = [&](const std::string& what) {
        // The message is taken first, since ROLLBACK would replace it.
        Error e = SqlError(what);
        Exec(db_, "ROLLBACK", error);
        return e;
    };
    int current = 0;
    {
        Stmt s(db_, "SELECT steps FROM achievements WHERE id = ?1");
        if (!s.ok()) return fail("cannot read achievement \"" + id + "\"");
        s.Text(1, id);
        if (s.Step() == SQLITE_ROW) {
            // Clamped to the present total: 20 stored steps count as 10 when the catalog now says
            // 10. The row then counts as complete already and does not unlock again.
            if (sqlite3_column_type(s.get(), 0) == SQLITE_INTEGER)
                current = static_cast<int>(
                    std::clamp<std::int64_t>(sqlite3_column_int64(s.get(), 0), 0, totalSteps));
            else
                Log::Error("{}: achievement \"{}\": field steps is not a whole number; it counts from 0",
                           path_.string(), id);
        }
    }
    // Negative steps count as 0. With 8 of 10 reached, adding 5 gives 10, not 13.
    const int next = std::min(totalSteps, current + std::max(0, steps));
    {
        Stmt s(db_,
               "INSERT INTO achievements(id, steps) VALUES(?1, ?2) "
               "ON CONFLICT(id) DO UPDATE SET steps = excluded.steps");
        if (!s.ok()) return fail("cannot write achievement \"" + id + "\"");
        s.Text(1, id);
        s.Int(2, next);
        if (s.Step() != SQLITE_DONE) return fail("cannot write achievement \"" + id + "\"");
    }
    if (!Exec(db_, "COMMIT", error)) return fail("cannot write achievement \"" + id + "\"");
    // True only for the call that crosses the total: 8 to 10 of 10 unlocks, and a later call that
    // starts at 10 does not.
    return AchievementSteps{next, current < totalSteps && next >= totalSteps};
}

Result<int> GamesServiceStore::AchievementProgress(const std::string& id) {
    Stmt s(db_, "SELECT steps FROM achievements WHERE id = ?1");
    if (!s.ok()) return SqlError("cannot read achievement \"" + id + "\"");
    s.Text(1, id);
    const int rc = s.Step();
    if (rc == SQLITE_DONE) return 0;
    if (rc != SQLITE_ROW) return SqlError("cannot read achievement \"" + id + "\"");
    return sqlite3_column_type(s.get(), 0) == SQLITE_INTEGER
               ? static_cast<int>(sqlite3_column_int64(s.get(), 0))
               : 0;
}

// An equal score is no new best. With 100 stored and higher better, 120 replaces it and returns
// true, while 100 and 90 return false; with lower better, 90 replaces it. A stored value that is
// not an integer is replaced by any score.
Result<bool> GamesServiceStore::SubmitScore(const std::string& board, std::int64_t score,
                                            bool higherIsBetter) {
    Stmt s(db_, higherIsBetter
                    ? "INSERT INTO scores(board, score) VALUES(?1, ?2) ON CONFLICT(board) DO UPDATE "
                      "SET score = excluded.score WHERE typeof(scores.score) != 'integer' "
                      "OR excluded.score > scores.score"
                    : "INSERT INTO scores(board, score) VALUES(?1, ?2) ON CONFLICT(board) DO UPDATE "
                      "SET score = excluded.score WHERE typeof(scores.score) != 'integer' "
                      "OR excluded.score < scores.score");
    if (!s.ok()) return SqlError("cannot post to board \"" + board + "\"");
    s.Text(1, board);
    s.Int(2, score);
    if (s.Step() != SQLITE_DONE) return SqlError("cannot post to board \"" + board + "\"");
    return sqlite3_changes(db_) > 0;
}

Result<std::vector<BoardScore>> GamesServiceStore::BestScores() {
    Stmt s(db_, "SELECT board, score FROM scores ORDER BY board");
    if (!s.ok()) return SqlError("cannot read the boards");
    std::vector<BoardScore> out;
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) {
        const std::string board = s.ColumnText(0);
        if (sqlite3_column_type(s.get(), 1) != SQLITE_INTEGER) {
            Log::Error("{}: board \"{}\": field score is not a whole number; the board shows no score",
                       path_.string(), board);
            continue;
        }
        out.push_back({board, sqlite3_column_int64(s.get(), 1)});
    }
    // The loop ends on an error as well as after the last row, so a partial list is not returned
    // as complete.
    if (rc != SQLITE_DONE) return SqlError("cannot read the boards");
    return out;
}

}  // namespace engine

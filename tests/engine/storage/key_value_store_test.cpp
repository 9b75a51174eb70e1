/*
 * Checks a key-value store kept in an SQLite file: typed reads and writes, staging and flushing,
 * and recovery from rows or whole files that cannot be read. The fixture gives a test its own
 * directory, and OpenStore opens the store at a fixed path in it; closing and opening again is how
 * the tests prove that something reached the disk. Where the store's own view is not enough, RawDb
 * looks at or changes the same file over a separate connection. Log capture is static state, so
 * tests start it before the open they watch and stop it afterwards.
 */
#include "engine/storage/key_value_store.h"

#include "engine/core/log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

using quarb_test::TempDir;

class KeyValueStoreTest : public ::testing::Test {
  protected:
    // Some tests delete the "profile" directory and open again, so Open has to create missing
    // parent directories itself.
    std::filesystem::path file() const { return dir_.path() / "profile" / "prefs.db"; }

    // Records a failure and returns null when the open fails, because a gtest ASSERT cannot be
    // used in a function that returns a value. Tests that follow with ASSERT_TRUE(store) stop
    // there instead of dereferencing null.
    std::unique_ptr<KeyValueStore> OpenStore() {
        auto store = KeyValueStore::Open(file());
        EXPECT_TRUE(store.ok()) << store.error();
        return store.ok() ? std::move(store).value() : nullptr;
    }

    // A second connection, for what another process would see on disk.
    struct RawDb {
        // sqlite3_open creates a file that is missing, so the tests open a store first, which
        // makes the tables that the raw SQL names.
        explicit RawDb(const std::filesystem::path& f) { EXPECT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK); }
        ~RawDb() { sqlite3_close(db); }
        void Exec(const char* sql) {
            char* err = nullptr;
            EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
            // SQLite allocates the message and leaves the pointer null on success; sqlite3_free
            // accepts null.
            sqlite3_free(err);
        }
        // Gives the first column of the first row, so the query must yield a row, as count(*) does
        // even for an empty table. Finalizing ends the read, so this connection holds no lock when
        // the store flushes next.
        std::int64_t Int(const char* sql) {
            sqlite3_stmt* s = nullptr;
            EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
            EXPECT_EQ(sqlite3_step(s), SQLITE_ROW);
            const auto v = sqlite3_column_int64(s, 0);
            sqlite3_finalize(s);
            return v;
        }
        sqlite3* db = nullptr;
    };

    // The locals of a test body are destroyed before the fixture's members, so stores and raw
    // connections are closed before this goes.
    TempDir dir_;
};

// One write and the check for it. The check runs twice, on the store that took the write and on
// one reopened from the file, and takes a const store so that it can only read.
struct RoundTripCase {
    const char* name;
    std::function<void(KeyValueStore&)> set;
    std::function<void(const KeyValueStore&)> expect;
};

// The length 5 is needed because the first literal holds a NUL: without it the string would end
// after "a". The two bytes added behind it are one valid UTF-8 character, so the value mixes valid
// and invalid text, 7 bytes in all.
const std::string kOddBytes = std::string("a\0b\xff\xfe", 5) + "\xc3\xa9";

const RoundTripCase kRoundTrips[] = {
    {"string", [](auto& s) { s.SetString("k", "hello"); },
     [](const auto& s) { EXPECT_EQ(s.GetString("k", "d"), "hello"); }},
    {"empty string", [](auto& s) { s.SetString("k", ""); },
     [](const auto& s) { EXPECT_EQ(s.GetString("k", "d"), ""); }},
    {"string with NUL and non-UTF-8 bytes", [](auto& s) { s.SetString("k", kOddBytes); },
     [](const auto& s) { EXPECT_EQ(s.GetString("k"), kOddBytes); }},
    {"int", [](auto& s) { s.SetInt("k", 42); }, [](const auto& s) { EXPECT_EQ(s.GetInt("k", 7), 42); }},
    {"int min", [](auto& s) { s.SetInt("k", std::numeric_limits<std::int32_t>::min()); },
     [](const auto& s) { EXPECT_EQ(s.GetInt("k"), std::numeric_limits<std::int32_t>::min()); }},
    {"int max", [](auto& s) { s.SetInt("k", std::numeric_limits<std::int32_t>::max()); },
     [](const auto& s) { EXPECT_EQ(s.GetInt("k"), std::numeric_limits<std::int32_t>::max()); }},
    {"float", [](auto& s) { s.SetFloat("k", 0.1f); },
     [](const auto& s) { EXPECT_EQ(s.GetFloat("k"), 0.1f); }},
    {"float infinity", [](auto& s) { s.SetFloat("k", -std::numeric_limits<float>::infinity()); },
     [](const auto& s) { EXPECT_EQ(s.GetFloat("k"), -std::numeric_limits<float>::infinity()); }},
    {"float NaN", [](auto& s) { s.SetFloat("k", std::numeric_limits<float>::quiet_NaN()); },
     [](const auto& s) { EXPECT_TRUE(std::isnan(s.GetFloat("k", 1.0f))); }},
    {"key that looks like SQL", [](auto& s) { s.SetString("x'); DROP TABLE records; --", "v"); },
     [](const auto& s) { EXPECT_EQ(s.GetString("x'); DROP TABLE records; --"), "v"); }},
    {"last write wins across types",
     [](auto& s) {
         // The second set replaces the type along with the value: afterwards the key is an int,
         // and reading it as a string gives the default "d", neither "old" nor "5".
         s.SetString("k", "old");
         s.SetInt("k", 5);
     },
     [](const auto& s) {
         EXPECT_EQ(s.GetInt("k"), 5);
         EXPECT_EQ(s.GetString("k", "d"), "d");
     }},
};

TEST_F(KeyValueStoreTest, ValuesRoundTripInMemoryAndAcrossReopen) {
    for (const auto& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        // Removing the whole directory also takes any journal or log files next to the database.
        // The stores of the previous round are locals of the loop body, so they are closed by now.
        std::filesystem::remove_all(dir_.path() / "profile");
        {
            auto store = OpenStore();
            ASSERT_TRUE(store);
            c.set(*store);
            // Nothing is flushed yet, so this read has to be answered from the staged values.
            c.expect(*store);
            // Flushing here rather than leaving it to the destructor makes a failed write visible,
            // as a destructor returns no status.
            ASSERT_TRUE(store->Flush().ok());
        }
        auto store = OpenStore();
        ASSERT_TRUE(store);
        c.expect(*store);
        // Every case writes exactly one key besides the SQL-looking one.
        for (const char* key : {"k", "x'); DROP TABLE records; --"})
            store->DeleteKey(key);
        // The deletion must show before it is flushed. In each round one of the two deleted keys
        // was never set, so deleting an absent key must do no harm.
        EXPECT_FALSE(store->HasKey("k"));
        ASSERT_TRUE(store->Flush().ok());
        // Without the reset, the assignment below would open the second store while the first is
        // still alive, because the right-hand side runs first.
        store.reset();
        store = OpenStore();
        EXPECT_FALSE(store->HasKey("k"));
        EXPECT_FALSE(store->HasKey("x'); DROP TABLE records; --"));
    }
}

struct MismatchCase {
    const char* name;
    std::function<void(KeyValueStore&)> set;
    std::function<void(const KeyValueStore&)> expect;
};

// Numbers convert into each other, while strings and numbers do not: the string "12" read as an
// int gives the default 7. A float becomes an int by dropping its fraction, so -3.9 gives -3 and
// not -4. In C++ a plain cast of 1e20 or NaN to an int is undefined, so these two cases pin a
// chosen result: the int maximum, and the default.
const MismatchCase kMismatches[] = {
    {"missing key", [](auto&) {},
     [](const auto& s) {
         EXPECT_FALSE(s.HasKey("k"));
         EXPECT_EQ(s.GetString("k", "d"), "d");
         EXPECT_EQ(s.GetInt("k", 7), 7);
         EXPECT_EQ(s.GetFloat("k", 2.5f), 2.5f);
     }},
    {"string read as numbers", [](auto& s) { s.SetString("k", "12"); },
     [](const auto& s) {
         EXPECT_EQ(s.GetInt("k", 7), 7);
         EXPECT_EQ(s.GetFloat("k", 2.5f), 2.5f);
     }},
    {"int read as string and float", [](auto& s) { s.SetInt("k", 12); },
     [](const auto& s) {
         EXPECT_EQ(s.GetString("k", "d"), "d");
         EXPECT_EQ(s.GetFloat("k", 2.5f), 12.0f);
     }},
    {"float read as string", [](auto& s) { s.SetFloat("k", 3.9f); },
     [](const auto& s) { EXPECT_EQ(s.GetString("k", "d"), "d"); }},
    {"float read as int truncates", [](auto& s) { s.SetFloat("k", 3.9f); },
     [](const auto& s) { EXPECT_EQ(s.GetInt("k", 7), 3); }},
    {"negative float read as int truncates", [](auto& s) { s.SetFloat("k", -3.9f); },
     [](const auto& s) { EXPECT_EQ(s.GetInt("k", 7), -3); }},
    {"huge float read as int saturates", [](auto& s) { s.SetFloat("k", 1e20f); },
     [](const auto& s) { EXPECT_EQ(s.GetInt("k"), std::numeric_limits<std::int32_t>::max()); }},
    {"NaN read as int gives the default",
     [](auto& s) { s.SetFloat("k", std::numeric_limits<float>::quiet_NaN()); },
     [](const auto& s) { EXPECT_EQ(s.GetInt("k", 7), 7); }},
};

TEST_F(KeyValueStoreTest, ReadsOfAnotherTypeGiveTheDefaultExceptBetweenNumbers) {
    for (const auto& c : kMismatches) {
        SCOPED_TRACE(c.name);
        auto store = OpenStore();
        ASSERT_TRUE(store);
        // All rounds share one file, and the previous store flushed its "k" when it was destroyed.
        // Clearing first keeps a case independent of the ones before it.
        store->DeleteAll();
        c.set(*store);
        c.expect(*store);
    }
}

TEST_F(KeyValueStoreTest, OnlyFlushedValuesReachTheFile) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->SetInt("flushed", 1);
    ASSERT_TRUE(store->Flush().ok());
    store->SetInt("staged", 2);
    EXPECT_TRUE(store->HasUnflushedChanges());

    // Another connection sees the file as a process started after a crash would.
    {
        // The first store is still open here, so opening must not need the file for itself alone.
        auto other = KeyValueStore::Open(file());
        ASSERT_TRUE(other.ok()) << other.error();
        EXPECT_EQ((*other)->GetInt("flushed"), 1);
        EXPECT_FALSE((*other)->HasKey("staged"));
    }
    ASSERT_TRUE(store->Flush().ok());
    EXPECT_FALSE(store->HasUnflushedChanges());
    // Opened after the second flush, so the value can only have come from the file.
    auto other = KeyValueStore::Open(file());
    ASSERT_TRUE(other.ok()) << other.error();
    EXPECT_EQ((*other)->GetInt("staged"), 2);
}

TEST_F(KeyValueStoreTest, DestructorFlushes) {
    // The temporary store is destroyed at the end of this statement, so its flush is finished
    // before the next line opens the file.
    OpenStore()->SetString("k", "v");
    EXPECT_EQ(OpenStore()->GetString("k"), "v");
}

TEST_F(KeyValueStoreTest, DeleteAllRemovesFlushedRecordsAndKeepsLaterSets) {
    {
        auto store = OpenStore();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        ASSERT_TRUE(store->Flush().ok());
        // The deletion and the later set of "c" are written together when the store is destroyed.
        // The deletion has to take effect first, otherwise "c" would vanish with "a" and "b".
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("a"));
        store->SetInt("c", 3);
    }
    auto store = OpenStore();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("c"), 3);
}

TEST_F(KeyValueStoreTest, FlushWithNothingStagedWritesNothing) {
    auto store = OpenStore();
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Flush().ok());

    RawDb raw(file());
    // data_version changes for a connection when a different connection commits to the file. The
    // numbers compare only within one connection, so raw stays open for the whole test.
    const auto before = raw.Int("PRAGMA data_version");
    ASSERT_TRUE(store->Flush().ok());
    EXPECT_EQ(raw.Int("PRAGMA data_version"), before);
    // The counter-check: a real change does move the number, so the equality above means that
    // nothing was committed.
    store->SetInt("a", 2);
    ASSERT_TRUE(store->Flush().ok());
    EXPECT_NE(raw.Int("PRAGMA data_version"), before);
}

// A trigger added by a second connection makes one write fail inside the transaction.
TEST_F(KeyValueStoreTest, FailedFlushWritesNothingAndRetriesLater) {
    // ABORT and FAIL leave the transaction open, so the store has to roll it back. ROLLBACK makes
    // SQLite end the transaction by itself, and the store must cope with finding none left.
    for (const char* raise : {"ABORT", "ROLLBACK", "FAIL"}) {
        SCOPED_TRACE(raise);
        std::filesystem::remove_all(dir_.path() / "profile");
        auto store = OpenStore();
        ASSERT_TRUE(store);
        RawDb raw(file());
        // The trigger refuses only the key "poison". The RAISE action is a keyword and cannot be a
        // bound parameter, so the SQL is pasted together.
        raw.Exec((std::string("CREATE TRIGGER refuse BEFORE INSERT ON records WHEN NEW.key = 'poison' "
                              "BEGIN SELECT RAISE(") +
                  raise + ", 'refused'); END")
                     .c_str());

        store->SetInt("good", 1);  // written before "poison": must be undone
        store->SetInt("poison", 2);
        const Status failed = store->Flush();
        ASSERT_FALSE(failed.ok());
        EXPECT_NE(failed.error().find(file().string()), std::string::npos) << failed.error();
        EXPECT_NE(failed.error().find("poison"), std::string::npos) << failed.error();
        // Read over the other connection: "good" went in before the failure and must be gone
        // again, so a flush is all or nothing.
        EXPECT_EQ(raw.Int("SELECT count(*) FROM records"), 0);
        // The failed values stay staged and readable, which is what lets the same Flush succeed
        // once the cause is gone.
        EXPECT_TRUE(store->HasUnflushedChanges());
        EXPECT_EQ(store->GetInt("poison"), 2);

        raw.Exec("DROP TRIGGER refuse");
        ASSERT_TRUE(store->Flush().ok());
        EXPECT_EQ(raw.Int("SELECT count(*) FROM records"), 2);
    }
}

TEST_F(KeyValueStoreTest, RecordsThisBuildCannotReadAreSetAsideAndTheirKeysFreed) {
    // The row is pasted into SQL as it stands, both to insert it and to compare it at the end; the
    // reason is a piece of the log text expected for it.
    struct Case {
        const char* key;
        const char* row;  // type, value
        const char* reason;
    };
    // Each row breaks a different rule. 3000000000 is above the 32-bit maximum of 2147483647, and
    // 1e39 is above the largest float, about 3.4e38.
    const Case cases[] = {
        {"future", "9, x'00'", "record \"future\" has unknown type 9"},
        {"nulled", "0, NULL", "record \"nulled\" of type 0 holds NULL, which that type cannot"},
        {"worded", "1, 'seven'", "record \"worded\" of type 1 holds text"},
        {"huge", "1, 3000000000", "record \"huge\" holds the int 3000000000, out of range"},
        {"vast", "2, 1e39", "record \"vast\" holds a float out of range"},
    };
    OpenStore()->SetString("good", "kept");
    {
        // The inner scope closes this connection before the store opens the file.
        RawDb raw(file());
        for (auto& c : cases)
            raw.Exec(
                ("INSERT INTO records(key, type, value) VALUES('" + std::string(c.key) + "', " + c.row + ")")
                    .c_str());
    }
    Log::StartCapture();
    {
        auto store = OpenStore();
        EXPECT_EQ(store->GetString("good"), "kept");
        for (auto& c : cases) {
            EXPECT_FALSE(store->HasKey(c.key)) << c.key;
            EXPECT_TRUE(Log::CapturedContains(std::string(c.reason))) << c.reason;
        }
        // The freed key takes a new value, while the row set aside under the same key must stay as
        // it was; the last loop checks that.
        store->SetString("future", "mine now");
    }
    EXPECT_TRUE(Log::CapturedContains("it is kept in the table set_aside"));
    Log::ClearCapture();
    {
        auto store = OpenStore();
        EXPECT_EQ(store->GetString("future"), "mine now");
    }
    // The rows left the records table at the first open, so a second open has nothing to report.
    EXPECT_TRUE(Log::Captured().empty()) << "set aside once";
    Log::StopCapture();
    RawDb raw(file());
    // Left in the table are "good" and the new "future"; the five unreadable rows are in
    // set_aside.
    EXPECT_EQ(raw.Int("SELECT count(*) FROM records"), 2);
    EXPECT_EQ(raw.Int("SELECT count(*) FROM set_aside"), 5);
    for (auto& c : cases) {
        // IS treats NULL as equal to NULL. With = the comparison for "nulled" would itself be NULL
        // and the count 0.
        const std::string same = "SELECT count(*) FROM set_aside WHERE key = '" + std::string(c.key) +
                                 "' AND (type, value) IS (SELECT " + c.row + ") AND at <> ''";
        EXPECT_EQ(raw.Int(same.c_str()), 1) << c.key << ": the stored type and value, unchanged";
    }
}

// Binary mode keeps the bytes exact for comparison; a file that cannot be opened reads as an empty
// string.
std::string ReadBytes(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the bytes are written out when the
// function returns.
void WriteBytes(const std::filesystem::path& f, const std::string& bytes) {
    std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(KeyValueStoreTest, ADamagedFileIsMovedAsideAndWhatCanBeReadIsSalvaged) {
    // The damage runs on the file after the store has closed it. The lists are compared with the
    // salvage report as vectors, so their order counts.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
        std::vector<std::string> kept, lost;
    };
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    const auto random = [](std::size_t n) {
        std::minstd_rand rng(7);
        std::string bytes(n, '\0');
        for (auto& b : bytes)
            b = static_cast<char>(rng());
        return bytes;
    };
    // Random and zeroed files leave no key to name, so both lists are empty. In the truncated file
    // the key "long" is still found but its text is not complete, so it is reported as lost.
    const Case cases[] = {
        {"random bytes", [&](const auto& f) { WriteBytes(f, random(8192)); }, {}, {}},
        {"zero-filled",
         [](const auto& f) { WriteBytes(f, std::string(std::filesystem::file_size(f), '\0')); },
         {},
         {}},
        {"truncated in the middle: the long record loses its tail",
         [](const auto& f) { std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2); },
         {"alpha", "zulu"},
         {"long"}},
        {"random bytes with a write-ahead log beside them",
         [&](const auto& f) {
             WriteBytes(f, random(4096));
             // The suffix belongs to the file name, prefs.db-wal, hence += on a copy of the path
             // and not the / operator.
             WriteBytes(std::filesystem::path(f) += "-wal", "not a log");
         },
         {},
         {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(file().parent_path());
        {
            auto store = OpenStore();
            store->SetString("alpha", "a");
            // 40000 bytes are far more than a default SQLite page of 4096, so the text spreads
            // over many pages and halving the file cuts into it. The other two keys sort before
            // and after this one, so the salvage has to go on past a broken record.
            store->SetString("long", std::string(40000, 'l'));
            store->SetInt("zulu", 26);
        }
        c.damage(file());
        // The bytes are taken before the next open, because that open moves the files away.
        const std::string damaged = ReadBytes(file());
        const bool hadLog = std::filesystem::exists(std::filesystem::path(file()) += "-wal");
        const std::string log = hadLog ? ReadBytes(std::filesystem::path(file()) += "-wal") : "";

        Log::StartCapture();
        {
            auto store = OpenStore();
            ASSERT_TRUE(store);
            ASSERT_TRUE(store->salvage().has_value());
            const auto& salvage = *store->salvage();
            EXPECT_EQ(ReadBytes(salvage.movedTo), damaged) << "the damaged file is kept as it was";
            EXPECT_NE(salvage.movedTo.filename().string().find("prefs.damaged-"), std::string::npos);
            EXPECT_EQ(salvage.movedTo.extension(), ".db");
            if (hadLog) {
                // The log has to move under the same new name plus "-wal", the name by which
                // SQLite pairs a log with its database.
                EXPECT_EQ(ReadBytes(std::filesystem::path(salvage.movedTo) += "-wal"), log);
            }
            EXPECT_EQ(salvage.kept, c.kept);
            EXPECT_EQ(salvage.lost, c.lost);
            for (auto& key : c.kept)
                EXPECT_TRUE(store->HasKey(key)) << key;
            if (!c.kept.empty()) {
                EXPECT_EQ(store->GetString("alpha"), "a");
                EXPECT_EQ(store->GetInt("zulu"), 26);
            }
            EXPECT_TRUE(Log::CapturedContains("is damaged"));
            store->SetString("after", "saved");
        }
        Log::ClearCapture();
        auto again = OpenStore();
        // The report belongs to the open that did the salvage; a later open of the replacement has
        // none.
        EXPECT_FALSE(again->salvage().has_value()) << "the new file is sound";
        EXPECT_EQ(again->GetString("after"), "saved");
        EXPECT_FALSE(Log::CapturedContains("damaged"));
        Log::StopCapture();
    }
}

TEST_F(KeyValueStoreTest, RecordsSetAsideBeforeTheDamageStaySetAside) {
    OpenStore()->SetString("good", "kept");
    {
        RawDb raw(file());
        raw.Exec("INSERT INTO records(key, type, value) VALUES('future', 9, 'x')");
    }
    // Opening is enough to set the unreadable row aside; the store is then closed at once.
    OpenStore().reset();
    // A page the records do not need: the file fails its check, every record is readable.
    {
        RawDb raw(file());
        // Leaving write-ahead mode folds any log into the main file, so the bytes changed below
        // are the ones the next open reads.
        raw.Exec("PRAGMA journal_mode=DELETE");
    }
    std::filesystem::resize_file(file(), std::filesystem::file_size(file()) + 4096);
    {
        // Opening for both reading and writing keeps the content; writing alone would empty the
        // file.
        std::fstream f(file(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(28);  // the page count in the header, with the change counter it is valid for
        // SQLite's header is big-endian, so these bytes claim 99 pages, far more than this small
        // file has.
        const char pages[4] = {0, 0, 0, 99};
        f.write(pages, 4);
    }
    auto store = OpenStore();
    ASSERT_TRUE(store->salvage().has_value());
    // A row set aside earlier is not listed among the kept records, but it must still be carried
    // into the new file.
    EXPECT_EQ(store->salvage()->kept, std::vector<std::string>{"good"});
    EXPECT_TRUE(store->salvage()->allListed);
    RawDb raw(file());
    EXPECT_EQ(raw.Int("SELECT count(*) FROM set_aside WHERE key = 'future' AND type = 9 AND value = 'x'"), 1);
}

TEST_F(KeyValueStoreTest, UnwritablePathGivesAnErrorWithThePath) {
    // A plain file stands where a directory is needed. That blocks the open whatever rights the
    // user running the test has.
    const auto blocker = dir_.path() / "not-a-dir";
    std::ofstream(blocker) << "x";
    const auto target = blocker / "profile" / "prefs.db";
    auto store = KeyValueStore::Open(target);
    ASSERT_FALSE(store.ok());
    EXPECT_NE(store.error().find(target.string()), std::string::npos) << store.error();
}

}  // namespace
}  // namespace engine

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
#include <string>

namespace engine {
namespace {

using quarb_test::TempDir;

class KeyValueStoreTest : public ::testing::Test {
  protected:
    std::filesystem::path file() const { return dir_.path() / "profile" / "prefs.db"; }

    std::unique_ptr<KeyValueStore> OpenStore() {
        auto store = KeyValueStore::Open(file());
        EXPECT_TRUE(store.ok()) << store.error();
        return store.ok() ? std::move(store).value() : nullptr;
    }

    // A second connection, for what another process would see on disk.
    struct RawDb {
        explicit RawDb(const std::filesystem::path& f) { EXPECT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK); }
        ~RawDb() { sqlite3_close(db); }
        void Exec(const char* sql) {
            char* err = nullptr;
            EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
            sqlite3_free(err);
        }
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

    TempDir dir_;
};

struct RoundTripCase {
    const char* name;
    std::function<void(KeyValueStore&)> set;
    std::function<void(const KeyValueStore&)> expect;
};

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
        std::filesystem::remove_all(dir_.path() / "profile");
        {
            auto store = OpenStore();
            ASSERT_TRUE(store);
            c.set(*store);
            c.expect(*store);
            ASSERT_TRUE(store->Flush().ok());
        }
        auto store = OpenStore();
        ASSERT_TRUE(store);
        c.expect(*store);
        // Every case writes exactly one key besides the SQL-looking one.
        for (const char* key : {"k", "x'); DROP TABLE records; --"})
            store->DeleteKey(key);
        EXPECT_FALSE(store->HasKey("k"));
        ASSERT_TRUE(store->Flush().ok());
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
        auto other = KeyValueStore::Open(file());
        ASSERT_TRUE(other.ok()) << other.error();
        EXPECT_EQ((*other)->GetInt("flushed"), 1);
        EXPECT_FALSE((*other)->HasKey("staged"));
    }
    ASSERT_TRUE(store->Flush().ok());
    EXPECT_FALSE(store->HasUnflushedChanges());
    auto other = KeyValueStore::Open(file());
    ASSERT_TRUE(other.ok()) << other.error();
    EXPECT_EQ((*other)->GetInt("staged"), 2);
}

TEST_F(KeyValueStoreTest, DestructorFlushes) {
    OpenStore()->SetString("k", "v");
    EXPECT_EQ(OpenStore()->GetString("k"), "v");
}

TEST_F(KeyValueStoreTest, DeleteAllRemovesFlushedRecordsAndKeepsLaterSets) {
    {
        auto store = OpenStore();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        ASSERT_TRUE(store->Flush().ok());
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
    const auto before = raw.Int("PRAGMA data_version");
    ASSERT_TRUE(store->Flush().ok());
    EXPECT_EQ(raw.Int("PRAGMA data_version"), before);
    store->SetInt("a", 2);
    ASSERT_TRUE(store->Flush().ok());
    EXPECT_NE(raw.Int("PRAGMA data_version"), before);
}

// A trigger added by a second connection makes one write fail inside the transaction.
TEST_F(KeyValueStoreTest, FailedFlushWritesNothingAndRetriesLater) {
    for (const char* raise : {"ABORT", "ROLLBACK", "FAIL"}) {
        SCOPED_TRACE(raise);
        std::filesystem::remove_all(dir_.path() / "profile");
        auto store = OpenStore();
        ASSERT_TRUE(store);
        RawDb raw(file());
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
        EXPECT_EQ(raw.Int("SELECT count(*) FROM records"), 0);
        EXPECT_TRUE(store->HasUnflushedChanges());
        EXPECT_EQ(store->GetInt("poison"), 2);

        raw.Exec("DROP TRIGGER refuse");
        ASSERT_TRUE(store->Flush().ok());
        EXPECT_EQ(raw.Int("SELECT count(*) FROM records"), 2);
    }
}

TEST_F(KeyValueStoreTest, RecordOfUnknownTypeIsIgnoredAndKept) {
    OpenStore().reset();
    {
        RawDb raw(file());
        raw.Exec("INSERT INTO records(key, type, value) VALUES('future', 9, x'00')");
    }
    Log::StartCapture();
    {
        auto store = OpenStore();
        EXPECT_FALSE(store->HasKey("future"));
        store->SetInt("other", 1);
    }
    EXPECT_TRUE(Log::CapturedContains("\"future\" has unknown type 9"));
    Log::StopCapture();
    RawDb raw(file());
    EXPECT_EQ(raw.Int("SELECT count(*) FROM records WHERE key = 'future'"), 1);
}

TEST_F(KeyValueStoreTest, UnwritablePathGivesAnErrorWithThePath) {
    const auto blocker = dir_.path() / "not-a-dir";
    std::ofstream(blocker) << "x";
    const auto target = blocker / "profile" / "prefs.db";
    auto store = KeyValueStore::Open(target);
    ASSERT_FALSE(store.ok());
    EXPECT_NE(store.error().find(target.string()), std::string::npos) << store.error();
}

TEST_F(KeyValueStoreTest, CorruptFileIsReportedAndLeftInPlace) {
    std::filesystem::create_directories(file().parent_path());
    const std::string garbage(4096, '\x5a');
    std::ofstream(file(), std::ios::binary) << garbage;

    auto store = KeyValueStore::Open(file());
    ASSERT_FALSE(store.ok());
    EXPECT_NE(store.error().find(file().string()), std::string::npos) << store.error();

    std::ifstream in(file(), std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, garbage);
}

}  // namespace
}  // namespace engine

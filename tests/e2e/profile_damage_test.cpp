// The saved profile under damage, crashes and a second game, booted by the real executable: what
// cannot be read is kept aside, what can is salvaged, nothing saved is lost, and the next boot
// saves again.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "e2e/run_game.h"
#include "engine/core/json.h"
#include "engine/storage/profile_lock.h"

namespace {

namespace fs = std::filesystem;
using quarb_test::GameRun;
using quarb_test::RunGame;
using quarb_test::TempDir;

// 70 frames are 1.17 s of game time: each boot adds one second of play.
const std::string kBoot = "--headless --frames 70";

// A direct SQLite connection to a profile, past the engine's own storage, so that tests can plant
// rows the game would refuse and see what it left on disk. It is open for the object's lifetime:
// keep it in a scope that ends before the next boot. Opening a path with no file creates a
// database rather than failing.
struct Raw {
    explicit Raw(const fs::path& db) { EXPECT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK); }
    ~Raw() { sqlite3_close(handle); }
    void Exec(const std::string& sql) {
        char* err = nullptr;
        // err stays null on success, and sqlite3_free takes null.
        EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
    }
    // The first column of each row, as text ("NULL" for NULL).
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* s = nullptr;
        // A query that can't be prepared, such as one on a table that doesn't exist, gives an
        // empty list and no test failure; the caller's comparison has to notice.
        if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return out;
        while (sqlite3_step(s) == SQLITE_ROW) {
            // SQLite owns this text only until the next step or finalize, so it is copied into the
            // result at once.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            out.emplace_back(text ? text : "NULL");
        }
        sqlite3_finalize(s);
        return out;
    }
    sqlite3* handle = nullptr;
};

using Records = std::map<std::string, std::string>;

// The text records of a profile (the game's own records are text).
Records Read(const fs::path& profile) {
    // Rows of another type are left out, so a record whose type was changed counts as absent here.
    // Keys go into the SQL unescaped, which holds as long as none contains a single quote.
    Raw raw(profile / "profile.db");
    Records r;
    for (auto& key : raw.Column("SELECT key FROM records WHERE type = 0"))
        r[key] = raw.Column("SELECT value FROM records WHERE key = '" + key + "'").at(0);
    return r;
}

// Adds or replaces the given records as type 0 and leaves other rows alone, so a case can damage
// one record and keep the rest. The connection closes on return, before the caller resizes the
// file or boots the game.
void Write(const fs::path& profile, const Records& records) {
    Raw raw(profile / "profile.db");
    for (auto& [key, text] : records) {
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw.handle, "INSERT OR REPLACE INTO records VALUES(?1, 0, ?2)", -1, &s,
                                     nullptr),
                  SQLITE_OK);
        // Bound parameters let JSON text through with its quotes as they are; SQLITE_TRANSIENT
        // makes SQLite take its own copy.
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, text.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
        sqlite3_finalize(s);
    }
}

std::string Bytes(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives -1 when the record is missing, isn't a JSON object or has no timePlayed. Parsing with
// exceptions off turns bad text into a discarded value, which is_object rejects.
std::int64_t TimePlayed(const Records& r) {
    auto j = engine::Json::parse(r.count("saveinfo") ? r.at("saveinfo") : "", nullptr, false);
    return j.is_object() ? j.value("timePlayed", std::int64_t{-1}) : -1;
}

// Every record of `played` is in `now`, the profile's play time no shorter.
void ExpectKept(const Records& played, const Records& now, const std::vector<std::string>& keys) {
    for (auto& key : keys) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(now.count(key)) << "lost";
        // Other records must match to the byte. The profile record can't, because each boot adds
        // play time, so it is compared as JSON with that one field checked apart and then removed
        // from both sides.
        if (key != "saveinfo") {
            EXPECT_EQ(now.at(key), played.at(key));
            continue;
        }
        auto was = engine::Json::parse(played.at(key));
        auto is = engine::Json::parse(now.at(key));
        EXPECT_GE(is["timePlayed"], was["timePlayed"]);
        is.erase("timePlayed");
        was.erase("timePlayed");
        EXPECT_EQ(is, was);
    }
}

// A player's profile as this build writes it, after some play: skins bought and equipped,
// coins, cupcakes, settings of their own.
class PlayedProfile : public ::testing::Test {
  protected:
    // Runs once for the suite: one boot lets the game create its own tables and records, then the
    // records are rewritten as those of a player who has got further. Each test works on a copy,
    // so this directory must not be changed afterwards.
    static void SetUpTestSuite() {
        played_ = new TempDir;
        const GameRun first = RunGame(kBoot, played_->path());
        ASSERT_EQ(first.exitCode, 0) << first.log;
        Records r = Read(played_->path());
        auto inventory = engine::Json::parse(r.at("inventory"));
        // Only entries the first boot already listed are changed; an id missing from the list is
        // not added.
        for (auto& item : inventory["itemValues"]) {
            const auto id = item["id"].get<std::string>();
            if (id == "Cupcakes") item["value"] = 3;
            if (id == "multitool_gold" || id == "quarb_frost") item["value"] = 1;
        }
        r["inventory"] = inventory.dump();
        r["saveinfo"] =
            R"({"timePlayed":1000,"secrets":["secret_attic"],"currentChapter":"gamemode_farmhouse",)"
            R"("chaptersAvailable":2,"age":30})";
        // These values differ from the defaults where the cases look: difficulty is hard against
        // normal, brightness 0.25 and sensitivity 0.8 against 0.5. A silent reset therefore shows.
        r["settings"] =
            R"({"brightness":0.25,"quality":2.0,"musicVolume":0.3,"SfxVolume":0.6,"sensitivity":0.8,)"
            R"("tutorialMode":false,"currentDifficulty":"hard","autoOrientation":true,"language":2})";
        r["coins"] = R"({"coins":120})";
        r["customizations"] =
            R"({"itemValues":[{"type":0,"id":"multitool_gold"},{"type":1,"id":"quarb_frost"}]})";
        Write(played_->path(), r);
        records_ = Read(played_->path());
    }
    static void TearDownTestSuite() {
        delete played_;
        played_ = nullptr;
    }

    // A copy of the played profile to damage.
    void SetUp() override {
        // Also called by hand after the directory has been removed: a recursive copy creates the
        // target again.
        fs::copy(played_->path(), dir_.path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    static const Records& played() { return records_; }
    fs::path db() const { return dir_.path() / "profile.db"; }

    // Boots again: the profile loads without complaint and saves.
    void ExpectTheNextBootSaves(const Records& before) {
        // Run after a boot that has already dealt with the damage, so a second complaint means the
        // repair didn't last. The play time must grow by exactly one second, which proves that
        // this boot loaded the saved value and wrote it back: 1001 becomes 1002, or 1 becomes 2
        // after a reset.
        const GameRun next = RunGame(kBoot, dir_.path());
        ASSERT_EQ(next.exitCode, 0) << next.log;
        for (const char* complaint : {"damaged", "set_aside", "took the default"})
            EXPECT_EQ(next.log.find(complaint), std::string::npos) << complaint << "\n" << next.log;
        EXPECT_EQ(quarb_test::UnexpectedErrors(next.log), "");
        EXPECT_EQ(TimePlayed(Read(dir_.path())), TimePlayed(before) + 1);
    }

    TempDir dir_;
    // A pointer, so that the directory lives from suite set-up to tear-down and not until the
    // statics are destroyed.
    static inline TempDir* played_ = nullptr;
    static inline Records records_;
};

// The keys a case expects to survive: those of the profile less the ones it damages. An empty list
// leaves them all.
std::vector<std::string> AllBut(const Records& r, std::initializer_list<const char*> left) {
    std::vector<std::string> keys;
    for (auto& [key, text] : r)
        if (std::find_if(left.begin(), left.end(), [&](const char* l) { return key == l; }) == left.end())
            keys.push_back(key);
    return keys;
}

// Each case damages a fresh copy in its own way and boots twice: the first boot must recover, the
// second must find nothing left to repair. To add a case, say whether the whole file is moved
// aside, which records survive, and what else to check.
TEST_F(PlayedProfile, DamagedProfilesBoot) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& profile)> damage;
        // True where the damage is to the database file itself, false where the file still opens
        // and only a row or its text is bad.
        bool fileMovedAside;
        std::vector<std::string> kept;
        std::function<void(const GameRun&, const Records&, Raw&)> check;
    };
    const auto random = [](std::size_t n) {
        // The fixed seed gives the same bytes on each run, so a failure can be repeated.
        std::minstd_rand rng(11);
        std::string bytes(n, '\0');
        for (auto& b : bytes)
            b = static_cast<char>(rng());
        return bytes;
    };
    const auto overwrite = [](const fs::path& f, const std::string& bytes) {
        std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
    };
    // The played profile says hard, so normal can only come from the defaults.
    const auto defaultSettings = [](const GameRun&, const Records& now, Raw&) {
        ASSERT_TRUE(now.count("settings"));
        EXPECT_NE(now.at("settings").find(R"("currentDifficulty":"normal")"), std::string::npos)
            << now.at("settings");
    };
    // The play time is the largest signed 64-bit number, to which not even one second can be
    // added; the age is above 2147483647, the limit of a 32-bit int. The other fields are good and
    // must survive.
    const std::string hugeProfile =
        R"({"timePlayed":9223372036854775807,"secrets":["secret_attic"],"currentChapter":"gamemode_farmhouse",)"
        R"("chaptersAvailable":2,"age":3000000000})";
    // 1e39 is valid JSON but beyond a float's range of about 3.4e38, so it would become infinity;
    // null is what the JSON library writes for a number that isn't finite.
    const std::string nonFiniteSettings =
        R"({"brightness":1e39,"quality":2.0,"musicVolume":0.3,"SfxVolume":0.6,"sensitivity":null,)"
        R"("tutorialMode":false,"currentDifficulty":"hard","autoOrientation":true,"language":2})";
    const Case cases[] = {
        {"truncated in the middle",
         [](const fs::path& p) {
             // A long record kept aside by an earlier load spreads the file over many pages.
             Write(p, {{"saveinfo.corrupt", std::string(40000, 'x')}});
             // Cutting the file in half loses its tail. With 4096-byte pages the 40000-character
             // record fills about ten, so the cut is expected to fall in it and spare the short
             // records, all of which must be salvaged.
             fs::resize_file(p / "profile.db", fs::file_size(p / "profile.db") / 2);
         },
         true, AllBut(played(), {}),
         [](const GameRun& boot, const Records& now, Raw&) {
             EXPECT_NE(boot.log.find("not salvaged, unreadable: saveinfo.corrupt"), std::string::npos)
                 << boot.log;
             EXPECT_FALSE(now.count("saveinfo.corrupt"));
         }},
        {"zero-filled",
         [&](const fs::path& p) {
             // The size is taken before overwrite truncates the file, so the length stays the same
             // and only the contents are lost, the SQLite header among them.
             overwrite(p / "profile.db", std::string(fs::file_size(p / "profile.db"), '\0'));
         },
         true,
         {},
         [&](const GameRun& boot, const Records& now, Raw& raw) {
             EXPECT_NE(boot.log.find("no record could be read from the damaged file"), std::string::npos);
             defaultSettings(boot, now, raw);
             EXPECT_EQ(
                 now.at("customizations"),
                 R"({"itemValues":[{"type":0,"id":"multitool_default"},{"type":1,"id":"quarb_default"}]})");
         }},
        {"random bytes",
         [&](const fs::path& p) { overwrite(p / "profile.db", random(fs::file_size(p / "profile.db"))); },
         true,
         {},
         defaultSettings},
        {"unknown record type",
         [](const fs::path& p) {
             // The temporary Raw closes at the end of this statement, before the game opens the
             // file.
             Raw(p / "profile.db").Exec("UPDATE records SET type = 7 WHERE key = 'settings'");
         },
         false, AllBut(played(), {"settings"}),
         [&](const GameRun& boot, const Records& now, Raw& raw) {
             // The row moves to set_aside with its odd type and its text unchanged, while records
             // gets fresh default settings.
             EXPECT_EQ(raw.Column("SELECT value FROM set_aside WHERE key = 'settings' AND type = 7"),
                       std::vector<std::string>{played().at("settings")});
             defaultSettings(boot, now, raw);
         }},
        {"NULL value",
         [](const fs::path& p) {
             Raw(p / "profile.db").Exec("UPDATE records SET value = NULL WHERE key = 'coins'");
         },
         false, AllBut(played(), {"coins"}),
         [](const GameRun&, const Records& now, Raw& raw) {
             EXPECT_EQ(raw.Column("SELECT value FROM set_aside WHERE key = 'coins' AND type = 0"),
                       std::vector<std::string>{"NULL"});
             EXPECT_FALSE(now.count("coins")) << "an empty wallet is written at its first change";
         }},
        {"huge numbers",
         [&](const fs::path& p) {
             Write(p, {{"saveinfo", hugeProfile}, {"coins", R"({"coins":99999999999})"}});
         },
         false, AllBut(played(), {"saveinfo", "coins"}),
         [&](const GameRun&, const Records& now, Raw&) {
             // The text as found is kept under the key with .corrupt added, even though most of
             // its fields could be used.
             EXPECT_EQ(now.at("saveinfo.corrupt"), hugeProfile);
             EXPECT_EQ(now.at("coins.corrupt"), R"({"coins":99999999999})");
             // timePlayed falls back to 0 and this boot adds its second, giving 1; age falls back
             // to -1.
             EXPECT_EQ(now.at("saveinfo"),
                       R"({"timePlayed":1,"secrets":["secret_attic"],"currentChapter":"gamemode_farmhouse",)"
                       R"("chaptersAvailable":2,"age":-1})")
                 << "each bad field takes its default, the rest stays";
         }},
        {"non-finite numbers",
         [&](const fs::path& p) {
             Write(p, {{"settings", nonFiniteSettings}});
         },
         false, AllBut(played(), {"settings"}),
         [&](const GameRun&, const Records& now, Raw&) {
             EXPECT_EQ(now.at("settings.corrupt"), nonFiniteSettings);
             // Only brightness and sensitivity go to 0.5. The difficulty is still hard, so the
             // record was mended field by field and not replaced.
             EXPECT_EQ(
                 now.at("settings"),
                 R"({"brightness":0.5,"quality":2.0,"musicVolume":0.3,"SfxVolume":0.6,"sensitivity":0.5,)"
                 R"("tutorialMode":false,"currentDifficulty":"hard","autoOrientation":true,"language":2})");
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's own SetUp ran only once, before the first case. Emptying the directory
        // also removes the file the previous case had moved aside, which would spoil the count
        // below.
        fs::remove_all(dir_.path());
        SetUp();
        c.damage(dir_.path());
        // Taken before the boot, which may move this file and put a new one in its place.
        const std::string damaged = Bytes(db());

        const GameRun boot = RunGame(kBoot, dir_.path());
        ASSERT_EQ(boot.exitCode, 0) << boot.log;
        std::vector<fs::path> aside;
        // rfind from position 0 tests for the prefix alone. The extension check leaves out
        // SQLite's side files, whose names end in forms such as .db-wal.
        for (auto& e : fs::directory_iterator(dir_.path()))
            if (e.path().filename().string().rfind("profile.damaged-", 0) == 0 &&
                e.path().extension() == ".db")
                aside.push_back(e.path());
        if (c.fileMovedAside) {
            ASSERT_EQ(aside.size(), 1u) << boot.log;
            EXPECT_EQ(Bytes(aside[0]), damaged) << "the damaged file is kept as it was";
        } else {
            EXPECT_TRUE(aside.empty());
        }
        const Records now = Read(dir_.path());
        ExpectKept(played(), now, c.kept);
        {
            // The inner scope closes this connection before the next boot.
            Raw raw(db());
            c.check(boot, now, raw);
        }
        ExpectTheNextBootSaves(now);
    }
}

// The process dies right after the Nth commit of the boot, then the game boots again.
TEST_F(PlayedProfile, AKillDuringTheBootSavesLosesNothing) {
    int killed = 0;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("killed after commit " + std::to_string(n));
        fs::remove_all(dir_.path());
        SetUp();
        const GameRun run =
            RunGame(kBoot + " --dev", dir_.path(), "QUARB_KILL_AFTER_COMMITS=" + std::to_string(n));
        // A process ended by SIGKILL is reported as 128 + 9 = 137. A run with fewer than n commits
        // is never killed and must end normally.
        if (run.exitCode == 128 + SIGKILL)
            ++killed;
        else
            EXPECT_EQ(run.exitCode, 0) << run.log;
        const GameRun next = RunGame(kBoot, dir_.path());
        ASSERT_EQ(next.exitCode, 0) << next.log;
        ExpectKept(played(), Read(dir_.path()), AllBut(played(), {}));
    }
    // Without this count the test would also pass if the kill never happened.
    EXPECT_GE(killed, 2) << "the boot commits the settings and, at the end, the profile";
}

TEST(ProfileCrashTest, AKillDuringTheFirstBootLeavesAProfileTheNextBootCompletes) {
    // Kills a new profile's first boot after its first commit, then another's after the second,
    // and so on until a boot survives. If a first boot made five commits, n from 1 to 5 would be
    // killed and n = 6 would end the loop.
    for (int n = 1;; ++n) {
        SCOPED_TRACE("killed after commit " + std::to_string(n));
        TempDir dir;
        const GameRun run =
            RunGame(kBoot + " --dev", dir.path(), "QUARB_KILL_AFTER_COMMITS=" + std::to_string(n));
        if (run.exitCode == 0) break;  // the boot has fewer commits
        ASSERT_EQ(run.exitCode, 128 + SIGKILL) << run.log;
        const GameRun next = RunGame(kBoot, dir.path());
        ASSERT_EQ(next.exitCode, 0) << next.log;
        const Records r = Read(dir.path());
        for (const char* key : {"saveinfo", "settings", "inventory"})
            EXPECT_TRUE(r.count(key)) << key;
        EXPECT_EQ(r.at("customizations"),
                  R"({"itemValues":[{"type":0,"id":"multitool_default"},{"type":1,"id":"quarb_default"}]})");
        // A kill can fall between granting a skin and saving the rest. The next boot must complete
        // the set without granting again, so the value has to be exactly 1.
        for (const char* skin : {"multitool_default", "quarb_default"})
            EXPECT_NE(r.at("inventory").find(std::string(R"({"id":")") + skin + R"(","value":1})"),
                      std::string::npos)
                << skin << " is owned once: " << r.at("inventory");
        // The loop has no bound of its own; this stops it if boots go on being killed.
        ASSERT_LT(n, 30) << "the first boot never ended";
    }
}

TEST(ProfileLockTest, ASecondGameOnTheProfileKeepsItsSavesInMemory) {
    TempDir profile;
    bool busy = false;
    // The test process takes the lock itself and so plays the first game, which is why the message
    // below must name its own process id.
    auto held = engine::ProfileLock::Acquire(profile.path() / "quarb.lock", busy);
    ASSERT_TRUE(held.ok()) << held.error();

    const GameRun second = RunGame(kBoot, profile.path());
    EXPECT_EQ(second.exitCode, 0);
    // The messages are read from the captured output, because a game without the lock must not
    // write the profile's log.
    const std::string out = Bytes(profile.path() / "stdout.txt");
    EXPECT_NE(out.find("another Quarb is running on the profile " + profile.path().string()),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("is held by process " + std::to_string(getpid())), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(profile.path() / "profile.db")) << "nothing written to the profile";
    EXPECT_FALSE(fs::exists(profile.path() / "quarb.log")) << "nor to its log";

    // Releases the lock while the test is still running. The same boot on the same directory now
    // has to save, so the lock alone had kept the second game from writing.
    held->reset();
    const GameRun alone = RunGame(kBoot, profile.path());
    ASSERT_EQ(alone.exitCode, 0) << alone.log;
    EXPECT_TRUE(Read(profile.path()).count("saveinfo"));
}

}  // namespace

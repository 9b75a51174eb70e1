/*
 * Drives SaveChunk through saves, loads and a sign-in, and checks the stored text, the events
 * raised and the messages logged. A test makes a chunk for one key, lets an Owner count its loaded
 * and failed events, then compares the counts with what PlayerPrefs and the log hold. PlayerPrefs
 * stands for the local back end and FakeCloud for the remote one, which joins in once the sign-in
 * event is raised with true. The store, the log capture and the service hooks are shared by the
 * whole process, so the fixture resets them around each test.
 */
#include "common/save/save_chunk.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/save/save_services.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/storage/player_prefs.h"

namespace {

using engine::PlayerPrefs;

// Holds one field of each kind the archive has to handle: integer, string, float, list and flag.
// The order of calls in Serialize is the order of the keys in the stored text, which the round
// trip test compares literally.
struct CoinRecord {
    int coins = 0;
    std::string owner;
    float volume = 1.0f;
    std::vector<std::string> secrets;
    bool seen = false;
    void Serialize(engine::Archive& a) {
        a("coins", coins);
        a("owner", owner);
        a("volume", volume);
        a("secrets", secrets);
        a("seen", seen);
    }
};

// A second record type, so that a test can have two different SaveChunk instantiations alive at
// once.
struct AgeRecord {
    int age = -1;
    void Serialize(engine::Archive& a) { a("age", age); }
};

// Counts what reaches the owner of a chunk.
template <class T>
struct Owner {
    // The listeners are bound to this object's address, so an Owner has to stay where it was made
    // while its chunk can raise events. The template argument is deduced from the chunk.
    explicit Owner(SaveChunk<T>& chunk) {
        chunk.dataLoadedEvent.AddListener(this, &Owner::Loaded);
        chunk.failedToLoadDataEvent.AddListener(this, &Owner::Failed);
    }
    void Loaded(const T& r) {
        ++loaded;
        // Copied, so that a test can look at the record after the event has returned.
        record = r;
    }
    void Failed() { ++failed; }
    int loaded = 0;
    int failed = 0;
    T record;
};

// A cloud stand-in whose loaded event is shared by all its instances, as the games service's is.
class FakeCloud : public ISaveSystem {
  public:
    struct Write {
        std::string id, json;
        TimeSpan time;
    };
    void Save(const std::string& id, const std::string& json, TimeSpan time) override {
        writes.push_back({id, json, time});
    }
    // Answers before it returns. An empty answer raises this instance's failed event; other text
    // goes out as bytes through the shared loaded event, so listeners of other instances hear it
    // too and have to tell answers apart by id.
    void Load(const std::string& id) override {
        loads.push_back(id);
        if (answer.empty()) {
            failed.Invoke(id);
            return;
        }
        std::vector<std::uint8_t> bytes(answer.begin(), answer.end());
        shared().Invoke(id, bytes);
    }
    void Delete(const std::string&) override {}
    DataLoadedEvent& dataLoadedEvent() override { return shared(); }
    FailedToLoadDataEvent& failedToLoadDataEvent() override { return failed; }

    static DataLoadedEvent& shared() {
        // A function-local static is made on first use and lives until the process ends, so
        // listeners added to it can outlast the FakeCloud they were added through.
        static DataLoadedEvent e;
        return e;
    }
    // Kept in call order, so a test can compare the text sent here with the text in PlayerPrefs.
    std::vector<Write> writes;
    std::vector<std::string> loads;
    std::string answer;
    FailedToLoadDataEvent failed;
};

class SaveChunkTest : public ::testing::Test {
  protected:
    SaveChunkTest() {
        // The reset comes first so that it cannot undo the store and the log capture set up after
        // it.
        engine::StaticReset::ResetAll();
        PlayerPrefs::OpenInMemory();
        engine::Log::StartCapture();
    }
    ~SaveChunkTest() override {
        engine::Log::StopCapture();
        // Repeated on the way out, so that a factory, clock or listener set by one test does not
        // reach tests outside this fixture.
        engine::StaticReset::ResetAll();
    }
};

TEST_F(SaveChunkTest, RoundTripStoresExactlyTheRecordJson) {
    SaveChunk<CoinRecord> chunk("coins");
    Owner owner(chunk);
    CoinRecord r;
    r.coins = 42;
    // The quotes inside the name make the writer escape them and the reader undo it.
    r.owner = "Ann \"A\"";
    // 0.25 is exact in binary, so it prints as 0.25 with no trailing digits and the text can be
    // compared literally.
    r.volume = 0.25f;
    r.secrets = {"s1", "s2"};
    r.seen = true;
    chunk.Save(r);
    EXPECT_EQ(PlayerPrefs::GetString("coins"),
              R"({"coins":42,"owner":"Ann \"A\"","volume":0.25,"secrets":["s1","s2"],"seen":true})");
    // Nothing may be wrapped around the record, such as a version or a checksum: the stored text
    // is the plain dump.
    EXPECT_EQ(PlayerPrefs::GetString("coins"), engine::ToJsonRecord(r).dump());
    chunk.Load();
    ASSERT_EQ(owner.loaded, 1);
    EXPECT_EQ(owner.failed, 0);
    EXPECT_EQ(owner.record.coins, 42);
    EXPECT_EQ(owner.record.owner, r.owner);
    EXPECT_FLOAT_EQ(owner.record.volume, 0.25f);
    EXPECT_EQ(owner.record.secrets, r.secrets);
    EXPECT_TRUE(owner.record.seen);
}

// A key that was never stored is the normal first start, and the failed event is the owner's cue
// to make its defaults. Raising it twice would make the owner do that twice.
TEST_F(SaveChunkTest, MissingKeyRaisesOnlyTheFailedEventOnce) {
    SaveChunk<CoinRecord> chunk("coins");
    Owner owner(chunk);
    chunk.Load();
    EXPECT_EQ(owner.failed, 1);
    EXPECT_EQ(owner.loaded, 0);
}

TEST_F(SaveChunkTest, EmptyTextLogsAndRaisesNothing) {
    // The key exists here but has no text, which is a case apart from a missing key: the owner
    // gets no answer of either kind, only the log tells of it, and no copy is set aside.
    PlayerPrefs::SetString("coins", "");
    SaveChunk<CoinRecord> chunk("coins");
    Owner owner(chunk);
    chunk.Load();
    EXPECT_EQ(owner.failed, 0);
    EXPECT_EQ(owner.loaded, 0);
    EXPECT_TRUE(engine::Log::CapturedContains("coins was null, not loading"));
    EXPECT_FALSE(PlayerPrefs::HasKey("coins.corrupt"));
}

struct MalformedCase {
    const char* name;
    const char* text;
};

TEST_F(SaveChunkTest, MalformedTextIsKeptAsideAndDefaultsFollow) {
    // "[1,2]" and "null" are valid JSON, so they get past the parser and are refused for not being
    // objects. The bytes ff and fe never occur in valid UTF-8.
    const MalformedCase cases[] = {
        {"truncated", R"({"coins":4)"},
        {"not json", "coins=4"},
        {"not an object", "[1,2]"},
        {"null", "null"},
        {"invalid utf-8", "{\"owner\":\"\xff\xfe\"}"},
    };
    for (auto& c : cases) {
        // The store and the log are emptied for each case, since a copy or message left by the
        // case before would satisfy the checks below.
        PlayerPrefs::DeleteAll();
        engine::Log::ClearCapture();
        PlayerPrefs::SetString("coins", c.text);
        SaveChunk<CoinRecord> chunk("coins");
        int failures = 0;
        // The owner makes its defaults and saves them, as the owners do.
        chunk.failedToLoadDataEvent.AddListener(
            Orvak::Common::Utility::SecureEvent<>::Bind(&chunk, &failures, [&] {
                ++failures;
                // This save overwrites "coins" while the event is still being raised. The check on
                // "coins.corrupt" therefore holds only if the chunk took hold of the bad text
                // before it raised the event.
                chunk.Save(CoinRecord{});
            }));
        Owner owner(chunk);
        chunk.Load();
        EXPECT_EQ(failures, 1) << c.name;
        EXPECT_EQ(owner.loaded, 0) << c.name;
        EXPECT_EQ(PlayerPrefs::GetString("coins.corrupt"), c.text) << c.name;
        EXPECT_EQ(PlayerPrefs::GetString("coins"), chunk.ToJson(CoinRecord{})) << c.name;
        EXPECT_TRUE(engine::Log::CapturedContains("the stored text is kept under \"coins.corrupt\""))
            << c.name;
    }
}

// A record with its own checks, as the owners' records have.
struct CheckedRecord {
    int coins = 0;
    float volume = 0.75f;
    std::string owner = "nobody";
    void Serialize(engine::Archive& a) {
        a("coins", coins);
        a("volume", volume);
        a("owner", owner);
    }
    // Runs on values that were read without complaint. The last argument repeats the member's
    // initialiser, so a field falls back to the same value whether it was unreadable or out of
    // range: a volume of null and a volume of 1.5 both end as 0.75.
    void Check(RecordCheck& check) {
        check.Range("coins", coins, 0, 1000, 0);
        check.Range("volume", volume, 0.0f, 1.0f, 0.75f);
    }
};

TEST_F(SaveChunkTest, ABadFieldCostsThatFieldOnly) {
    struct Case {
        const char* name;
        const char* text;
        int coins;
        float volume;
        const char* logged;
    };
    // The first five cases fail while a field is read, the last one in Check. 3000000000 is above
    // the 32-bit limit of 2147483647, 18446744073709551615 fits only an unsigned 64-bit integer,
    // and 1e39 is above the largest float, about 3.4e38. The last case has two bad fields, and
    // both are replaced: -5 by 0 and 1.5 by 0.75.
    const Case cases[] = {
        {"wrong type", R"({"coins":"four","volume":0.5,"owner":"Ann"})", 0, 0.5f,
         "\"coins\": /coins: expected an integer, found a string; the default applies"},
        {"null number (as older builds wrote infinity)", R"({"coins":7,"volume":null,"owner":"Ann"})", 7,
         0.75f, "/volume: expected a number, found null; the default applies"},
        {"integer beyond 32 bits", R"({"coins":3000000000,"volume":0.5,"owner":"Ann"})", 0, 0.5f,
         "/coins: out of range: expected an integer from -2147483648 to 2147483647, found 3000000000"},
        {"integer beyond 64 bits", R"({"coins":18446744073709551615,"volume":0.5,"owner":"Ann"})", 0, 0.5f,
         "found 18446744073709551615"},
        {"float beyond 32 bits", R"({"coins":7,"volume":1e39,"owner":"Ann"})", 7, 0.75f,
         "/volume: out of range: found 1e+39, more than a 32-bit float holds"},
        {"outside the record's range", R"({"coins":-5,"volume":1.5,"owner":"Ann"})", 0, 0.75f,
         "\"coins\": volume: 1.5 is out of range (0 to 1); the default 0.75 applies"},
    };
    for (auto& c : cases) {
        // Names the case in each failure below, including the ASSERT, which would leave the test
        // with the remaining cases not run.
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        engine::Log::ClearCapture();
        PlayerPrefs::SetString("coins", c.text);
        SaveChunk<CheckedRecord> chunk("coins");
        Owner owner(chunk);
        chunk.Load();
        ASSERT_EQ(owner.loaded, 1);
        EXPECT_EQ(owner.failed, 0);
        EXPECT_EQ(owner.record.coins, c.coins);
        EXPECT_FLOAT_EQ(owner.record.volume, c.volume);
        EXPECT_EQ(owner.record.owner, "Ann") << "the rest of the record stays";
        EXPECT_TRUE(engine::Log::CapturedContains(c.logged));
        EXPECT_EQ(PlayerPrefs::GetString("coins.corrupt"), c.text);
        // The repaired record replaces the stored text, while the original stays under
        // "coins.corrupt".
        EXPECT_EQ(PlayerPrefs::GetString("coins"), chunk.ToJson(owner.record)) << "written back whole";
    }
}

TEST_F(SaveChunkTest, AGoodRecordKeepsNothingAside) {
    // Both values sit on the edge of their range, 1000 at the top and 0 at the bottom, so the
    // limits are inclusive. The volume is also written as an integer, which a float field has to
    // accept without a message.
    PlayerPrefs::SetString("coins", R"({"coins":1000,"volume":0,"owner":"Ann"})");
    SaveChunk<CheckedRecord> chunk("coins");
    Owner owner(chunk);
    chunk.Load();
    EXPECT_EQ(owner.record.coins, 1000);
    EXPECT_FALSE(PlayerPrefs::HasKey("coins.corrupt"));
    EXPECT_TRUE(engine::Log::Captured().empty());
}

TEST_F(SaveChunkTest, NumbersThatAreNotFiniteAreNeverWritten) {
    struct Nested {
        float f = 0;
        void Serialize(engine::Archive& a) { a("f", f); }
    };
    struct Record {
        float volume = 0.75f;
        std::vector<float> curve;
        std::vector<Nested> parts;
        int coins = 3;
        void Serialize(engine::Archive& a) {
            a("volume", volume);
            a("curve", curve);
            a("parts", parts);
            a("coins", coins);
        }
    };
    Record r;
    r.volume = std::numeric_limits<float>::infinity();
    // A list element cannot be left out as a field can, because the later ones would move up; it
    // is written as 0.0 instead.
    r.curve = {1.0f, std::numeric_limits<float>::quiet_NaN()};
    r.parts = {Nested{-std::numeric_limits<float>::infinity()}, Nested{2.0f}};
    SaveChunk<Record> chunk("curves");
    chunk.Save(r);
    // The infinite volume is gone from the text, so a later load gives it its default of 0.75. The
    // first part loses its only field but stays as {}, which keeps the second part at index 1.
    EXPECT_EQ(PlayerPrefs::GetString("curves"), R"({"curve":[1.0,0.0],"parts":[{},{"f":2.0}],"coins":3})");
    EXPECT_TRUE(engine::Log::CapturedContains("\"curves\": /volume is inf; it is not saved"));
    EXPECT_TRUE(engine::Log::CapturedContains("/parts/0/f is -inf"));
}

TEST_F(SaveChunkTest, FieldsNoLongerKnownAreDroppedWithAWarning) {
    // An unknown field is no damage: the load still succeeds and the log carries a warning.
    PlayerPrefs::SetString("coins", R"({"coins":9,"retired":true})");
    SaveChunk<CoinRecord> chunk("coins");
    Owner owner(chunk);
    chunk.Load();
    ASSERT_EQ(owner.loaded, 1);
    EXPECT_EQ(owner.record.coins, 9);
    EXPECT_EQ(owner.record.volume, 1.0f) << "a missing field keeps its default";
    EXPECT_TRUE(engine::Log::CapturedContains("the stored field /retired is no longer known"));
}

TEST_F(SaveChunkTest, TwoChunkTypesNeverAnswerEachOther) {
    PlayerPrefs::SetString("coins", R"({"coins":1})");
    SaveChunk<CoinRecord> coins("coins");
    SaveChunk<AgeRecord> ages("saveinfo");
    Owner coinOwner(coins);
    Owner ageOwner(ages);
    // Only "coins" is stored, so this load has to fail, and a chunk that listened to the other's
    // key would move one of the counters checked below.
    ages.Load();
    EXPECT_EQ(ageOwner.failed, 1);
    EXPECT_EQ(coinOwner.failed + coinOwner.loaded, 0);
    coins.Load();
    EXPECT_EQ(coinOwner.loaded, 1);
    EXPECT_EQ(ageOwner.loaded, 0);
    EXPECT_EQ(ageOwner.failed, 1);
}

TEST_F(SaveChunkTest, AFailedLoadOnASharedBackEndAnswersOnlyItsOwnChunk) {
    auto cloud = std::make_shared<FakeCloud>();
    SaveServices::SetCloudSaveSystemFactory([&] { return cloud; });
    // Signed in before these chunks are made, so both listen to the one cloud back end.
    {
        // These two chunks exist only to be there when the sign-in is raised. They end with the
        // block, while the cloud back end stays in place for the chunks made after it.
        SaveChunk<CoinRecord> first("coins");
        SaveChunk<AgeRecord> second("saveinfo");
        SaveServices::userAuthenticatedEvent().Invoke(true);
    }
    SaveChunk<CoinRecord> coins("coins");
    SaveChunk<AgeRecord> ages("saveinfo");
    Owner coinOwner(coins);
    Owner ageOwner(ages);
    // Raised straight on the back end, so both chunks hear it and only the id tells them whose
    // failure it is.
    cloud->failed.Invoke("saveinfo");
    EXPECT_EQ(ageOwner.failed, 1);
    EXPECT_EQ(coinOwner.failed, 0) << "one record's failure must not reset another's data";
    cloud->answer = R"({"age":30})";
    // Nothing is stored locally under "saveinfo", so the one loaded event counted here comes from
    // the cloud's answer.
    ages.Load();
    EXPECT_EQ(ageOwner.loaded, 1);
    EXPECT_EQ(coinOwner.loaded, 0);
}

TEST_F(SaveChunkTest, AfterSignInSavesGoToBothBackEnds) {
    auto cloud = std::make_shared<FakeCloud>();
    int made = 0;
    SaveServices::SetCloudSaveSystemFactory([&] {
        ++made;
        return cloud;
    });
    // A fixed clock lets the play time sent with a cloud write be compared exactly.
    SaveServices::SetPlayTimeClock(
        [] { return std::chrono::duration_cast<TimeSpan>(std::chrono::seconds(42)); });
    SaveChunk<CoinRecord> chunk("coins");
    Owner owner(chunk);
    chunk.Save(CoinRecord{5});
    chunk.Load();
    ASSERT_EQ(owner.loaded, 1);

    SaveServices::userAuthenticatedEvent().Invoke(false);
    EXPECT_EQ(made, 0) << "a failed sign-in changes nothing";
    EXPECT_EQ(SaveChunk<CoinRecord>::cloudSaveSystem(), nullptr);

    // Differs from the 5 stored locally, so a cloud answer that reached the owner would show in
    // its record.
    cloud->answer = R"({"coins":999})";
    // Sign-in makes the back end and asks it for "coins" at once. This chunk was made before the
    // sign-in, unlike those in the test above, and its owner keeps the local record.
    SaveServices::userAuthenticatedEvent().Invoke(true);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(cloud->loads, std::vector<std::string>{"coins"});
    EXPECT_EQ(owner.loaded, 1) << "the cloud answer reaches no owner";
    EXPECT_EQ(owner.record.coins, 5);

    chunk.Save(CoinRecord{6});
    ASSERT_EQ(cloud->writes.size(), 1u);
    EXPECT_EQ(cloud->writes[0].id, "coins");
    // Both back ends get the same text, so neither copy can differ from the other in form.
    EXPECT_EQ(cloud->writes[0].json, PlayerPrefs::GetString("coins"));
    EXPECT_EQ(cloud->writes[0].time, std::chrono::seconds(42));
}

TEST_F(SaveChunkTest, NoCloudBackEndKeepsRecordsLocal) {
    SaveChunk<CoinRecord> chunk("coins");
    // No factory has been set, so a successful sign-in leaves the cloud back end null, and Save
    // has to cope with that.
    SaveServices::userAuthenticatedEvent().Invoke(true);
    EXPECT_EQ(SaveChunk<CoinRecord>::cloudSaveSystem(), nullptr);
    chunk.Save(CoinRecord{2});
    EXPECT_EQ(PlayerPrefs::GetString("coins"), chunk.ToJson(CoinRecord{2}));
}

}  // namespace

/*
 * Checks the JSON text written from, and read into, types that list their fields in a Serialize
 * method. One method serves both directions, because the archive gets a key and a reference to the
 * field.
 */
#include <gtest/gtest.h>

#include "engine/core/archive.h"

namespace {

struct Record {
    int timePlayed = 0;
    std::vector<std::string> secrets;
    std::string currentChapter;
    float volume = 0.5f;
    bool flag = false;
    // The order of these calls is the order of the keys in the written text.
    void Serialize(engine::Archive& a) {
        a("timePlayed", timePlayed);
        a("secrets", secrets);
        a("currentChapter", currentChapter);
        a("volume", volume);
        a("flag", flag);
    }
};

TEST(ArchiveTest, RecordsAreCompactInDeclarationOrder) {
    Record r;
    r.secrets = {"a"};
    EXPECT_EQ(engine::ToJsonText(r),
              R"({"timePlayed":0,"secrets":["a"],"currentChapter":"","volume":0.5,"flag":false})");
}

TEST(ArchiveTest, ReadingRecordTexts) {
    struct Case {
        const char* text;
        bool ok;
        int timePlayed;
    };
    const Case cases[] = {
        {R"({"timePlayed":7,"secrets":[],"currentChapter":"x"})", true, 7},
        {"", true, 3},  // nothing to read: the record keeps what it had
        {"{not json", false, 3},
        {R"({"timePlayed":"seven"})", false, 3},
        {"[1,2]", false, 3},
    };
    for (auto& c : cases) {
        Record r;
        // 3 differs from the default 0 and from the 7 in the text, so a reset record and a filled
        // one both show.
        r.timePlayed = 3;
        auto s = engine::FromJsonText(c.text, r, "saveinfo");
        EXPECT_EQ(s.ok(), c.ok) << c.text;
        EXPECT_EQ(r.timePlayed, c.timePlayed) << c.text;
        if (!s.ok()) {
            EXPECT_NE(s.error().find("saveinfo"), std::string::npos) << s.error();
        }
    }
}

}  // namespace

namespace {

TEST(ArchiveTest, FloatsAreWrittenAsTheirShortestText) {
    struct F {
        // 0.8 has no exact binary form; printed with a double's digits it would read
        // 0.800000011920929.
        float a = 0.8f;
        float b = 0.75f;
        float c = 1e-7f;
        void Serialize(engine::Archive& ar) {
            ar("a", a);
            ar("b", b);
            ar("c", c);
        }
    } f;
    EXPECT_EQ(engine::ToJsonText(f), R"({"a":0.8,"b":0.75,"c":1e-07})");
    F back;
    // The defaults of F equal the expected values and would hide a read that did nothing.
    back.a = back.b = back.c = 0;
    ASSERT_TRUE(engine::FromJsonText(engine::ToJsonText(f), back, "f").ok());
    EXPECT_EQ(back.a, 0.8f);
    EXPECT_EQ(back.c, 1e-7f);
}

}  // namespace

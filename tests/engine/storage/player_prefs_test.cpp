/*
 * Checks the static key-value interface that a program uses for its settings, both backed by a
 * file and held in memory. The interface has one current store for the whole process, which Open,
 * OpenInMemory and Close replace, so the tests pass values to each other unless it is reset.
 */
#include "engine/storage/player_prefs.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/key_value_store.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

class PlayerPrefsTest : public ::testing::Test {
  protected:
    PlayerPrefsTest() { PlayerPrefs::OpenInMemory(); }
    // This body runs before dir_ is destroyed, so the file is let go before its directory.
    ~PlayerPrefsTest() override { PlayerPrefs::OpenInMemory(); }
    quarb_test::TempDir dir_;
};

TEST_F(PlayerPrefsTest, ValuesSurviveReopeningTheFile) {
    auto file = dir_.path() / "profile.db";
    ASSERT_TRUE(PlayerPrefs::Open(file).ok());
    EXPECT_TRUE(PlayerPrefs::isPersistent());
    EXPECT_EQ(PlayerPrefs::path(), file);
    PlayerPrefs::SetString("coins", R"({"coins":3})");
    PlayerPrefs::SetInt("count", 7);
    PlayerPrefs::SetFloat("volume", 0.5f);
    ASSERT_TRUE(PlayerPrefs::Save().ok());
    // Closing in between means the values read after the second Open come from the file.
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("coins")) << "closed: nothing of the file is left in memory";

    ASSERT_TRUE(PlayerPrefs::Open(file).ok());
    EXPECT_EQ(PlayerPrefs::GetString("coins"), R"({"coins":3})");
    EXPECT_EQ(PlayerPrefs::GetInt("count"), 7);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    PlayerPrefs::DeleteKey("count");
    EXPECT_FALSE(PlayerPrefs::HasKey("count"));
}

TEST_F(PlayerPrefsTest, InMemoryReadsLikeTheStore) {
    PlayerPrefs::SetInt("i", 3);
    PlayerPrefs::SetFloat("f", -2.75f);
    PlayerPrefs::SetString("s", "text");
    EXPECT_FALSE(PlayerPrefs::isPersistent());
    EXPECT_TRUE(PlayerPrefs::Save().ok());
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("i"), 3.0f);
    // The fraction is dropped towards zero, so -2.75 gives -2 and not -3.
    EXPECT_EQ(PlayerPrefs::GetInt("f"), -2);
    EXPECT_EQ(PlayerPrefs::GetInt("s", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetString("missing", "d"), "d");
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("s"));
}

TEST_F(PlayerPrefsTest, AFileThatCannotBeOpenedLeavesValuesInMemory) {
    // A plain file in place of the directory makes the open fail; values must still be usable
    // afterwards.
    const auto blocker = dir_.path() / "not-a-directory";
    std::ofstream(blocker) << "x";
    auto s = PlayerPrefs::Open(blocker / "profile.db");
    EXPECT_FALSE(s.ok());
    EXPECT_FALSE(PlayerPrefs::isPersistent());
    PlayerPrefs::SetInt("still", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("still"), 1);
}

}  // namespace
}  // namespace engine

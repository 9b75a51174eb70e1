/*
 * Checks the mapping from key names to key codes with a table of spellings, then the way back for
 * a few keys. Configuration or script text can thus be matched without regard to one exact form.
 */
#include "engine/input/key_code.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct NameCase {
    const char* name;
    KeyCode key;
};

class KeyCodeNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(KeyCodeNameTest, Resolves) {
    EXPECT_EQ(KeyCodeFromName(GetParam().name), GetParam().key) << GetParam().name;
}

// Letter case does not matter, and "left shift" and "LeftShift" are the same key. A bare digit
// means the Alpha key. Empty and unknown names give None, not an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyCodeNameTest,
    ::testing::Values(NameCase{"a", KeyCode::A}, NameCase{"Z", KeyCode::Z}, NameCase{"space", KeyCode::Space},
                      NameCase{"Escape", KeyCode::Escape}, NameCase{"left shift", KeyCode::LeftShift},
                      NameCase{"LeftShift", KeyCode::LeftShift}, NameCase{"f12", KeyCode::F12},
                      NameCase{"F1", KeyCode::F1}, NameCase{"up", KeyCode::UpArrow},
                      NameCase{"UpArrow", KeyCode::UpArrow}, NameCase{"1", KeyCode::Alpha1},
                      NameCase{"Alpha0", KeyCode::Alpha0}, NameCase{"mouse 0", KeyCode::Mouse0},
                      NameCase{"return", KeyCode::Return}, NameCase{"", KeyCode::None},
                      NameCase{"no such key", KeyCode::None}));

// The name produced for a key must be one the parser accepts, or a written name could not be read
// again.
TEST(KeyCodeTest, CanonicalNamesReadBack) {
    for (KeyCode k : {KeyCode::A, KeyCode::LeftShift, KeyCode::F12, KeyCode::UpArrow, KeyCode::Alpha5})
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(k)), k) << KeyCodeName(k);
}

}  // namespace
}  // namespace engine

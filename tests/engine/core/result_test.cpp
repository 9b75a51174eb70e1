/*
 * Checks that a Result or Status built from an Error reads as false and gives back its message and
 * code.
 */
#include "engine/core/result.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// The sign is tested before the capacity: -1 fails plainly, while 9 against 4 gives Truncated with
// "only 4 fit".
Result<std::vector<int>> FirstN(int n, int capacity) {
    if (n < 0) return Error{"negative count"};
    if (n > capacity) return Error{"only " + std::to_string(capacity) + " fit", ErrorCode::Truncated};
    return std::vector<int>(n, 1);
}

TEST(ResultTest, ErrorsTellFailuresFromCutAnswers) {
    auto failed = FirstN(-1, 4);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.code(), ErrorCode::Failed);  // the default for plain messages
    EXPECT_EQ(failed.error(), "negative count");

    auto cut = FirstN(9, 4);
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.code(), ErrorCode::Truncated);

    Status partial = Error{"path ends short", ErrorCode::Partial};
    ASSERT_FALSE(partial);
    EXPECT_EQ(partial.code(), ErrorCode::Partial);
    EXPECT_EQ(partial.error(), "path ends short");
}

}  // namespace
}  // namespace engine

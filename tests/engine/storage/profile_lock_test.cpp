/*
 * Checks a lock file that lets one holder use a profile at a time. Acquire reports through its
 * flag whether a failure means that somebody else holds the lock.
 */
#include "engine/storage/profile_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace engine {
namespace {

TEST(ProfileLockTest, OneHolderAtATime) {
    quarb_test::TempDir dir;
    const auto file = dir.path() / "quarb.lock";
    // Starts as true, so the check below shows that Acquire clears it.
    bool busy = true;
    auto first = ProfileLock::Acquire(file, busy);
    ASSERT_TRUE(first.ok()) << first.error();
    EXPECT_FALSE(busy);
    std::string holder;
    std::getline(std::ifstream(file), holder);
    EXPECT_EQ(holder, "process " + std::to_string(getpid()));

    // The same process asks again and must be refused.
    auto second = ProfileLock::Acquire(file, busy);
    ASSERT_FALSE(second.ok());
    EXPECT_TRUE(busy);
    EXPECT_NE(second.error().find("is held by process " + std::to_string(getpid())), std::string::npos)
        << second.error();

    // Destroys the lock object inside the result, which releases the file.
    first->reset();
    auto again = ProfileLock::Acquire(file, busy);
    EXPECT_TRUE(again.ok()) << "released with its holder";
}

TEST(ProfileLockTest, AFileThatCannotBeMadeIsNoBusyProfile) {
    quarb_test::TempDir dir;
    bool busy = true;
    auto lock = ProfileLock::Acquire(dir.path() / "missing" / "quarb.lock", busy);
    ASSERT_FALSE(lock.ok());
    EXPECT_FALSE(busy);
    EXPECT_NE(lock.error().find("missing/quarb.lock"), std::string::npos) << lock.error();
}

}  // namespace
}  // namespace engine

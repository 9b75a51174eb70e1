// A writer process killed at arbitrary moments must leave one complete generation on disk.
#include "engine/storage/key_value_store.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

namespace engine {
namespace {

// Forks a writer that flushes numbered generations without pause, kills it after a random delay
// and reopens the store to see what survived. Content derives the whole record from its generation
// number, so the parent can rebuild the expected bytes from the header alone. Each round continues
// from the last generation seen.
constexpr std::size_t kRecordSize = 2048;
// Four characters of "gen ", ten digits and the newline.
constexpr std::size_t kHeaderSize = 15;

// Header "gen 0000000042\n" then filler that also depends on the generation, so a record mixing
// two generations cannot pass.
std::string Content(std::uint32_t gen) {
    char header[32];
    std::snprintf(header, sizeof header, "gen %010u\n", gen);
    std::string s(header);
    for (std::size_t i = s.size(); i < kRecordSize; ++i) {
        // 31 leaves 5 when divided by 26, so from one generation to the next the letter at every
        // position changes.
        s += static_cast<char>('a' + (gen * 31u + i * 7u) % 26u);
    }
    return s;
}

bool ParseGeneration(const std::string& s, std::uint32_t& gen) {
    if (s.size() < kHeaderSize || s.compare(0, 4, "gen ") != 0) return false;
    const char* begin = s.data() + 4;
    const char* end = s.data() + 14;
    auto [ptr, ec] = std::from_chars(begin, end, gen);
    // All ten digits must be consumed; a number cut short by another character is rejected.
    return ec == std::errc() && ptr == end;
}

[[noreturn]] void WriteForever(const std::filesystem::path& file, std::uint32_t firstGen) {
    auto store = KeyValueStore::Open(file);
    // _exit ends the forked child without running the exit handlers and stream flushes inherited
    // from the test process.
    if (!store.ok()) _exit(2);
    for (std::uint32_t gen = firstGen;; ++gen) {
        (*store)->SetString("record", Content(gen));
        (*store)->SetInt("generation", static_cast<std::int32_t>(gen));
        if (!(*store)->Flush().ok()) _exit(3);
    }
}

TEST(KeyValueStoreCrashTest, KilledWriterLeavesOneWholeGeneration) {
    quarb_test::TempDir dir;
    const auto file = dir.path() / "prefs.db";
    std::minstd_rand rng(20240611);
    std::uniform_int_distribution<int> sleepMs(2, 40);

    std::uint32_t lastSeen = 0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        // The child never returns from this call, so only the parent runs the checks.
        if (child == 0) WriteForever(file, lastSeen + 1);

        std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs(rng)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited by itself with " << WEXITSTATUS(status);

        auto store = KeyValueStore::Open(file);
        ASSERT_TRUE(store.ok()) << store.error();
        if (!(*store)->HasKey("record")) {
            EXPECT_EQ(lastSeen, 0u) << "a flushed record was lost";
            EXPECT_FALSE((*store)->HasKey("generation"));
            // A kill before the first flush leaves no record, which is valid only while none has
            // been seen.
            continue;
        }
        const std::string record = (*store)->GetString("record");
        std::uint32_t gen = 0;
        ASSERT_TRUE(ParseGeneration(record, gen)) << "torn header: " << record.substr(0, kHeaderSize);
        ASSERT_EQ(record, Content(gen)) << "torn record of generation " << gen;
        EXPECT_EQ((*store)->GetInt("generation"), static_cast<std::int32_t>(gen))
            << "records of one flush were split";
        // Equal is allowed: the writer may die before its first flush of the round.
        EXPECT_GE(gen, lastSeen);
        lastSeen = gen;
    }
    EXPECT_GT(lastSeen, 0u) << "no kill happened after a flush";
}

}  // namespace
}  // namespace engine

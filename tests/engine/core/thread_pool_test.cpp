// The worker pool: every job once, on any number of workers, nested calls and failing jobs.
#include "engine/core/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

TEST(ThreadPoolTest, RunsEveryJobOnceWhateverTheWorkers) {
    // With no workers the calling thread has to do the jobs itself, so ParallelFor must not depend
    // on a worker being there.
    for (size_t workers : {0u, 1u, 4u}) {
        ThreadPool pool(workers);
        EXPECT_EQ(pool.workers(), workers);
        for (size_t count : {0u, 1u, 7u, 500u}) {
            // One counter per job, starting at zero. A total could hide one job skipped and
            // another run twice.
            std::vector<std::atomic<int>> runs(count);
            pool.ParallelFor(count, [&](size_t i) { runs[i].fetch_add(1); });
            for (size_t i = 0; i < count; ++i)
                ASSERT_EQ(runs[i].load(), 1) << workers << " workers, job " << i << " of " << count;
        }
    }
}

TEST(ThreadPoolTest, ANestedCallRunsOnTheCallingJob) {
    ThreadPool pool(3);
    std::atomic<int> inner{0};
    // Eight outer jobs with five inner ones make 40. The inner call uses the same pool, so waiting
    // for a free worker could block forever.
    pool.ParallelFor(8, [&](size_t) { pool.ParallelFor(5, [&](size_t) { inner.fetch_add(1); }); });
    EXPECT_EQ(inner.load(), 40);
}

TEST(ThreadPoolTest, AFailingJobIsReportedAfterTheOthersRan) {
    ThreadPool pool(3);
    std::atomic<int> ran{0};
    EXPECT_THROW(pool.ParallelFor(50,
                                  [&](size_t i) {
                                      // Counted before the throw, so the failing job is included
                                      // in the 50. The exception reaches the caller of
                                      // ParallelFor.
                                      ran.fetch_add(1);
                                      if (i == 10) throw std::runtime_error("job 10");
                                  }),
                 std::runtime_error);
    EXPECT_EQ(ran.load(), 50);
    // The pool still works afterwards.
    std::atomic<int> again{0};
    pool.ParallelFor(20, [&](size_t) { again.fetch_add(1); });
    EXPECT_EQ(again.load(), 20);
}

}  // namespace
}  // namespace engine

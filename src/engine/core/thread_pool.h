#pragma once
// A small pool of worker threads for work that splits into independent jobs (the navigation
// tiles). The caller takes part in the work and gets control back when every job has run, so
// results stay in the caller's hands and its order; the jobs themselves must not touch the
// scene.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class ThreadPool {
  public:
    // `workers` threads besides the caller; none means the caller runs every job itself.
    explicit ThreadPool(size_t workers);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The process's pool: one worker per core besides the caller's, started on first use.
    static ThreadPool& Shared();

    size_t workers() const { return threads_.size(); }

    // Runs job(0) .. job(count - 1), each once, on the workers and the calling thread, and
    // returns when all have finished. The first exception a job throws is thrown here, after
    // the others have finished. Calls from inside a job run their jobs on the calling thread.
    void ParallelFor(size_t count, const std::function<void(size_t)>& job);

  private:
    struct Batch;
    void WorkerLoop();
    static void RunJobs(Batch& b);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    Batch* batch_ = nullptr;
    unsigned long long batchSerial_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
    std::mutex callers_;  // one batch at a time
};

}  // namespace engine

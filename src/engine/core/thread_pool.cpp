#include "engine/core/thread_pool.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
// Set while this thread runs jobs: a nested ParallelFor runs on it alone instead of waiting for
// workers that may all be busy with the outer batch.
thread_local bool t_inJob = false;
}  // namespace

struct ThreadPool::Batch {
    const std::function<void(size_t)>* job = nullptr;
    size_t count = 0;
    std::atomic<size_t> next{0};
    int active = 0;  // workers inside RunJobs, under the pool's mutex
    std::mutex errorMutex;
    std::exception_ptr error;
};

ThreadPool::ThreadPool(size_t workers) {
    threads_.reserve(workers);
    for (size_t i = 0; i < workers; ++i)
        threads_.emplace_back([this] { WorkerLoop(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard l(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_)
        t.join();
}

ThreadPool& ThreadPool::Shared() {
    static ThreadPool pool(std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 16) - 1);
    return pool;
}

void ThreadPool::RunJobs(Batch& b) {
    bool outer = t_inJob;
    t_inJob = true;
    for (size_t i; (i = b.next.fetch_add(1)) < b.count;) {
        try {
            (*b.job)(i);
        } catch (...) {
            std::lock_guard l(b.errorMutex);
            if (!b.error) b.error = std::current_exception();
        }
    }
    t_inJob = outer;
}

void ThreadPool::WorkerLoop() {
    unsigned long long seen = 0;
    for (;;) {
        Batch* b = nullptr;
        {
            std::unique_lock l(mutex_);
            wake_.wait(l, [&] { return stopping_ || (batch_ && batchSerial_ != seen); });
            if (stopping_) return;
            seen = batchSerial_;
            b = batch_;
            ++b->active;
        }
        RunJobs(*b);
        std::lock_guard l(mutex_);
        if (--b->active == 0) done_.notify_all();
    }
}

void ThreadPool::ParallelFor(size_t count, const std::function<void(size_t)>& job) {
    if (count == 0) return;
    Batch b;
    b.job = &job;
    b.count = count;
    if (threads_.empty() || count == 1 || t_inJob) {
        RunJobs(b);
    } else {
        std::lock_guard one(callers_);
        {
            std::lock_guard l(mutex_);
            batch_ = &b;
            ++batchSerial_;
        }
        wake_.notify_all();
        RunJobs(b);
        std::unique_lock l(mutex_);
        // Every job is taken by now; wait for the workers still running theirs.
        batch_ = nullptr;
        done_.wait(l, [&] { return b.active == 0; });
    }
    if (b.error) std::rethrow_exception(b.error);
}

}  // namespace engine

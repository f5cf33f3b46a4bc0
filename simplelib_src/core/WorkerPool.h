// WorkerPool: a fixed set of threads that run jobs from one queue, in the order given.
//
// Jobs are plain functions; whatever they touch is theirs to guard. A job that throws
// does not stop its thread: the first exception is kept and handed to the owner by
// waitAll (rethrown there) or takeError; one nobody took is written to standard error when
// the pool is destroyed. Destruction runs the jobs still queued, then joins the threads;
// an owner that does not want them drops them first (dropPending).
//
// Depends on: the standard thread library.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
public:
    using Job = std::function<void()>;

    // nbThreads 0 or less: one per processor core (nbCores()).
    explicit WorkerPool(int nbThreads = 0);
    // The processor cores the machine reports, at least one.
    static int nbCores();
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void submit(Job job);
    // Waits until every job submitted so far has run, then rethrows the first exception a
    // job threw since the last wait or take (the other jobs still ran).
    void waitAll();
    // Removes the jobs no thread has started; returns how many.
    int dropPending();
    // The first exception a job threw since the last wait or take, cleared; null when none.
    std::exception_ptr takeError();

    int getNbThreads() const { return (int)threads.size(); }
    // Jobs queued or running.
    int getNbUnfinished() const;

private:
    void work();

    mutable std::mutex mutex;
    std::condition_variable jobQueued;
    std::condition_variable jobFinished;
    std::deque<Job> queue;
    int nbRunning = 0;
    bool stopping = false;
    std::exception_ptr firstError;
    std::vector<std::thread> threads;
};

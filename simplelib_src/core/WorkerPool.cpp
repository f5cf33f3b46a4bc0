/*
 * Runs jobs on a fixed set of threads that share one queue under one mutex. submit appends and
 * wakes one worker; work pops a job, runs it unlocked, keeps the first exception and wakes waiters
 * when the queue is empty and nothing runs. waitAll blocks until then and rethrows that first
 * error; takeError hands it out without waiting. The destructor lets workers drain the queue,
 * joins them, and prints an error nobody took.
 */
#include "core/WorkerPool.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

namespace {

std::string describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

}  // namespace

int WorkerPool::nbCores()
{
    // hardware_concurrency may report 0, so at least one thread is used.
    return (int)std::max(1u, std::thread::hardware_concurrency());
}

WorkerPool::WorkerPool(int nbThreads)
{
    if (nbThreads <= 0)
        nbThreads = nbCores();
    threads.reserve((size_t)nbThreads);
    for (int i = 0; i < nbThreads; i++)
        threads.emplace_back(&WorkerPool::work, this);
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    jobQueued.notify_all();
    for (std::thread& thread : threads)
        thread.join();
    if (firstError)
        std::cerr << "WorkerPool : a job failed and nobody asked: " << describe(firstError) << "\n";
}

void WorkerPool::submit(Job job)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        queue.push_back(std::move(job));
    }
    jobQueued.notify_one();
}

void WorkerPool::waitAll()
{
    std::exception_ptr error;
    {
        std::unique_lock<std::mutex> lock(mutex);
        jobFinished.wait(lock, [this] { return queue.empty() && nbRunning == 0; });
        // Swapping clears firstError, so each error is rethrown once.
        std::swap(error, firstError);
    }
    if (error)
        std::rethrow_exception(error);
}

int WorkerPool::dropPending()
{
    std::deque<Job> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex);
        dropped.swap(queue);
    }
    // Waiters are woken since the queue is now empty; jobs already running are not counted in the
    // return.
    jobFinished.notify_all();
    return (int)dropped.size();  // destroyed outside the lock: a job may own large data
}

std::exception_ptr WorkerPool::takeError()
{
    std::lock_guard<std::mutex> lock(mutex);
    std::exception_ptr error;
    std::swap(error, firstError);
    return error;
}

int WorkerPool::getNbUnfinished() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return (int)queue.size() + nbRunning;
}

void WorkerPool::work()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        jobQueued.wait(lock, [this] { return stopping || !queue.empty(); });
        if (queue.empty())
            return;  // stopping, and the queue is done
        Job job = std::move(queue.front());
        queue.pop_front();
        nbRunning++;
        lock.unlock();
        std::exception_ptr error;
        try {
            job();
        } catch (...) {
            error = std::current_exception();
        }
        job = nullptr;  // what the job owns goes before the pool counts it done
        lock.lock();
        // Only the first error is kept; later ones are dropped.
        if (error && !firstError)
            firstError = error;
        nbRunning--;
        if (queue.empty() && nbRunning == 0)
            jobFinished.notify_all();
    }
}

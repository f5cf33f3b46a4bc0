// The worker pool: every job runs once, waits cover running jobs, a throwing job is
// reported to the owner, and destruction neither loses queued jobs nor hangs.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/WorkerPool.h"

TEST(WorkerPool, EveryJobRunsOnceBeforeTheWaitReturns)
{
    struct Case {
        int nbThreads;
        int nbJobs;
    };
    // The last case submits no jobs, so waitAll must return at once on an empty pool.
    const Case cases[] = {{1, 50}, {2, 300}, {4, 300}, {3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nbThreads);
        WorkerPool pool(c.nbThreads);
        EXPECT_EQ(pool.getNbThreads(), c.nbThreads);
        // One counter per job: a count other than 1 shows a job lost or run twice.
        std::vector<std::atomic<int>> runs((size_t)c.nbJobs);
        for (int i = 0; i < c.nbJobs; i++)
            pool.submit([&runs, i] {
                volatile double sum = 0;  // a little work, so jobs overlap
                for (int k = 0; k < 2000; k++)
                    sum = sum + k;
                runs[(size_t)i]++;
            });
        pool.waitAll();
        EXPECT_EQ(pool.getNbUnfinished(), 0);
        for (int i = 0; i < c.nbJobs; i++)
            ASSERT_EQ(runs[(size_t)i].load(), 1) << "job " << i;
    }
}

TEST(WorkerPool, DefaultsToOneThreadPerCore)
{
    WorkerPool pool;
    // hardware_concurrency may report 0 when the count is unknown, hence the floor of one thread.
    EXPECT_EQ(pool.getNbThreads(), (int)std::max(1u, std::thread::hardware_concurrency()));
}

TEST(WorkerPool, AThrowingJobIsReportedAndTheOthersStillRun)
{
    WorkerPool pool(2);
    std::atomic<int> nbRun{0};
    for (int i = 0; i < 10; i++)
        pool.submit([&nbRun, i] {
            if (i == 3)
                throw std::runtime_error("job 3 broke");
            nbRun++;
        });
    // The throw of job 3 does not stop the pool: the nine other jobs still run, waitAll rethrows
    // that exception in the caller, and the second waitAll shows it was cleared once handed over.
    try {
        pool.waitAll();
        ADD_FAILURE() << "the exception was lost";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "job 3 broke");
    }
    EXPECT_EQ(nbRun.load(), 9);
    EXPECT_NO_THROW(pool.waitAll()) << "handed over once";
}

TEST(WorkerPool, TakeErrorHandsOverTheFirstExceptionOnce)
{
    WorkerPool pool(1);
    EXPECT_EQ(pool.takeError(), nullptr);
    pool.submit([] { throw std::runtime_error("first"); });
    pool.submit([] { throw std::runtime_error("second"); });
    std::promise<void> done;
    // With one thread the jobs run one at a time, so once this job has fulfilled the promise both
    // throwing jobs have run; takeError then hands over only the first exception and returns null
    // afterwards.
    pool.submit([&done] { done.set_value(); });
    done.get_future().wait();
    std::exception_ptr error = pool.takeError();
    ASSERT_NE(error, nullptr);
    try {
        std::rethrow_exception(error);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first");
    }
    EXPECT_EQ(pool.takeError(), nullptr);
}

TEST(WorkerPool, DroppedJobsNeverRun)
{
    WorkerPool pool(1);
    std::promise<void> started, gate;
    std::shared_future<void> open = gate.get_future().share();
    pool.submit([&started, open] {
        started.set_value();
        open.wait();
    });
    started.get_future().wait();
    std::atomic<int> nbRun{0};
    for (int i = 0; i < 5; i++)
        pool.submit([&nbRun] { nbRun++; });
    // The first job holds the single thread until the gate opens, so the five later jobs stay
    // queued: the unfinished count includes the running job, 1 + 5 = 6, while dropPending removes
    // and counts only the 5 waiting ones.
    EXPECT_EQ(pool.getNbUnfinished(), 6);
    EXPECT_EQ(pool.dropPending(), 5);
    gate.set_value();
    pool.waitAll();
    EXPECT_EQ(nbRun.load(), 0);
}

TEST(WorkerPool, DestructionRunsTheQueuedJobsAndJoins)
{
    std::atomic<int> nbRun{0};
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    auto pool = std::make_unique<WorkerPool>(2);
    pool->submit([open] { open.wait(); });
    pool->submit([open] { open.wait(); });
    for (int i = 0; i < 40; i++)
        pool->submit([&nbRun] { nbRun++; });
    // The gate opens while the destructor may already be waiting for the threads.
    std::thread opener([&gate] { gate.set_value(); });
    // reset runs the destructor, which must still run all 40 queued jobs rather than drop them,
    // and then join both threads once the blocked jobs return.
    pool.reset();
    opener.join();
    EXPECT_EQ(nbRun.load(), 40);
}

#include "sdk/base/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace ns_RirIRE {
namespace {

using Clock = std::chrono::steady_clock;

template <typename Pred>
bool WaitFor(Pred pred, int ms = 5000) {
  auto t0 = Clock::now();
  while (!pred()) {
    if (std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count() > ms) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A job that holds its worker until the test opens the gate.
struct Gate {
  std::atomic<bool> open{false};
  std::atomic<int> entered{0};
  std::atomic<int> done{0};
};

struct GateArg {
  Gate *gate;
};

void GatedJob(void *arg) {
  Gate *gate = static_cast<GateArg *>(arg)->gate;
  ++gate->entered;
  while (!gate->open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ++gate->done;
}

std::atomic<int> g_ran{0};
void CountJob(void *) { ++g_ran; }
void NoopJob(void *) {}

TEST(ThreadPool, LimitsOnCreate) {
  EXPECT_EQ(sdk_threadpool_create(0, 10), nullptr);
  EXPECT_EQ(sdk_threadpool_create(65, 10), nullptr);
  EXPECT_EQ(sdk_threadpool_create(-1, 10), nullptr);
  EXPECT_EQ(sdk_threadpool_create(1, 0), nullptr);
  EXPECT_EQ(sdk_threadpool_create(1, 65537), nullptr);
  EXPECT_EQ(sdk_threadpool_create(1, -5), nullptr);

  sdk_threadpool_t *pool = sdk_threadpool_create(64, 65536);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->thread_count, 64);
  EXPECT_EQ(pool->queue_size, 65536);
  EXPECT_TRUE(WaitFor([&] { return pool->started == 64; }));
  EXPECT_EQ(sdk_threadpool_destroy(pool, 0), 0);

  pool = sdk_threadpool_create(1, 1);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(sdk_threadpool_destroy(pool, kThreadPoolGraceful), 0);
}

TEST(ThreadPool, BurstOfJobsAllRun) {
  g_ran = 0;
  sdk_threadpool_t *pool = sdk_threadpool_create(20, 1000);
  ASSERT_NE(pool, nullptr);
  int queued = 0;
  for (int i = 0; i < 5000; ++i) {
    int rc;
    // A full queue is -3: retry until a worker has made room.
    while ((rc = sdk_threadpool_add(pool, CountJob, &i, sizeof(i))) == kThreadPoolQueueFull) {
      std::this_thread::yield();
    }
    ASSERT_EQ(rc, 0);
    ++queued;
  }
  EXPECT_TRUE(WaitFor([&] { return g_ran.load() == queued; }));
  EXPECT_EQ(sdk_threadpool_destroy(pool, kThreadPoolGraceful), 0);
  EXPECT_EQ(g_ran.load(), 5000);
}

std::mutex g_seenMutex;
std::multiset<int> g_seen;
void RecordJob(void *arg) {
  std::lock_guard<std::mutex> lock(g_seenMutex);
  g_seen.insert(*static_cast<int *>(arg));
}

TEST(ThreadPool, EachJobSeesItsOwnArgument) {
  {
    std::lock_guard<std::mutex> lock(g_seenMutex);
    g_seen.clear();
  }
  sdk_threadpool_t *pool = sdk_threadpool_create(8, 1000);
  ASSERT_NE(pool, nullptr);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(sdk_threadpool_add(pool, RecordJob, &i, sizeof(i)), 0);
  EXPECT_EQ(sdk_threadpool_destroy(pool, kThreadPoolGraceful), 0);
  std::lock_guard<std::mutex> lock(g_seenMutex);
  ASSERT_EQ(g_seen.size(), 1000u);
  int expect = 0;
  for (int v : g_seen) EXPECT_EQ(v, expect++);
}

TEST(ThreadPool, OneThreadQueueOneSecondQueuedThirdFull) {
  Gate gate;
  GateArg arg{&gate};
  sdk_threadpool_t *pool = sdk_threadpool_create(1, 1);
  ASSERT_NE(pool, nullptr);
  ASSERT_EQ(sdk_threadpool_add(pool, GatedJob, &arg, sizeof(arg)), 0);
  ASSERT_TRUE(WaitFor([&] { return gate.entered.load() == 1; }));       // first job runs
  EXPECT_EQ(sdk_threadpool_add(pool, GatedJob, &arg, sizeof(arg)), 0);  // queued
  EXPECT_EQ(pool->count, 1);
  EXPECT_EQ(sdk_threadpool_add(pool, GatedJob, &arg, sizeof(arg)), kThreadPoolQueueFull);
  gate.open = true;
  EXPECT_EQ(sdk_threadpool_destroy(pool, kThreadPoolGraceful), 0);
  EXPECT_EQ(gate.done.load(), 2);  // the refused third never ran
}

TEST(ThreadPool, InvalidArguments) {
  int x = 1;
  EXPECT_EQ(sdk_threadpool_add(nullptr, NoopJob, &x, sizeof(x)), kThreadPoolInvalid);
  sdk_threadpool_t *pool = sdk_threadpool_create(1, 4);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(sdk_threadpool_add(pool, nullptr, &x, sizeof(x)), kThreadPoolInvalid);
  EXPECT_EQ(sdk_threadpool_add(pool, NoopJob, nullptr, 4), kThreadPoolInvalid);
  EXPECT_EQ(sdk_threadpool_add(pool, NoopJob, &x, -1), kThreadPoolInvalid);
  EXPECT_EQ(sdk_threadpool_add(pool, NoopJob, nullptr, 0), 0);  // an empty block is fine
  EXPECT_EQ(sdk_threadpool_destroy(nullptr, 0), kThreadPoolInvalid);
  EXPECT_EQ(sdk_threadpool_free(nullptr), -1);
  EXPECT_EQ(sdk_threadpool_free(pool), -1);  // workers still alive: refused
  EXPECT_EQ(sdk_threadpool_destroy(pool, kThreadPoolGraceful), 0);
}

TEST(ThreadPool, AddAfterDestroyBeganIsRefusedWithoutLeak) {
  Gate gate;
  GateArg arg{&gate};
  g_ran = 0;
  sdk_threadpool_t *pool = sdk_threadpool_create(1, 1000);
  ASSERT_NE(pool, nullptr);
  ASSERT_EQ(sdk_threadpool_add(pool, GatedJob, &arg, sizeof(arg)), 0);
  ASSERT_TRUE(WaitFor([&] { return gate.entered.load() == 1; }));

  std::atomic<int> destroyRc{99};
  std::thread destroyer([&] { destroyRc = sdk_threadpool_destroy(pool, kThreadPoolGraceful); });
  // Until destroy has set the shutdown mark, adds are still queued (and the
  // graceful destroy runs them); after it they are refused with -4. The
  // queue is large enough never to fill here (-3 would come before -4).
  char block[64];
  memset(block, 'z', sizeof(block));
  int accepted = 0;
  int rc = 0;
  auto t0 = Clock::now();
  while ((rc = sdk_threadpool_add(pool, CountJob, block, sizeof(block))) == 0) {
    ++accepted;
    ASSERT_LT(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - t0).count(), 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(rc, kThreadPoolShutdown);
  // Once refused, always refused; LeakSanitizer checks that no refused copy
  // is left behind.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(sdk_threadpool_add(pool, CountJob, block, sizeof(block)), kThreadPoolShutdown);
  }
  gate.open = true;
  destroyer.join();
  EXPECT_EQ(destroyRc.load(), 0);
  EXPECT_EQ(g_ran.load(), accepted);
}

TEST(ThreadPool, DestroyWhileShuttingDownGivesMinusFour) {
  Gate gate;
  GateArg arg{&gate};
  // The queue is larger than the number of polls below, so the adds made
  // before the destroyer thread gets going can never fill it (a full queue
  // answers -3 before it looks at the shutdown state).
  sdk_threadpool_t *pool = sdk_threadpool_create(1, 65536);
  ASSERT_NE(pool, nullptr);
  ASSERT_EQ(sdk_threadpool_add(pool, GatedJob, &arg, sizeof(arg)), 0);
  ASSERT_TRUE(WaitFor([&] { return gate.entered.load() == 1; }));
  std::atomic<int> destroyRc{99};
  std::thread destroyer([&] { destroyRc = sdk_threadpool_destroy(pool, 0); });
  int x = 0;
  EXPECT_TRUE(WaitFor(
      [&] { return sdk_threadpool_add(pool, NoopJob, &x, sizeof(x)) == kThreadPoolShutdown; }));
  EXPECT_EQ(sdk_threadpool_destroy(pool, 0), kThreadPoolShutdown);
  gate.open = true;
  destroyer.join();
  EXPECT_EQ(destroyRc.load(), 0);
}

TEST(ThreadPool, GracefulDestroyRunsAllQueuedJobs) {
  Gate gate;
  GateArg arg{&gate};
  g_ran = 0;
  sdk_threadpool_t *pool = sdk_threadpool_create(1, 16);
  ASSERT_NE(pool, nullptr);
  ASSERT_EQ(sdk_threadpool_add(pool, GatedJob, &arg, sizeof(arg)), 0);
  ASSERT_TRUE(WaitFor([&] { return gate.entered.load() == 1; }));
  int x = 0;
  for (int i = 0; i < 5; ++i) ASSERT_EQ(sdk_threadpool_add(pool, CountJob, &x, sizeof(x)), 0);
  EXPECT_EQ(pool->count, 5);
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    gate.open = true;
  });
  EXPECT_EQ(sdk_threadpool_destroy(pool, kThreadPoolGraceful), 0);
  EXPECT_EQ(g_ran.load(), 5);
  opener.join();
}

TEST(ThreadPool, ImmediateDestroyDropsQueuedJobsAndFreesTheirCopies) {
  Gate gate;
  GateArg arg{&gate};
  g_ran = 0;
  sdk_threadpool_t *pool = sdk_threadpool_create(1, 16);
  ASSERT_NE(pool, nullptr);
  ASSERT_EQ(sdk_threadpool_add(pool, GatedJob, &arg, sizeof(arg)), 0);
  ASSERT_TRUE(WaitFor([&] { return gate.entered.load() == 1; }));
  char big[256] = {1};
  for (int i = 0; i < 5; ++i) ASSERT_EQ(sdk_threadpool_add(pool, CountJob, big, sizeof(big)), 0);
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    gate.open = true;
  });
  // Returns once the running job has finished; the 5 queued copies are
  // freed by sdk_threadpool_free (LeakSanitizer would report them).
  EXPECT_EQ(sdk_threadpool_destroy(pool, 0), 0);
  EXPECT_EQ(gate.done.load(), 1);
  EXPECT_EQ(g_ran.load(), 0);
  opener.join();
}

struct Block {
  char text[40];
  int number;
  double value;
};

std::mutex g_blockMutex;
std::vector<Block> g_blocks;

void CopyJob(void *arg) {
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the caller's block is gone by now
  std::lock_guard<std::mutex> lock(g_blockMutex);
  g_blocks.push_back(*static_cast<Block *>(arg));
}

int AddFromStack(sdk_threadpool_t *pool, int n) {
  Block local;
  memset(&local, 0, sizeof(local));
  snprintf(local.text, sizeof(local.text), "job %d", n);
  local.number = n;
  local.value = n * 1.5;
  int rc = sdk_threadpool_add(pool, CopyJob, &local, sizeof(local));
  memset(&local, 0xEE, sizeof(local));  // scribble over it before the job runs
  return rc;
}

TEST(ThreadPool, ArgumentIsCopiedFromCallersStackBlock) {
  {
    std::lock_guard<std::mutex> lock(g_blockMutex);
    g_blocks.clear();
  }
  sdk_threadpool_t *pool = sdk_threadpool_create(2, 8);
  ASSERT_NE(pool, nullptr);
  ASSERT_EQ(AddFromStack(pool, 1), 0);
  ASSERT_EQ(AddFromStack(pool, 2), 0);
  EXPECT_EQ(sdk_threadpool_destroy(pool, kThreadPoolGraceful), 0);
  std::lock_guard<std::mutex> lock(g_blockMutex);
  ASSERT_EQ(g_blocks.size(), 2u);
  for (const Block &b : g_blocks) {
    ASSERT_TRUE(b.number == 1 || b.number == 2);
    EXPECT_EQ(std::string(b.text), "job " + std::to_string(b.number));
    EXPECT_DOUBLE_EQ(b.value, b.number * 1.5);
  }
}

TEST(ThreadPool, JobsRunInParallelUpToThreadCount) {
  Gate gate;
  GateArg arg{&gate};
  sdk_threadpool_t *pool = sdk_threadpool_create(4, 16);
  ASSERT_NE(pool, nullptr);
  for (int i = 0; i < 6; ++i) ASSERT_EQ(sdk_threadpool_add(pool, GatedJob, &arg, sizeof(arg)), 0);
  EXPECT_TRUE(WaitFor([&] { return gate.entered.load() == 4; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(gate.entered.load(), 4);  // no more than the thread count at once
  gate.open = true;
  EXPECT_EQ(sdk_threadpool_destroy(pool, kThreadPoolGraceful), 0);
  EXPECT_EQ(gate.done.load(), 6);
}

}  // namespace
}  // namespace ns_RirIRE

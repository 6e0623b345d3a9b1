#include "sdk/base/thread.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace ns_RirIRE {
namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point t0) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

// Polls `pred` until it holds or `ms` have passed.
template <typename Pred>
bool WaitFor(Pred pred, int ms = 5000) {
  auto t0 = Clock::now();
  while (!pred()) {
    if (MsSince(t0) > ms) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The usual service-thread body: loop while running, sleep between rounds.
class LoopThread : public JThread {
 public:
  explicit LoopThread(int waitMs = 30000) : m_waitMs(waitMs) {}
  ~LoopThread() override { Stop(); }
  void poke() { wake(); }
  // Rounds at whose start the body wakes itself, as if work came while it
  // was busy.
  std::atomic<int> selfWakes{0};
  std::atomic<int> rounds{0};
  std::atomic<bool> entered{false};
  std::atomic<bool> left{false};

 protected:
  void *Thread() override {
    entered = true;
    while (IsRunning()) {
      ++rounds;
      if (selfWakes.load() > 0) {
        --selfWakes;
        wake();
      }
      timeWait(m_waitMs);
    }
    left = true;
    return reinterpret_cast<void *>(static_cast<uintptr_t>(0x1234));
  }

 private:
  int m_waitMs;
};

// A body that returns by itself once released.
class OneShotThread : public JThread {
 public:
  ~OneShotThread() override {
    release = true;
    Stop();
  }
  std::atomic<bool> release{false};
  std::atomic<bool> entered{false};
  void *value = reinterpret_cast<void *>(static_cast<uintptr_t>(0xBEEF));

 protected:
  void *Thread() override {
    entered = true;
    while (!release) SleepMs(1);
    return value;
  }
};

// ---- JThread ---------------------------------------------------------------

TEST(JThread, StartTwiceGivesZeroThenBusy) {
  LoopThread t;
  EXPECT_EQ(t.Start(), 0);
  EXPECT_EQ(t.Start(), -5);
  EXPECT_EQ(t.Start(false), -5);
  EXPECT_EQ(t.Stop(), 0);
}

TEST(JThread, StartSucceedsAgainAfterBodyReturnedByItself) {
  for (bool joinable : {true, false}) {
    SCOPED_TRACE(joinable ? "joinable" : "detached");
    OneShotThread t;
    ASSERT_EQ(t.Start(joinable), 0);
    ASSERT_TRUE(WaitFor([&] { return t.entered.load(); }));
    t.release = true;
    ASSERT_TRUE(WaitFor([&] { return !t.IsRunning(); }));
    // The body marks itself gone in the same step that clears the running
    // flag, so the object starts again at once.
    EXPECT_EQ(t.Start(joinable), 0);
    t.release = true;
    ASSERT_TRUE(WaitFor([&] { return !t.IsRunning(); }));
    EXPECT_EQ(t.Stop(), 0);
  }
}

TEST(JThread, StopOnNeverStartedObjectReturnsZeroAndStaysStartable) {
  LoopThread t;
  EXPECT_EQ(t.Stop(), 0);
  EXPECT_EQ(t.Stop(), 0);
  EXPECT_FALSE(t.IsRunning());
  EXPECT_EQ(t.GetReturnValue(), nullptr);
  EXPECT_EQ(t.Start(), 0);
  EXPECT_TRUE(WaitFor([&] { return t.entered.load(); }));
  EXPECT_EQ(t.Stop(), 0);
}

TEST(JThread, StopEndsJoinableBodySleepingInTimeWaitAtOnce) {
  LoopThread t(30000);
  ASSERT_EQ(t.Start(true), 0);
  ASSERT_TRUE(WaitFor([&] { return t.rounds.load() >= 1; }));
  SleepMs(20);  // let the body settle into its 30 s wait
  auto t0 = Clock::now();
  EXPECT_EQ(t.Stop(), 0);
  EXPECT_LT(MsSince(t0), 5000);
  // Joinable: Stop has waited for the body.
  EXPECT_TRUE(t.left.load());
  EXPECT_FALSE(t.IsRunning());
  EXPECT_EQ(t.rounds.load(), 1);
}

// The waits are far beyond the test's time limit: a lost wake hangs the
// test instead of passing slowly.
TEST(JThread, WakeEndsTheWaitWithoutStoppingAndIsKeptWhenTheBodyIsBusy) {
  LoopThread t(3600 * 1000);
  t.selfWakes = 2;
  ASSERT_EQ(t.Start(true), 0);
  // Woken while busy, twice: neither wait sleeps.
  ASSERT_TRUE(WaitFor([&] { return t.rounds.load() >= 3; }, 3600 * 1000));
  // Woken in its wait.
  t.poke();
  ASSERT_TRUE(WaitFor([&] { return t.rounds.load() >= 4; }, 3600 * 1000));
  EXPECT_TRUE(t.IsRunning());
  EXPECT_EQ(t.Stop(), 0);
  EXPECT_EQ(t.rounds.load(), 4);
}

// A body that sleeps in a poll of its own rather than in timeWait(): Stop()
// reaches it through onStop().
class PollThread : public JThread {
 public:
  PollThread() {
    if (pipe(m_fds) != 0) m_fds[0] = m_fds[1] = -1;
  }
  ~PollThread() override {
    Stop();
    close(m_fds[0]);
    close(m_fds[1]);
  }
  std::atomic<int> stops{0};
  std::atomic<bool> entered{false};

 protected:
  void onStop() override {
    ++stops;
    const char c = 0;
    if (write(m_fds[1], &c, 1) != 1) ADD_FAILURE() << "wake not written";
  }
  void *Thread() override {
    entered = true;
    while (IsRunning()) {
      pollfd p{m_fds[0], POLLIN, 0};
      if (poll(&p, 1, 3600 * 1000) == 1) {
        char c;
        if (read(m_fds[0], &c, 1) != 1) break;
      }
    }
    return nullptr;
  }

 private:
  int m_fds[2];
};

// The poll's bound is far beyond the test's time limit: a Stop() that did not
// wake the body would hang the test in its join.
TEST(JThread, StopWakesABodyInItsOwnPollThroughOnStopOnlyWhenRunning) {
  PollThread t;
  EXPECT_EQ(t.Stop(), 0);
  EXPECT_EQ(t.stops.load(), 0);
  ASSERT_EQ(t.Start(true), 0);
  ASSERT_TRUE(WaitFor([&] { return t.entered.load(); }, 3600 * 1000));
  EXPECT_EQ(t.Stop(), 0);
  EXPECT_EQ(t.stops.load(), 1);
  EXPECT_FALSE(t.IsRunning());
  EXPECT_EQ(t.Stop(), 0);
  EXPECT_EQ(t.stops.load(), 1);
}

TEST(JThread, StopOnDetachedBodyReturnsAtOnceAndBodyEndsSoon) {
  LoopThread t(30000);
  ASSERT_EQ(t.Start(false), 0);
  ASSERT_TRUE(WaitFor([&] { return t.rounds.load() >= 1; }));
  SleepMs(20);
  auto t0 = Clock::now();
  EXPECT_EQ(t.Stop(), 0);
  EXPECT_TRUE(WaitFor([&] { return t.left.load(); }));
  EXPECT_LT(MsSince(t0), 5000);
  // Once the body has gone the object can be started again.
  int rc = -5;
  ASSERT_TRUE(WaitFor([&] { return (rc = t.Start(false)) != -5; }));
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(t.Stop(), 0);
}

TEST(JThread, StopRightAfterStartReallyStopsAndJoins) {
  for (int i = 0; i < 200; ++i) {
    LoopThread t(30000);
    ASSERT_EQ(t.Start(true), 0);
    auto t0 = Clock::now();
    EXPECT_EQ(t.Stop(), 0);
    EXPECT_LT(MsSince(t0), 5000);
    EXPECT_FALSE(t.IsRunning());
    // Joined: no thread of the object is alive, so it starts again at once.
    EXPECT_EQ(t.Start(true), 0);
    EXPECT_EQ(t.Stop(), 0);
    EXPECT_LE(t.rounds.load(), 2);
  }
}

TEST(JThread, GetReturnValueNullWhileRunningThenBodysValue) {
  OneShotThread t;
  EXPECT_EQ(t.GetReturnValue(), nullptr);
  ASSERT_EQ(t.Start(), 0);
  ASSERT_TRUE(WaitFor([&] { return t.entered.load(); }));
  EXPECT_TRUE(t.IsRunning());
  EXPECT_EQ(t.GetReturnValue(), nullptr);
  t.release = true;
  ASSERT_TRUE(WaitFor([&] { return !t.IsRunning(); }));
  EXPECT_EQ(t.GetReturnValue(), t.value);
  EXPECT_EQ(t.GetReturnValue(), t.value);  // kept until the next Start/Stop
  EXPECT_EQ(t.Stop(), 0);
  EXPECT_EQ(t.GetReturnValue(), nullptr);
}

TEST(JThread, JoinableBodyThatReturnedByItselfIsJoinedByStop) {
  // Without the join a finished joinable thread would stay a zombie; many
  // rounds would then exhaust the thread limit or show as a leak under ASan.
  for (int i = 0; i < 300; ++i) {
    OneShotThread t;
    t.release = true;
    ASSERT_EQ(t.Start(true), 0);
    ASSERT_TRUE(WaitFor([&] { return t.GetReturnValue() != nullptr; }));
    EXPECT_EQ(t.Stop(), 0);
  }
}

std::atomic<bool> g_tailDone{false};

// A body that after the loop still sleeps and then reads the base's state:
// the destructor returns only once it has. It stops in its own destructor,
// as the header asks: ~JThread alone would run after this class's part of
// the object (its vtable entry) is gone while the body may still be in it.
class TailThread : public JThread {
 public:
  ~TailThread() override {
    Stop();
    WaitForExit();
  }

 protected:
  void *Thread() override {
    while (IsRunning()) timeWait(30000);
    SleepMs(100);
    (void)IsRunning();  // touches the run mutex of the object being destroyed
    g_tailDone = true;
    return nullptr;
  }
};

TEST(JThread, DestroyingObjectWithRunningDetachedBodyIsClean) {
  g_tailDone = false;
  auto *t = new TailThread;
  ASSERT_EQ(t->Start(false), 0);
  ASSERT_TRUE(WaitFor([&] { return t->IsRunning(); }));
  SleepMs(20);
  delete t;  // returns only after the body has returned
  EXPECT_TRUE(g_tailDone.load());
}

// A subclass whose body touches its own members: it stops and waits in its
// own destructor, as the header asks.
class MemberThread : public JThread {
 public:
  ~MemberThread() override {
    Stop();
    WaitForExit();
  }

 protected:
  void *Thread() override {
    while (IsRunning()) timeWait(30000);
    SleepMs(50);
    m_data.assign(1000, 7);  // after Stop: still within the object's life
    return nullptr;
  }

 private:
  std::vector<int> m_data = std::vector<int>(10, 1);
};

TEST(JThread, SubclassStoppingInItsDestructorKeepsMembersAlive) {
  auto t = std::make_unique<MemberThread>();
  ASSERT_EQ(t->Start(false), 0);
  ASSERT_TRUE(WaitFor([&] { return t->IsRunning(); }));
  SleepMs(20);
  t.reset();
}

TEST(JThread, DestroyRightAfterStartIsClean) {
  for (int i = 0; i < 100; ++i) {
    auto joinable = std::make_unique<LoopThread>(30000);
    ASSERT_EQ(joinable->Start(true), 0);
    joinable.reset();
    auto detached = std::make_unique<MemberThread>();
    ASSERT_EQ(detached->Start(false), 0);
    detached.reset();
  }
}

// A body that, once stopped, lingers a little before it returns.
class LingerThread : public JThread {
 public:
  ~LingerThread() override { Stop(); }

 protected:
  void *Thread() override {
    while (IsRunning()) timeWait(30000);
    SleepMs(5);
    return nullptr;
  }
};

TEST(JThread, StartDuringStopsJoinIsNotWipedByThatStop) {
  // Thread A stops (and joins) while thread B starts again as soon as the old
  // body is gone. Whichever wins the run mutex afterwards, the new thread must
  // stay running and joinable: Stop must not wipe the state of a thread that
  // was started while it waited in the join.
  for (int i = 0; i < 40; ++i) {
    LingerThread t;
    ASSERT_EQ(t.Start(true), 0);
    ASSERT_TRUE(WaitFor([&] { return t.IsRunning(); }));
    std::atomic<bool> go{false};
    std::atomic<int> startRc{-99};
    std::thread starter([&] {
      while (!go) std::this_thread::yield();
      int rc;
      while ((rc = t.Start(true)) == -5) std::this_thread::yield();
      startRc = rc;
    });
    go = true;
    EXPECT_EQ(t.Stop(), 0);
    starter.join();
    ASSERT_EQ(startRc.load(), 0);
    EXPECT_TRUE(t.IsRunning()) << "round " << i;
    EXPECT_EQ(t.Start(true), -5);
    EXPECT_EQ(t.Stop(), 0);  // joins the second thread
    EXPECT_FALSE(t.IsRunning());
  }
}

// A joinable body that stops itself (the header forbids waiting for itself;
// Stop then detaches it instead of leaving an unjoined handle behind).
class SelfStopThread : public JThread {
 public:
  ~SelfStopThread() override { Stop(); }
  std::atomic<int> stopRc{99};

 protected:
  void *Thread() override {
    stopRc = Stop();
    return nullptr;
  }
};

TEST(JThread, JoinableBodyStoppingItselfDoesNotHang) {
  SelfStopThread t;
  for (int i = 0; i < 3; ++i) {
    t.stopRc = 99;
    int rc = -5;
    ASSERT_TRUE(WaitFor([&] { return (rc = t.Start(true)) != -5; }));
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(WaitFor([&] { return t.stopRc.load() == 0; }));
  }
  ASSERT_TRUE(WaitFor([&] { return !t.IsRunning(); }));
}

TEST(JThread, ManyRoundsWithShortWaits) {
  LoopThread t(1);
  ASSERT_EQ(t.Start(), 0);
  ASSERT_TRUE(WaitFor([&] { return t.rounds.load() >= 20; }));
  EXPECT_EQ(t.Stop(), 0);
  EXPECT_TRUE(t.left.load());
}

// A body that returns at once.
class QuickThread : public JThread {
 public:
  ~QuickThread() override {
    Stop();
    WaitForExit();
  }
  std::atomic<int> runs{0};

 protected:
  void *Thread() override {
    ++runs;
    return nullptr;
  }
};

TEST(JThread, LivenessHandOffBetweenThreadsManyTimes) {
  // The thread that starts the object and the thread that ends its body are
  // always different; here starters change too, and the busy answer, the
  // restart once the body is gone and the wait in the destructor all see
  // the hand-off from the body's thread.
  for (bool joinable : {true, false}) {
    SCOPED_TRACE(joinable ? "joinable" : "detached");
    QuickThread t;
    int started = 0;
    for (int round = 0; round < 100; ++round) {
      std::thread starter([&] {
        int rc;
        while ((rc = t.Start(joinable)) == -5) std::this_thread::yield();
        if (rc == 0) ++started;
      });
      starter.join();
    }
    EXPECT_EQ(started, 100);
    ASSERT_TRUE(WaitFor([&] { return t.runs.load() == 100; }));
    for (int round = 0; round < 100; ++round) {
      auto quick = std::make_unique<QuickThread>();
      ASSERT_EQ(quick->Start(joinable), 0);
      std::thread destroyer([&] { quick.reset(); });  // waits for the body
      destroyer.join();
    }
  }
}

// ---- JMutex ---------------------------------------------------------------

TEST(JMutex, UninitialisedRefusesWithoutBlocking) {
  JMutex m;
  EXPECT_FALSE(m.IsInitialized());
  EXPECT_EQ(m.Lock(), -2);
  EXPECT_EQ(m.Unlock(), -2);
  EXPECT_FALSE(m.TryLock());
  EXPECT_EQ(m.Destroy(), 0);
}

TEST(JMutex, InitTwiceGivesMinusOne) {
  JMutex m;
  EXPECT_EQ(m.Init(), 0);
  EXPECT_TRUE(m.IsInitialized());
  EXPECT_EQ(m.Init(), -1);
  EXPECT_EQ(m.Lock(), 0);
  bool otherGot = true;
  std::thread([&] { otherGot = m.TryLock(); }).join();
  EXPECT_FALSE(otherGot);
  EXPECT_EQ(m.Unlock(), 0);
  EXPECT_TRUE(m.TryLock());
  EXPECT_EQ(m.Unlock(), 0);
  EXPECT_EQ(m.Destroy(), 0);
  EXPECT_FALSE(m.IsInitialized());
  EXPECT_EQ(m.Lock(), -2);
  EXPECT_EQ(m.Init(), 0);  // usable again after Destroy
}

TEST(JMutex, LockerHoldsForTheBlock) {
  JMutex m;
  ASSERT_EQ(m.Init(), 0);
  {
    CMutexLocker lock(m);
    bool otherGot = true;
    std::thread([&] { otherGot = m.TryLock(); }).join();
    EXPECT_FALSE(otherGot);
  }
  EXPECT_TRUE(m.TryLock());
  m.Unlock();
}

// ---- JCond ----------------------------------------------------------------

TEST(JCond, InitWithMissingOrUninitialisedMutexGivesMinusThree) {
  JCond c;
  JMutex m;
  EXPECT_EQ(c.Init(nullptr), -3);
  EXPECT_EQ(c.Init(&m), -3);
  EXPECT_FALSE(c.IsInitialized());
  ASSERT_EQ(m.Init(), 0);
  EXPECT_EQ(c.Init(&m), 0);
  EXPECT_TRUE(c.IsInitialized());
  EXPECT_EQ(c.Init(&m), -1);
  EXPECT_EQ(c.Destroy(), 0);
  EXPECT_FALSE(c.IsInitialized());
}

TEST(JCond, TimedWaitTimesOutAndBroadcastWakes) {
  JMutex m;
  JCond c;
  ASSERT_EQ(m.Init(), 0);
  ASSERT_EQ(c.Init(&m), 0);

  auto t0 = Clock::now();
  m.Lock();
  c.TimedWait(50);
  m.Unlock();
  EXPECT_GE(MsSince(t0), 40);

  t0 = Clock::now();
  m.Lock();
  c.TimedWait(-5);  // negative: no wait
  m.Unlock();
  EXPECT_LT(MsSince(t0), 1000);

  bool flag = false;
  std::thread waker([&] {
    SleepMs(30);
    m.Lock();
    flag = true;
    EXPECT_EQ(c.Broadcast(), 0);
    m.Unlock();
  });
  t0 = Clock::now();
  m.Lock();
  while (!flag) c.TimedWait(30000);
  m.Unlock();
  waker.join();
  EXPECT_LT(MsSince(t0), 5000);

  std::thread waker2([&] {
    SleepMs(10);
    m.Lock();
    flag = false;
    c.Broadcast();
    m.Unlock();
  });
  m.Lock();
  while (flag) c.Wait();
  m.Unlock();
  waker2.join();
}

// ---- JRWLock and guards ----------------------------------------------------

TEST(JRWLock, ReadersShareWritersExclude) {
  JRWLock rw;
  EXPECT_EQ(rw.Init(), 1);
  EXPECT_EQ(rw.ReadLock(), 1);
  EXPECT_EQ(rw.ReadLock(), 1);  // readers share
  EXPECT_EQ(rw.ReadUnlock(), 0);
  EXPECT_EQ(rw.ReadUnlock(), 0);
  EXPECT_EQ(rw.WriteLock(), 0);
  EXPECT_EQ(rw.WriteUnlock(), 0);

  std::atomic<int> inside{0};
  std::atomic<int> maxInside{0};
  std::atomic<int> writerSawReader{0};
  auto reader = [&] {
    for (int i = 0; i < 200; ++i) {
      CReadLockGuard g(rw);
      int n = ++inside;
      int prev = maxInside.load();
      while (n > prev && !maxInside.compare_exchange_weak(prev, n)) {
      }
      --inside;
    }
  };
  auto writer = [&] {
    for (int i = 0; i < 200; ++i) {
      CWriteLockGuard g(&rw);
      if (inside.load() != 0) ++writerSawReader;
    }
  };
  std::thread a(reader), b(reader), w(writer);
  a.join();
  b.join();
  w.join();
  EXPECT_EQ(writerSawReader.load(), 0);
  EXPECT_EQ(rw.WriteLock(), 0);  // every guard released its hold
  EXPECT_EQ(rw.WriteUnlock(), 0);
}

// ---- SleepMs --------------------------------------------------------------

TEST(JRWLock, WriterFirstGetsInPastReadersThatNeverPause) {
  JRWLock lock(true);
  std::atomic<bool> stop{false};
  std::atomic<long> reads{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 3; ++i) {
    readers.emplace_back([&] {
      while (!stop) {
        CReadLockGuard guard(lock);
        ++reads;
      }
    });
  }
  ASSERT_TRUE(WaitFor([&] { return reads.load() > 1000; }));
  for (int i = 0; i < 20; ++i) {
    CWriteLockGuard guard(lock);  // would wait for a gap between readers
  }
  stop = true;
  for (std::thread &t : readers) t.join();
}

TEST(SleepMs, ZeroAndNegativeReturnAtOnce) {
  auto t0 = Clock::now();
  EXPECT_EQ(SleepMs(0), 0);
  EXPECT_EQ(SleepMs(-1), 0);
  EXPECT_LT(MsSince(t0), 1000);
}

TEST(SleepMs, SleepsAtLeastTheSpan) {
  auto t0 = Clock::now();
  EXPECT_EQ(SleepMs(30), 0);
  EXPECT_GE(MsSince(t0), 29);
}

}  // namespace
}  // namespace ns_RirIRE

// Threads, mutexes, conditions and read-write locks of the device SDK, over
// POSIX threads. Every service thread of the SDK derives from JThread.
#pragma once

#include <pthread.h>

#include <atomic>

namespace ns_RirIRE {

class JMutex {
 public:
  JMutex();
  ~JMutex();
  JMutex(const JMutex &) = delete;
  JMutex &operator=(const JMutex &) = delete;

  int Init();      // 0, or -1 when already initialised or creation failed
  int Lock();      // POSIX result, -2 when not initialised
  int Unlock();    // POSIX result, -2 when not initialised
  bool TryLock();  // true when now held
  bool IsInitialized() const { return m_initialized; }
  int Destroy();
  pthread_mutex_t *native() { return &m_mutex; }

 private:
  pthread_mutex_t m_mutex;
  bool m_initialized = false;
};

class JCond {
 public:
  JCond();
  ~JCond();
  JCond(const JCond &) = delete;
  JCond &operator=(const JCond &) = delete;

  int Init(JMutex *mutex);  // 0; -1 already initialised or failed; -3 bad mutex
  void Wait();
  void TimedWait(int milliseconds);
  int Broadcast();
  int Signal();  // wakes one waiter at least; -1 when not initialised
  bool IsInitialized() const { return m_initialized; }
  int Destroy();

 private:
  pthread_cond_t m_cond;
  pthread_condattr_t m_attr;
  bool m_initialized = false;
  JMutex *m_mutex = nullptr;
};

class JRWLock {
 public:
  JRWLock();
  // With writerFirst a waiting writer holds back new readers, so a steady
  // stream of readers cannot keep it out for ever; a reader must then never
  // take the same lock again while it holds it (that would wait for the
  // waiting writer, which waits for that reader).
  explicit JRWLock(bool writerFirst);
  ~JRWLock();
  JRWLock(const JRWLock &) = delete;
  JRWLock &operator=(const JRWLock &) = delete;

  int Init();         // always 1
  int ReadLock();     // always 1
  int WriteLock();    // 0, or 1 when the POSIX call failed
  int ReadUnlock();   // 0 or 1
  int WriteUnlock();  // 0 or 1

 private:
  pthread_rwlock_t m_lock;
};

class CReadLockGuard {
 public:
  explicit CReadLockGuard(JRWLock *lock) : m_lock(lock) { m_lock->ReadLock(); }
  explicit CReadLockGuard(JRWLock &lock) : CReadLockGuard(&lock) {}
  ~CReadLockGuard() { m_lock->ReadUnlock(); }
  CReadLockGuard(const CReadLockGuard &) = delete;
  CReadLockGuard &operator=(const CReadLockGuard &) = delete;

 private:
  JRWLock *m_lock;
};

class CWriteLockGuard {
 public:
  explicit CWriteLockGuard(JRWLock *lock) : m_lock(lock) { m_lock->WriteLock(); }
  explicit CWriteLockGuard(JRWLock &lock) : CWriteLockGuard(&lock) {}
  ~CWriteLockGuard() { m_lock->WriteUnlock(); }
  CWriteLockGuard(const CWriteLockGuard &) = delete;
  CWriteLockGuard &operator=(const CWriteLockGuard &) = delete;

 private:
  JRWLock *m_lock;
};

class CMutexLocker {
 public:
  explicit CMutexLocker(JMutex *mutex) : m_mutex(mutex) { m_mutex->Lock(); }
  explicit CMutexLocker(JMutex &mutex) : CMutexLocker(&mutex) {}
  ~CMutexLocker() { m_mutex->Unlock(); }
  CMutexLocker(const CMutexLocker &) = delete;
  CMutexLocker &operator=(const CMutexLocker &) = delete;

 private:
  JMutex *m_mutex;
};

// Base of every SDK service thread. A subclass supplies Thread(), written as
// a loop that runs while IsRunning() and sleeps with timeWait() between
// rounds, so that Stop() ends it promptly.
//
// Destruction: ~JThread calls Stop() and then waits (WaitForExit) until a
// detached body has really returned, so the base's own members are never used
// after they are freed. By the time ~JThread runs, though, the subclass part
// is already gone (its members destroyed, the object's dynamic type back to
// JThread), so every subclass should call Stop() -- and WaitForExit() when it
// starts its thread detached -- in its own destructor: a body that touches the
// subclass's members must, and only that closes the window in which a thread
// started a moment before the delete makes its virtual call to Thread().
//
// Stop() called by a joinable body on its own thread cannot wait for itself:
// it clears the running flag and detaches the thread instead.
class JThread {
 public:
  JThread();
  virtual ~JThread();
  JThread(const JThread &) = delete;
  JThread &operator=(const JThread &) = delete;

  int Start(bool joinable = true);  // 0; -1 init failed; -2 create failed; -5 busy
  int Stop();                       // always 0
  bool IsRunning();
  void *GetReturnValue();

 protected:
  virtual void *Thread() = 0;
  // Called by Stop() once the running flag is down and before it waits for
  // the body, when a body was running: one that sleeps in something other
  // than timeWait() (a poll on its socket) is woken here. From ~JThread it is
  // this no-op: the subclass that needs it stops the thread in its own
  // destructor.
  virtual void onStop() {}
  int timeWait(int milliseconds);
  // Ends the body's current timeWait() (or the next one, if it is not
  // waiting now) without stopping it: work has come.
  void wake();
  void setDefault();
  // Blocks until no body of this object runs any more. A subclass that
  // starts its thread detached calls Stop() and then this in its destructor.
  void WaitForExit();

 private:
  static void *ThreadEntry(void *arg);

  bool m_running = false;
  pthread_t m_threadId{};
  bool m_hasThread = false;
  void *m_returnValue = nullptr;
  JMutex m_runMutex;
  // Whether a thread of this object is alive: raised by Start, lowered by
  // the thread itself as its last touch of the object. A flag under the run
  // mutex with its own condition rather than a mutex held across threads: a
  // mutex may only be released by the thread that took it, and here the
  // taker (Start) and the releaser (the new thread) differ.
  bool m_alive = false;
  JCond m_exitCond;
  JCond m_wakeCond;
  // A wake() that came while the body was not waiting, for its next wait.
  bool m_wakePending = false;
  // Atomic: a Stop on one thread clears them (setDefault) while a Start on
  // another reads them before it takes the run mutex.
  std::atomic<bool> m_mutexesReady{false};
  std::atomic<bool> m_condReady{false};
  bool m_joinable = false;
};

int SleepMs(int milliseconds);

}  // namespace ns_RirIRE

#include "sdk/base/thread.h"

#include <sys/time.h>

#include <cstring>
#include <ctime>

namespace ns_RirIRE {

// ---- JMutex ---------------------------------------------------------------

JMutex::JMutex() { memset(&m_mutex, 0, sizeof(m_mutex)); }

JMutex::~JMutex() {
  if (m_initialized) pthread_mutex_destroy(&m_mutex);
}

int JMutex::Init() {
  if (m_initialized) return -1;
  if (pthread_mutex_init(&m_mutex, nullptr) != 0) return -1;
  m_initialized = true;
  return 0;
}

int JMutex::Lock() { return m_initialized ? pthread_mutex_lock(&m_mutex) : -2; }

int JMutex::Unlock() { return m_initialized ? pthread_mutex_unlock(&m_mutex) : -2; }

bool JMutex::TryLock() { return m_initialized && pthread_mutex_trylock(&m_mutex) == 0; }

int JMutex::Destroy() {
  int rc = 0;
  if (m_initialized) rc = pthread_mutex_destroy(&m_mutex);
  m_initialized = false;
  return rc;
}

// ---- JCond ----------------------------------------------------------------

JCond::JCond() {
  memset(&m_cond, 0, sizeof(m_cond));
  memset(&m_attr, 0, sizeof(m_attr));
}

JCond::~JCond() {
  if (m_initialized) {
    pthread_condattr_destroy(&m_attr);
    pthread_cond_destroy(&m_cond);
  }
}

int JCond::Init(JMutex *mutex) {
  if (m_initialized) return -1;
  if (mutex == nullptr || !mutex->IsInitialized()) return -3;
  pthread_condattr_init(&m_attr);
  if (pthread_cond_init(&m_cond, &m_attr) != 0) {
    pthread_condattr_destroy(&m_attr);
    return -1;
  }
  m_mutex = mutex;
  m_initialized = true;
  return 0;
}

void JCond::Wait() {
  if (m_initialized) pthread_cond_wait(&m_cond, m_mutex->native());
}

void JCond::TimedWait(int milliseconds) {
  if (!m_initialized) return;
  // A negative span would give a negative nanosecond field, which the POSIX
  // call rejects; it means "do not wait", as 0 does.
  if (milliseconds < 0) milliseconds = 0;
  struct timeval now;
  gettimeofday(&now, nullptr);
  long long usec =
      static_cast<long long>(now.tv_usec) + static_cast<long long>(milliseconds) * 1000;
  struct timespec until;
  until.tv_sec = now.tv_sec + static_cast<time_t>(usec / 1000000);
  until.tv_nsec = static_cast<long>(usec % 1000000) * 1000;
  pthread_cond_timedwait(&m_cond, m_mutex->native(), &until);
}

int JCond::Broadcast() { return m_initialized ? pthread_cond_broadcast(&m_cond) : -1; }

int JCond::Signal() { return m_initialized ? pthread_cond_signal(&m_cond) : -1; }

int JCond::Destroy() {
  int rc = 0;
  if (m_initialized) {
    pthread_condattr_destroy(&m_attr);
    rc = pthread_cond_destroy(&m_cond);
  }
  m_initialized = false;
  m_mutex = nullptr;
  return rc;
}

// ---- JRWLock --------------------------------------------------------------

JRWLock::JRWLock() {
  memset(&m_lock, 0, sizeof(m_lock));
  pthread_rwlock_init(&m_lock, nullptr);
}

JRWLock::JRWLock(bool writerFirst) {
  memset(&m_lock, 0, sizeof(m_lock));
  pthread_rwlockattr_t attr;
  pthread_rwlockattr_init(&attr);
  if (writerFirst) {
    pthread_rwlockattr_setkind_np(&attr, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
  }
  pthread_rwlock_init(&m_lock, &attr);
  pthread_rwlockattr_destroy(&attr);
}

JRWLock::~JRWLock() { pthread_rwlock_destroy(&m_lock); }

// The constructor already initialised the lock; initialising it a second
// time would be undefined, so Init only reports success.
int JRWLock::Init() { return 1; }

int JRWLock::ReadLock() {
  pthread_rwlock_rdlock(&m_lock);
  return 1;
}

int JRWLock::WriteLock() { return pthread_rwlock_wrlock(&m_lock) == 0 ? 0 : 1; }
int JRWLock::ReadUnlock() { return pthread_rwlock_unlock(&m_lock) == 0 ? 0 : 1; }
int JRWLock::WriteUnlock() { return pthread_rwlock_unlock(&m_lock) == 0 ? 0 : 1; }

// ---- JThread --------------------------------------------------------------

JThread::JThread() = default;

JThread::~JThread() {
  Stop();
  WaitForExit();
  m_wakeCond.Destroy();
  m_exitCond.Destroy();
  m_runMutex.Destroy();
}

int JThread::Start(bool joinable) {
  if (!m_mutexesReady) {
    if (!m_runMutex.IsInitialized() && m_runMutex.Init() != 0) return -1;
    m_mutexesReady = true;
  }
  if (m_mutexesReady && !m_condReady) {
    if (!m_wakeCond.IsInitialized() && m_wakeCond.Init(&m_runMutex) != 0) return -1;
    if (!m_exitCond.IsInitialized() && m_exitCond.Init(&m_runMutex) != 0) return -1;
    m_condReady = true;
  }

  m_runMutex.Lock();
  if (m_running || m_alive) {
    m_runMutex.Unlock();
    return -5;
  }
  // A joinable body that returned by itself still has to be joined before
  // its handle is reused.
  if (m_hasThread && m_joinable && !pthread_equal(m_threadId, pthread_self())) {
    pthread_join(m_threadId, nullptr);
  }
  m_hasThread = false;
  m_returnValue = nullptr;
  m_joinable = joinable;

  // The running flag is raised before the thread exists, so that a Stop()
  // that comes before the body is entered still stops (and joins) it.
  m_running = true;
  m_alive = true;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, joinable ? PTHREAD_CREATE_JOINABLE : PTHREAD_CREATE_DETACHED);
  pthread_t tid;
  int rc = pthread_create(&tid, &attr, &JThread::ThreadEntry, this);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    m_running = false;
    m_alive = false;
    m_runMutex.Unlock();
    return -2;
  }
  m_threadId = tid;
  m_hasThread = true;
  m_runMutex.Unlock();
  return 0;
}

void *JThread::ThreadEntry(void *arg) {
  JThread *self = static_cast<JThread *>(arg);
  // A Stop() that came before the body was entered (a Stop right after
  // Start, or the destructor of an object started a moment ago) means the
  // body is not run at all: this narrows the window in which the thread could
  // make its virtual call on an object that is already being destroyed.
  self->m_runMutex.Lock();
  bool enter = self->m_running;
  self->m_runMutex.Unlock();
  void *result = enter ? self->Thread() : nullptr;
  self->m_runMutex.Lock();
  self->m_running = false;
  self->m_returnValue = result;
  // Last touch of the object: once the run mutex is released the owner may
  // destroy it (WaitForExit reads the flag under that mutex).
  self->m_alive = false;
  self->m_exitCond.Broadcast();
  self->m_runMutex.Unlock();
  return nullptr;
}

int JThread::Stop() {
  if (!m_runMutex.IsInitialized()) {
    setDefault();
    return 0;
  }
  m_runMutex.Lock();
  bool self = m_hasThread && pthread_equal(m_threadId, pthread_self());
  bool joinIt = m_hasThread && m_joinable && !self;
  pthread_t tid = m_threadId;
  // A joinable body that stops itself cannot wait for itself; detaching it
  // lets the system reclaim the thread when the body returns, where the
  // forgotten handle would otherwise never be joined.
  if (self && m_joinable) pthread_detach(tid);
  const bool wasRunning = m_running;
  if (m_running) {
    m_running = false;
    m_hasThread = false;
    m_threadId = pthread_t{};
    m_wakeCond.Broadcast();
  } else {
    m_hasThread = false;
  }
  m_runMutex.Unlock();
  if (wasRunning) onStop();
  if (joinIt) pthread_join(tid, nullptr);
  m_runMutex.Lock();
  // While the run mutex was free (the join), another caller may have started
  // a new thread; its state must not be wiped, or that thread would be
  // stopped without a join and its handle lost.
  if (!m_hasThread) setDefault();
  m_runMutex.Unlock();
  return 0;
}

bool JThread::IsRunning() {
  if (!m_runMutex.IsInitialized()) return false;
  m_runMutex.Lock();
  bool running = m_running;
  m_runMutex.Unlock();
  return running;
}

void *JThread::GetReturnValue() {
  if (!m_runMutex.IsInitialized()) return nullptr;
  m_runMutex.Lock();
  void *value = m_running ? nullptr : m_returnValue;
  m_runMutex.Unlock();
  return value;
}

int JThread::timeWait(int milliseconds) {
  m_runMutex.Lock();
  // A Stop() or a wake() that came while the body was busy must not be
  // slept through.
  if (m_running && !m_wakePending) m_wakeCond.TimedWait(milliseconds);
  m_wakePending = false;
  return m_runMutex.Unlock();
}

void JThread::wake() {
  if (!m_runMutex.IsInitialized()) return;
  m_runMutex.Lock();
  m_wakePending = true;
  m_wakeCond.Broadcast();
  m_runMutex.Unlock();
}

void JThread::setDefault() {
  m_running = false;
  m_threadId = pthread_t{};
  m_hasThread = false;
  m_returnValue = nullptr;
  m_mutexesReady = false;
  m_condReady = false;
  m_joinable = false;
}

void JThread::WaitForExit() {
  if (!m_runMutex.IsInitialized()) return;
  m_runMutex.Lock();
  while (m_alive) m_exitCond.Wait();
  m_runMutex.Unlock();
}

// A microsecond sleep of milliseconds x 1000. The product is formed in 64
// bits and a negative span counts as 0: a 32-bit useconds_t would wrap
// (SleepMs(-1) slept some 71 minutes, and spans above 71 minutes wrapped too).
int SleepMs(int milliseconds) {
  long long usec = milliseconds > 0 ? static_cast<long long>(milliseconds) * 1000 : 0;
  struct timespec ts;
  ts.tv_sec = static_cast<time_t>(usec / 1000000);
  ts.tv_nsec = static_cast<long>(usec % 1000000) * 1000;
  return nanosleep(&ts, nullptr);
}

}  // namespace ns_RirIRE

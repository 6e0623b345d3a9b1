// The device SDK's worker pool: a fixed set of worker threads over a bounded
// ring queue of jobs. Listener threads hand each accepted
// connection to it as a job, so they never process connections themselves.
#pragma once

#include <pthread.h>

#include "sdk/base/thread.h"

namespace ns_RirIRE {

constexpr int kThreadPoolMaxThreads = 64;
constexpr int kThreadPoolMaxQueue = 65536;

// sdk_threadpool_add results.
constexpr int kThreadPoolInvalid = -1;      // null pool or job, or no memory for the copy
constexpr int kThreadPoolLockFailure = -2;  // locking, waking or unlocking failed
constexpr int kThreadPoolQueueFull = -3;
constexpr int kThreadPoolShutdown = -4;       // the pool is shutting down
constexpr int kThreadPoolThreadFailure = -5;  // a worker could not be joined (destroy)

// Bit 0 of sdk_threadpool_destroy's flags: graceful, the queued jobs still run.
constexpr int kThreadPoolGraceful = 1;

struct sdk_threadpool_task_t {
  void (*function)(void *arg);
  void *argument;  // the pool's own heap copy of the caller's block
};

struct sdk_threadpool_t {
  JMutex lock;
  JCond notify;                  // bound to lock
  pthread_t *threads;            // thread_count handles
  sdk_threadpool_task_t *queue;  // queue_size tasks
  int thread_count;              // workers created so far
  int queue_size;
  int head;      // next task to run
  int tail;      // next free place
  int count;     // tasks waiting
  int shutdown;  // 0 running, 1 immediate, 2 graceful
  int started;   // workers alive
};

// A new pool of threadCount workers (1..64) and queueSize places (1..65536);
// null when a limit is broken or anything could not be made.
sdk_threadpool_t *sdk_threadpool_create(int threadCount, int queueSize);

// Queues job with the pool's own copy of the len bytes at arg; the copy is
// freed after the job returns (the job must not keep the pointer). 0 when
// queued; -1, -2, -3 or -4 as above, and then no copy is left behind.
int sdk_threadpool_add(sdk_threadpool_t *pool, void (*job)(void *arg), const void *arg, int len);

// Shuts the pool down (flags bit 0: graceful) and frees it when the result is
// 0; -1 null pool, -2 lock failure, -4 already shutting down, -5 join failure.
int sdk_threadpool_destroy(sdk_threadpool_t *pool, int flags);

// Frees the copies of tasks still queued, the arrays, the lock and the
// condition and the pool; -1 when the pool is null or a worker is still alive.
int sdk_threadpool_free(sdk_threadpool_t *pool);

// The SDK's worker pool while the SDK runs: TALVEX_Init publishes the pool it
// made, TALVEX_Cleanup withdraws it before destroying it. Server threads
// below the flat interface hand their connections to it. Null otherwise.
sdk_threadpool_t *GetSdkWorkerPool();
void SetSdkWorkerPool(sdk_threadpool_t *pool);

}  // namespace ns_RirIRE

#include "sdk/base/thread_pool.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace ns_RirIRE {

namespace {

void *WorkerMain(void *arg) {
  sdk_threadpool_t *pool = static_cast<sdk_threadpool_t *>(arg);
  for (;;) {
    pool->lock.Lock();
    while (pool->count == 0 && pool->shutdown == 0) pool->notify.Wait();
    if (pool->shutdown == 1 || (pool->shutdown == 2 && pool->count == 0)) break;

    sdk_threadpool_task_t task = pool->queue[pool->head];
    pool->queue[pool->head] = sdk_threadpool_task_t{nullptr, nullptr};
    pool->head = (pool->head + 1) % pool->queue_size;
    pool->count -= 1;
    pool->lock.Unlock();

    task.function(task.argument);
    free(task.argument);
  }
  pool->started -= 1;
  pool->lock.Unlock();
  return nullptr;
}

}  // namespace

sdk_threadpool_t *sdk_threadpool_create(int threadCount, int queueSize) {
  if (threadCount <= 0 || threadCount > kThreadPoolMaxThreads || queueSize <= 0 ||
      queueSize > kThreadPoolMaxQueue) {
    return nullptr;
  }
  sdk_threadpool_t *pool = new (std::nothrow) sdk_threadpool_t();
  if (pool == nullptr) return nullptr;
  pool->thread_count = 0;
  pool->queue_size = queueSize;
  pool->head = pool->tail = pool->count = 0;
  pool->shutdown = pool->started = 0;

  pool->threads =
      static_cast<pthread_t *>(calloc(static_cast<size_t>(threadCount), sizeof(pthread_t)));
  pool->queue = static_cast<sdk_threadpool_task_t *>(
      calloc(static_cast<size_t>(queueSize), sizeof(sdk_threadpool_task_t)));
  if (pool->threads == nullptr || pool->queue == nullptr || pool->lock.Init() != 0 ||
      pool->notify.Init(&pool->lock) != 0) {
    sdk_threadpool_free(pool);
    return nullptr;
  }

  for (int i = 0; i < threadCount; ++i) {
    if (pthread_create(&pool->threads[i], nullptr, WorkerMain, pool) != 0) {
      sdk_threadpool_destroy(pool, 0);
      return nullptr;
    }
    // Workers only read these under the lock, when they leave.
    pool->lock.Lock();
    pool->thread_count += 1;
    pool->started += 1;
    pool->lock.Unlock();
  }
  return pool;
}

int sdk_threadpool_add(sdk_threadpool_t *pool, void (*job)(void *arg), const void *arg, int len) {
  if (len < 0 || (arg == nullptr && len > 0)) return kThreadPoolInvalid;
  // At least one byte, so that an empty block is still a distinct block.
  void *copy = calloc(1, len > 0 ? static_cast<size_t>(len) : 1);
  if (copy == nullptr) return kThreadPoolInvalid;
  if (len > 0) memcpy(copy, arg, static_cast<size_t>(len));

  if (pool == nullptr || job == nullptr) {
    free(copy);
    return kThreadPoolInvalid;
  }
  if (pool->lock.Lock() != 0) {
    free(copy);
    return kThreadPoolLockFailure;
  }
  int err = 0;
  if (pool->count == pool->queue_size) {
    err = kThreadPoolQueueFull;
  } else if (pool->shutdown != 0) {
    err = kThreadPoolShutdown;
  }
  if (err != 0) {
    free(copy);
    pool->lock.Unlock();
    return err;
  }

  pool->queue[pool->tail] = sdk_threadpool_task_t{job, copy};
  pool->tail = (pool->tail + 1) % pool->queue_size;
  pool->count += 1;
  // From here the task and its copy belong to the queue (a worker or
  // sdk_threadpool_free releases the copy), whatever the result says.
  // One task wants one worker: waking them all would have every idle one
  // switch in only to find the queue taken. A busy worker looks at the
  // queue again before it waits, so no task is left behind.
  if (pool->notify.Signal() != 0) err = kThreadPoolLockFailure;
  if (pool->lock.Unlock() != 0) err = kThreadPoolLockFailure;
  return err;
}

int sdk_threadpool_destroy(sdk_threadpool_t *pool, int flags) {
  if (pool == nullptr) return kThreadPoolInvalid;
  if (pool->lock.Lock() != 0) return kThreadPoolLockFailure;
  if (pool->shutdown != 0) {
    pool->lock.Unlock();
    return kThreadPoolShutdown;
  }
  pool->shutdown = (flags & kThreadPoolGraceful) ? 2 : 1;
  int err = 0;
  if (pool->notify.Broadcast() != 0) err = kThreadPoolLockFailure;
  if (pool->lock.Unlock() != 0) err = kThreadPoolLockFailure;
  if (err != 0) return err;

  for (int i = 0; i < pool->thread_count; ++i) {
    if (pthread_join(pool->threads[i], nullptr) != 0) err = kThreadPoolThreadFailure;
  }
  if (err == 0) sdk_threadpool_free(pool);
  return err;
}

int sdk_threadpool_free(sdk_threadpool_t *pool) {
  if (pool == nullptr || pool->started > 0) return -1;
  if (pool->queue != nullptr) {
    // Tasks an immediate shutdown left in the queue: free their copies.
    for (int i = 0, at = pool->head; i < pool->count; ++i, at = (at + 1) % pool->queue_size) {
      free(pool->queue[at].argument);
    }
    free(pool->queue);
  }
  free(pool->threads);
  pool->notify.Destroy();
  pool->lock.Destroy();
  delete pool;
  return 0;
}

namespace {
std::atomic<sdk_threadpool_t *> g_sdkWorkerPool{nullptr};
}  // namespace

sdk_threadpool_t *GetSdkWorkerPool() { return g_sdkWorkerPool.load(); }

void SetSdkWorkerPool(sdk_threadpool_t *pool) { g_sdkWorkerPool.store(pool); }

}  // namespace ns_RirIRE

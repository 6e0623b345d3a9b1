// The runner: one libevent loop thread per process, and the control channel
// through which other threads run work on it.
#include <errno.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cassert>

#include "t2u_internal.h"
#include "wire/byte_reader.h"

namespace {

std::atomic<t2u_log_callback> g_log{nullptr};
std::atomic<uint32_t> g_payload{1400};

const char *baseName(const char *path) {
  const char *slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

}  // namespace

void t2uLog(int level, const char *file, int line, const char *fmt, ...) {
  t2u_log_callback cb = g_log.load();
  if (!cb) return;
  char stamp[32];
  time_t now = time(nullptr);
  struct tm tmv;
  localtime_r(&now, &tmv);
  strftime(stamp, sizeof(stamp), "%y-%m-%d %H:%M:%S", &tmv);
  char text[1024];
  int n = snprintf(text, sizeof(text), "[%s] [%s:%d] ", stamp, baseName(file), line);
  if (n < 0 || n >= static_cast<int>(sizeof(text))) return;
  va_list ap;
  va_start(ap, fmt);
  int m = vsnprintf(text + n, sizeof(text) - n, fmt, ap);
  va_end(ap);
  if (m < 0 || n + m + 1 > 1021) return;
  text[n + m] = '\n';
  text[n + m + 1] = 0;
  cb(level, text);
}

extern "C" void t2u_set_log_callback(t2u_log_callback callback) { g_log = callback; }

extern "C" int t2u_set_payload_size(unsigned int size) {
  if (size < 101 || size > 1500) return -1;
  g_payload = size - 100;
  return 0;
}

uint32_t t2uPayloadSize() { return g_payload.load(); }

int64_t t2uNowMicros() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

int64_t t2uNowSeconds() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec;
}

void t2uPut32(uint8_t *p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

void t2uWriteHeader(uint8_t *buf, uint16_t type, uint64_t handle, uint32_t seq) {
  memcpy(buf, "T2U.", 4);
  buf[4] = 0;
  buf[5] = 1;
  buf[6] = static_cast<uint8_t>(type >> 8);
  buf[7] = static_cast<uint8_t>(type);
  t2uPut32(buf + 8, static_cast<uint32_t>(handle >> 32));
  t2uPut32(buf + 12, static_cast<uint32_t>(handle));
  t2uPut32(buf + 16, seq);
}

bool t2uReadHeader(const uint8_t *buf, int len, T2uHeader *h) {
  if (len < kT2uMinDatagram || memcmp(buf, "T2U.", 4) != 0) return false;
  ByteReader r(buf, static_cast<size_t>(len));
  h->version = static_cast<uint16_t>(r.Be16(4));
  h->type = static_cast<uint16_t>(r.Be16(6));
  r.Be64At(8, &h->handle);
  h->seq = r.Be32(16);
  return h->version == 1;
}

t2u_event *t2u_event_new() { return new t2u_event(); }

void t2u_event_free(t2u_event *ev) {
  if (!ev) return;
  T2U_LOG(7, "Libevent_call: event_free,ev->event_:%p,extra_event_:%p", (void *)ev->event_,
          (void *)ev->extra_event_);
  if (ev->event_) event_free(ev->event_);
  if (ev->extra_event_) event_free(ev->extra_event_);
  delete ev;
}

bool t2uOnLoopThread(t2u_runner *runner) {
  return runner->tidSet_ && pthread_equal(pthread_self(), runner->tid_);
}

namespace {

void noSigpipe(int fd) {
  // Linux has no SO_NOSIGPIPE: sends use MSG_NOSIGNAL and the process
  // ignores SIGPIPE while tunnels run.
  (void)fd;
  signal(SIGPIPE, SIG_IGN);
}

void runner_control_cb_(evutil_socket_t fd, short, void *arg) {
  auto *runner = static_cast<t2u_runner *>(arg);
  assert(t2uOnLoopThread(runner) && "t2u_thr_self() == runner->tid_");
  t2u_control cdata;
  ssize_t n = recv(fd, &cdata, sizeof(cdata), 0);
  if (n != static_cast<ssize_t>(sizeof(cdata))) return;
  assert(cdata.func_ && "NULL != cdata->func_");
  cdata.func_(runner, cdata.arg_);
  if (send(fd, &cdata, sizeof(cdata), MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof(cdata))) {
    T2U_LOG(3, "send back message failed");
  }
}

void initControlSocket(t2u_runner *runner) {
  if (runner->control_event_) {
    event_free(runner->control_event_);
    runner->control_event_ = nullptr;
  }
  for (int &s : runner->sock_) {
    if (s >= 0) close(s);
    s = -1;
  }
  int rc = socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, runner->sock_);
  assert(rc == 0 && runner->sock_[0] > 0 && "runner->sock_[0] > 0");
  assert(runner->sock_[1] > 0 && "runner->sock_[1] > 0");
  (void)rc;
  noSigpipe(runner->sock_[0]);
  noSigpipe(runner->sock_[1]);
  T2U_LOG(3, "creat socket runner->sock_[0]: %d", runner->sock_[0]);
  T2U_LOG(3, "creat socket runner->sock_[1]: %d", runner->sock_[1]);
  evutil_make_socket_nonblocking(runner->sock_[0]);
  runner->control_event_ =
      event_new(runner->base_, runner->sock_[0], EV_READ | EV_PERSIST, runner_control_cb_, runner);
  assert(runner->control_event_ && "NULL != runner->control_event_");
  int added = event_add(runner->control_event_, nullptr);
  assert(added == 0 && "0 == ret");
  (void)added;
  T2U_LOG(0, "create new runner: %p, with control sock: %d", (void *)runner, runner->sock_[0]);
}

void *t2u_runner_loop_(void *arg) {
  auto *runner = static_cast<t2u_runner *>(arg);
  prctl(PR_SET_NAME, "t2u_runner_loop_", 0, 0, 0);
  pthread_mutex_lock(&runner->mutex_);
  runner->tid_ = pthread_self();
  runner->tidSet_ = true;
  pthread_cond_signal(&runner->cond_);
  pthread_mutex_unlock(&runner->mutex_);
  T2U_LOG(6, "Libevent_call:event_base_dispatch ,runner: %p", (void *)runner);
  int ret = event_base_dispatch(runner->base_);
  T2U_LOG(3, "event_base_dispatch ,runner: %p, ret: %d", (void *)runner, ret);
  while (ret == -1) {
    usleep(50 * 1000);
    ret = event_base_dispatch(runner->base_);
    T2U_LOG(4, "restart run loop for runner: %p, ret: %d", (void *)runner, ret);
  }
  return nullptr;
}

}  // namespace

void t2u_runner_control_process(t2u_runner *runner, t2u_control *cdata) {
  if (t2uOnLoopThread(runner)) {
    assert(cdata->func_ && "NULL != cdata->func_");
    cdata->func_(runner, cdata->arg_);
    return;
  }
  pthread_mutex_lock(&runner->mutex_);
  for (;;) {
    if (send(runner->sock_[1], cdata, sizeof(*cdata), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(sizeof(*cdata))) {
      if (errno == EINTR) continue;  // nothing was sent
      T2U_LOG(3, "send failed on t2u_runner_control.");
      initControlSocket(runner);
      continue;
    }
    // A signal ends the wait, not the control: the loop has it or runs it
    // already, and sending it again would run it twice.
    t2u_control echo;
    ssize_t n;
    do {
      n = recv(runner->sock_[1], &echo, sizeof(echo), 0);
    } while (n < 0 && errno == EINTR);
    if (n != static_cast<ssize_t>(sizeof(echo))) {
      T2U_LOG(3, "recv failed on t2u_runner_control.");
      initControlSocket(runner);
      continue;
    }
    break;
  }
  pthread_mutex_unlock(&runner->mutex_);
}

t2u_runner *t2u_runner_new() {
  auto *runner = new t2u_runner();
  runner->base_ = event_base_new();
  assert(runner->base_ && "runner->base_ != NULL");
  pthread_mutex_init(&runner->mutex_, nullptr);
  pthread_cond_init(&runner->cond_, nullptr);
  initControlSocket(runner);
  pthread_mutex_lock(&runner->mutex_);
  runner->running_ = true;
  pthread_create(&runner->thread_, nullptr, t2u_runner_loop_, runner);
  while (!runner->tidSet_) pthread_cond_wait(&runner->cond_, &runner->mutex_);
  pthread_mutex_unlock(&runner->mutex_);
  return runner;
}

void t2u_delete_context_on_loop(t2u_runner *runner, t2u_context *context);

namespace {

void runner_stop_cb_(t2u_runner *runner, void *) {
  while (!runner->contexts_.empty()) {
    t2u_delete_context_on_loop(runner, runner->contexts_.begin()->first);
  }
  T2U_LOG(7, "Libevent_call: event_free,runner->control_event_:%p", (void *)runner->control_event_);
  event_free(runner->control_event_);
  runner->control_event_ = nullptr;
}

}  // namespace

void t2u_delete_runner(t2u_runner *runner) {
  if (runner->running_) {
    runner->running_ = false;
    t2u_control cdata = {runner_stop_cb_, nullptr};
    t2u_runner_control_process(runner, &cdata);
    pthread_join(runner->thread_, nullptr);
  }
  T2U_LOG(6, "closesocket runner->sock_[0]: %d", runner->sock_[0]);
  close(runner->sock_[0]);
  T2U_LOG(6, "closesocket runner->sock_[1]: %d", runner->sock_[1]);
  close(runner->sock_[1]);
  T2U_LOG(6, "delete the runner: %p", (void *)runner);
  event_base_free(runner->base_);
  pthread_mutex_destroy(&runner->mutex_);
  pthread_cond_destroy(&runner->cond_);
  delete runner;
}

// Pieces of the tunnel benchmark (bench/run_tunnel.sh), one per role:
//   tunnel_bench end phone|device <udp ip> <udp port> <peer ip> <peer port>
//                <tcp port> <timeout ms> <window>
//       one tunnel end on a UDP socket bound to udp ip:port and connected to
//       the peer: the phone listens on 127.0.0.1:<tcp port> (mode 0), the
//       device connects there (mode 1). Runs until SIGTERM/SIGINT, then
//       prints "CPU <seconds>".
//   tunnel_bench sink <ip> <port> <MB>
//       accepts one connection and reads MB megabytes: "BYTES <read>",
//       "SECONDS <accept to last byte>" and "CPU <seconds>"; ended by
//       SIGTERM (a time-out) it prints "BYTES <read so far>" and fails.
//   tunnel_bench send <ip> <port> <MB> [<congestion control>]
//       connects (with that TCP congestion control, e.g. cubic), writes MB
//       megabytes and closes: "CPU <seconds>".
//   tunnel_bench stream <ip> <port> <kbit/s> <seconds>
//       connects and writes a live stream's worth: one chunk every 20 ms at
//       that rate, each stamped with its send time, then closes.
//   tunnel_bench watch <ip> <port> <kbit/s>
//       accepts one such stream and reads it to its end: "CHUNKS <n>",
//       "MAXGAP_MS <longest wait between two chunks>" (a stall a viewer
//       sees) and "MAXDELAY_MS <longest send-to-arrival time>". Both ends
//       share the host's monotonic clock.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "cloud/t2u/t2u.h"

namespace {

double cpuSeconds() {
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_utime.tv_sec + ru.ru_utime.tv_usec / 1e6 + ru.ru_stime.tv_sec +
         ru.ru_stime.tv_usec / 1e6;
}

double now() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

struct sockaddr_in address(const char *ip, int port) {
  struct sockaddr_in sin;
  memset(&sin, 0, sizeof(sin));
  sin.sin_family = AF_INET;
  sin.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, ip, &sin.sin_addr);
  return sin;
}

int runEnd(char **argv) {
  bool phone = std::string(argv[0]) == "phone";
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);  // before the loop thread starts
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  struct sockaddr_in local = address(argv[1], atoi(argv[2]));
  struct sockaddr_in peer = address(argv[3], atoi(argv[4]));
  int big = 4 << 20;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &big, sizeof(big));
  setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &big, sizeof(big));
  if (bind(fd, reinterpret_cast<struct sockaddr *>(&local), sizeof(local)) != 0 ||
      connect(fd, reinterpret_cast<struct sockaddr *>(&peer), sizeof(peer)) != 0) {
    perror("udp");
    return 1;
  }
  t2u_context *c = create_forward(fd);
  set_context_option(c, T2U_OPT_TIMEOUT_MS, strtoul(argv[6], nullptr, 10));
  set_context_option(c, T2U_OPT_RETRIES, 16);
  set_context_option(c, T2U_OPT_WINDOW, strtoul(argv[7], nullptr, 10));
  if (!add_forward_rule(c, phone ? 0 : 1, "bench", "127.0.0.1",
                        static_cast<unsigned short>(atoi(argv[5])))) {
    fprintf(stderr, "rule failed\n");
    return 1;
  }
  printf("READY\n");
  fflush(stdout);
  int sig = 0;
  sigwait(&set, &sig);
  printf("CPU %.3f\n", cpuSeconds());
  printf("RETRANS %lld\n", get_context_stat(c, T2U_STAT_RETRANS_REQUESTS));
  fflush(stdout);
  delete_forward(c);
  return 0;
}

// What the sink read so far, for a time-out's report.
volatile sig_atomic_t g_sinkDone = 0;
std::atomic<size_t> g_sinkGot{0};

void sinkTerminated(int) {
  // Only async-signal-safe calls here: the digits by hand.
  char text[40] = "BYTES ";
  char digits[24];
  size_t v = g_sinkGot.load(), n = 0;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v && n < sizeof(digits));
  size_t at = 6;
  while (n) text[at++] = digits[--n];
  text[at++] = '\n';
  if (!g_sinkDone) (void)!write(1, text, at);
  _exit(1);
}

int runSink(char **argv) {
  signal(SIGTERM, sinkTerminated);
  size_t total = strtoull(argv[2], nullptr, 10) << 20;
  int ls = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(ls, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
  struct sockaddr_in sin = address(argv[0], atoi(argv[1]));
  if (bind(ls, reinterpret_cast<struct sockaddr *>(&sin), sizeof(sin)) != 0 || listen(ls, 4) != 0) {
    perror("sink");
    return 1;
  }
  printf("READY\n");
  fflush(stdout);
  int fd = accept(ls, nullptr, nullptr);
  double t0 = now();
  std::vector<char> buf(1 << 16);
  size_t got = 0;
  while (got < total) {
    ssize_t n = recv(fd, buf.data(), buf.size(), 0);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
    g_sinkGot = got;
  }
  g_sinkDone = 1;
  double t1 = now();
  printf("BYTES %zu\nSECONDS %.3f\nCPU %.3f\n", got, t1 - t0, cpuSeconds());
  return got == total ? 0 : 1;
}

int runSend(char **argv, const char *cc) {
  size_t total = strtoull(argv[2], nullptr, 10) << 20;
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (cc && setsockopt(fd, IPPROTO_TCP, TCP_CONGESTION, cc, strlen(cc)) != 0) {
    perror("congestion control");
    return 1;
  }
  struct sockaddr_in sin = address(argv[0], atoi(argv[1]));
  if (connect(fd, reinterpret_cast<struct sockaddr *>(&sin), sizeof(sin)) != 0) {
    perror("send");
    return 1;
  }
  std::vector<char> buf(1 << 16, 'x');
  size_t sent = 0;
  while (sent < total) {
    ssize_t n = send(fd, buf.data(), std::min(buf.size(), total - sent), MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  close(fd);  // a graceful end: what was written still arrives
  printf("CPU %.3f\n", cpuSeconds());
  return sent == total ? 0 : 1;
}

// 20 ms of the stream at `kbits` kbit/s, at least room for the stamp.
size_t chunkBytes(const char *kbits) {
  const size_t bytes = strtoull(kbits, nullptr, 10) * 1000 / 8 / 50;
  return std::max<size_t>(bytes, sizeof(double));
}

int runStream(char **argv) {
  const size_t chunk = chunkBytes(argv[2]);
  const double seconds = strtod(argv[3], nullptr);
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  struct sockaddr_in sin = address(argv[0], atoi(argv[1]));
  if (connect(fd, reinterpret_cast<struct sockaddr *>(&sin), sizeof(sin)) != 0) {
    perror("stream");
    return 1;
  }
  std::vector<char> buf(chunk, 'v');
  const double t0 = now();
  for (long i = 0; i < static_cast<long>(seconds * 50); ++i) {
    const double due = t0 + i * 0.02;
    for (double t = now(); t < due; t = now()) usleep(static_cast<useconds_t>((due - t) * 1e6));
    const double stamp = now();
    memcpy(buf.data(), &stamp, sizeof stamp);
    size_t off = 0;
    while (off < chunk) {
      ssize_t n = send(fd, buf.data() + off, chunk - off, MSG_NOSIGNAL);
      if (n <= 0) return 1;
      off += static_cast<size_t>(n);
    }
  }
  close(fd);
  return 0;
}

int runWatch(char **argv) {
  const size_t chunk = chunkBytes(argv[2]);
  int ls = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(ls, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
  struct sockaddr_in sin = address(argv[0], atoi(argv[1]));
  if (bind(ls, reinterpret_cast<struct sockaddr *>(&sin), sizeof(sin)) != 0 || listen(ls, 4) != 0) {
    perror("watch");
    return 1;
  }
  printf("READY\n");
  fflush(stdout);
  int fd = accept(ls, nullptr, nullptr);
  std::vector<char> buf(chunk);
  size_t have = 0;
  long chunks = 0;
  double last = 0, maxGap = 0, maxDelay = 0;
  for (;;) {
    ssize_t n = recv(fd, buf.data() + have, chunk - have, 0);
    if (n <= 0) break;
    have += static_cast<size_t>(n);
    if (have < chunk) continue;
    const double t = now();
    double stamp;
    memcpy(&stamp, buf.data(), sizeof stamp);
    if (chunks > 0) maxGap = std::max(maxGap, t - last);
    maxDelay = std::max(maxDelay, t - stamp);
    last = t;
    ++chunks;
    have = 0;
  }
  printf("CHUNKS %ld\nMAXGAP_MS %.0f\nMAXDELAY_MS %.0f\n", chunks, maxGap * 1e3, maxDelay * 1e3);
  return chunks > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  std::string role = argc > 1 ? argv[1] : "";
  if (role == "end" && argc == 10) return runEnd(argv + 2);
  if (role == "sink" && argc == 5) return runSink(argv + 2);
  if (role == "send" && (argc == 5 || argc == 6))
    return runSend(argv + 2, argc == 6 ? argv[5] : nullptr);
  if (role == "stream" && argc == 6) return runStream(argv + 2);
  if (role == "watch" && argc == 5) return runWatch(argv + 2);
  fprintf(stderr, "usage: see the head of tunnel_bench.cpp\n");
  return 2;
}

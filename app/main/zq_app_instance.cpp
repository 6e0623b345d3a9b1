/*
 * Keeps a home to one running process and lets a later start bring the running one's window
 * forward. claim() takes a file lock and records the home; answerWith() reads that record, so it
 * does nothing until a claim has succeeded. Asker and holder each derive the socket's path from
 * the home, then exchange one line each way: "show" out, "shown" back. showOrOutwait() alternates
 * asking and claiming until one succeeds or the time is up.
 */
#include "app/main/zq_app_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace zq_app_instance {

namespace {

namespace fs = std::filesystem;

constexpr char kShow[] = "show\n";
constexpr char kShown[] = "shown\n";

// Empty until claim() succeeds. The string is never destroyed, so it stays usable while the
// process's statics are torn down.
std::string &claimedHome() {
  static std::string *const home = new std::string;
  return *home;
}

std::string socketPath(const std::string &home) {
  const std::string inHome = home + "/Library/talvex.socket";
  // Strictly shorter, to leave room for the closing NUL. With Linux's 108-byte sun_path a home of
  // up to 85 characters fits: 85 + 22 = 107.
  if (inHome.size() < sizeof(sockaddr_un{}.sun_path)) return inHome;
  std::error_code ec;
  // Resolving links and dots first gives two spellings of one long home the same hash, so both
  // processes arrive at the same name.
  const fs::path whole = fs::weakly_canonical(home, ec);
  char name[64];
  std::snprintf(name, sizeof name, "/talvex-%016zx.socket",
                std::hash<std::string>{}(ec ? home : whole.string()));
  const char *runtime = std::getenv("XDG_RUNTIME_DIR");
  return std::string(runtime && *runtime ? runtime : "/tmp") + name;
}

bool addressOf(const std::string &path, sockaddr_un *address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  // A path that is too long is refused, not cut, since a cut one would name another socket. The
  // zeroed struct supplies the NUL after the copy.
  if (path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size());
  return true;
}

// Reads up to `size` bytes within `ms` milliseconds; the count read.
size_t readWithin(int fd, char *buffer, size_t size, int ms) {
  size_t got = 0;
  while (got < size) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) break;
    const ssize_t n = read(fd, buffer + got, size - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
    // The newline ends the message, so neither side has to close its end for the other to go on.
    if (std::memchr(buffer, '\n', got)) break;
  }
  return got;
}

bool samePeerUser(int fd) {
  ucred peer{};
  socklen_t len = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &len) == 0 && peer.uid == getuid();
}

void showWindow(QWidget *window) {
  if (window->isMinimized())
    window->showNormal();
  else
    window->show();
  if (QWindow *handle = window->windowHandle(); handle && !handle->isVisible()) handle->show();
  window->raise();
  window->activateWindow();
}

}  // namespace

bool claim(const std::string &home, std::string *why) {
  std::error_code ec;
  fs::create_directories(fs::path(home) / "Library", ec);
  const std::string lock = home + "/Library/talvex.lock";
  // O_CLOEXEC keeps the descriptor out of programs started from here; one that outlived this
  // process would otherwise keep the home locked.
  const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (why) *why = lock + ": " + std::strerror(errno);
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (why)
      *why = errno == EWOULDBLOCK ? "another talvex_app runs on this home"
                                  : lock + ": " + std::strerror(errno);
    close(fd);
    return false;
  }
  // Held, open, for the rest of the process.
  claimedHome() = home;
  return true;
}

bool askToShow(const std::string &home) {
  sockaddr_un address;
  if (!addressOf(socketPath(home), &address)) return false;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool shown = false;
  if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
      write(fd, kShow, sizeof kShow - 1) == static_cast<ssize_t>(sizeof kShow - 1)) {
    char answer[16] = {};
    const size_t got = readWithin(fd, answer, sizeof answer - 1, 5000);
    shown = got == sizeof kShown - 1 && std::memcmp(answer, kShown, got) == 0;
  }
  close(fd);
  return shown;
}

Holder showOrOutwait(const std::string &home, double seconds, std::string *why) {
  const auto until = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  for (;;) {
    // An ending holder no longer answers: the ask ends with its process.
    if (askToShow(home)) return Holder::Shown;
    if (claim(home, why)) return Holder::Ended;
    // Checked after the attempts, so even a wait of 0 seconds asks once and tries one claim. On
    // Stays, `why` holds the last failed claim's reason.
    if (std::chrono::steady_clock::now() >= until) return Holder::Stays;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void answerWith(QWidget *window) {
  const std::string home = claimedHome();
  if (home.empty() || !window) return;
  const std::string path = socketPath(home);
  sockaddr_un address;
  if (!addressOf(path, &address)) return;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  // The lock is ours: a socket left there is a crashed run's.
  unlink(path.c_str());
  // The socket file gets its mode at bind, so the mask keeps other users out from the first
  // moment. The mask is process-wide and is put back at once.
  const mode_t before = umask(0077);
  const bool bound = bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  umask(before);
  if (!bound || chmod(path.c_str(), 0600) != 0 || listen(fd, 4) != 0) {
    std::fprintf(stderr, "talvex_app: %s: %s (a second start will not find this one)\n",
                 path.c_str(), std::strerror(errno));
    close(fd);
    return;
  }
  auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, window);
  QObject::connect(notifier, &QSocketNotifier::activated, window, [fd, window] {
    const int peer = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) return;
    char ask[16] = {};
    // This runs in the window's event loop, so the wait for a silent peer is kept far shorter than
    // the asker's 5000 ms.
    if (samePeerUser(peer) && readWithin(peer, ask, sizeof ask - 1, 500) == sizeof kShow - 1 &&
        std::memcmp(ask, kShow, sizeof kShow - 1) == 0) {
      showWindow(window);
      (void)!write(peer, kShown, sizeof kShown - 1);
    }
    close(peer);
  });
}

}  // namespace zq_app_instance

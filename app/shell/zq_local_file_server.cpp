#include "app/shell/zq_local_file_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/foundation/defaults.h"
#include "platform/foundation/logger.h"

namespace fs = std::filesystem;

namespace {

constexpr const char *kLoopback = "127.0.0.1";
// Thumbnails are a few hundred kilobytes; anything far larger is no
// thumbnail and is not read into memory.
constexpr std::uintmax_t kMaxFileBytes = 32u << 20;

// Only pages of this phone reach the server; a page of another origin that
// had its name resolved to the loopback address still names that origin in
// "Host" and is refused.
bool isLoopbackHost(const std::string &host) {
  std::string name = host;
  if (!name.empty() && name.front() == '[') {
    const auto close = name.find(']');
    if (close == std::string::npos) return false;
    name = name.substr(0, close + 1);
  } else if (const auto colon = name.rfind(':'); colon != std::string::npos) {
    name = name.substr(0, colon);
  }
  // A request without a Host comes from no page at all.
  return name == kLoopback || name == "localhost" || name == "[::1]";
}

// The owner of the connection's other end. The port is on the loopback,
// where every local user can connect: the kernel's socket table names the
// user whose socket has `client` as its own end and the server's as the
// other. A client of either address family may have made the connection
// (an IPv6 socket reaches 127.0.0.1 as ::ffff:127.0.0.1), so both tables are
// read; nothing found is no owner.
std::optional<uid_t> loopbackPeerOwner(const std::string &clientAddr, int clientPort,
                                       const std::string &serverAddr, int serverPort) {
  in_addr client{}, server{};
  if (inet_pton(AF_INET, clientAddr.c_str(), &client) != 1 ||
      inet_pton(AF_INET, serverAddr.c_str(), &server) != 1 || clientPort <= 0 || serverPort <= 0)
    return std::nullopt;
  // The tables print each address as the 32-bit words it is stored in.
  const auto v4 = [](in_addr a, int port) {
    char text[32];
    std::snprintf(text, sizeof text, "%08X:%04X", a.s_addr, port);
    return std::string(text);
  };
  const auto v6 = [](in_addr a, int port) {
    in6_addr m{};
    m.s6_addr[10] = m.s6_addr[11] = 0xff;
    std::memcpy(&m.s6_addr[12], &a.s_addr, 4);
    uint32_t w[4];
    std::memcpy(w, m.s6_addr, sizeof w);
    char text[48];
    std::snprintf(text, sizeof text, "%08X%08X%08X%08X:%04X", w[0], w[1], w[2], w[3], port);
    return std::string(text);
  };
  const struct {
    const char *table;
    std::string own, other;
  } tables[] = {{"/proc/net/tcp", v4(client, clientPort), v4(server, serverPort)},
                {"/proc/net/tcp6", v6(client, clientPort), v6(server, serverPort)}};
  for (const auto &t : tables) {
    std::ifstream in(t.table);
    std::string line;
    std::getline(in, line);  // the column names
    while (std::getline(in, line)) {
      // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid
      std::istringstream fields(line);
      std::string slot, own, other, state, queues, timer, retransmits;
      long long uid = -1;
      if (!(fields >> slot >> own >> other >> state >> queues >> timer >> retransmits >> uid))
        continue;
      if (own == t.own && other == t.other && uid >= 0) return static_cast<uid_t>(uid);
    }
  }
  return std::nullopt;
}

// The file below `root` that the decoded path below the mount names, or ""
// when the path is not a plain one ("", ".", "..", empty or odd segments)
// or leads, through a link, out of the folder.
std::string fileFor(const fs::path &root, const std::string &rel) {
  if (rel.size() < 2 || rel[0] != '/') return {};
  for (unsigned char c : rel)
    if (c < 0x20 || c == 0x7f || c == '\\') return {};
  fs::path target = root;
  size_t at = 1;
  while (at <= rel.size()) {
    size_t end = rel.find('/', at);
    if (end == std::string::npos) end = rel.size();
    const std::string segment = rel.substr(at, end - at);
    if (segment.empty() || segment == "." || segment == "..") return {};
    target /= segment;
    at = end + 1;
  }
  std::error_code ec;
  const fs::path real = fs::canonical(target, ec);
  if (ec || !fs::is_regular_file(real, ec)) return {};
  auto r = root.begin(), t = real.begin();
  for (; r != root.end(); ++r, ++t)
    if (t == real.end() || *r != *t) return {};
  return t == real.end() ? std::string() : real.string();
}

std::string contentTypeOf(const std::string &path) {
  std::string ext = fs::path(path).extension().string();
  for (auto &c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".png") return "image/png";
  if (ext == ".bmp") return "image/bmp";
  return "application/octet-stream";
}

}  // namespace

struct ZQLocalFileServer::Impl {
  std::string folder;
  std::mutex lock;
  std::unique_ptr<httplib::Server> server;
  std::thread worker;
  std::atomic<bool> workerDone{false};
  std::atomic<uint16_t> port{0};

  void serve(const httplib::Request &req, httplib::Response &res) const {
    res.status = 404;
    if (!isLoopbackHost(req.get_header_value("Host"))) return;
    // The thumbnails are this user's: another user of the machine is
    // refused whatever it asks for.
    const std::optional<uid_t> owner =
        loopbackPeerOwner(req.remote_addr, req.remote_port, kLoopback, port.load());
    if (!owner || *owner != geteuid()) {
      res.status = 403;
      return;
    }
    const std::string mount = kMountPath;
    if (req.path.compare(0, mount.size(), mount) != 0) return;
    std::error_code ec;
    const fs::path root = fs::canonical(folder, ec);
    if (ec) return;
    const std::string file = fileFor(root, req.path.substr(mount.size()));
    if (file.empty()) return;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > kMaxFileBytes) return;
    std::ifstream in(file, std::ios::binary);
    std::string body(static_cast<size_t>(size), '\0');
    if (!in.read(body.data(), static_cast<std::streamsize>(body.size()))) return;
    // The library answers ranges and HEAD from the whole body.
    res.status = -1;
    res.set_header("Cache-Control", "max-age=3600");
    res.set_content(std::move(body), contentTypeOf(file).c_str());
  }
};

uint16_t ZQLocalFileServer::portSetting(const platform::Defaults &defaults) {
  if (!defaults.has(kPortKey)) return kDefaultPort;
  const int64_t port = defaults.integerFor(kPortKey);
  // 0 asks for any free port (tests, or a second copy of the app).
  return port >= 0 && port <= 65535 ? static_cast<uint16_t>(port) : kDefaultPort;
}

ZQLocalFileServer::ZQLocalFileServer(std::string folder) : impl_(std::make_unique<Impl>()) {
  impl_->folder = std::move(folder);
}

ZQLocalFileServer::~ZQLocalFileServer() { stop(); }

bool ZQLocalFileServer::start(uint16_t port) {
  std::lock_guard<std::mutex> g(impl_->lock);
  if (impl_->server) return impl_->port != 0;
  auto server = std::make_unique<httplib::Server>();
  Impl *impl = impl_.get();
  const auto handler = [impl](const httplib::Request &req, httplib::Response &res) {
    impl->serve(req, res);
  };
  server->Get(".*", handler);
  // The library's default shares the port (SO_REUSEPORT): another program
  // could then bind it too and take the pages' requests. Only a restart's
  // lingering connections may be reused.
  server->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  int bound = port != 0 && server->bind_to_port(kLoopback, port) ? port : 0;
  if (!bound) {
    bound = server->bind_to_any_port(kLoopback);
    if (bound > 0 && port != 0)
      APP_LOG_INFO("[LocalFileServer] port %d refused, serving on port %d", int(port), bound);
  }
  if (bound <= 0) {
    APP_LOG_ERROR("[LocalFileServer] no port to serve on");
    return false;
  }
  impl_->port = static_cast<uint16_t>(bound);
  impl_->server = std::move(server);
  httplib::Server *s = impl_->server.get();
  impl_->workerDone = false;
  impl_->worker = std::thread([s, impl] {
    s->listen_after_bind();
    impl->workerDone = true;
  });
  // A stop before the loop runs would not reach it: wait for it to run.
  while (!s->is_running() && !impl_->workerDone) std::this_thread::yield();
  APP_LOG_INFO("[LocalFileServer] %@%@", address(), std::string(kMountPath));
  return true;
}

void ZQLocalFileServer::stop() {
  std::lock_guard<std::mutex> g(impl_->lock);
  if (!impl_->server) return;
  impl_->server->stop();
  if (impl_->worker.joinable()) impl_->worker.join();
  impl_->server.reset();
  impl_->port = 0;
}

uint16_t ZQLocalFileServer::port() const { return impl_->port; }

std::string ZQLocalFileServer::address() const {
  return impl_->port ? "http://127.0.0.1:" + std::to_string(impl_->port) : std::string();
}

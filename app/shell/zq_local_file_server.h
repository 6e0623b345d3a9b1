#pragma once
// The local file server: the channel thumbnails, read-only, on the loopback
// interface, for the HTML5 pages that show them.

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class Defaults;
}

class ZQLocalFileServer {
 public:
  // Settings key of the port (default 80).
  static constexpr const char *kPortKey = "LOCAL_FILE_SERVER_PORT";
  static constexpr uint16_t kDefaultPort = 80;
  static constexpr const char *kMountPath = "/Documents/CameraThumb";
  // The port the settings name (0: any free port); the default when unset
  // or out of range.
  static uint16_t portSetting(const platform::Defaults &defaults);

  // Serves the files below `folder` under `kMountPath`.
  explicit ZQLocalFileServer(std::string folder);
  ~ZQLocalFileServer();
  ZQLocalFileServer(const ZQLocalFileServer &) = delete;
  ZQLocalFileServer &operator=(const ZQLocalFileServer &) = delete;

  // Binds 127.0.0.1:`port` and serves on a thread of its own; a refused
  // bind (or port 0) takes an ephemeral port (logged). false when nothing
  // was bound. Files are answered to GET and HEAD, with byte ranges, only
  // for plain paths that stay inside the folder, and only to requests whose
  // Host names the loopback; everything else is 404. A connection whose
  // other end is not a socket of this process's user is refused (403).
  bool start(uint16_t port);
  void stop();
  // 0 before a start.
  uint16_t port() const;
  // "http://127.0.0.1:<port>", empty before a start.
  std::string address() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

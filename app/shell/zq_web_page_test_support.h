#pragma once
// What the web page tests share: nginx serving a folder over TLS on
// 127.0.0.1 with a certificate of a CA made for the test, and a page loader
// whose cache is a scratch folder and which trusts that CA only.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/zq_web_page_loader.h"
#include "testsupport/peer_process.h"
#include "testsupport/test_certificates.h"

class ZQWebTlsServer {
 public:
  explicit ZQWebTlsServer(const std::string &prefix) : certs_(prefix) {
    if (!certs_.ok()) return;
    namespace fs = std::filesystem;
    const fs::path dir = certs_.dir();
    fs::create_directories(www());
    std::vector<int> ports;
    ok_ = testsupport::startOnFreePorts(nginx_, 1, ports, [&](const std::vector<int> &p) {
      const std::string d = dir.string();
      std::ofstream(dir / "nginx.conf")
          << "daemon off;\nmaster_process off;\npid " << d << "/nginx.pid;\nerror_log " << d
          << "/error.log;\nevents {}\nhttp {\n access_log off;\n client_body_temp_path " << d
          << "/body;\n proxy_temp_path " << d << "/proxy;\n fastcgi_temp_path " << d
          << "/fastcgi;\n uwsgi_temp_path " << d << "/uwsgi;\n scgi_temp_path " << d
          << "/scgi;\n types { text/html html; image/png png; application/pdf pdf; }\n"
          << " server {\n  listen 127.0.0.1:" << p[0] << " ssl;\n  ssl_certificate "
          << certs_.path("local.pem") << ";\n  ssl_certificate_key " << certs_.path("local.key")
          << ";\n  root " << www().string() << ";\n }\n}\n";
      return std::vector<std::string>{
          "/usr/sbin/nginx", "-e", d + "/error.log", "-p", d, "-c", (dir / "nginx.conf").string()};
    });
    if (ok_) port_ = ports[0];
  }

  bool ok() const { return ok_; }
  // The folder served at "/".
  std::filesystem::path www() const { return certs_.dir() / "www"; }
  std::string url(const std::string &path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
  }
  void put(const std::string &name, const std::string &bytes) const {
    std::filesystem::create_directories((www() / name).parent_path());
    std::ofstream(www() / name, std::ios::binary) << bytes;
  }
  std::string caBundle() const { return certs_.path("ca.pem"); }
  std::filesystem::path scratch() const { return certs_.dir(); }
  void stop() { nginx_.stop(); }

 private:
  testsupport::TestCertificates certs_;
  testsupport::PeerProcess nginx_;
  bool ok_ = false;
  int port_ = 0;
};

// A loader over a scratch cache trusting the server's CA, in use while the
// object lives.
class ZQScratchWebLoader {
 public:
  explicit ZQScratchWebLoader(const ZQWebTlsServer &server)
      : loader_((server.scratch() / "cache").string(), server.caBundle()) {
    ZQWebPageLoader::useLoader(&loader_);
  }
  ~ZQScratchWebLoader() { ZQWebPageLoader::useLoader(nullptr); }
  ZQWebPageLoader &loader() { return loader_; }

 private:
  ZQWebPageLoader loader_;
};

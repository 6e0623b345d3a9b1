// Servers for the HTTP helper tests: the Python fixture from tools/, a
// private apache2 with Digest and Basic locations and a private lighttpd with
// one Digest location. Each lives in its own temp folder, is started by the
// tests' peer launcher and ends with its object.
#pragma once

#include <curl/curl.h>
#include <mbedtls/md5.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/peer_process.h"

namespace http_test {

// libcurl's process-wide set-up, done once per test program as TALVEX_Init does.
class CurlEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { curl_global_init(CURL_GLOBAL_ALL); }
  void TearDown() override { curl_global_cleanup(); }
};

inline std::string makeTempDir() {
  char tmpl[] = "/tmp/talvex_http_XXXXXX";
  const char *dir = mkdtemp(tmpl);
  return dir ? dir : "";
}

inline void writeFile(const std::string &path, const std::string &content) {
  std::ofstream(path, std::ios::binary) << content;
}

inline std::string readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// tools/http_fixture.py on two ports.
class PyFixture {
 public:
  bool start() {
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/http_fixture.py";
    if (!child_.start({"/usr/bin/python3", script})) return false;
    port1 = child_.waitPort();
    port2 = child_.waitPort();
    return port1 > 0 && port2 > 0;
  }
  std::string url(const std::string &path) const {
    return "http://127.0.0.1:" + std::to_string(port1) + path;
  }
  std::string url2(const std::string &path) const {
    return "http://127.0.0.1:" + std::to_string(port2) + path;
  }
  int port1 = 0;
  int port2 = 0;

 private:
  testsupport::PeerProcess child_;
};

inline std::string md5HexForTest(const std::string &text) {
  unsigned char sum[16];
  mbedtls_md5_ret(reinterpret_cast<const unsigned char *>(text.data()), text.size(), sum);
  char hex[33];
  for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", sum[i]);
  return hex;
}

// apache2 in one process (-X) with /digest/ (Digest, realm "cams") and
// /basic/ (Basic) locations, both for alice / s3cret, and an open /open.txt.
class Apache {
 public:
  ~Apache() {
    child_.stop();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  bool start() {
    dir_ = makeTempDir();
    if (dir_.empty()) return false;
    // Apache's children run as the configured user when we are root.
    chmod(dir_.c_str(), 0755);
    std::filesystem::create_directories(dir_ + "/htdocs/digest");
    std::filesystem::create_directories(dir_ + "/htdocs/basic");
    writeFile(dir_ + "/htdocs/digest/secret.txt", "digest secret\n");
    writeFile(dir_ + "/htdocs/basic/secret.txt", "basic secret\n");
    writeFile(dir_ + "/htdocs/open.txt", "open\n");
    writeFile(dir_ + "/digest.pw",
              "alice:" + realm + ":" + md5HexForTest("alice:" + realm + ":s3cret") + "\n");
    if (testsupport::runToEnd(
            {"/usr/bin/htpasswd", "-cbB", dir_ + "/basic.pw", "alice", "s3cret"}) != 0)
      return false;
    for (const char *f : {"/digest.pw", "/basic.pw"}) chmod((dir_ + f).c_str(), 0644);
    std::vector<int> ports;
    if (testsupport::startOnFreePorts(child_, 1, ports, [this](const std::vector<int> &p) {
          port = p[0];
          writeConfig();
          return std::vector<std::string>{"/usr/sbin/apache2", "-X", "-f", dir_ + "/httpd.conf"};
        }))
      return true;
    std::fprintf(stderr, "apache2 did not start:\n%s\n", readFile(dir_ + "/error.log").c_str());
    return false;
  }

  std::string url(const std::string &path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
  }
  // Files put here are served at the same path (under /digest/ and /basic/
  // behind authentication).
  std::string docRoot() const { return dir_ + "/htdocs"; }
  // One line per request: "<request line> <status>". Apache writes a line
  // after the reply has gone out, so a caller that expects `lines` entries
  // waits (up to 5 s) for them to arrive.
  std::string accessLog(size_t lines = 0) const {
    std::string log = readFile(dir_ + "/access.log");
    for (int i = 0; i < 250; ++i) {
      size_t n = 0;
      for (char ch : log) n += ch == '\n';
      if (n >= lines) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      log = readFile(dir_ + "/access.log");
    }
    return log;
  }
  int port = 0;
  // Locations behind Digest; set before start().
  std::vector<std::string> digestLocations{"/digest/"};
  // The realm of both schemes and the Digest nonce's lifetime in seconds
  // (0: apache's default); set before start().
  std::string realm = "cams";
  int nonceLifetime = 0;

 private:
  void writeConfig() {
    const std::string m = "/usr/lib/apache2/modules/";
    std::ostringstream c;
    c << "ServerRoot \"" << dir_ << "\"\n"
      << "PidFile \"" << dir_ << "/httpd.pid\"\n"
      << "ErrorLog \"" << dir_ << "/error.log\"\n"
      << "Mutex file:" << dir_ << " default\n"
      << "DefaultRuntimeDir \"" << dir_ << "\"\n"
      << "Listen 127.0.0.1:" << port << "\n"
      << "ServerName 127.0.0.1\n";
    for (const char *mod : {"mpm_prefork", "authn_core", "authz_core", "authn_file", "authz_user",
                            "auth_basic", "auth_digest"})
      c << "LoadModule " << mod << "_module " << m << "mod_" << mod << ".so\n";
    c << "CustomLog \"" << dir_ << "/access.log\" \"%r %>s\"\n";
    if (geteuid() == 0) {
      const char *user = getpwnam("www-data") ? "www-data" : "nobody";
      c << "User " << user << "\nGroup #" << getpwnam(user)->pw_gid << "\n";
    }
    c << "DocumentRoot \"" << dir_ << "/htdocs\"\n"
      << "<Directory \"" << dir_ << "/htdocs\">\n  Require all granted\n</Directory>\n";
    for (const std::string &where : digestLocations) {
      c << "<Location \"" << where << "\">\n  AuthType Digest\n  AuthName \"" << realm << "\"\n"
        << "  AuthDigestDomain \"" << where << "\"\n  AuthDigestProvider file\n";
      if (nonceLifetime > 0) c << "  AuthDigestNonceLifetime " << nonceLifetime << "\n";
      c << "  AuthUserFile \"" << dir_ << "/digest.pw\"\n  Require valid-user\n</Location>\n";
    }
    c << "<Location \"/basic/\">\n  AuthType Basic\n  AuthName \"" << realm << "\"\n"
      << "  AuthBasicProvider file\n  AuthUserFile \"" << dir_
      << "/basic.pw\"\n  Require valid-user\n</Location>\n";
    writeFile(dir_ + "/httpd.conf", c.str());
  }

  std::string dir_;
  testsupport::PeerProcess child_;
};

// lighttpd in the foreground (-D) with everything under /ZEZE/ behind Digest
// (realm "cams", alice / s3cret, the user file in htdigest's format) and an
// access log of one "<request line> <status>" line per request.
class Lighttpd {
 public:
  ~Lighttpd() { stop(); }

  bool start() {
    dir_ = makeTempDir();
    if (dir_.empty()) return false;
    // When we are root lighttpd serves as the configured user.
    chmod(dir_.c_str(), 0755);
    std::filesystem::create_directories(dir_ + "/htdocs/ZEZE");
    writeFile(dir_ + "/digest.pw", "alice:cams:" + md5HexForTest("alice:cams:s3cret") + "\n");
    chmod((dir_ + "/digest.pw").c_str(), 0644);
    std::vector<int> ports;
    if (testsupport::startOnFreePorts(child_, 1, ports, [this](const std::vector<int> &p) {
          port = p[0];
          writeConfig();
          return std::vector<std::string>{"/usr/sbin/lighttpd", "-D", "-f",
                                          dir_ + "/lighttpd.conf"};
        }))
      return true;
    std::fprintf(stderr, "lighttpd did not start:\n%s\n", readFile(dir_ + "/error.log").c_str());
    return false;
  }

  void stop() {
    child_.stop();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
    dir_.clear();
  }

  // Files put here are served at the same path.
  std::string docRoot() const { return dir_ + "/htdocs"; }

  // lighttpd writes its access log in batches and all of it on the way out:
  // this stops the server, then returns the log.
  std::string finalAccessLog() {
    child_.stop();
    return readFile(dir_ + "/access.log");
  }
  int port = 0;

 private:
  void writeConfig() {
    std::ostringstream c;
    c << "server.document-root = \"" << dir_ << "/htdocs\"\n"
      << "server.bind = \"127.0.0.1\"\n"
      << "server.port = " << port << "\n"
      << "server.errorlog = \"" << dir_ << "/error.log\"\n"
      << "server.modules = (\"mod_auth\", \"mod_authn_file\", \"mod_accesslog\")\n"
      << "accesslog.filename = \"" << dir_ << "/access.log\"\n"
      << "accesslog.format = \"%r %>s\"\n"
      << "auth.backend = \"htdigest\"\n"
      << "auth.backend.htdigest.userfile = \"" << dir_ << "/digest.pw\"\n"
      << "auth.require = ( \"/ZEZE/\" => ( \"method\" => \"digest\", \"realm\" => \"cams\",\n"
      << "                                \"require\" => \"valid-user\" ) )\n";
    if (geteuid() == 0) {
      // lighttpd opens its logs only after it has become that user: hand
      // them over first.
      const char *user = getpwnam("www-data") ? "www-data" : "nobody";
      const passwd *pw = getpwnam(user);
      c << "server.username = \"" << user << "\"\n";
      for (const char *f : {"/error.log", "/access.log"}) {
        writeFile(dir_ + f, "");
        if (chown((dir_ + f).c_str(), pw->pw_uid, pw->pw_gid) != 0) std::perror("chown");
      }
    }
    writeFile(dir_ + "/lighttpd.conf", c.str());
  }

  std::string dir_;
  testsupport::PeerProcess child_;
};

}  // namespace http_test

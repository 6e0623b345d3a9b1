#pragma once
// Throw-away certificates for tests that run HTTPS peers on 127.0.0.1: a CA
// ("ca"), and servers it issues. The usual pair is "local" for 127.0.0.1 and
// "other" named only other.test, a wrong name for 127.0.0.1.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

inline bool runQuiet(const std::string &command) {
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class TestCertificates {
 public:
  // Makes the CA and, unless told otherwise, "local" and "other".
  explicit TestCertificates(const std::string &prefix, bool usualServers = true)
      : dir_(std::filesystem::temp_directory_path() / (prefix + "." + std::to_string(getpid()))) {
    std::filesystem::create_directories(dir_);
    ok_ = makeCa("ca") && (!usualServers || (makeServer("local", "IP:127.0.0.1") &&
                                             makeServer("other", "DNS:other.test")));
  }
  ~TestCertificates() { std::filesystem::remove_all(dir_); }
  TestCertificates(const TestCertificates &) = delete;
  TestCertificates &operator=(const TestCertificates &) = delete;

  bool ok() const { return ok_; }
  const std::filesystem::path &dir() const { return dir_; }
  std::string path(const std::string &name) const { return (dir_ / name).string(); }

  // A self-signed CA: NAME.pem and NAME.key.
  bool makeCa(const std::string &name) {
    return runQuiet(
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
        " -subj '/CN=" +
        name + " test CA' -keyout " + quoted(name + ".key") + " -out " + quoted(name + ".pem"));
  }

  // A server certificate issued by "ca" for ALT_NAME ("IP:..." or "DNS:...").
  bool makeServer(const std::string &name, const std::string &altName) {
    std::ofstream(dir_ / (name + ".ext")) << "subjectAltName=" << altName << "\n"
                                          << "basicConstraints=CA:FALSE\n"
                                          << "extendedKeyUsage=serverAuth\n";
    return runQuiet(
               "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
               " -subj '/CN=" +
               name + "' -keyout " + quoted(name + ".key") + " -out " + quoted(name + ".csr")) &&
           runQuiet("openssl x509 -req -days 2 -in " + quoted(name + ".csr") + " -CA " +
                    quoted("ca.pem") + " -CAkey " + quoted("ca.key") +
                    " -CAcreateserial -extfile " + quoted(name + ".ext") + " -out " +
                    quoted(name + ".pem"));
  }

 private:
  std::string quoted(const std::string &file) const { return "'" + (dir_ / file).string() + "'"; }

  std::filesystem::path dir_;
  bool ok_ = false;
};

}  // namespace testsupport

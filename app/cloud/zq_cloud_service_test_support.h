#pragma once
// A test CA and server certificates made with the openssl command, for the
// cloud tests' HTTPS peers: "local" names 127.0.0.1, "other" only
// other.test (a wrong name for 127.0.0.1).

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace cloud_test {

namespace fs = std::filesystem;

inline bool sh(const std::string &command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string quoted(const fs::path &p) { return "'" + p.string() + "'"; }

struct Certificates {
  fs::path dir;
  bool ok = false;
  explicit Certificates(const std::string &prefix) {
    dir = fs::temp_directory_path() / (prefix + "." + std::to_string(getpid()));
    fs::create_directories(dir);
    ok = sh("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
            " -subj '/CN=test CA' -keyout " +
            quoted(dir / "ca.key") + " -out " + quoted(dir / "ca.pem")) &&
         server("local", "IP:127.0.0.1") && server("other", "DNS:other.test");
  }
  ~Certificates() { fs::remove_all(dir); }
  std::string path(const std::string &name) const { return (dir / name).string(); }
  bool server(const std::string &name, const std::string &altName) {
    std::ofstream(dir / (name + ".ext"))
        << "subjectAltName=" << altName << "\nbasicConstraints=CA:FALSE\n";
    return sh("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj '/CN=" +
              name + "' -keyout " + quoted(dir / (name + ".key")) + " -out " +
              quoted(dir / (name + ".csr"))) &&
           sh("openssl x509 -req -days 2 -in " + quoted(dir / (name + ".csr")) + " -CA " +
              quoted(dir / "ca.pem") + " -CAkey " + quoted(dir / "ca.key") +
              " -CAcreateserial -extfile " + quoted(dir / (name + ".ext")) + " -out " +
              quoted(dir / (name + ".pem")));
  }
};

}  // namespace cloud_test

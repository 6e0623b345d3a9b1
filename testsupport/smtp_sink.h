#pragma once
// tools/smtp_sink.py on a port of its own: STARTTLS with the throw-away CA's
// "local" certificate and one account; `extra` adds the sink's other options.

#include <string>
#include <vector>

#include "testsupport/test_certificates.h"

namespace testsupport {

inline std::vector<std::string> smtpSinkCommand(const TestCertificates &certs,
                                                const std::string &user,
                                                const std::string &password,
                                                std::vector<std::string> extra = {}) {
  std::vector<std::string> argv = {"/usr/bin/python3",
                                   TALVEX_SOURCE_DIR "/tools/smtp_sink.py",
                                   "--cert",
                                   certs.path("local.pem"),
                                   "--key",
                                   certs.path("local.key"),
                                   "--user",
                                   user,
                                   "--password",
                                   password};
  argv.insert(argv.end(), extra.begin(), extra.end());
  return argv;
}

}  // namespace testsupport

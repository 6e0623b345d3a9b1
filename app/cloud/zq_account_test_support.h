#pragma once
// The account service simulator (tools/cloud_sim_account.py) over HTTPS with
// a CA this support makes with the openssl command, a scratch settings file
// and keychain, and the app's store pointed at both.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/cloud/zq_account_api.h"
#include "app/cloud/zq_account_storage.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "testsupport/peer_process.h"

namespace account_test {

inline std::string sh(const std::string &command, int *status = nullptr) {
  return foundation_test::ScratchFolder::run(command + " 2>/dev/null", status);
}

// A CA and a server certificate for 127.0.0.1 in a scratch folder.
struct Certificates {
  foundation_test::ScratchFolder dir;
  bool ok = false;
  Certificates() {
    const std::string d = dir.path();
    int s1 = 1, s2 = 1, s3 = 1;
    sh("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
       " -subj '/CN=test CA' -keyout '" +
           d + "/ca.key' -out '" + d + "/ca.pem'",
       &s1);
    sh("printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\n' > '" + d +
           "/srv.ext' && openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
           " -subj '/CN=local' -keyout '" +
           d + "/srv.key' -out '" + d + "/srv.csr'",
       &s2);
    sh("openssl x509 -req -days 2 -in '" + d + "/srv.csr' -CA '" + d + "/ca.pem' -CAkey '" + d +
           "/ca.key' -CAcreateserial -extfile '" + d + "/srv.ext' -out '" + d + "/srv.pem'",
       &s3);
    ok = s1 == 0 && s2 == 0 && s3 == 0;
  }
  std::string path(const std::string &leaf) const { return dir / leaf; }
};

struct LogCapture {
  std::mutex m;
  std::string text;
  LogCapture() {
    platform::Logger::setSink([this](platform::LogLevel, const std::string &line) {
      std::lock_guard<std::mutex> lock(m);
      text += line + "\n";
    });
  }
  ~LogCapture() { platform::Logger::setSink(nullptr); }
  std::string all() {
    std::lock_guard<std::mutex> lock(m);
    return text;
  }
};

struct Outcome {
  bool success = false;
  QMTKHttpResponse response;
};

// Pumps the main queue until one handler ran.
template <typename Start>
Outcome run(Start start) {
  std::optional<Outcome> got;
  int calls = 0;
  start(
      [&](const QMTKHttpResponse &r) {
        ++calls, got = Outcome{true, r};
      },
      [&](const QMTKHttpResponse &r) {
        ++calls, got = Outcome{false, r};
      });
  EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return got.has_value(); }, 30));
  platform::mainQueue()->drain();
  EXPECT_EQ(calls, 1);
  return got.value_or(Outcome{});
}

// The simulator, the store and the shared session for one test suite.
struct AccountWorld {
  Certificates certs;
  testsupport::PeerProcess sim;
  std::unique_ptr<ScratchStorage> scratch;
  std::unique_ptr<ZQAppStorage> storage;
  std::unique_ptr<ZQAfnetWorkManager> manager;
  int port = 0;

  bool start() {
    if (!certs.ok) return false;
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim_account.py";
    if (!sim.start(
            {"/usr/bin/python3", script, "--tls", certs.path("srv.pem"), certs.path("srv.key")}))
      return false;
    port = sim.waitPort();
    if (port <= 0) return false;
    manager = std::make_unique<ZQAfnetWorkManager>(certs.path("ca.pem"));
    ZQAfnetWorkManager::useManager(manager.get());
    freshStore();
    return true;
  }
  // A new settings file and keychain (a fresh installation).
  void freshStore() {
    zqAccountUseStorage(nullptr);
    storage.reset();
    scratch.reset();  // before the next one installs its keychain
    scratch = std::make_unique<ScratchStorage>();
    scratch->defaults->set("STORAGE_LAUNCH_FLAG", platform::Value(true));
    storage = std::make_unique<ZQAppStorage>(*scratch->defaults);
    storage->writeAppModel(3);
    scratch->defaults->set("ZQ_DEFAULT_HOST_FOREIGN", platform::Value("127.0.0.1"));
    scratch->defaults->set(zqaccount::ZQHttpsApi::kAccountPortKey,
                           platform::Value(std::to_string(port)));
    zqAccountUseStorage(storage.get());
  }
  ~AccountWorld() {
    zqAccountUseStorage(nullptr);
    storage.reset();
    scratch.reset();
    ZQAfnetWorkManager::useManager(nullptr);
  }

  void command(const std::string &line, const std::string &answer) {
    sim.writeInput(line + "\n");
    EXPECT_TRUE(sim.waitLine(answer).has_value()) << line;
  }
  // The simulator's output up to now. Its lines are read on a thread of
  // their own, so a request's line may not have been read yet when the app
  // has its answer; the answer to a command comes after every line printed
  // before it (a request's line is printed before its reply is sent).
  std::string outputSoFar() {
    command("check sync", "CHECK ");
    return sim.output();
  }
  // The next request the simulator logged.
  nlohmann::json nextRequest() {
    auto line = sim.waitLine("REQ ");
    if (!line) return nullptr;
    return nlohmann::json::parse(*line, nullptr, false);
  }
  // The user the simulator knows, as the login returns it plus its digest.
  static nlohmann::json user(const std::string &guid = "guid-1") {
    return {{"UserGuid", guid},
            {"UserName", "ann lee"},
            {"Password", std::string(32, 'a')},
            {"Mobile", "8613912345678"},
            {"Email", ""},
            {"UserType", 1},
            {"CountryCode", "CN"},
            {"ServerAddress", "127.0.0.1"},
            {"RegisterCode", "1"},
            {"SecretTokenKey", "key-of-" + guid},
            {"UcsToken", "ucs-" + guid}};
  }
};

}  // namespace account_test

// Test helper: tools/zeze_sim.py on a port of its own, stopped with the
// object, with its control endpoints (settings, request log, decryption with
// the device key).
#pragma once

#include <cJSON.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "sdk/base/login_info.h"
#include "sdk/http/http.h"
#include "sdk/http/http_test_support.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace zeze_test {

class SimDevice {
 public:
  bool start() {
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/zeze_sim.py";
    if (!child_.start({"/usr/bin/python3", script, "--port", "0"})) return false;
    port = child_.waitPort();
    return port > 0;
  }
  // A login record for this device with the simulator's default account.
  CLoginInfo loginInfo() const {
    CLoginInfo info;
    info.m_strServerIP = "127.0.0.1";
    info.m_dwPort = static_cast<uint32_t>(port);
    info.m_strUserName = "admin";
    info.m_strPassword = "admin123";
    return info;
  }
  std::string url(const std::string &path) const {
    return "HTTP://127.0.0.1:" + std::to_string(port) + path;
  }
  void config(const std::string &json) {
    std::string reply;
    long status = 0;
    HttpCallOptions opts;
    opts.status = &status;
    ASSERT_EQ(httpPutAll(url("/__sim/config"), "", json, reply, opts), 0);
    ASSERT_EQ(status, 200) << json;
  }
  void post(const std::string &path, const std::string &body = "{}") {
    std::string reply;
    ASSERT_EQ(httpPostBody(url(path), body, reply), 0);
  }
  // Every logged request as one JSON object; the caller frees it.
  cJSON *log() {
    std::string reply;
    EXPECT_EQ(httpGet(url("/__sim/log"), reply), 0);
    return cJSON_Parse(reply.c_str());
  }
  // The logged requests whose path is `path`, printed unformatted.
  std::vector<std::string> requestsTo(const std::string &path) {
    std::vector<std::string> out;
    cJSON *arr = log();
    for (cJSON *e = arr ? arr->child : nullptr; e; e = e->next) {
      const cJSON *p = cJSON_GetObjectItem(e, "path");
      if (!cJSON_IsString(p) || path != p->valuestring) continue;
      char *text = cJSON_PrintUnformatted(e);
      out.push_back(text ? text : "");
      cJSON_free(text);
    }
    cJSON_Delete(arr);
    return out;
  }
  // Method, path and body of every request under `prefix` that the device
  // answered (the challenged first try of each is left out).
  struct Answered {
    std::string method, path, body;
  };
  std::vector<Answered> answeredUnder(const std::string &prefix) {
    std::vector<Answered> out;
    cJSON *arr = log();
    for (const cJSON *e = arr ? arr->child : nullptr; e; e = e->next) {
      const cJSON *p = cJSON_GetObjectItem(e, "path");
      if (!cJSON_IsString(p) || std::string(p->valuestring).rfind(prefix, 0) != 0) continue;
      const cJSON *auth = cJSON_GetObjectItem(cJSON_GetObjectItem(e, "headers"), "Authorization");
      if (!cJSON_IsString(auth) ||
          std::string(auth->valuestring).find("response=") == std::string::npos) {
        continue;
      }
      const cJSON *m = cJSON_GetObjectItem(e, "method");
      const cJSON *b = cJSON_GetObjectItem(e, "body");
      out.push_back({cJSON_IsString(m) ? m->valuestring : "", p->valuestring,
                     cJSON_IsString(b) ? b->valuestring : ""});
    }
    cJSON_Delete(arr);
    return out;
  }
  // path?query and the headers of every logged request.
  std::vector<std::pair<std::string, std::string>> requests() {
    std::vector<std::pair<std::string, std::string>> out;
    cJSON *arr = log();
    for (cJSON *e = arr ? arr->child : nullptr; e; e = e->next) {
      const cJSON *p = cJSON_GetObjectItem(e, "path");
      const cJSON *q = cJSON_GetObjectItem(e, "query");
      std::string target = cJSON_IsString(p) ? p->valuestring : "";
      if (cJSON_IsString(q) && *q->valuestring) target += std::string("?") + q->valuestring;
      char *h = cJSON_PrintUnformatted(cJSON_GetObjectItem(e, "headers"));
      out.emplace_back(target, h ? h : "");
      cJSON_free(h);
    }
    cJSON_Delete(arr);
    return out;
  }
  // The headers of every logged request, one JSON text each.
  std::vector<std::string> headers() {
    std::vector<std::string> out;
    for (auto &r : requests()) out.push_back(std::move(r.second));
    return out;
  }
  void reset() { post("/__sim/reset"); }
  // Requests whose credentials the device refused: each costs the account a
  // try before it locks. -1 when the simulator cannot be asked.
  int refusedCount() {
    std::string reply;
    if (httpGet(url("/__sim/lock"), reply) != 0) return -1;
    cJSON *doc = cJSON_Parse(reply.c_str());
    const cJSON *n = cJSON_GetObjectItem(doc, "refused");
    const int count = cJSON_IsNumber(n) ? n->valueint : -1;
    cJSON_Delete(doc);
    return count;
  }
  // Tries the account has left before it locks; -1 when the simulator
  // cannot be asked.
  int remainLockTimes() {
    std::string reply;
    if (httpGet(url("/__sim/lock"), reply) != 0) return -1;
    cJSON *doc = cJSON_Parse(reply.c_str());
    const cJSON *n = cJSON_GetObjectItem(doc, "remain");
    const int left = cJSON_IsNumber(n) ? n->valueint : -1;
    cJSON_Delete(doc);
    return left;
  }
  // Seconds the account stays locked (0: not locked); -1 when the
  // simulator cannot be asked.
  int lockedSeconds() {
    std::string reply;
    if (httpGet(url("/__sim/lock"), reply) != 0) return -1;
    cJSON *doc = cJSON_Parse(reply.c_str());
    const cJSON *n = cJSON_GetObjectItem(doc, "locked");
    const int seconds = cJSON_IsNumber(n) ? n->valueint : -1;
    cJSON_Delete(doc);
    return seconds;
  }
  size_t requestCount() {
    cJSON *arr = log();
    const size_t n = static_cast<size_t>(cJSON_GetArraySize(arr));
    cJSON_Delete(arr);
    return n;
  }
  int port = 0;

  // Ends the simulator: the device goes silent.
  void stop() { child_.stop(); }
  // A signal to the simulator's process (SIGSTOP: a device that takes
  // connections and answers nothing).
  void signal(int sig) { child_.signal(sig); }

 private:
  testsupport::PeerProcess child_;
};

// One simulator for a whole test suite, reset before each test:
// `class MySuite : public SimSuite<MySuite>`.
template <typename Suite>
class SimSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sim_ = new SimDevice;
    if (!sim_->start()) sim_->port = 0;
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }
  void SetUp() override {
    ASSERT_GT(sim_->port, 0) << "zeze_sim.py did not start";
    sim_->reset();
  }
  inline static SimDevice *sim_ = nullptr;
};

}  // namespace zeze_test
}  // namespace ns_RirIRE

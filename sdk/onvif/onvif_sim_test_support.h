// Test helper: tools/onvif_sim.py on a port of its own, stopped with the
// object, with its control endpoints (scenario, journal, backup bytes).
#pragma once

#include <cJSON.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/base/login_info.h"
#include "sdk/http/http.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace onvif_test {

constexpr const char *kSimUser = "admin";
constexpr const char *kSimPassword = "Sim-Pass-2024";

class OnvifSim {
 public:
  bool start(const std::string &host = "127.0.0.1") {
    host_ = host;
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/onvif_sim.py";
    if (!child_.start({"/usr/bin/python3", script, "--host", host, "--port", "0"})) return false;
    port = child_.waitPort();
    return port > 0;
  }
  CLoginInfo loginInfo() const {
    CLoginInfo info;
    info.m_strServerIP = host_;
    info.m_dwPort = static_cast<uint32_t>(port);
    info.m_dwIPType = host_.find(':') != std::string::npos ? 1 : 0;
    info.m_strUserName = kSimUser;
    info.m_strPassword = kSimPassword;
    return info;
  }
  std::string url(const std::string &path) const {
    const std::string host = host_.find(':') != std::string::npos ? "[" + host_ + "]" : host_;
    return "http://" + host + ":" + std::to_string(port) + path;
  }
  void config(const std::string &json) {
    std::string reply;
    long status = 0;
    HttpCallOptions opts;
    opts.status = &status;
    ASSERT_EQ(httpPutAll(url("/__sim/config"), "", json, reply, opts), 0);
    ASSERT_EQ(status, 200) << json;
  }
  // The ZEZE side of the simulated device (tools/zeze_sim.py's settings).
  void zezeConfig(const std::string &json) {
    std::string reply;
    long status = 0;
    HttpCallOptions opts;
    opts.status = &status;
    ASSERT_EQ(httpPutAll(url("/__zeze/config"), "", json, reply, opts), 0);
    ASSERT_EQ(status, 200) << json;
  }
  // "METHOD path" of every ZEZE request the device got, in order.
  std::vector<std::string> zezeRequests() {
    std::vector<std::string> out;
    cJSON *arr = cJSON_Parse(fetch("/__zeze/log").c_str());
    for (cJSON *e = arr ? arr->child : nullptr; e; e = e->next) {
      const cJSON *method = cJSON_GetObjectItem(e, "method");
      const cJSON *path = cJSON_GetObjectItem(e, "path");
      if (cJSON_IsString(method) && cJSON_IsString(path)) {
        out.push_back(std::string(method->valuestring) + " " + path->valuestring);
      }
    }
    cJSON_Delete(arr);
    return out;
  }
  // How many times the ZEZE side got "METHOD path".
  int zezeCount(const std::string &request) {
    int n = 0;
    for (const std::string &r : zezeRequests()) n += r == request ? 1 : 0;
    return n;
  }
  // A signal to the simulator's process (SIGSTOP: a camera that takes
  // connections and answers nothing).
  void signal(int sig) { child_.signal(sig); }
  void reset() {
    std::string reply;
    ASSERT_EQ(httpPostBody(url("/__sim/reset"), "{}", reply), 0);
  }
  std::string fetch(const std::string &path) {
    std::string reply;
    HttpCallOptions opts;
    opts.maxReplyBytes = 64u * 1024 * 1024;
    EXPECT_EQ(httpGet(url(path), reply, opts), 0);
    return reply;
  }
  struct Entry {
    std::string op;
    std::string path;  // the request's path on the device
    bool secured = false;
    std::string body;
    std::string name;
    std::string cid;
    int conn = 0;          // which TCP connection the request came on
    bool digest = false;   // whether it carried an Authorization header
    bool refused = false;  // whether the device refused its credentials
  };
  std::vector<Entry> journal() {
    std::vector<Entry> out;
    cJSON *arr = cJSON_Parse(fetch("/__sim/log").c_str());
    for (cJSON *e = arr ? arr->child : nullptr; e; e = e->next) {
      Entry entry;
      auto text = [e](const char *key) {
        const cJSON *v = cJSON_GetObjectItem(e, key);
        return cJSON_IsString(v) ? std::string(v->valuestring) : std::string();
      };
      entry.op = text("op");
      entry.path = text("path");
      entry.body = text("body");
      entry.name = text("name");
      entry.cid = text("cid");
      entry.secured = cJSON_IsTrue(cJSON_GetObjectItem(e, "secured"));
      const cJSON *conn = cJSON_GetObjectItem(e, "conn");
      entry.conn = cJSON_IsNumber(conn) ? conn->valueint : 0;
      entry.digest = cJSON_IsTrue(cJSON_GetObjectItem(e, "digest"));
      entry.refused = cJSON_IsTrue(cJSON_GetObjectItem(e, "refused"));
      out.push_back(entry);
    }
    cJSON_Delete(arr);
    return out;
  }
  // How many requests the device refused for their credentials.
  int refusedCount() {
    int n = 0;
    for (const Entry &e : journal()) n += e.refused ? 1 : 0;
    return n;
  }
  // How many requests of operation `op` the device got.
  int count(const std::string &op) {
    int n = 0;
    for (const Entry &e : journal()) n += e.op == op ? 1 : 0;
    return n;
  }
  // A value of the simulator's scenario as JSON text ("" when absent).
  std::string state(const char *key) {
    cJSON *root = cJSON_Parse(fetch("/__sim/state").c_str());
    char *text = root ? cJSON_PrintUnformatted(cJSON_GetObjectItem(root, key)) : nullptr;
    std::string out = text ? text : "";
    cJSON_free(text);
    cJSON_Delete(root);
    return out;
  }
  // The body of the last request of operation `op` ("" when none).
  std::string lastBody(const std::string &op) {
    std::string body;
    for (const Entry &e : journal()) {
      if (e.op == op) body = e.body;
    }
    return body;
  }

  int port = 0;

 private:
  std::string host_;
  testsupport::PeerProcess child_;
};

// A test suite sharing one simulator, started once and reset before every
// test: `class MySuite : public OnvifSimSuite<MySuite>`.
template <typename Suite>
class OnvifSimSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sim_ = new OnvifSim;
    ASSERT_TRUE(sim_->start());
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }
  void SetUp() override { sim_->reset(); }
  static OnvifSim *sim_;
};
template <typename Suite>
OnvifSim *OnvifSimSuite<Suite>::sim_ = nullptr;

}  // namespace onvif_test
}  // namespace ns_RirIRE

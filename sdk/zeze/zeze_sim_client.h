// Test helper: tools/zeze_sim.py on a port of its own, stopped with the
// object, with its control endpoints (settings, request log, decryption with
// the device key).
#pragma once

#include <cJSON.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/http/http.h"
#include "sdk/http/http_test_servers.h"

namespace ns_RirIRE {
namespace zeze_test {

class SimDevice {
 public:
  bool start() {
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/zeze_sim.py";
    if (!child_.start({"/usr/bin/python3", script, "--port", "0"}, true)) return false;
    const std::string line = child_.readLine(20);
    if (line.rfind("PORT ", 0) != 0) return false;
    port = std::stoi(line.substr(5));
    return port > 0;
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
  size_t requestCount() {
    cJSON *arr = log();
    const size_t n = static_cast<size_t>(cJSON_GetArraySize(arr));
    cJSON_Delete(arr);
    return n;
  }
  int port = 0;

 private:
  http_test::Child child_;
};

}  // namespace zeze_test
}  // namespace ns_RirIRE

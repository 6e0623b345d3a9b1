// The VMP recorder simulator (tools/vmp_sim.py) as the device operations'
// tests drive it: settings, pushes and the requests it logged.
#pragma once

#include <cjson/cJSON.h>

#include <string>
#include <vector>

#include "testsupport/peer_process.h"
#include "vextal/core/sdk_cloud.h"
#include "vextal/base/vextal_sdk_api.h"

namespace vextal::testing {

struct SimRequest {
  std::string port;
  int code = 0;
  std::vector<std::pair<int, std::string>> values;  // IE id, value hex
  std::string path, body;                           // web requests
  // The hex value of the n-th IE of that id, "" when absent.
  std::string ie(int id, int n = 0) const {
    for (const auto &v : values)
      if (v.first == id && n-- == 0) return v.second;
    return "";
  }
  int count(int id) const {
    int n = 0;
    for (const auto &v : values) n += v.first == id;
    return n;
  }
};

class VmpOpsSim {
 public:
  VmpOpsSim() {
    EXPECT_TRUE(peer_.start({"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/vmp_sim.py"}));
    web = peer_.waitPort();
    vmp = std::stoi(peer_.waitLine("VMPPORT ").value_or("0"));
  }
  void config(const std::string &json) { post("/__sim/config", json); }
  void reset() { post("/__sim/reset", "{}"); }
  std::string push(int code) {
    return post("/__sim/push", "{\"code\":" + std::to_string(code) + "}");
  }
  std::string post(const std::string &path, const std::string &body) {
    std::string reply;
    SDK_CLOUD_HttpPost(base() + path, nullptr, 0, body, &reply);
    return reply;
  }
  // VMP requests of one code (0: every web request), oldest first.
  std::vector<SimRequest> requests(int code) {
    std::string reply;
    SDK_CLOUD_HttpGet(base() + "/__sim/log", nullptr, 0, 5, &reply);
    std::vector<SimRequest> out;
    cJSON *doc = cJSON_Parse(reply.c_str());
    const cJSON *e = nullptr;
    cJSON_ArrayForEach(e, doc) {
      SimRequest r;
      r.port = cJSON_GetObjectItem(e, "port")->valuestring;
      if (r.port == "http") {
        if (code != 0) continue;
        r.path = cJSON_GetObjectItem(e, "path")->valuestring;
        r.body = cJSON_GetObjectItem(e, "body")->valuestring;
        out.push_back(r);
        continue;
      }
      r.code = cJSON_GetObjectItem(e, "code")->valueint;
      if (code == 0 || r.code != code) continue;
      const cJSON *item = nullptr;
      cJSON_ArrayForEach(item, cJSON_GetObjectItem(e, "values")) {
        r.values.emplace_back(cJSON_GetArrayItem(item, 0)->valueint,
                              cJSON_GetArrayItem(item, 1)->valuestring);
      }
      out.push_back(r);
    }
    cJSON_Delete(doc);
    return out;
  }
  // Web requests to one path.
  std::vector<SimRequest> webRequests(const std::string &path) {
    std::vector<SimRequest> out;
    for (auto &r : requests(0))
      if (r.path == path) out.push_back(r);
    return out;
  }
  int32_t login(tagVEXTALDeviceInfo *info = nullptr) {
    tagVEXTALDeviceInfo scratch;
    return VEXTAL_Login("127.0.0.1", static_cast<uint16_t>(web), "admin", "secret",
                        info ? info : &scratch);
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(web); }
  int web = 0, vmp = 0;

 private:
  ::testsupport::PeerProcess peer_;
};

}  // namespace vextal::testing

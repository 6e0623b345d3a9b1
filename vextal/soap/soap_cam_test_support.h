// The SOAP camera simulator (tools/vextal_soap_cam.py) for the camera
// client's tests: start, configure, read what it was sent.
#pragma once

#include <cjson/cJSON.h>
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "player/rtsp/rm_client.h"
#include "player/rtsp/rm_instance.h"
#include "testsupport/peer_process.h"
#include "vextal/soap/soap_session.h"

namespace vextal::soap::testing {

inline size_t collect(char *data, size_t size, size_t n, void *out) {
  static_cast<std::string *>(out)->append(data, size * n);
  return size * n;
}

class SoapCam {
 public:
  bool start() {
    if (!peer_.start(
            {"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/vextal_soap_cam.py"}))
      return false;
    port_ = peer_.waitPort();
    return port_ > 0;
  }
  int port() const { return port_; }

  void configure(const std::string &json) { request("PUT", "/__sim/config", json); }
  // A SOAP request as it stands (the reply is not read).
  void post(const std::string &body) { request("POST", "/", body); }

  // The requests so far, as a JSON array (owned by the caller).
  std::unique_ptr<cJSON, void (*)(cJSON *)> log() {
    std::string body = request("GET", "/__sim/log", "");
    return {cJSON_Parse(body.c_str()), cJSON_Delete};
  }

  // Fills a session as a login to this camera would have left it.
  void session(SoapSession &s, SoapUser &u, const char *userId = "U-77") const {
    std::snprintf(s.login.szUserName, sizeof s.login.szUserName, "admin");
    std::snprintf(s.login.szPassword, sizeof s.login.szPassword, "secret");
    std::snprintf(s.login.szUserID, sizeof s.login.szUserID, "%s", userId);
    std::snprintf(s.login.szServerIP, sizeof s.login.szServerIP, "127.0.0.1");
    s.login.usServerPort = static_cast<uint16_t>(port_);
    std::snprintf(s.clientAddr, sizeof s.clientAddr, "127.0.0.1");
    u.session = &s;
    u.rtspPort = 8554;
  }

 private:
  std::string request(const char *method, const std::string &path, const std::string &body) {
    CURL *curl = curl_easy_init();
    std::string out;
    std::string url = "http://127.0.0.1:" + std::to_string(port_) + path;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
    if (std::string(method) != "GET") curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &out);
    EXPECT_EQ(curl_easy_perform(curl), CURLE_OK) << path;
    curl_easy_cleanup(curl);
    return out;
  }

  testsupport::PeerProcess peer_;
  int port_ = 0;
};

// Text of a logged request's field: a string, or the NUL-ended text of an
// item array.
inline std::string fieldText(const cJSON *entry, const char *name) {
  const cJSON *f =
      cJSON_GetObjectItemCaseSensitive(cJSON_GetObjectItemCaseSensitive(entry, "fields"), name);
  if (cJSON_IsString(f)) return f->valuestring;
  std::string out;
  const cJSON *item = nullptr;
  cJSON_ArrayForEach(item, f) {
    if (item->valueint == 0) break;
    out.push_back(static_cast<char>(item->valueint));
  }
  return out;
}

inline int fieldItems(const cJSON *entry, const char *name) {
  return cJSON_GetArraySize(
      cJSON_GetObjectItemCaseSensitive(cJSON_GetObjectItemCaseSensitive(entry, "fields"), name));
}

inline std::string entryText(const cJSON *entry, const char *key) {
  const cJSON *v = cJSON_GetObjectItemCaseSensitive(entry, key);
  return cJSON_IsString(v) ? v->valuestring : "";
}

// The RTSP client's threads (started by the SOAP layer's XP layer) end
// before the program's statics go.
class StopRtspClient : public ::testing::Environment {
 public:
  void TearDown() override {
    RmInstanceScope scope(RM_INSTANCE_PLAYER + 1);
    VORN_RM_Cleanup();
  }
};

}  // namespace vextal::soap::testing

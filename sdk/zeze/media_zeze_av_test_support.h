// Test helpers for the media and PTZ family bodies: a simulated device with
// a family object logged in to it, canned "Data" replies, and the last
// request the device saw on a path.
#pragma once

#include <cJSON.h>
#include <gtest/gtest.h>

#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace zeze_av_test {

inline CLoginInfo simLogin(const zeze_test::SimDevice &sim, uint32_t deviceType = 0) {
  CLoginInfo info;
  info.m_strServerIP = "127.0.0.1";
  info.m_dwPort = static_cast<uint32_t>(sim.port);
  info.m_strUserName = "admin";
  info.m_strPassword = "admin123";
  info.m_dwDeviceType = deviceType;
  return info;
}

// The device answers `key` ("GET /ZEZE/...") with a success envelope around
// `data` (JSON text), or with the device status `status`.
inline void answer(zeze_test::SimDevice &sim, const std::string &key, const std::string &data,
                   int status = 0) {
  sim.config(R"({"routes":{")" + key + R"(":{"json":{"Response":{"ResponseCode":0,"StatusCode":)" +
             std::to_string(status) + R"(,"StatusString":"x","Data":)" + data + "}}}}}");
}

// The last logged request to `path`: method, query and body. False when the
// device saw none.
struct Seen {
  std::string method;
  std::string query;
  std::string body;
};

inline bool lastRequest(zeze_test::SimDevice &sim, const std::string &path, Seen &out) {
  cJSON *arr = sim.log();
  bool found = false;
  for (cJSON *e = arr ? arr->child : nullptr; e; e = e->next) {
    const cJSON *p = cJSON_GetObjectItem(e, "path");
    if (!cJSON_IsString(p) || path != p->valuestring) continue;
    found = true;
    const cJSON *m = cJSON_GetObjectItem(e, "method");
    const cJSON *q = cJSON_GetObjectItem(e, "query");
    const cJSON *b = cJSON_GetObjectItem(e, "body");
    out.method = cJSON_IsString(m) ? m->valuestring : "";
    out.query = cJSON_IsString(q) ? q->valuestring : "";
    out.body = cJSON_IsString(b) ? b->valuestring : "";
  }
  cJSON_Delete(arr);
  return found;
}

// The body re-printed on one line, so formatted and unformatted bodies
// compare alike (member order kept).
inline std::string compact(const std::string &body) {
  cJSON *doc = cJSON_Parse(body.c_str());
  if (!doc) return "<not JSON: " + body + ">";
  char *text = cJSON_PrintUnformatted(doc);
  std::string out = text ? text : "";
  cJSON_free(text);
  cJSON_Delete(doc);
  return out;
}

// A list of `n` JSON objects made by `item(i)`.
template <typename F>
std::string jsonList(int n, F item) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) out += (i ? "," : "") + item(i);
  return out + "]";
}

}  // namespace zeze_av_test
}  // namespace ns_RirIRE

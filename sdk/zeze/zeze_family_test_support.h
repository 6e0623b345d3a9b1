// Test helper of the ZEZE family tests: what the simulated device saw of
// the last request (method, path with query, body and its member order),
// the distinct paths in order, and the device's reading of an encrypted
// member.
#pragma once

#include <cJSON.h>

#include <string>
#include <vector>

#include "sdk/http/http.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace zeze_test {

inline constexpr const char *kRsaV11 = "/ZEZE/V1.1/System/Security/RSA";
inline constexpr const char *kRsaV10 = "/ZEZE/V1.0/System/Security/RSA";

struct Seen {
  Seen() = default;
  Seen(const Seen &) = delete;
  Seen &operator=(const Seen &) = delete;
  std::string method, target, body;
  cJSON *doc = nullptr;
  ~Seen() { cJSON_Delete(doc); }
  // Top-level member names in order, comma-separated.
  std::string members() const {
    std::string out;
    for (const cJSON *c = doc ? doc->child : nullptr; c; c = c->next) {
      if (!out.empty()) out += ",";
      out += c->string;
    }
    return out;
  }
  std::string text(const char *member) const {
    const cJSON *v = cJSON_GetObjectItem(doc, member);
    return cJSON_IsString(v) ? v->valuestring : "<none>";
  }
  std::string compact() const {
    char *p = cJSON_PrintUnformatted(doc);
    std::string s = p ? p : "";
    cJSON_free(p);
    return s;
  }
};

class FamilyProbe {
 public:
  explicit FamilyProbe(SimDevice &sim) : sim_(sim) {}
  // The last request that was not a key fetch.
  void last(Seen &s) {
    cJSON *log = sim_.log();
    for (int i = cJSON_GetArraySize(log) - 1; i >= 0; --i) {
      const cJSON *e = cJSON_GetArrayItem(log, i);
      const std::string path = cJSON_GetObjectItem(e, "path")->valuestring;
      if (path == kRsaV11 || path == kRsaV10) continue;
      s.method = cJSON_GetObjectItem(e, "method")->valuestring;
      s.target = path;
      const char *q = cJSON_GetObjectItem(e, "query")->valuestring;
      if (*q) s.target += std::string("?") + q;
      s.body = cJSON_GetObjectItem(e, "body")->valuestring;
      cJSON_Delete(s.doc);  // a Seen may be read into again
      s.doc = cJSON_Parse(s.body.c_str());
      break;
    }
    cJSON_Delete(log);
  }
  // Distinct request paths in order (a challenge round repeats one).
  std::vector<std::string> paths() {
    std::vector<std::string> out;
    for (const auto &r : sim_.requests()) {
      std::string p = r.first.substr(0, r.first.find('?'));
      if (out.empty() || out.back() != p) out.push_back(p);
    }
    return out;
  }
  // The device's reading of an encrypted member; "<refused>" when it cannot.
  std::string decrypt(const std::string &cipher) {
    cJSON *req = cJSON_CreateObject();
    cJSON_AddStringToObject(req, "cipher", cipher.c_str());
    char *text = cJSON_PrintUnformatted(req);
    cJSON_Delete(req);
    std::string reply;
    HttpCallOptions opts;
    long status = 0;
    opts.status = &status;
    httpPostBody(sim_.url("/__sim/decrypt"), text, reply, opts);
    cJSON_free(text);
    if (status != 200) return "<refused>";
    cJSON *doc = cJSON_Parse(reply.c_str());
    const cJSON *p = cJSON_GetObjectItem(doc, "plain");
    std::string out = cJSON_IsString(p) ? p->valuestring : "<refused>";
    cJSON_Delete(doc);
    return out;
  }

 private:
  SimDevice &sim_;
};

}  // namespace zeze_test
}  // namespace ns_RirIRE

// Test helper of the ZEZE family fixtures: the simulated device, the digest
// cache, the last request it saw, log capture and the formatted print a
// body must have.
#pragma once

#include <cJSON.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sdk/base/encoding.h"
#include "sdk/zeze/engine/zeze_base.h"
#include "sdk/zeze/zeze_family_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace zeze_test {

// The formatted print of the compact JSON `json`: the bytes a formatted body
// must have.
inline std::string Formatted(const std::string &json) {
  cJSON *doc = cJSON_Parse(json.c_str());
  EXPECT_NE(doc, nullptr) << json;
  char *text = cJSON_Print(doc);
  std::string out = text ? text : "";
  cJSON_free(text);
  cJSON_Delete(doc);
  return out;
}

// Standard Base64 of `raw`, as a device reads a picture member.
inline std::string B64(const unsigned char *raw, size_t size) {
  std::string out((size + 2) / 3 * 4 + 1, '\0');
  const int n = Base64Encode(raw, static_cast<uint32_t>(size), out.data());
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}
inline std::string B64(const std::string &raw) {
  return B64(reinterpret_cast<const unsigned char *>(raw.data()), raw.size());
}
inline std::string B64(const std::vector<unsigned char> &raw) {
  return B64(raw.data(), raw.size());
}

// The parts a family fixture shares; the fixture adds its family object and
// starts the device in its SetUp.
class FamilyFixture : public ::testing::Test {
 protected:
  void knobs(const std::string &members) { sim_.config(R"({"knobs":{)" + members + "}}"); }
  std::string logOf(const std::function<void()> &fn) {
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
  }
  void last(Seen &s) {
    cJSON_Delete(s.doc);
    s.doc = nullptr;
    s.method.clear();
    s.target.clear();
    s.body.clear();
    probe_.last(s);
  }

  SimDevice sim_;
  CZezeDigestCache cache_;
  FamilyProbe probe_{sim_};
};

}  // namespace zeze_test
}  // namespace ns_RirIRE

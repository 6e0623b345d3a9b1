// Test helper of the publishing family tests: the simulated server with the
// publishing routes' state, the last request it saw, log capture and the
// formatted print a body must have.
#pragma once

#include <cJSON.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/http/http_test_support.h"
#include "sdk/zeze/zeze_family_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace ipm_test {

using zeze_test::Seen;

// The formatted print of the compact JSON `json`.
inline std::string Formatted(const std::string &json) {
  cJSON *doc = cJSON_Parse(json.c_str());
  EXPECT_NE(doc, nullptr) << json;
  char *text = cJSON_Print(doc);
  std::string out = text ? text : "";
  cJSON_free(text);
  cJSON_Delete(doc);
  return out;
}

class IpmZezeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    ipm_.init(&cache_);
    ipm_.setLoginInfo(sim_.loginInfo());
  }
  // Replaces members of the publishing routes' state.
  void state(const std::string &members) {
    sim_.config(R"({"family_state":{"ipm":{)" + members + "}}}");
  }
  // Answers `request` ("METHOD /path") with the "Data" `data`.
  void canned(const std::string &request, const std::string &data) {
    state(R"("canned":{")" + request + R"(":)" + data + "}");
  }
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

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CIPMZEZE ipm_;
  zeze_test::FamilyProbe probe_{sim_};
};

}  // namespace ipm_test
}  // namespace ns_RirIRE

// Test helper of the platform-resource tests: the simulated device, a ZEZE
// device object logged in to it whose slots the tests call through the
// abstract device, and the simulator's platform state and knobs.
#pragma once

#include <cJSON.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "sdk/http/http_test_support.h"
#include "sdk/zeze/net_zeze.h"
#include "sdk/zeze/zeze_family_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace zeze_test {

class PlatformResTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    net_->m_oZezeManager.init(&cache_);
    net_->setLoginInfo(sim_.loginInfo());
  }
  // The device as the flat interface holds it: every call goes through its
  // slot.
  CZevAdoice &dev() { return *net_; }
  void state(const std::string &members) {
    sim_.config(R"({"family_state":{"platform_res":{)" + members + "}}}");
  }
  void knobs(const std::string &members) { sim_.config(R"({"knobs":{)" + members + "}}"); }
  // One member of the simulator's platform state, printed unformatted.
  std::string stateOf(const char *key) {
    std::string reply;
    EXPECT_EQ(httpPutAll(sim_.url("/__sim/config"), "", "{}", reply), 0);
    cJSON *all = cJSON_Parse(reply.c_str());
    const cJSON *family =
        cJSON_GetObjectItem(cJSON_GetObjectItem(all, "family_state"), "platform_res");
    char *text = cJSON_PrintUnformatted(cJSON_GetObjectItem(family, key));
    std::string out = text ? text : "null";
    cJSON_free(text);
    cJSON_Delete(all);
    return out;
  }
  // Runs `call`, expects `rc` and, when `line` is given, that line among the
  // SDK log lines the call wrote.
  void expectLogged(const std::function<int()> &call, int rc, const char *line) {
    ::testing::internal::CaptureStdout();
    const int got = call();
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(got, rc);
    if (line != nullptr) {
      EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
  }
  // The last request's method, target and body printed unformatted.
  std::string lastRequest() {
    Seen s;
    probe_.last(s);
    return s.method + " " + s.target + " " + (s.doc ? s.compact() : s.body);
  }

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  std::unique_ptr<CNetZEZE> net_ = std::make_unique<CNetZEZE>();
  FamilyProbe probe_{sim_};
};

}  // namespace zeze_test
}  // namespace ns_RirIRE

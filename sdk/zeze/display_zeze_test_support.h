// Test helper of the video-wall tests: the simulated decoder, a ZEZE device
// object logged in to it whose slots the tests call, the simulator's wall
// model and knobs, and what the last request carried.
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

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    net_->m_oZezeManager.init(&cache_);
    net_->setLoginInfo(sim_.loginInfo());
  }
  CZevAdoice &dev() { return *net_; }
  // Sets members of the simulator's wall model (see tools/zeze_sim_routes/display.py).
  void model(const std::string &members) {
    sim_.config(R"({"family_state":{"display":{)" + members + "}}}");
  }
  void knobs(const std::string &members) { sim_.config(R"({"knobs":{)" + members + "}}"); }
  // One member of the wall model, printed unformatted.
  std::string modelOf(const char *key) {
    std::string reply;
    EXPECT_EQ(httpPutAll(sim_.url("/__sim/config"), "", "{}", reply), 0);
    cJSON *all = cJSON_Parse(reply.c_str());
    const cJSON *family = cJSON_GetObjectItem(cJSON_GetObjectItem(all, "family_state"), "display");
    char *text = cJSON_PrintUnformatted(cJSON_GetObjectItem(family, key));
    std::string out = text ? text : "null";
    cJSON_free(text);
    cJSON_Delete(all);
    return out;
  }
  // Runs `call`; returns its result and keeps the SDK lines it logged.
  int logged(const std::function<int()> &call) {
    ::testing::internal::CaptureStdout();
    const int rc = call();
    log_ = ::testing::internal::GetCapturedStdout();
    return rc;
  }
  bool inLog(const char *text) const { return log_.find(text) != std::string::npos; }
  // The last request (key fetches aside): method, target and body printed
  // unformatted.
  std::string lastRequest() {
    Seen s;
    probe_.last(s);
    return s.method + " " + s.target + " " + (s.doc ? s.compact() : s.body);
  }
  // The last request's body as the device parsed it (null when none).
  cJSON *lastBody() {
    Seen s;
    probe_.last(s);
    cJSON *doc = s.doc;
    s.doc = nullptr;
    return doc;
  }

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  std::unique_ptr<CNetZEZE> net_ = std::make_unique<CNetZEZE>();
  FamilyProbe probe_{sim_};
  std::string log_;
};

}  // namespace zeze_test
}  // namespace ns_RirIRE

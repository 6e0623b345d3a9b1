// The VMP recorder simulator (tools/vmp_sim.py with its stream module) as a
// test peer: settings, the request log, a logged-in user, and a fixture
// sharing one simulator across a suite.
#pragma once

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/peer_process.h"
#include "vextal/base/sdk_client.h"
#include "vextal/core/sdk_cloud.h"
#include "vextal/core/sdk_media.h"
#include "vextal/base/vextal_sdk_api.h"

namespace vextal_test {

class MediaSim {
 public:
  MediaSim() {
    EXPECT_TRUE(peer_.start({"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/vmp_sim.py"}));
    web = peer_.waitPort();
    media = std::stoi(peer_.waitLine("MEDIAPORT ").value_or("0"));
  }
  void config(const std::string &json) {
    std::string reply;
    vextal::SDK_CLOUD_HttpPost(base() + "/__sim/config", nullptr, 0, json, &reply);
  }
  void reset() {
    std::string reply;
    vextal::SDK_CLOUD_HttpPost(base() + "/__sim/reset", nullptr, 0, "{}", &reply);
  }
  // The stream module's log entries of one request code, as JSON texts.
  std::vector<cJSON *> entries(int code) {
    std::string reply;
    vextal::SDK_CLOUD_HttpGet(base() + "/__sim/log", nullptr, 0, 5, &reply);
    // Earlier entries stay readable: every log read is kept to the end.
    cJSON *doc = cJSON_Parse(reply.c_str());
    docs_.push_back(doc);
    std::vector<cJSON *> out;
    cJSON *e = nullptr;
    cJSON_ArrayForEach(e, doc) {
      const cJSON *c = cJSON_GetObjectItem(e, "media_code");
      if (cJSON_IsNumber(c) && c->valueint == code) out.push_back(e);
    }
    return out;
  }
  static double num(const cJSON *e, const char *key) {
    const cJSON *v = cJSON_GetObjectItem(e, key);
    return cJSON_IsNumber(v) ? v->valuedouble : -1;
  }
  int32_t login() {
    tagVEXTALDeviceInfo info;
    return VEXTAL_Login("127.0.0.1", static_cast<uint16_t>(web), "admin", "secret", &info);
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(web); }
  ~MediaSim() {
    for (cJSON *d : docs_) cJSON_Delete(d);
  }
  int web = 0, media = 0;

 private:
  testsupport::PeerProcess peer_;
  std::vector<cJSON *> docs_;
};

// A suite on one simulator started for the whole suite; each test has a
// fresh log and a logged-in user whose streams are stopped after it.
class MediaSimTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The SDK stays up once started: an earlier suite may have started it.
    if (vextal::SDK_Client() == nullptr) {
      ASSERT_EQ(vextal::SDK_Init(), 1);
    }
    sim_ = new MediaSim;
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }
  void SetUp() override {
    sim_->reset();
    user_ = sim_->login();
    ASSERT_GT(user_, 0);
  }
  void TearDown() override {
    vextal::UserRef user;
    if (vextal::SDK_FindUserCB(static_cast<uint32_t>(user_), &user) == 0)
      vextal::SDK_StopUserStreams(user, true);
    VEXTAL_Logout(user_);
  }

  inline static MediaSim *sim_ = nullptr;
  int32_t user_ = -1;
};

}  // namespace vextal_test

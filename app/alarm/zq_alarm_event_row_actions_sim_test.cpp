// A recorder's alarm-input linkage over the wire against tools/zeze_sim.py
// on 127.0.0.1: one linked video channel plays, several open the chooser,
// none and a device error are told, and a recorder that is not logged in is
// not asked.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/alarm/zq_alarm_event_row_actions.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"

namespace {

using nlohmann::json;
using ns_RirIRE::zeze_test::SimDevice;
using Channel = zqalarm::ZQAlarmRowActionCalls::Channel;

constexpr const char *kLinkPath = "/ZEZE/V1.0/IO/InputSwitches/%d/LinkageActions";

class AlarmRowLinkageOnSim : public ns_RirIRE::zeze_test::SimSuite<AlarmRowLinkageOnSim> {
 protected:
  void SetUp() override {
    SimSuite::SetUp();
    if (HasFatalFailure()) return;
    sim_->config(json{{"family_state",
                       {{"linkage",
                         {{"inputs",
                           {{"1", {{"video_ids", {5}}}},
                            {"2", {{"video_ids", {3, 1}}}},
                            {"3", {{"video_ids", json::array()}}},
                            {"4", {{"status", 60001}}}}}}}}}}
                     .dump());
    ZQPublicUtil::useStorage(&store_);
    device_ = zeze_app_test::deviceOn(*sim_, "nvr", 1);
    for (int32_t i : {1, 2, 3, 4, 5}) {
      auto c = std::make_shared<ZQChannelInfoBean>();
      auto d = std::make_shared<ZQChannelDetailInfoBean>();
      d->setChannelIndex(i);
      c->setChannelDetailInfo(d);
      channels_.push_back(c);
    }
    calls_ = zqalarm::zqAlarmRowActionDefaultCalls();
    calls_.deviceByDeviceId = [this](const std::string &) { return device_; };
    calls_.channelInfoListByDeviceId = [this](const std::string &) { return channels_; };
    calls_.channelInfoWithDeviceId = [this](const std::string &, int32_t index) -> Channel {
      return index >= 1 && index <= 5 ? channels_[index - 1] : nullptr;
    };
    calls_.isPlentifulModel = [] { return false; };
    calls_.runOnMain = [](std::function<void()> t) { t(); };
    sink_.startLive = [this](const Channel &c) {
      said_.push_back("live " + std::to_string(c->channelDetailInfo()->channelIndex()));
    };
    sink_.openChooser = [this](const std::vector<Channel> &list, const std::string &,
                               ZQAlarmChannelsStart mode) {
      std::string text = "chooser " + std::to_string(static_cast<int>(mode));
      for (const auto &c : list)
        text += " " + std::to_string(c->channelDetailInfo()->channelIndex());
      said_.push_back(text);
    };
    sink_.startPlayback = [this](const Channel &, const std::string &) { said_.push_back("pb"); };
    sink_.toast = [this](const std::string &t) { said_.push_back("toast " + t); };
  }
  void TearDown() override { ZQPublicUtil::useStorage(nullptr); }

  std::vector<std::string> run(int32_t input, bool live) {
    said_.clear();
    auto event = std::make_shared<ZQAlarmEventBean>();
    event->deviceId = device_->deviceId();
    event->sdkType = "SDK3";
    event->mainType = 1;
    event->subType = 356;
    event->inputSwitchAlarmID = input;
    event->timestamp = 1752161405;
    zqalarm::zqStartLinkagePlay(calls_, sink_, live, event);
    return said_;
  }
  static std::string linkPath(int input) {
    char path[96];
    std::snprintf(path, sizeof path, kLinkPath, input);
    return path;
  }

  ScratchStorage scratch_;
  ZQAppStorage store_{*scratch_.defaults};
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::vector<Channel> channels_;
  zqalarm::ZQAlarmRowActionCalls calls_;
  zqalarm::ZQAlarmRowActionSink sink_;
  std::vector<std::string> said_;
};

TEST_F(AlarmRowLinkageOnSim, LinkedChannelsDecideWhatOpens) {
  EXPECT_EQ(run(1, true), std::vector<std::string>{"live 5"});
  EXPECT_EQ(run(2, false), std::vector<std::string>{"chooser 1 1 3"});
  EXPECT_EQ(run(3, true), std::vector<std::string>{"toast 未查询到联动配置"});
  EXPECT_EQ(run(4, true), std::vector<std::string>{"toast 获取联动配置失败(60001)"});
  EXPECT_FALSE(sim_->requestsTo(linkPath(1)).empty());
}

TEST_F(AlarmRowLinkageOnSim, RecorderNotLoggedInIsNotAsked) {
  device_->setUserId(-1);
  EXPECT_EQ(run(1, true), std::vector<std::string>{"toast 获取联动配置失败(103)"});
  EXPECT_TRUE(sim_->requestsTo(linkPath(1)).empty());
}

}  // namespace

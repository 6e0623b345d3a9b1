// ZQTalvexSDK's configuration, PTZ and maintenance calls: the record plan's
// day rules as tables, then the calls against tools/zeze_sim.py on
// 127.0.0.1, with what the user saw read from the recording presenter.
#include <gtest/gtest.h>

#include <cJSON.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/codes/zq_code_manager.h"
#include "app/facade/zq_facade_support.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_config.h"
#include "app/facade/zq_talvex_sdk_rules.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/yy_keyed_archive.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/main_queue.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;
using ZQTalvexSDK::Device;

struct Section {
  uint32_t type;
  const char *begin;
  const char *end;
};

tagTALVEXRecordPlanCfgInfo planOfDay(size_t day, uint32_t count,
                                     const std::vector<Section> &sections) {
  tagTALVEXRecordPlanCfgInfo plan{};
  plan.bEnabled = true;
  auto &d = plan.stWeekPlan.astDays[day];
  d.udwSectionNum = count;
  for (size_t i = 0; i < sections.size(); ++i) {
    auto &s = d.astSections[i];
    s.udwArmingType = sections[i].type;
    zqfacade::copyText(s.szBegin, sizeof s.szBegin, sections[i].begin, 63);
    zqfacade::copyText(s.szEnd, sizeof s.szEnd, sections[i].end, 63);
  }
  return plan;
}

TEST(TalvexSdkPlanRules, ReadingMarksDaysWithPlannedSections) {
  struct Case {
    std::vector<Section> sections;
    uint32_t count;
    bool marked;
    int32_t recordType;  // from -1
  };
  const Case cases[] = {
      {{{2, "00:00:00", "00:00:00"}}, 1, false, -1},
      {{{2, "08:00:00", "12:00:00"}}, 1, true, 1},
      {{{2, "", "12:00:00"}}, 1, true, 1},
      {{{2, "", ""}}, 1, false, -1},
      {{{1, "00:00:00", "00:00:00"}}, 1, true, 0},
      {{{5, "08:00:00", "12:00:00"}}, 1, false, -1},
      {{{1, "00:00:00", "24:00:00"}, {0, "08:00:00", "09:00:00"}}, 2, true, 1},
      {{{0, "08:00:00", "09:00:00"}, {1, "10:00:00", "11:00:00"}}, 2, true, 1},
      // The count says how many sections there are, not the texts.
      {{{1, "00:00:00", "24:00:00"}}, 0, false, -1},
      // A count beyond the eight slots reads the eight.
      {{{5, "", ""}, {1, "00:00:00", "24:00:00"}}, 99, true, 0},
  };
  for (size_t day : {size_t(0), size_t(6)})
    for (size_t i = 0; i < std::size(cases); ++i) {
      const auto &c = cases[i];
      auto plan = planOfDay(day, c.count, c.sections);
      std::vector<int32_t> days(7, 0);
      int32_t recordType = -1;
      ZQTalvexSDK::readPlanDays(plan, days, &recordType);
      std::vector<int32_t> want(7, 0);
      if (c.marked) want[day] = 1;
      EXPECT_EQ(days, want) << "case " << i << " day " << day;
      EXPECT_EQ(recordType, c.recordType) << "case " << i << " day " << day;
    }
  // A short array is marked where it has room.
  auto plan = planOfDay(6, 1, {{1, "00:00:00", "24:00:00"}});
  std::vector<int32_t> shortArray(3, 0);
  ZQTalvexSDK::readPlanDays(plan, shortArray, nullptr);
  EXPECT_EQ(shortArray, std::vector<int32_t>(3, 0));
}

TEST(TalvexSdkPlanRules, WritingGivesWholeDaysOfOneSection) {
  struct Case {
    std::vector<int32_t> days;
    int32_t recordType;
    std::vector<uint32_t> counts;  // of the 7 days
    std::vector<uint32_t> types;   // first section of each day
    std::vector<uint32_t> dayIds;
  };
  const Case cases[] = {
      {{1, 0, 1}, 0, {1, 0, 1, 0, 0, 0, 0}, {1, 5, 1, 0, 0, 0, 0}, {1, 2, 3, 0, 0, 0, 0}},
      {{1, 1, 1, 1, 1, 1, 1},
       1,
       {1, 1, 1, 1, 1, 1, 1},
       {0, 0, 0, 0, 0, 0, 0},
       {1, 2, 3, 4, 5, 6, 7}},
      {{1, 1}, 2, {0, 0, 0, 0, 0, 0, 0}, {5, 5, 0, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0, 0}},
      {{}, 0, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto &c = cases[i];
    auto plan = std::make_unique<tagTALVEXRecordPlanCfgInfo>();
    ZQTalvexSDK::fillPlan(*plan, c.days, c.recordType);
    EXPECT_TRUE(plan->bEnabled);
    EXPECT_EQ(plan->udwPreRecordTime, 10u);
    EXPECT_EQ(plan->udwPostRecordTime, 60u);
    for (size_t d = 0; d < 7; ++d) {
      const auto &day = plan->stWeekPlan.astDays[d];
      EXPECT_EQ(day.udwSectionNum, c.counts[d]) << "case " << i << " day " << d;
      EXPECT_EQ(day.astSections[0].udwArmingType, c.types[d]) << "case " << i << " day " << d;
      EXPECT_EQ(day.udwID, c.dayIds[d]) << "case " << i << " day " << d;
      const bool written = d < c.days.size();
      EXPECT_STREQ(day.astSections[0].szBegin, written ? "00:00:00" : "");
      EXPECT_STREQ(day.astSections[0].szEnd, written ? "24:00:00" : "");
    }
  }
}

class TalvexSdkConfig : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    setQMTKPresenter(presenter_);
    device_ = std::make_shared<ZQDeviceInfoBean>();
    auto l = std::make_shared<ZQLocalDeviceInfoBean>();
    l->ip = "127.0.0.1";
    l->port = sim_.port;
    l->deviceUserName = "admin";
    l->password = "admin123";
    l->sdkTypeProtocol = "SDK3";
    l->deviceName = "sim";
    device_->setLocalDeviceInfo(l);
    device_->setIsSupportZEZE(true);
    ZQTalvexSDK::localLoginSDK3(device_);
    ASSERT_NE(device_->userId1(), nullptr);
    channel_ = std::make_shared<ZQChannelInfoBean>();
    channel_->channelDetailInfo()->setChannelIndex(1);
  }
  void TearDown() override {
    if (void *h = device_->userId1()) TALVEX_Logout(h);
    setQMTKPresenter(nullptr);
  }
  // A reply of the device with its own status code.
  void failWith(const std::string &route, int status) {
    sim_.config(R"({"routes":{")" + route +
                R"(":{"status":200,"json":{"Response":{"ResponseCode":0,"StatusCode":)" +
                std::to_string(status) + R"(,"StatusString":"Failed","Data":{}}}}}})");
  }
  void clearRoutes(const std::string &route) {
    sim_.config(R"({"routes":{")" + route + R"(":null}})");
  }
  std::vector<QMTKRecordingPresenter::Call> toasts() {
    std::vector<QMTKRecordingPresenter::Call> out;
    for (auto &c : presenter_->calls())
      if (c.what == "toast") out.push_back(c);
    return out;
  }

  SimDevice sim_;
  std::shared_ptr<QMTKRecordingPresenter> presenter_ = std::make_shared<QMTKRecordingPresenter>();
  Device device_;
  ZQTalvexSDK::Channel channel_;
};

TEST_F(TalvexSdkConfig, RecordPlanRoundTrip) {
  const std::vector<int32_t> week = {1, 0, 1, 1, 0, 0, 1};
  struct Case {
    int32_t recordType;
    std::vector<int32_t> readBack;
    int32_t readType;
  };
  const Case cases[] = {{0, week, 0}, {1, week, 1}, {2, std::vector<int32_t>(7, 0), -1}};
  for (const auto &c : cases) {
    ASSERT_TRUE(ZQTalvexSDK::setVideoPlanConfigWithDevSDK3(device_, 1, week, c.recordType));
    EXPECT_EQ(device_->lastErrorCode(), 0);
    std::vector<int32_t> days(7, 0);
    int32_t type = -1;
    ASSERT_TRUE(ZQTalvexSDK::getVideoPlanConfigWithDevSDK3(device_, 1, days, &type));
    EXPECT_EQ(device_->lastErrorCode(), 0);
    EXPECT_EQ(days, c.readBack) << c.recordType;
    EXPECT_EQ(type, c.readType) << c.recordType;
  }
}

TEST_F(TalvexSdkConfig, DisabledRecordPlanLeavesTheOutputsAlone) {
  sim_.config(R"({"family_state":{"io":{"schedules":{"1":{"Enabled":0,"IsRedundantStorage":0,
    "RecordRule":{"PreRecordTime":10,"PostRecordTime":60},"TimeTemplateID":1,
    "WeekPlan":{"Enabled":1,"Num":7,"Days":[{"ID":0,"Num":1,"TimeSectionInfos":[
      {"Begin":"00:00:00","End":"24:00:00","ArmingType":1}]}]}}}}}})");
  std::vector<int32_t> days(7, 0);
  int32_t type = 9;
  EXPECT_TRUE(ZQTalvexSDK::getVideoPlanConfigWithDevSDK3(device_, 1, days, &type));
  EXPECT_EQ(days, std::vector<int32_t>(7, 0));
  EXPECT_EQ(type, 9);
}

TEST_F(TalvexSdkConfig, FailedRecordPlanReadKeepsTheCode) {
  failWith("GET /ZEZE/V1.0/Channels/1/Storage/Schedule/Record", 60002);
  std::vector<int32_t> days(7, 0);
  int32_t type = 9;
  EXPECT_FALSE(ZQTalvexSDK::getVideoPlanConfigWithDevSDK3(device_, 1, days, &type));
  EXPECT_NE(device_->lastErrorCode(), 0);
  EXPECT_EQ(days, std::vector<int32_t>(7, 0));
}

TEST_F(TalvexSdkConfig, DiskFullStrategyIsTheOverwriteSwitch) {
  struct Case {
    int strategy;      // on the device
    int32_t switchOn;  // what the read leaves in lastErrorCode
  };
  for (const Case c : {Case{0, 1}, Case{1, 0}}) {
    sim_.config(R"({"family_state":{"storage":{"store":{"/ZEZE/V1.0/Storage/StoreStrategy":
      {"StoreStrategy":)" +
                std::to_string(c.strategy) + "}}}}}");
    ZQTalvexSDK::getFullStrategyWithDevSDK3(device_);
    EXPECT_EQ(device_->lastErrorCode(), c.switchOn) << c.strategy;
  }
  // The setter sends the negation of the switch; the read shows it back.
  for (int32_t sw : {1, 0}) {
    ASSERT_TRUE(ZQTalvexSDK::setFullStrategyWithDevSDK3(device_, sw));
    EXPECT_EQ(device_->lastErrorCode(), 0);
    ZQTalvexSDK::getFullStrategyWithDevSDK3(device_);
    EXPECT_EQ(device_->lastErrorCode(), sw);
  }
}

TEST_F(TalvexSdkConfig, PtzFailureToastsOnTheMainQueue) {
  struct Case {
    int status;
    bool plain;  // the fixed text as a plain toast, else the code table's as an error
  };
  for (const Case c : {Case{111, true}, Case{60002, false}}) {
    presenter_->clear();
    failWith("PUT /ZEZE/V1.0/Channels/1/PTZ/PTZCtrl", c.status);
    auto preview = channel_->previewInfoBean();
    preview->setLastPtzErrorCode(0);
    preview->setLastErrorCode(5);
    ZQTalvexSDK::ptzControlSDK3(channel_, device_, 0x0101, 0, 5);
    ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return !toasts().empty(); }, 30));
    const int32_t code = preview->lastPtzErrorCode();
    EXPECT_NE(code, 0);
    EXPECT_EQ(preview->lastErrorCode(), 0);
    auto shown = toasts();
    ASSERT_EQ(shown.size(), 1u);
    if (c.plain) {
      EXPECT_EQ(code, 111);
      EXPECT_EQ(shown[0].text, zqfacade::localized("操作失败，原因未知"));
      EXPECT_EQ(shown[0].kind, static_cast<int>(QMTKToastKind::Plain));
    } else {
      EXPECT_EQ(shown[0].text, app::ZQCodeManager::errorStringByCode(code, 1));
      EXPECT_EQ(shown[0].kind, static_cast<int>(QMTKToastKind::Error));
    }
  }
}

TEST_F(TalvexSdkConfig, PresetFailureToastsOnTheMainQueueNotOnTheCaller) {
  failWith("PUT /ZEZE/V1.0/Channels/1/PTZ/Presets/3/Goto", 111);
  auto preview = channel_->previewInfoBean();
  preview->setLastErrorCode(5);
  ZQTalvexSDK::ptzPresetSDK3(channel_, device_, 3);
  EXPECT_EQ(preview->lastPtzErrorCode(), 111);
  EXPECT_EQ(preview->lastErrorCode(), 0);
  // Nothing is shown from the calling thread...
  EXPECT_TRUE(toasts().empty());
  // ...the toast waits for the main queue.
  platform::mainQueue()->drain();
  auto shown = toasts();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, zqfacade::localized("操作失败，原因未知"));

  clearRoutes("PUT /ZEZE/V1.0/Channels/1/PTZ/Presets/3/Goto");
  // A preset the channel holds: the recorder goes to no other.
  sim_.config(R"({"family_state":{"ptz":{"presets":{"1":[{"ID":3,"Name":"Gate"}]}}}})");
  preview->setLastPtzErrorCode(0);
  preview->setLastErrorCode(5);
  ZQTalvexSDK::ptzPresetSDK3(channel_, device_, 3);
  platform::mainQueue()->drain();
  EXPECT_EQ(preview->lastPtzErrorCode(), 0);
  EXPECT_EQ(preview->lastErrorCode(), 0);
  EXPECT_EQ(toasts().size(), 1u);
}

TEST_F(TalvexSdkConfig, AlarmOutputNameRoundTripsAsUtf8CutOnACharacter) {
  std::vector<ZQAlarmOutBean> outputs;
  ASSERT_TRUE(ZQTalvexSDK::getAlarmOutCfgWithDevSDK3(device_, outputs));
  ASSERT_EQ(outputs.size(), 1u);
  EXPECT_EQ(outputs[0].szName, "Siren");
  EXPECT_TRUE(outputs[0].isActive);  // RunMode 2
  EXPECT_EQ(outputs[0].durationSec, 10);

  struct Case {
    std::string name, onDevice;
  };
  // 21 characters of three bytes are 63 bytes; a 22nd does not fit.
  std::string twentyOne;
  for (int i = 0; i < 21; ++i) twentyOne += "警";
  const Case cases[] = {
      {"前门报警输出", "前门报警输出"},
      {twentyOne, twentyOne},
      {twentyOne + "报", twentyOne},
      {std::string(62, 'a') + "门", std::string(62, 'a')},
  };
  for (const auto &c : cases) {
    ZQAlarmOutBean bean = outputs[0];
    bean.szName = c.name;
    bean.isActive = false;
    ASSERT_TRUE(ZQTalvexSDK::setAlarmOutCfgWithDevSDK3(device_, bean.chlIndex, bean));
    EXPECT_EQ(device_->lastErrorCode(), 0);
    std::vector<ZQAlarmOutBean> back;
    ASSERT_TRUE(ZQTalvexSDK::getAlarmOutCfgWithDevSDK3(device_, back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].szName, c.onDevice);
    EXPECT_FALSE(back[0].isActive);
    EXPECT_EQ(back[0].durationSec, 10);
  }
}

TEST_F(TalvexSdkConfig, StreamConfigNeedsBothReads) {
  const std::string list = "GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/DetailInfos";
  const std::string mode = "GET /ZEZE/V1.0/Channels/1/Media/Video/Mode";
  struct Case {
    bool listFails, modeFails;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
    if (c.listFails) failWith(list, 60002);
    if (c.modeFails) failWith(mode, 60002);
    tagTALVEXVideoStreamInfoList streams{};
    tagTALVEXVideoModeInfo videoMode{};
    const bool ok = ZQTalvexSDK::getStreamCfgWithDevSDK3(device_, 1, &streams, &videoMode);
    EXPECT_EQ(ok, !c.listFails && !c.modeFails) << c.listFails << c.modeFails;
    EXPECT_EQ(device_->lastErrorCode() == 0, ok);
    clearRoutes(list);
    clearRoutes(mode);
  }
  // Without records nothing is asked.
  tagTALVEXVideoModeInfo videoMode{};
  EXPECT_FALSE(ZQTalvexSDK::getStreamCfgWithDevSDK3(device_, 1, nullptr, &videoMode));
  EXPECT_EQ(device_->lastErrorCode(), 102);
  EXPECT_FALSE(ZQTalvexSDK::getStreamCapWithDevSDK3(device_, 1, nullptr));
  EXPECT_EQ(device_->lastErrorCode(), 102);
  EXPECT_FALSE(ZQTalvexSDK::setStreamCfgWithDevSDK3(device_, 1, nullptr));
  EXPECT_EQ(device_->lastErrorCode(), 102);
}

TEST_F(TalvexSdkConfig, EncodeFormatsFromTheStreamConfiguration) {
  auto stream = [](int id, int format, int w, int h) {
    return R"({"ID":)" + std::to_string(id) + R"(,"MainStreamType":0,"Enabled":1,
      "VideoEncodeInfo":{"EncodeFormat":)" +
           std::to_string(format) + R"(,"Resolution":{"Width":)" + std::to_string(w) +
           R"(,"Height":)" + std::to_string(h) + R"(},"BitRate":1024,"BitRateType":0,
      "FrameRate":25,"GOPType":0,"IFrameInterval":50,"ImageQuality":3,"SmoothLevel":1,
      "SVCMode":0,"SmartEncodeMode":0}})";
  };
  sim_.config(R"({"family_state":{"media_config":{"streams":{"1":{"Num":4,"VideoStreamInfos":[)" +
              stream(1, 2, 2560, 1440) + "," + stream(2, 1, 704, 576) + "," +
              stream(3, 2, 352, 288) + "," + stream(4, 1, 176, 144) + "]}}}}}");
  channel_->channelDetailInfo()->setEncodeFormatInfoArray({ZQEncodeFormatBean{}});
  ZQTalvexSDK::queryEncodeFormatInfoSDK3(channel_, device_);
  EXPECT_EQ(device_->lastErrorCode(), 0);
  struct Want {
    int32_t streamType, encodeType, width, height;
  };
  // The fourth stream is none the app plays.
  const Want want[] = {{1, 1, 2560, 1440}, {2, 0, 704, 576}, {3, 1, 352, 288}};
  const auto formats = channel_->channelDetailInfo()->encodeFormatInfoArray();
  ASSERT_EQ(formats.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(formats[i].streamType, want[i].streamType);
    EXPECT_EQ(formats[i].encodeType, want[i].encodeType);
    EXPECT_EQ(formats[i].width, want[i].width);
    EXPECT_EQ(formats[i].height, want[i].height);
  }
  // A failed read leaves the list as it was.
  failWith("GET /ZEZE/V1.0/Channels/1/Media/Video/Mode", 60002);
  ZQTalvexSDK::queryEncodeFormatInfoSDK3(channel_, device_);
  EXPECT_EQ(channel_->channelDetailInfo()->encodeFormatInfoArray().size(), std::size(want));
}

TEST_F(TalvexSdkConfig, PresetList) {
  sim_.config(R"({"family_state":{"ptz":{"presets":{"1":[
    {"ID":1,"Name":"Gate"},{"ID":7,"Name":"车库入口"}]}}}})");
  std::vector<ZQChannelPTZInfo> presets;
  ASSERT_TRUE(ZQTalvexSDK::querySdk3PtzinfoWithDeviceInfo(device_, channel_, presets));
  EXPECT_EQ(device_->lastErrorCode(), 0);
  ASSERT_EQ(presets.size(), 2u);
  EXPECT_EQ(presets[0].ID, 1);
  EXPECT_EQ(presets[0].ptzName, "Gate");
  EXPECT_EQ(presets[1].ID, 7);
  EXPECT_EQ(presets[1].ptzName, "车库入口");

  // A channel without presets: the SDK says so with 205, which is not the
  // "nothing found" (11) the list accepts as an answer.
  channel_->channelDetailInfo()->setChannelIndex(2);
  presets.clear();
  EXPECT_FALSE(ZQTalvexSDK::querySdk3PtzinfoWithDeviceInfo(device_, channel_, presets));
  EXPECT_EQ(device_->lastErrorCode(), 205);
  EXPECT_TRUE(presets.empty());
}

ZQSystemTimeBean timeBean() {
  ZQSystemTimeBean t;
  t.zone = 31;
  t.systemTimeValue = std::make_shared<ZQTimeForSystemBean>();
  t.isTimeConfigEnable = true;
  t.startTimeValue = std::make_shared<ZQDSTTimeConfigBean>();
  t.startTimeValue->month = 3;
  t.startTimeValue->weekInMonth = 2;
  t.startTimeValue->dayInWeek = 0;
  t.startTimeValue->hour = 2;
  t.endTimeValue = std::make_shared<ZQDSTTimeConfigBean>();
  t.endTimeValue->month = 11;
  t.endTimeValue->weekInMonth = 1;
  t.endTimeValue->dayInWeek = 0;
  t.endTimeValue->hour = 3;
  t.timeOffset = 60;
  return t;
}

void expectDeviceTime(void *handle, const ZQSystemTimeBean &t) {
  tagTALVEXSystemTimeInfo info{};
  ASSERT_TRUE(TALVEX_GetSystemTimeCfg(handle, &info));
  EXPECT_EQ(info.dwTimeZone, t.zone);
  // The clock is the phone's present time.
  EXPECT_GE(info.stTime.dwYear, 2024);
  tagTALVEXDSTCfgInfo dst{};
  ASSERT_TRUE(TALVEX_GetDSTCfgInfo(handle, &dst));
  EXPECT_EQ(dst.bEnabled, 1);
  EXPECT_EQ(dst.stDSTBeginTime.dwMonth, 3);
  EXPECT_EQ(dst.stDSTBeginTime.dwWeekNum, 2);
  EXPECT_EQ(dst.stDSTBeginTime.dwHour, 2);
  EXPECT_EQ(dst.stDSTEndTime.dwMonth, 11);
  EXPECT_EQ(dst.stDSTEndTime.dwWeekNum, 1);
  EXPECT_EQ(dst.stDSTEndTime.dwHour, 3);
  EXPECT_EQ(dst.dwDSTBias, 60);
}

TEST_F(TalvexSdkConfig, SystemTimeWithZoneAndDaylightRule) {
  ASSERT_TRUE(ZQTalvexSDK::setDeviceSystemTime(timeBean(), device_));
  EXPECT_EQ(device_->lastErrorCode(), 0);
  expectDeviceTime(device_->userId1(), timeBean());
  failWith("PUT /ZEZE/V1.0/System/Time", 60002);
  EXPECT_FALSE(ZQTalvexSDK::setDeviceSystemTime(timeBean(), device_));
  EXPECT_NE(device_->lastErrorCode(), 0);
}

TEST_F(TalvexSdkConfig, PendingDeviceTimeIsSentAfterTheNextLoginAndForgotten) {
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  ZQPublicUtil::useStorage(&store);
  auto row = std::make_shared<ZQLocalDeviceInfoBean>(*device_->localDeviceInfo());
  row->serialNumber = "SN-7";
  device_->setLocalDeviceInfo(row);
  const std::string key = store.readUserId() + "SN-7";
  store.defaults().set(key, yyArchive(timeBean()));
  ASSERT_NE(store.readSystemTimeBeanWithDeviceJqName("SN-7"), nullptr);
  TALVEX_Logout(device_->userId1());
  ZQTalvexSDK::localLoginSDK3(device_);
  ASSERT_NE(device_->userId1(), nullptr);
  // The re-apply runs on a background queue.
  EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return !store.defaults().has(key); }, 30));
  expectDeviceTime(device_->userId1(), timeBean());
  ZQPublicUtil::useStorage(nullptr);
}

TEST_F(TalvexSdkConfig, RefusedPendingTimeLeavesTheLoginsResultAndWaits) {
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  ZQPublicUtil::useStorage(&store);
  const std::string key = store.readUserId() + "SN-7";
  store.defaults().set(key, yyArchive(timeBean()));
  failWith("PUT /ZEZE/V1.0/System/Time", 60002);
  // What the login left for its caller: the re-apply runs beside it.
  device_->setLastErrorCode(0);
  ZQTalvexSDK::reapplyPendingTime(device_, "SN-7");
  EXPECT_EQ(device_->lastErrorCode(), 0);
  EXPECT_EQ(sim_.answeredUnder("/ZEZE/V1.0/System/Time").size(), 1u);
  EXPECT_TRUE(store.defaults().has(key));

  clearRoutes("PUT /ZEZE/V1.0/System/Time");
  ZQTalvexSDK::reapplyPendingTime(device_, "SN-7");
  EXPECT_EQ(device_->lastErrorCode(), 0);
  EXPECT_FALSE(store.defaults().has(key));
  // Nothing pending: nothing sent.
  const size_t sent = sim_.answeredUnder("/ZEZE/V1.0/System/Time").size();
  ZQTalvexSDK::reapplyPendingTime(device_, "SN-7");
  EXPECT_EQ(sim_.answeredUnder("/ZEZE/V1.0/System/Time").size(), sent);
  ZQPublicUtil::useStorage(nullptr);
}

TEST_F(TalvexSdkConfig, ImageEnhancementRoundTrip) {
  const std::map<std::string, int32_t> values = {
      {"Brightness", 61},   {"Contrast", 52},      {"Saturation", 43},   {"Sharpness", 34},
      {"ImageRotation", 2}, {"2DNoiseReduce", 25}, {"3DNoiseReduce", 16}};
  ASSERT_TRUE(ZQTalvexSDK::setImageEnhanceConfig(device_->userId1(), 1, values));
  tagTALVEXImagingEnhance back{};
  ASSERT_TRUE(ZQTalvexSDK::getImageEnhanceConfig(device_->userId1(), channel_, &back));
  EXPECT_EQ(back.udwBrightness, 61u);
  EXPECT_EQ(back.udwContrast, 52u);
  EXPECT_EQ(back.udwSaturation, 43u);
  EXPECT_EQ(back.udwSharpness, 34u);
  EXPECT_EQ(back.udwImageRotation, 2u);
  EXPECT_EQ(back.udw2DNoiseReduce, 25u);
  EXPECT_EQ(back.udw3DNoiseReduce, 16u);

  tagTALVEXImageCapabilities caps{};
  channel_->setIsSupportImageCfg(false);
  ASSERT_TRUE(ZQTalvexSDK::getImageCapability(device_, channel_, &caps));
  EXPECT_TRUE(channel_->isSupportImageCfg());
}

TEST_F(TalvexSdkConfig, NetworkDiagnosisSendsTheBoundedUrl) {
  sim_.config(R"({"routes":{"PUT /ZEZE/V1.0/System/NetworkTomography":{"status":200,
    "json":{"Response":{"ResponseCode":0,"StatusCode":0,"StatusString":"OK","Data":{}}}}}})");
  const std::string url = "http://diag.example/" + std::string(300, 'u');
  ZQTalvexSDK::setNetworkDiagnosisWithDeviceInfoSDK3(device_, 1400, 20, 30, url);
  EXPECT_EQ(device_->lastErrorCode(), 0);
  auto sent = sim_.answeredUnder("/ZEZE/V1.0/System/NetworkTomography");
  ASSERT_EQ(sent.size(), 1u);
  cJSON *body = cJSON_Parse(sent[0].body.c_str());
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(cJSON_GetObjectItem(body, "Size")->valueint, 1400);
  EXPECT_EQ(cJSON_GetObjectItem(body, "Num")->valueint, 20);
  EXPECT_EQ(cJSON_GetObjectItem(body, "Duration")->valueint, 30);
  EXPECT_EQ(std::string(cJSON_GetObjectItem(body, "Url")->valuestring), url.substr(0, 259));
  cJSON_Delete(body);

  failWith("PUT /ZEZE/V1.0/System/NetworkTomography", 60002);
  ZQTalvexSDK::setNetworkDiagnosisWithDeviceInfoSDK3(device_, 1400, 20, 30, url);
  EXPECT_NE(device_->lastErrorCode(), 0);
}

TEST_F(TalvexSdkConfig, CloudSwitch) {
  for (bool on : {true, false}) {
    ASSERT_TRUE(ZQTalvexSDK::setCloudState(on, device_)) << device_->lastErrorCode();
    EXPECT_EQ(device_->lastErrorCode(), 0);
    tagTALVEXMyCloudInfo info{};
    ASSERT_TRUE(TALVEX_GetNetWorkCloudInfo(device_->userId1(), &info));
    EXPECT_EQ(info.bEnabled != 0, on);
  }
}

TEST_F(TalvexSdkConfig, CloudUpgradeAsksForTheDeviceItself) {
  ZQTalvexSDK::upgradeCloudDeviceSDK3(device_);
  EXPECT_EQ(device_->lastErrorCode(), 0);
  auto sent = sim_.answeredUnder("/ZEZE/V1.0/System/Upgrade");
  ASSERT_EQ(sent.size(), 1u);
  cJSON *body = cJSON_Parse(sent[0].body.c_str());
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(cJSON_GetObjectItem(body, "UpgradeType")->valueint, 1);
  cJSON_Delete(body);
}

TEST_F(TalvexSdkConfig, RebootAndDeviceManagementInfo) {
  EXPECT_TRUE(ZQTalvexSDK::restartDeviceSDK3(device_));
  EXPECT_EQ(device_->lastErrorCode(), 0);
  auto row = device_->localDeviceInfo();
  ASSERT_TRUE(ZQTalvexSDK::getDevManageInfoWithDeviceInfo(device_)) << device_->lastErrorCode();
  EXPECT_EQ(device_->lastErrorCode(), 0);
  // Written into the device's own row.
  EXPECT_EQ(device_->localDeviceInfo(), row);
  EXPECT_EQ(row->serialNumber, "SN0123456789");
  EXPECT_FALSE(row->activeCode.empty());
}

}  // namespace

// Each pane's status as the render tick leaves it on the pane's view: the
// error cover and its text, the protocol-switch button, the offline mark,
// the loading label and its stored percentage, the stream in the title, and
// the selected pane's controls taken away and given back.
#include <gtest/gtest.h>

#include <functional>

#include "app/codes/zq_code_manager.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/playback/recordings/zq_recordings_grid_test_support.h"
#include "app/system/zq_channel_info_manger.h"

namespace {

using recordings_grid_test::kNotched;
using recordings_grid_test::Pane;
using recordings_view_test::Channel;
using recordings_view_test::Device;

class RecordingsStatusTest : public recordings_grid_test::RecordingsGridTest {
 protected:
  void SetUp() override {
    RecordingsGridTest::SetUp();
    ZQChannelInfoManger::setShareInstance(&channels_);
  }
  void TearDown() override {
    RecordingsGridTest::TearDown();
    ZQChannelInfoManger::setShareInstance(nullptr);
  }

  // Pane `item` shows channel 1 of a logged-in "SDK3" camera (LAN row
  // `rowid`), online in the channel list, with its recording at hand.
  Channel camera(int64_t item, int32_t rowid) {
    Device d = addLanDevice(rowid);
    d->setSdkType("SDK3");
    d->localDeviceInfo()->sdkTypeProtocol = "SDK3";
    d->setUserId(7);
    Channel c = channel(d->deviceId(), 1);
    c->channelDetailInfo()->setChannelName("CH " + std::to_string(rowid));
    c->channelDetailInfo()->setStatusCode(1);
    channels_.addChannelInfoList({c});
    model_->bind(static_cast<size_t>(item), c);
    return c;
  }
  static Device deviceOf(const Channel &c) {
    return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(c->deviceId());
  }
  static std::string text(const QLabel *label) { return label->text().toStdString(); }
  void tick() { screen_->render.updateRecordPlayer(); }

  ZQChannelInfoManger channels_;
};

TEST_F(RecordingsStatusTest, TheTickShowsEachPanesErrorCoverTextAndSwitchButton) {
  struct Case {
    const char *what;
    std::function<void(const Pane &, const Channel &)> make;
    bool errorCover, loading, button, offline, drops;
    const char *label;
  };
  const Case cases[] = {
      {"playing", [](const Pane &, const Channel &) {}, false, true, false, false, false, ""},
      {"record query failed",
       [](const Pane &, const Channel &c) { c->previewInfoBean()->setLastRecordErrorCode(253); },
       true, false, false, false, false, "查询失败！"},
      {"a camera on the older protocol with an error",
       [](const Pane &, const Channel &c) {
         const Device d = deviceOf(c);
         d->setSdkType("SDK2");
         d->localDeviceInfo()->sdkTypeProtocol = "SDK2";
         c->previewInfoBean()->setLastRecordErrorCode(2287);
       },
       true, false, true, false, false, "加扰视频播放失败(2287)"},
      {"no user right on the older protocol",
       [](const Pane &p, const Channel &c) {
         deviceOf(c)->setSdkType("SDK2");
         c->previewInfoBean()->setLastRecordErrorCode(105);
         p->isHasVideoFile = false;
       },
       true, false, false, false, false, "用户无权限(105)"},
      {"no recording at its time",
       [](const Pane &p, const Channel &) { p->isHasVideoFile = false; }, true, false, false, false,
       false, "该时间点没有录像"},
      {"paused for inactivity", [](const Pane &p, const Channel &) { p->isLongTimeNoTouch = true; },
       true, false, false, false, false, "长时间未操作，播放已暂停"},
      {"device logged out", [](const Pane &, const Channel &c) { deviceOf(c)->setUserId(-1); },
       true, true, false, false, true, "用户不在线(101200)"},
      {"no network, the account's cloud camera",
       [](const Pane &, const Channel &c) {
         asCloudDevice(deviceOf(c));
         platform::Reachability::setStatus(platform::kReachabilityNotReachable);
       },
       true, true, false, false, true, "用户不在线(101200)"},
      // No gateway: the camera added by its address answers over the LAN.
      {"no network, a camera on the LAN",
       [](const Pane &, const Channel &) {
         platform::Reachability::setStatus(platform::kReachabilityNotReachable);
       },
       false, true, false, false, false, ""},
      {"offline channel: the mark instead of the text",
       [](const Pane &, const Channel &c) {
         c->channelDetailInfo()->setStatusCode(0);
         c->previewInfoBean()->setLastRecordErrorCode(253);
       },
       true, false, false, true, false, ""},
  };
  screenOn(kNotched);
  int32_t rowid = 1;
  for (const Case &c : cases) {
    platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
    const Channel channel = camera(0, rowid++);
    const Pane p = pane(0);
    p->isHasVideoFile = true;
    p->isLongTimeNoTouch = false;
    p->hasVideoData = true;
    c.make(p, channel);
    tick();
    ZQLiveCollectionViewCell *v = view(0);
    EXPECT_EQ(!v->coverView3->isHidden(), c.errorCover) << c.what;
    EXPECT_EQ(!v->coverView->isHidden(), c.loading) << c.what;
    EXPECT_EQ(!v->switchProtocolButton->isHidden(), c.button) << c.what;
    EXPECT_EQ(!v->deviceOffLineLabel->isHidden(), c.offline) << c.what;
    EXPECT_EQ(text(v->errorLabel), c.label) << c.what;
    // The link and the mark stand clear of the error text and the refresh
    // button they share the cover with.
    const QRect refresh = v->refreshButton->geometry().translated(v->coverView3->pos());
    const QRect label = v->errorLabel->geometry().translated(v->coverView3->pos());
    const int textBottom =
        label.top() + (label.height() + v->errorLabel->heightForWidth(label.width())) / 2;
    if (c.button) {
      EXPECT_GE(v->switchProtocolButton->y(), textBottom) << c.what;
      EXPECT_FALSE(v->switchProtocolButton->geometry().intersects(refresh)) << c.what;
    }
    if (c.offline) {
      EXPECT_FALSE(v->deviceOffLineLabel->geometry().intersects(refresh)) << c.what;
    }
    // Logged out or without network the pane holds no picture any more.
    EXPECT_EQ(!p->hasVideoData.load(), c.drops) << c.what;
  }
  // An empty pane shows nothing but its loading cover.
  tick();
  EXPECT_TRUE(view(3)->coverView3->isHidden());
  EXPECT_TRUE(view(3)->deviceOffLineLabel->isHidden());
  EXPECT_TRUE(view(3)->switchProtocolButton->isHidden());
}

// A stored device whose account refused its password, or is locked, is not
// logged in for that reason: its panes say what the live panes say of it
// (the tries left, the seconds to wait), not "not online"; a lock that is
// over says not online again.
TEST_F(RecordingsStatusTest, APaneOfARefusedAccountSaysWhatTheRefusalWas) {
  const std::string offline = app::ZQCodeManager::errorStringByCode(101200, 1);
  const std::string wrong = app::ZQCodeManager::loginRefusalText(11211, 1, 3, -1);
  // A refusal with tries left says what the person can do about it.
  const std::string edit = "密码错误，请编辑设备修改密码";
  ZQDeviceInfoManager &devices = ZQDeviceInfoManager::sharedInstance();
  const int64_t now = devices.uptimeNow();
  struct Case {
    const char *what;
    ZQLoginHold hold;
    std::string expected;  // "" : the text ends with "秒后再试"
  };
  const Case cases[] = {
      {"tries left", {11211, wrong, 0, 1}, edit},
      {"locked", {11211, "", now + 600, 1}, ""},
      {"the lock over", {11211, "", now - 1, 1}, offline},
      {"nothing held", {}, offline},
  };
  screenOn(kNotched);
  int32_t rowid = 1;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const Channel channel = camera(0, rowid++);
    const Device device = deviceOf(channel);
    device->setUserId(-1);
    device->setLoginHold(c.hold);
    tick();
    const std::string shown = text(view(0)->errorLabel);
    if (c.expected.empty()) {
      EXPECT_NE(shown.find("秒后再试"), std::string::npos) << shown;
      EXPECT_EQ(shown.rfind(app::ZQCodeManager::errorStringByCode(11211, 1), 0), 0u) << shown;
    } else {
      EXPECT_EQ(shown, c.expected);
    }
    // The same text as the live panes', from the same place.
    if (!devices.loginRefusalTextOf(device).empty()) {
      EXPECT_EQ(shown, devices.loginRefusalTextOf(device));
    }
    EXPECT_FALSE(view(0)->coverView3->isHidden());
  }
}

TEST_F(RecordingsStatusTest, TheLoadingLabelCountsAndStoresItsPercentage) {
  struct Case {
    int32_t stored;
    const char *text;
    int32_t after;
  };
  const Case cases[] = {{0, "连接中0%", 0},    {19, "启流中19%", 19}, {40, "40%", 40},
                        {70, "解码中75%", 75}, {93, "解码中95%", 95}, {95, "解码中95%", 95}};
  screenOn(kNotched);
  const Channel c = camera(0, 1);
  const auto preview = c->previewInfoBean();
  for (const Case &k : cases) {
    preview->setRecordCurrentPercentage(k.stored);
    tick();
    EXPECT_EQ(text(view(0)->percentageLable), k.text) << k.stored;
    EXPECT_EQ(preview->recordCurrentPercentage(), k.after) << k.stored;
  }
  // Under an error the count starts again.
  preview->setRecordCurrentPercentage(80);
  preview->setLastRecordErrorCode(253);
  tick();
  EXPECT_EQ(preview->recordCurrentPercentage(), 0);
  EXPECT_EQ(text(view(0)->percentageLable), "连接中0%");
}

TEST_F(RecordingsStatusTest, TheTitleNamesTheStreamInUse) {
  struct Case {
    int32_t stream;
    bool demo;
    int32_t index;
    const char *title;
  };
  const Case cases[] = {
      {1, false, 1, "CH 1(清晰)"}, {3, false, 1, "CH 1(流畅)"},
      {2, false, 4, "CH 1(清晰)"}, {2, true, 4, "CH 1(流畅)"},
      {2, true, 2, "CH 1(清晰)"},  {0, false, 1, "CH 1(清晰)"},  // no stream yet: the title stays
  };
  screenOn(kNotched);
  const Channel c = camera(0, 1);
  for (const Case &k : cases) {
    deviceOf(c)->localDeviceInfo()->isDemo = k.demo;
    c->channelDetailInfo()->setChannelIndex(k.index);
    c->previewInfoBean()->setRecordingStreamTypePlaying(k.stream);
    tick();
    EXPECT_EQ(text(view(0)->infoLabel), k.title) << k.stream << " demo " << k.demo;
  }
}

TEST_F(RecordingsStatusTest, AnErrorTakesTheSelectedPanesControlsAwayAndEndsItsRecording) {
  screenOn(kNotched);
  const Channel selected = camera(0, 1);
  const Channel other = camera(1, 2);
  const QPushButton *pause = screen_->tools()->pauseButton();
  tick();
  EXPECT_TRUE(pane(0)->isEnable.load()) << "a pane that plays gets the controls";
  EXPECT_EQ(pause->property("image.0").toString(), "pause_normal");
  EXPECT_TRUE(screen_->tools()->cameraButton()->isEnabled());
  EXPECT_FALSE(pane(1)->isEnable.load()) << "only the selected pane's are kept";

  ASSERT_TRUE(pane(0)->startRecording());
  pane(1)->isEnable = true;
  selected->previewInfoBean()->setLastRecordErrorCode(253);
  other->previewInfoBean()->setLastRecordErrorCode(253);
  tick();
  EXPECT_FALSE(pane(0)->isEnable.load());
  EXPECT_FALSE(pane(0)->isRecording.load()) << "the recording ends with the error";
  EXPECT_EQ(pause->property("image.0").toString(), "play_normal");
  EXPECT_FALSE(screen_->tools()->cameraButton()->isEnabled());
  EXPECT_TRUE(pane(1)->isEnable.load()) << "another pane's flag is not the screen's to change";

  selected->previewInfoBean()->setLastRecordErrorCode(0);
  tick();
  EXPECT_TRUE(pane(0)->isEnable.load());
  EXPECT_EQ(pause->property("image.0").toString(), "pause_normal");
}

}  // namespace

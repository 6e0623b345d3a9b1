/*
 * Checks the row model through its public functions with hand-built events and devices, from the
 * time text to picture loading. The fixture swaps in a scratch storage and a fixed system zone
 * before each test, as the time text depends on both. Helpers build devices and picture records,
 * and the wider rules run over tables that pair inputs with the expected outcome. Events are
 * rebuilt or edited between calls, because building a look writes back into the event.
 */
#include "app/alarm/zq_alarm_event_row_model.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/paths.h"

namespace {

using zqalarm::ZQAlarmEventControlBean;
using zqalarm::ZQAlarmEventRowLook;
using zqalarm::ZQRowPictureLoad;
using zqalarm::ZQRowPictureSlot;

int32_t rowUtc(int y, int mo, int d, int h, int mi, int s) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  return static_cast<int32_t>(timegm(&t));
}

std::shared_ptr<ZQDSTTimeConfigBean> rowDstRule(int64_t month, int64_t week, int64_t day,
                                                int64_t hour) {
  auto r = std::make_shared<ZQDSTTimeConfigBean>();
  r->month = month;
  r->weekInMonth = week;
  r->dayInWeek = day;
  r->hour = hour;
  return r;
}

std::shared_ptr<ZQCloudAlarmPicInfo> rowPic(int32_t smartType, const std::string &url,
                                            const std::string &id = "m1", int32_t expire = 0) {
  auto p = std::make_shared<ZQCloudAlarmPicInfo>();
  p->smartType = smartType;
  p->picURL = url;
  p->picID = id;
  p->expire = expire;
  return p;
}

class AlarmEventRowModelTest : public ::testing::Test {
 protected:
  // Points the shared storage at this fixture's own, so a flag written by one test does not leak
  // into the next.
  void SetUp() override {
    ZQPublicUtil::useStorage(&storage_);
    ASSERT_TRUE(platform::TimeZone::setSystem("Asia/Shanghai"));
  }
  // Detaches the storage before storage_ is destroyed: TearDown runs ahead of the members'
  // destructors, and the shared pointer would otherwise dangle.
  void TearDown() override {
    ZQPublicUtil::useStorage(nullptr);
    platform::TimeZone::setSystem("");
  }
  // A device with a local record; the DVR type picks the button rules (0, 1 or 2 in these tests)
  // and sdk sets the device's own kind.
  static std::shared_ptr<ZQDeviceInfoBean> localDevice(int32_t dvrType,
                                                       const std::string &sdk = "SDK2") {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto l = std::make_shared<ZQLocalDeviceInfoBean>();
    l->DVRType = dvrType;
    d->setLocalDeviceInfo(l);
    d->setSdkType(sdk);
    return d;
  }
  // A device with a cloud record and a share record; permissions is the share's list split by
  // semicolons, whose fifth entry decides playback.
  static std::shared_ptr<ZQDeviceInfoBean> sharedDevice(int32_t dvrType,
                                                        const std::string &permissions) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto c = std::make_shared<ZQCloudDeviceInfoBean>();
    c->DVRType = dvrType;
    d->setCloudDeviceInfo(c);
    auto s = std::make_shared<ZQShareDeviceInfoBean>();
    s->deviceShareType = 1;
    s->permissionStr = permissions;
    d->setShareDeviceInfo(s);
    d->setSdkType("SDK3");
    return d;
  }
  // The order matters: members are built in declaration order, and storage_ takes its defaults
  // from scratch_, which must also outlive it.
  ScratchStorage scratch_;
  ZQAppStorage storage_{*scratch_.defaults};
};

TEST_F(AlarmEventRowModelTest, TimeTextIsTheDevicesWallClockWithItsZone) {
  const int32_t t = rowUtc(2025, 7, 10, 15, 30, 5);  // 23:30:05 at GMT+08:00
  auto device = localDevice(0);
  auto zone = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
  zone->deviceTimeZone = "GMT+08:00";
  device->setLocalZoneAndDstTimeBean(zone);
  ZQAlarmEventBean event;
  event.timestamp = t;
  // The result must be the same for both phone zones, since the device's zone decides while the
  // sync setting is on, as it is in the untouched storage.
  for (const char *phone : {"Europe/Berlin", "Asia/Shanghai"}) {
    ASSERT_TRUE(platform::TimeZone::setSystem(phone));
    const auto time = zqalarm::zqRowTime(event, device.get());
    EXPECT_EQ(time.dateTime, "2025/07/10 23:30:05") << phone;
    EXPECT_EQ(time.rest, " (UTC+08:00)") << phone;
  }
  // A DST shift of 3600 inside the device's period.
  zone->deviceTimeDST = 3600;
  // July 10 lies between the March and October rules, so 3600 s turn 23:30:05 into 00:30:05 on the
  // next day; the zone suffix keeps its offset.
  zone->beginTime = rowDstRule(3, 5, 7, 2);
  zone->endTime = rowDstRule(10, 5, 7, 3);
  EXPECT_EQ(zqalarm::zqRowTime(event, device.get()).text(), "2025/07/11 00:30:05 (UTC+08:00)");
  // Sync off: the phone's own clock (Berlin, summer) and a bare blank.
  ASSERT_TRUE(platform::TimeZone::setSystem("Europe/Berlin"));
  // 15:30:05 UTC is 17:30:05 in Berlin's summer time; with sync off the device's zone and its DST
  // shift both drop out.
  storage_.writeRecodTimeSynFlag(false);
  EXPECT_EQ(zqalarm::zqRowTime(event, device.get()).text(), "2025/07/10 17:30:05 ");
  // A device that is gone reads the phone's clock too.
  storage_.writeRecodTimeSynFlag(true);
  EXPECT_EQ(zqalarm::zqRowTime(event, nullptr).text(), "2025/07/10 17:30:05 ");
}

TEST_F(AlarmEventRowModelTest, ReadStateColoursTheTimeAndHidesTheDot) {
  ZQAlarmEventBean event;
  event.sdkType = "SDK2";
  event.read = false;
  auto look = zqalarm::zqAlarmEventRowLook(event, nullptr, false, {}, false);
  EXPECT_TRUE(look.timeUnread);
  EXPECT_FALSE(look.redPointHidden);
  // The row's text is written back to the event, and must be the date part and the rest joined.
  EXPECT_EQ(event.timeString, look.time.text());
  event.read = true;
  look = zqalarm::zqAlarmEventRowLook(event, nullptr, false, {}, false);
  EXPECT_FALSE(look.timeUnread);
  EXPECT_TRUE(look.redPointHidden);
}

TEST_F(AlarmEventRowModelTest, EditModeShowsTheCheckColumnAndStopsTheActions) {
  ZQAlarmEventBean event;
  ZQAlarmEventControlBean control{true};
  auto look = zqalarm::zqAlarmEventRowLook(event, nullptr, true, control, false);
  EXPECT_FALSE(look.selectedButtonHidden);
  EXPECT_EQ(look.selectedButtonWidth, 55);
  EXPECT_FALSE(look.actionsEnabled);
  EXPECT_TRUE(look.selected);
  look = zqalarm::zqAlarmEventRowLook(event, nullptr, false, {}, false);
  EXPECT_TRUE(look.selectedButtonHidden);
  EXPECT_EQ(look.selectedButtonWidth, 0);
  EXPECT_TRUE(look.actionsEnabled);
}

TEST_F(AlarmEventRowModelTest, SourceTextNamesTheAlarmInputOutsidePlatforms) {
  ZQAlarmEventBean event;
  event.deviceName = "NVR";
  event.channelName = "CH1";
  event.sdkType = "SDK2";
  // mainType 1 with subType 356 makes this an alarm-input event; 123 % 100 leaves the 23 expected
  // in the text.
  event.mainType = 1;
  event.subType = 356;
  event.inputSwitchAlarmID = 123;
  auto look = zqalarm::zqAlarmEventRowLook(event, nullptr, false, {}, false);
  EXPECT_EQ(look.fromText, "来自 NVR CH1 设备 Alarm In 23");
  event.inputSwitchAlarmID = 0;
  EXPECT_EQ(zqalarm::zqInputSwitchAlarmIDStr(event), "");
  event.sdkType = "";  // normalised to a platform's: no input number
  event.subType = 7;
  event.inputSwitchAlarmID = 3;
  // The normalising happens within this call and ahead of the text, so ID 3 is already left out
  // here.
  look = zqalarm::zqAlarmEventRowLook(event, nullptr, false, {}, false);
  EXPECT_EQ(event.sdkType, "VMSSDK");
  EXPECT_EQ(look.fromText, "来自 NVR CH1 设备 ");
}

// A table row sets one device and one event, then names the expected state of the three buttons;
// neighbouring rows differ in little, so a failure points at one rule.
TEST_F(AlarmEventRowModelTest, ButtonsFollowDeviceKindEventKindAndShareRights) {
  struct Case {
    const char *name;
    std::shared_ptr<ZQDeviceInfoBean> device;
    int32_t channelIndex;
    bool input;  // an alarm-input event with this ID
    int32_t inputID;
    bool acs;
    int32_t subType;
    bool liveHidden, playbackHidden, checkHidden;
  };
  // Shared by the three access control rows: only the subtype differs, and 41 falls outside the 39
  // and 40 that show the check button.
  auto acsDevice = localDevice(0);
  acsDevice->setIsACSDevice(true);
  // The two recorder input rows use channel 0, which would hide both buttons for another event, so
  // they show that the input ID is tested first. The share rows differ in their fifth permission
  // alone.
  const Case cases[] = {
      {"missing device", nullptr, 1, false, 0, false, 1, false, true, true},
      {"SDK2 camera", localDevice(0, "SDK2"), 1, false, 0, false, 1, false, true, true},
      {"SDK3 camera", localDevice(0, "SDK3"), 1, false, 0, false, 1, false, false, true},
      {"recorder channel", localDevice(1), 2, false, 0, false, 1, false, false, true},
      {"recorder channel 0", localDevice(1), 0, false, 0, false, 1, true, true, true},
      {"recorder input 0", localDevice(1), 0, true, 0, false, 356, true, true, true},
      {"recorder input 2", localDevice(1), 0, true, 2, false, 356, false, false, true},
      {"platform", localDevice(2), 0, false, 0, false, 1, false, false, true},
      {"share without playback", sharedDevice(1, "1;1;1;1;0;1"), 2, false, 0, false, 1, false, true,
       true},
      {"share with playback", sharedDevice(1, "1;1;1;1;1;1"), 2, false, 0, false, 1, false, false,
       true},
      {"access control 39", acsDevice, 1, false, 0, true, 39, false, true, false},
      {"access control 40", acsDevice, 1, false, 0, true, 40, false, true, false},
      {"access control 41", acsDevice, 1, false, 0, true, 41, false, false, true},
  };
  for (const auto &c : cases) {
    // A fresh event for each case, as building the look may rewrite sdkType.
    ZQAlarmEventBean event;
    event.sdkType = "SDK2";
    event.channelIndex = c.channelIndex;
    event.subType = c.subType;
    event.mainType = c.input ? 1 : 0;
    event.inputSwitchAlarmID = c.inputID;
    event.isACSAlarm = c.acs;
    const auto look = zqalarm::zqAlarmEventRowLook(event, c.device.get(), false, {}, false);
    EXPECT_FALSE(look.btnBgViewHidden) << c.name;
    EXPECT_EQ(look.liveHidden, c.liveHidden) << c.name;
    EXPECT_EQ(look.playbackHidden, c.playbackHidden) << c.name;
    EXPECT_EQ(look.checkHidden, c.checkHidden) << c.name;
  }
  // With the linkage actions hidden the whole bar goes, whatever the single button flags say.
  ZQAlarmEventBean event;
  EXPECT_TRUE(zqalarm::zqAlarmEventRowLook(event, nullptr, false, {}, true).btnBgViewHidden);
}

TEST_F(AlarmEventRowModelTest, PictureAreaByAlarmCode) {
  ZQAlarmEventBean event;
  event.isCloudAlarm = true;
  event.sdkType = "SDK3";
  event.smartAlarmEventInfo = std::make_shared<ZQSmartAlarmEventBean>();
  event.smartAlarmEventInfo->similarity = 87.5;
  // Two entries have smartType 1, so the face slot shows which one wins; the plate picture further
  // down takes the first entry instead.
  event.cloudPicInfoList = {rowPic(1, "https://a/1"), rowPic(2, "https://a/2"),
                            rowPic(1, "https://a/3")};
  event.subType = 378;
  auto look = zqalarm::zqAlarmEventRowLook(event, nullptr, false, {}, false);
  EXPECT_FALSE(look.faceAlarmViewHidden);
  EXPECT_TRUE(look.alarmImageViewSuperViewHidden);
  EXPECT_EQ(look.similarity, "87.5%");
  ASSERT_EQ(look.pictures.size(), 2u);
  EXPECT_EQ(look.pictures[0].first, ZQRowPictureSlot::Face);
  EXPECT_EQ(look.pictures[0].second->picURL, "https://a/3");  // the last shoot picture
  EXPECT_EQ(look.pictures[1].first, ZQRowPictureSlot::FaceLibrary);

  // The same list under kRowPlateSubType: the frames swap, the button narrows to 56 and just the
  // first entry is loaded.
  event.subType = 380;
  look = zqalarm::zqAlarmEventRowLook(event, nullptr, false, {}, false);
  EXPECT_TRUE(look.faceAlarmViewHidden);
  EXPECT_FALSE(look.alarmImageViewSuperViewHidden);
  EXPECT_EQ(look.alarmEventImageButtonWidth, 56);
  ASSERT_EQ(look.pictures.size(), 1u);
  EXPECT_EQ(look.pictures[0].second->picURL, "https://a/1");

  event.subType = 5;
  EXPECT_EQ(
      zqalarm::zqAlarmEventRowLook(event, nullptr, false, {}, false).alarmEventImageButtonWidth,
      119);

  // No cloud pictures: the placeholder, the frame only when snapshots exist.
  event.cloudPicInfoList.clear();
  look = zqalarm::zqAlarmEventRowLook(event, nullptr, false, {}, false);
  EXPECT_TRUE(look.pictures.empty());
  EXPECT_TRUE(look.alarmImageViewSuperViewHidden);
  // Still a cloud event, but with an empty list it is judged by offersCatchImage, which this flag
  // turns on.
  event.linkImageFlag = 1;
  EXPECT_FALSE(
      zqalarm::zqAlarmEventRowLook(event, nullptr, false, {}, false).alarmImageViewSuperViewHidden);
}

// Tests the place looked for, not whether a picture is there; the test writes no snapshot file and
// needs none.
TEST_F(AlarmEventRowModelTest, ADeviceEventShowsItsFirstSnapshotOnceFetched) {
  const std::string folder = platform::Paths::documentsPath() + "/alarmPic";
  struct Case {
    const char *name;
    const char *sdk;
    const char *eventFolder, *itemName, *itemPath, *itemUrl;
    bool listed;
    // A path with a leading "=" is complete once that sign is dropped, other text is appended to
    // the alarmPic folder, and an empty string expects an empty path.
    const char *path, *url;  // nullptr: none looked for
  } cases[] = {
      {"SDK3, where the download saves it", "SDK3", "ch1_100", "snap_a", "", "", true,
       "/ch1_100/snap_a.jpg", ""},
      {"SDK3, the saved path kept", "SDK3", "ch1_100", "snap_a", "/kept/a.jpg", "", true,
       "=/kept/a.jpg", ""},
      {"SDK3, no plain name left", "SDK3", "ch1_100", "x/", "", "", true, nullptr, nullptr},
      {"SDK2, the cache's address", "SDK2", "ch1_100", "snap_a", "", "http://d/a.jpg", true, "",
       "http://d/a.jpg"},
      {"SDK2 without an address", "SDK2", "", "snap_a", "", "", true, nullptr, nullptr},
      {"no snapshots", "SDK3", "ch1_100", "snap_a", "", "", false, nullptr, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ZQAlarmEventBean event;
    event.sdkType = c.sdk;
    // A channel other than 0, because the recorder's channel 0 rule would hide the picture area
    // checked below.
    event.channelIndex = 1;
    event.picInfo = std::make_shared<ZQAlarmPicInfo>();
    // Makes the event offer a snapshot, without which the look would not search for one.
    event.picInfo->isShow = true;
    event.picInfo->fileName = c.eventFolder;
    if (c.listed) {
      ZQFileBean item;
      item.fileName = c.itemName;
      item.path = c.itemPath;
      item.imageUrl = c.itemUrl;
      event.picInfo->alarmPicList = {item};
    }
    const auto device = localDevice(1, c.sdk);
    const auto look = zqalarm::zqAlarmEventRowLook(event, device.get(), false, {}, false);
    EXPECT_FALSE(look.alarmImageViewSuperViewHidden);
    EXPECT_TRUE(look.pictures.empty());
    if (!c.path) {
      EXPECT_FALSE(look.savedPicture);
      continue;
    }
    ASSERT_TRUE(look.savedPicture);
    const std::string path = c.path[0] == '=' ? std::string(c.path + 1)
                             : *c.path        ? folder + c.path
                                              : "";
    EXPECT_EQ(look.savedPicture->path, path);
    EXPECT_EQ(look.savedPicture->url, c.url);
  }

  // A cloud event's pictures are its cloud ones; an event that offers no
  // snapshot looks for none.
  ZQAlarmEventBean event;
  event.picInfo = std::make_shared<ZQAlarmPicInfo>();
  ZQFileBean item;
  item.fileName = "snap_a";
  event.picInfo->alarmPicList = {item};
  event.picInfo->fileName = "ch1_100";
  const auto device = localDevice(1, "SDK3");
  // isShow is not set, so the frame is hidden and the lookup is skipped, although folder and name
  // are usable.
  EXPECT_FALSE(zqalarm::zqAlarmEventRowLook(event, device.get(), false, {}, false).savedPicture);
  event.isCloudAlarm = true;
  event.picInfo->isShow = true;
  // Asks zqRowSavedPicture directly, so the refusal is its own and not due to a hidden frame.
  EXPECT_FALSE(zqalarm::zqRowSavedPicture(event, device.get()));
}

TEST_F(AlarmEventRowModelTest, PictureLoadRenewsOnlyUncachedAddressesNearTheirEnd) {
  // The fraction probes the limit: an expiry of 1000181 is 180.6 s away and still used, while
  // 1000180 is 179.6 s away and renewed.
  const double now = 1000000.4;
  struct Case {
    std::string url, id;
    int32_t expire;
    bool cached;
    ZQRowPictureLoad::Kind kind;
  } cases[] = {
      {"https://c/p", "m", 1000000 + 181, false, ZQRowPictureLoad::LoadURL},
      {"https://c/p", "m", 1000000 + 180, false, ZQRowPictureLoad::RenewAddress},
      {"https://c/p", "m", 1000000 + 100, true, ZQRowPictureLoad::LoadURL},
      {"https://c/p", "", 1000000 + 100, false, ZQRowPictureLoad::Placeholder},
      {"http://c/p", "m", 1000000 + 500, false, ZQRowPictureLoad::Placeholder},
      {"https://u@c/p", "m", 1000000 + 500, false, ZQRowPictureLoad::Placeholder},
  };
  // An http address, or one with a user part, ends in the placeholder although it has an id and
  // about 500 s left: a refused address is not renewed.
  for (const auto &c : cases) {
    const auto pic = rowPic(1, c.url, c.id, c.expire);
    EXPECT_EQ(zqalarm::zqRowPictureLoad(pic.get(), c.cached, now).kind, c.kind)
        << c.url << " " << c.id << " " << c.expire;
  }
  EXPECT_EQ(zqalarm::zqRowPictureLoad(nullptr, false, now).kind, ZQRowPictureLoad::Placeholder);
}

}  // namespace

// The alarm events row read back from its widgets: what a device's event
// shows, edit mode, the taps handed to the delegate with the row, and the
// picture loads (a renewed address kept with the event it was asked for,
// drawn only while the row still shows that event; no request without an
// id or over plain http).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <memory>

#include "app/alarm/screens/zq_alarm_events_manager_table_view_cell.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/dates.h"

namespace {

using RowIndexPath = platform::ui::IndexPath;
using RowCell = ZQAlarmEventsManagerTableViewCell;

struct RowOwner : ZQAlarmEventsManagerTableViewCellDelegate {
  std::vector<std::string> taps;
  void add(const char *what, const RowIndexPath &p) {
    taps.push_back(std::string(what) + " " + std::to_string(p.section) + ":" +
                   std::to_string(p.row));
  }
  void selectedCellWithIndexPath(const RowIndexPath &p, bool on) override {
    add(on ? "check" : "uncheck", p);
  }
  void deleteCellWithIndexPath(const RowIndexPath &p) override { add("delete", p); }
  void startLiveWithIndexPath(const RowIndexPath &p) override { add("live", p); }
  void playbackWithIndexPath(const RowIndexPath &p) override { add("playback", p); }
  void checkACSAlarmDetailWithIndexPath(const RowIndexPath &p) override { add("acs", p); }
  void tapSelectedWithIndexPath(const RowIndexPath &p) override { add("tap", p); }
  void alarmImageWithIndexPath(const RowIndexPath &p) override { add("image", p); }
};

class AlarmEventRowCellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZQPublicUtil::useStorage(&storage_);
    ASSERT_TRUE(platform::TimeZone::setSystem("Europe/Berlin"));
    auto local = std::make_shared<ZQLocalDeviceInfoBean>();
    local->rowid = 77123;
    local->DVRType = 0;
    device_ = std::make_shared<ZQDeviceInfoBean>();
    device_->setLocalDeviceInfo(local);
    device_->setSdkType("SDK3");
    auto zone = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
    zone->deviceTimeZone = "GMT+08:00";
    device_->setLocalZoneAndDstTimeBean(zone);
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device_);

    zqalarm::ZQAlarmPictureFetchCalls calls;
    calls.cachedPicture = [](const std::string &) { return std::nullopt; };
    calls.download = [this](const std::string &url,
                            std::function<void(std::optional<std::vector<uint8_t>>)> done) {
      downloads_.push_back(url);
      pendingDownload_ = std::move(done);
    };
    calls.renewURL = [this](const std::string &id,
                            std::function<void(bool, const std::string &, int32_t)> done) {
      renewals_.push_back(id);
      pendingRenewal_ = std::move(done);
    };
    calls.updateAlarmEvent = [this](const ZQAlarmEventBean &e) {
      stored_.push_back(e.alarmID);
      return true;
    };
    calls.runOnMain = [](std::function<void()> t) { t(); };
    calls.now = [] { return 1000000.0; };
    RowCell::installPictureCalls(calls);
    RowCell::installHideLinkageActions([](const ZQAlarmEventBean &) { return false; });
  }
  void TearDown() override {
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeObject(device_);
    RowCell::installPictureCalls({});
    RowCell::installHideLinkageActions({});
    ZQPublicUtil::useStorage(nullptr);
    platform::TimeZone::setSystem("");
  }
  std::shared_ptr<ZQAlarmEventBean> cloudEvent(const std::string &id, const std::string &url,
                                               const std::string &picID, int32_t expire) {
    auto e = std::make_shared<ZQAlarmEventBean>();
    e->alarmID = id;
    e->deviceId = device_->deviceId();
    e->deviceName = "前门";
    e->channelName = "通道1";
    e->sdkType = "SDK3";
    e->subType = 1;
    e->isCloudAlarm = true;
    e->timestamp = 1752161405;  // 2025-07-10 23:30:05 at GMT+08:00
    auto pic = std::make_shared<ZQCloudAlarmPicInfo>();
    pic->picURL = url;
    pic->picID = picID;
    pic->expire = expire;
    e->cloudPicInfoList = {pic};
    return e;
  }

  ScratchStorage scratch_;
  ZQAppStorage storage_{*scratch_.defaults};
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::vector<std::string> downloads_, renewals_, stored_;
  std::function<void(bool, const std::string &, int32_t)> pendingRenewal_;
  std::function<void(std::optional<std::vector<uint8_t>>)> pendingDownload_;
};

TEST_F(AlarmEventRowCellTest, ShowsTheEventAndHandsTapsWithItsRow) {
  RowCell cell;
  cell.resize(375, 120);
  RowOwner owner;
  auto event = cloudEvent("a", "https://c/p.jpg", "m", 1000000 + 600);
  cell.setCellWithDelegate(&owner, {0, 4}, false, event, {});
  EXPECT_TRUE(cell.timeLabel->text().contains("2025/07/10 23:30:05"));
  EXPECT_TRUE(cell.timeLabel->text().contains("(UTC+08:00)"));
  EXPECT_TRUE(cell.timeLabel->text().contains("#ff9933"));
  EXPECT_FALSE(cell.redPoint->isHidden());
  EXPECT_EQ(cell.alarmFromLabel->text().toStdString(), "来自 前门 通道1 设备 ");
  EXPECT_FALSE(cell.liveButton->isHidden());
  EXPECT_FALSE(cell.playbackButton->isHidden());  // an "SDK3" camera
  EXPECT_TRUE(cell.checkButton->isHidden());
  EXPECT_TRUE(cell.selectedButton->isHidden());
  EXPECT_EQ(cell.selectedButtonWidth(), 0);
  EXPECT_FALSE(cell.alarmImageViewSuperView->isHidden());
  EXPECT_TRUE(cell.faceAlarmView->isHidden());
  EXPECT_EQ(downloads_, std::vector<std::string>{"https://c/p.jpg"});
  EXPECT_TRUE(renewals_.empty());

  QTest::mouseClick(cell.liveButton, Qt::LeftButton);
  QTest::mouseClick(cell.playbackButton, Qt::LeftButton);
  QTest::mouseClick(cell.alarmEventImageButton, Qt::LeftButton);
  QTest::mouseClick(cell.clickButton, Qt::LeftButton);
  QTest::mouseClick(cell.deleteButton, Qt::LeftButton);
  EXPECT_EQ(owner.taps, (std::vector<std::string>{"live 0:4", "playback 0:4", "image 0:4",
                                                  "tap 0:4", "delete 0:4"}));

  // Edit mode: the check column opens and the actions stop.
  owner.taps.clear();
  event->read = true;
  cell.setCellWithDelegate(&owner, {0, 5}, true, event, zqalarm::ZQAlarmEventControlBean{true});
  EXPECT_FALSE(cell.selectedButton->isHidden());
  EXPECT_TRUE(cell.selectedButton->isChecked());
  EXPECT_EQ(cell.selectedButtonWidth(), 55);
  EXPECT_FALSE(cell.liveButton->isEnabled());
  EXPECT_FALSE(cell.alarmEventImageButton->isEnabled());
  EXPECT_TRUE(cell.redPoint->isHidden());
  EXPECT_TRUE(cell.timeLabel->text().contains("#424242"));
  QTest::mouseClick(cell.liveButton, Qt::LeftButton);
  QTest::mouseClick(cell.selectedButton, Qt::LeftButton);
  EXPECT_EQ(owner.taps, std::vector<std::string>{"uncheck 0:5"});
}

TEST_F(AlarmEventRowCellTest, RenewedAddressIsKeptWithItsEventAndDrawnOnlyWhileShown) {
  RowCell cell;
  cell.resize(375, 120);
  auto first = cloudEvent("first", "https://c/old.jpg", "m1", 1000000 + 100);
  cell.setCellWithDelegate(nullptr, {0, 0}, false, first, {});
  EXPECT_EQ(renewals_, std::vector<std::string>{"m1"});
  EXPECT_TRUE(downloads_.empty());
  // The row is reused for another event before the answer comes.
  auto second = cloudEvent("second", "https://c/two.jpg", "m2", 1000000 + 600);
  auto answer = pendingRenewal_;
  cell.setCellWithDelegate(nullptr, {0, 0}, false, second, {});
  ASSERT_EQ(downloads_, std::vector<std::string>{"https://c/two.jpg"});
  answer(true, "https://c/new.jpg", 1000000 + 3600);
  EXPECT_EQ(first->cloudPicInfoList[0]->picURL, "https://c/new.jpg");
  EXPECT_EQ(first->cloudPicInfoList[0]->expire, 1000000 + 3600);
  EXPECT_EQ(stored_, std::vector<std::string>{"first"});
  EXPECT_EQ(second->cloudPicInfoList[0]->picURL, "https://c/two.jpg");
  EXPECT_EQ(downloads_.size(), 1u);  // the stale answer draws nothing

  // While still shown, the renewed address is loaded.
  renewals_.clear();
  auto third = cloudEvent("third", "https://c/3.jpg", "m3", 1000000 + 10);
  cell.setCellWithDelegate(nullptr, {0, 0}, false, third, {});
  pendingRenewal_(true, "https://c/3new.jpg", 1000000 + 3600);
  EXPECT_EQ(downloads_.back(), "https://c/3new.jpg");
  // A plain-http answer is not taken.
  auto fourth = cloudEvent("fourth", "https://c/4.jpg", "m4", 1000000 + 10);
  cell.setCellWithDelegate(nullptr, {0, 0}, false, fourth, {});
  pendingRenewal_(true, "http://c/4new.jpg", 1000000 + 3600);
  EXPECT_EQ(fourth->cloudPicInfoList[0]->picURL, "https://c/4.jpg");
  EXPECT_EQ(downloads_.back(), "https://c/3new.jpg");
}

TEST_F(AlarmEventRowCellTest, NoIdOrPlainHttpShowsThePlaceholderWithoutARequest) {
  RowCell cell;
  cell.resize(375, 120);
  cell.setCellWithDelegate(nullptr, {0, 0}, false, cloudEvent("a", "https://c/p", "", 10), {});
  cell.setCellWithDelegate(nullptr, {0, 0}, false,
                           cloudEvent("b", "http://c/p", "m", 1000000 + 600), {});
  EXPECT_TRUE(renewals_.empty());
  EXPECT_TRUE(downloads_.empty());
  EXPECT_FALSE(cell.alarmImageView->pixmap().isNull());  // the placeholder
}

}  // namespace

namespace {

TEST_F(AlarmEventRowCellTest, FaceMatchWithoutALibraryPictureKeepsThePlaceholderThere) {
  RowCell cell;
  cell.resize(375, 120);
  auto event = cloudEvent("f", "https://c/face.jpg", "m", 1000000 + 600);
  event->subType = 378;
  event->cloudPicInfoList[0]->smartType = 1;
  event->smartAlarmEventInfo = std::make_shared<ZQSmartAlarmEventBean>();
  event->smartAlarmEventInfo->similarity = 87.5;
  cell.setCellWithDelegate(nullptr, {0, 0}, false, event, {});
  EXPECT_FALSE(cell.faceAlarmView->isHidden());
  EXPECT_TRUE(cell.alarmImageViewSuperView->isHidden());
  EXPECT_EQ(cell.similarity->text().toStdString(), "87.5%");
  EXPECT_EQ(downloads_, std::vector<std::string>{"https://c/face.jpg"});
  EXPECT_FALSE(cell.faceKuImageView->pixmap().isNull());
  // Code 380 narrows the picture button.
  event->subType = 380;
  cell.setCellWithDelegate(nullptr, {0, 0}, false, event, {});
  EXPECT_EQ(cell.alarmEventImageButtonWidth(), 56);
  EXPECT_EQ(cell.alarmImageViewSuperView->width(), 56);
}

// A wide snapshot fills its view at its own shape, cut at the centre, and
// keeps doing so when the row is laid out again at another width.
TEST_F(AlarmEventRowCellTest, ASnapshotKeepsItsShapeInItsView) {
  // Three squares side by side: white, black, white.
  QImage wide(300, 100, QImage::Format_RGB32);
  wide.fill(Qt::white);
  for (int y = 0; y < 100; ++y)
    for (int x = 100; x < 200; ++x) wide.setPixel(x, y, qRgb(0, 0, 0));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(wide.save(&buffer, "PNG"));

  RowCell cell;
  cell.resize(375, 120);
  cell.setCellWithDelegate(nullptr, {0, 0}, false,
                           cloudEvent("a", "https://c/p.jpg", "m", 1000000 + 600), {});
  ASSERT_TRUE(pendingDownload_);
  pendingDownload_(std::vector<uint8_t>(png.begin(), png.end()));
  for (int width : {375, 320}) {
    cell.resize(width, 120);
    const QImage shown = cell.alarmImageView->pixmap().toImage();
    const QSize view = cell.alarmImageView->size();
    ASSERT_EQ(shown.size(), view * cell.alarmImageView->devicePixelRatioF()) << width;
    ASSERT_LT(view.width(), 2 * view.height()) << "the view is not as wide as the test assumes";
    // Stretched, a fifth of the way in would be the white square; kept in
    // shape, the view shows the black middle there.
    const QColor at = shown.pixelColor(shown.width() / 5, shown.height() / 2);
    EXPECT_LT(at.lightness(), 60) << width;
  }
}

}  // namespace

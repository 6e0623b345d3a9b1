// The alarm picture pager read back from its widgets: the page set of an
// events list, paging, the two tabs, share and export, the playback
// hand-off, the guide, and the page cell's late pictures.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QMessageBox>
#include <QTest>
#include <ctime>

#include "app/alarm/screens/zq_alarm_event_picture_detail_view_controller.h"
#include "app/alarm/zq_alarm_share_hooks.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_photo_album.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/main_queue_driver.h"

using namespace zqalarm;

namespace {

// One flat colour, so any pixel tells which picture is shown. JPEG is lossy, which is why the
// tests compare a channel with 200 and not with the exact colour.
std::vector<uint8_t> screenJpeg(QColor colour, QSize size = {64, 36}) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG");
  return {data.begin(), data.end()};
}

// The URLs end in the name and the index and the smart types count from 1: two pictures named
// "two" end in two0 and two1, with types 1 and 2. Zero pictures gives a cloud event with an empty
// list.
std::shared_ptr<ZQAlarmEventBean> screenCloudEvent(int pictures, const std::string &name) {
  auto e = std::make_shared<ZQAlarmEventBean>();
  e->isCloudAlarm = true;
  e->deviceName = name;
  e->deviceId = "pager-test-device";
  for (int i = 0; i < pictures; ++i) {
    auto p = std::make_shared<ZQCloudAlarmPicInfo>();
    p->picURL = "https://cos/" + name + std::to_string(i);
    p->smartType = i + 1;
    p->expire = 2000000000;
    e->cloudPicInfoList.push_back(p);
  }
  return e;
}

// Replaces the process-wide fetch calls and share hooks with fakes that record into the fixture,
// and puts the saved ones back afterwards. Background work runs at once on the caller, while work
// for the main thread is still queued, so a test has to pump before it reads a fetched picture.
class AlarmPagerScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setQMTKPresenter(nullptr);
    // Marks the guide as already seen, so it doesn't cover the screen; the tests about the guide
    // write false before they open theirs.
    ZQAppStorage::sharedInstance().writeAlarmImageGuideFlag(true);
    // The copy has to come first: `calls` below is a reference to the live set, and the
    // assignments overwrite it.
    saved_ = ZQAlarmEventPictureDetailViewController::fetchCalls();
    auto &calls = ZQAlarmEventPictureDetailViewController::fetchCalls();
    calls.isNetworkConnected = [] { return true; };
    // A URL absent from `cache` answers nullopt, a miss, which is what lets a test see a download.
    calls.cachedPicture = [this](const std::string &url) -> std::optional<std::vector<uint8_t>> {
      auto it = cache.find(url);
      if (it == cache.end()) return std::nullopt;
      return it->second;
    };
    // Notes the URL and answers with a green picture before returning, so `downloads` holds the
    // order of the requests.
    calls.download = [this](const std::string &url,
                            std::function<void(std::optional<std::vector<uint8_t>>)> done) {
      downloads.push_back(url);
      done(screenJpeg(Qt::green));
    };
    // Counts the write and reports success, as the count is above zero after the increment.
    calls.updateAlarmEvent = [this](const ZQAlarmEventBean &) { return ++writes > 0; };
    calls.runInBackground = [](std::function<void()> t) { t(); };
    // Kept asynchronous, unlike the background call, so results arrive in a later turn of the main
    // queue.
    calls.runOnMain = [](std::function<void()> t) { platform::mainQueue()->async(std::move(t)); };
    hooksSaved_ = zqAlarmShareHooks();
    zqAlarmShareHooks().sharePictures = [this](const ZQPagerItems &items) { shared = items; };
    // Grants access at once, so an export goes on to its question without a system prompt.
    zqAlarmShareHooks().requestPhotoAccess = [](std::function<void(bool)> a) { a(true); };
    // Reports success straight away; the failure callback is left unnamed because no test here
    // makes an export fail.
    zqAlarmShareHooks().exportFileList = [this](const ZQPagerItems &items, std::function<void()> ok,
                                                std::function<void(const std::string &)>) {
      exported = items;
      ok();
    };
  }
  // The order matters. The screens go first, then the tasks they left queued run while the fakes
  // and the fixture they capture still exist, and after that the saved calls return. `nav` may be
  // null when a test opened nothing.
  void TearDown() override {
    delete nav;
    platform::mainQueue()->drain();
    ZQAlarmEventPictureDetailViewController::fetchCalls() = saved_;
    zqAlarmShareHooks() = hooksSaved_;
    // Drops the orientation a test may have forced, which would otherwise decide the layout in the
    // next one.
    platform::ui::ScreenMetrics::setStatusBarOrientation(std::nullopt);
  }
  // Set the screen's inputs before calling this, since loading the view reads them. The stack
  // takes the screen, and TearDown deletes the stack; `nav` holds one, so call this once per test
  // and push further screens on it. The short pump runs queued work and the layout.
  ZQAlarmEventPictureDetailViewController *open(ZQAlarmEventPictureDetailViewController *screen,
                                                QSize size = {375, 812}) {
    nav = new ZQBaseNavigationController;
    nav->resize(size);
    nav->pushViewController(screen, false);
    nav->show();
    screen->loadViewIfNeeded();
    platform::ui::pumpFor(0.05);
    return screen;
  }

  // Picture bytes by URL, filled by a test to stand for what is already on the phone.
  std::map<std::string, std::vector<uint8_t>> cache;
  std::vector<std::string> downloads;
  // How often an event was written back.
  int writes = 0;
  ZQPagerItems shared, exported;
  ZQBaseNavigationController *nav = nullptr;

 private:
  ZQAlarmPictureFetchCalls saved_;
  ZQAlarmShareHooks hooksSaved_;
};

}  // namespace

// Six events give four pages. One of the three ahead of `opening` drops out, so its index 3
// becomes page 2; `acs12` drops out behind it, so `last` is page 3.
TEST_F(AlarmPagerScreenTest, MixedListOpensOnItsPageAndFetchesTheOthersWhenShown) {
  auto first = screenCloudEvent(1, "first");
  auto plain = std::make_shared<ZQAlarmEventBean>();
  auto acs = std::make_shared<ZQAlarmEventBean>();
  acs->isACSAlarm = true;
  acs->subType = 39;
  auto opening = std::make_shared<ZQAlarmEventBean>();
  opening->deviceName = "opening";
  // Copies the bean, not the pointer, so changing the subtype leaves `acs` at 39.
  auto acs12 = std::make_shared<ZQAlarmEventBean>(*acs);
  acs12->subType = 12;
  auto last = screenCloudEvent(1, "last");
  cache["https://cos/first0"] = screenJpeg(Qt::red);

  auto *screen = new ZQAlarmEventPictureDetailViewController;
  screen->pictureModel = ZQPagerMode::Events;
  screen->sourceDataList = {first, plain, acs, opening, acs12, last};
  screen->eventBean = opening;
  // An index into `sourceDataList`, where entry 3 is `opening`; the screen turns it into a page
  // number.
  screen->currentIndex = 3;
  // The opening event comes with its picture, so the first page needs no fetch.
  screen->alarmImageArray = {ZQPagerItem::picture(screenJpeg(Qt::blue))};
  open(screen);

  EXPECT_EQ(screen->currentIndex, 2);
  EXPECT_EQ(screen->pageSet().numberOfPages(), 4);
  EXPECT_TRUE(opening->read);
  // One write for the event that was opened: the other pages' events aren't written before they
  // are shown.
  EXPECT_EQ(writes, 1);
  ASSERT_NE(screen->pages().visibleCell(2), nullptr);
  EXPECT_FALSE(screen->pages().visibleCell(2)->shownPicture().isNull());
  EXPECT_TRUE(screen->shareExport().isShareAndExportEnabled());
  // `last` has nothing in `cache`, so fetching its page ahead of time would show up here.
  EXPECT_TRUE(downloads.empty());

  screen->pages().scrollToPage(3);
  platform::ui::pumpUntil([&] { return !downloads.empty(); }, 2);
  EXPECT_EQ(screen->currentIndex, 3);
  EXPECT_EQ(screen->eventBean, last);
  EXPECT_EQ(downloads, std::vector<std::string>{"https://cos/last0"});
  // The download is noted before its answer is stored, and storing takes another turn of the main
  // queue, hence a second wait. The key is the page number as text.
  platform::ui::pumpUntil([&] { return screen->pageSet().imageCacheDic.count("3") == 1; }, 2);
  EXPECT_EQ(screen->pageSet().imageCacheDic.count("3"), 1u);
}

TEST_F(AlarmPagerScreenTest, TwoPictureTabsShowInLandscapeAndPickTheCellsPicture) {
  // Forced before the screen is built, so its first layout is already the landscape one.
  platform::ui::ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::LandscapeRight);
  auto event = screenCloudEvent(2, "two");
  auto *screen = new ZQAlarmEventPictureDetailViewController;
  screen->pictureModel = ZQPagerMode::TwoPictures;
  screen->sourceDataList = {event};
  screen->eventBean = event;
  screen->alarmImageArray = {ZQPagerItem::picture(screenJpeg(Qt::red)),
                             ZQPagerItem::picture(screenJpeg(Qt::blue))};
  open(screen, {812, 375});
  ASSERT_TRUE(screen->isLandSpace());
  EXPECT_TRUE(screen->tabs().pictureTypeView->isVisible());
  EXPECT_TRUE(screen->tabs().gifButton->isChecked());
  // The point (10, 10) lies inside the 64 by 36 picture, and red there means the first tab's
  // picture is on show.
  const QColor firstColour = screen->pages().visibleCell(0)->shownPicture().pixelColor(10, 10);
  EXPECT_GT(firstColour.red(), 200);

  screen->tabs().pictureButton->click();
  EXPECT_TRUE(screen->tabs().pictureButton->isChecked());
  // The tab changes the current picture as well as the one drawn, and share works from the current
  // one.
  EXPECT_TRUE(zqIsSameImage(screen->currentImage(), screen->alarmImageArray.back()));
  const QColor lastColour = screen->pages().visibleCell(0)->shownPicture().pixelColor(10, 10);
  EXPECT_GT(lastColour.blue(), 200);
  // Share takes the selected picture; export too in this mode.
  screen->shareExport().shareButton->setEnabled(true);
  screen->shareExport().onShareButtonClick();
  // One item, though the event has two pictures.
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_TRUE(zqIsSameImage(shared.front(), screen->alarmImageArray.back()));
}

// Upright the tabs are the way to the second picture as well: in the top
// bar, clear of the back button, side by side, and the second tab shows it.
TEST_F(AlarmPagerScreenTest, PortraitShowsTheTabsThatReachTheSecondPicture) {
  auto event = screenCloudEvent(2, "two");
  auto *screen = new ZQAlarmEventPictureDetailViewController;
  screen->pictureModel = ZQPagerMode::TwoPictures;
  screen->sourceDataList = {event};
  screen->eventBean = event;
  screen->alarmImageArray = {ZQPagerItem::picture(screenJpeg(Qt::red)),
                             ZQPagerItem::picture(screenJpeg(Qt::blue))};
  open(screen);
  ASSERT_FALSE(screen->isLandSpace());
  ASSERT_TRUE(screen->tabs().pictureTypeView->isVisible());
  // Brought into the screen's coordinates, the ones the top bar's geometry is given in; the tabs'
  // own geometry counts from their parent and couldn't be compared.
  const QRect tabs(screen->tabs().pictureTypeView->mapTo(screen, QPoint()),
                   screen->tabs().pictureTypeView->size());
  EXPECT_TRUE(screen->topNavigationView->geometry().contains(tabs));
  EXPECT_FALSE(tabs.intersects(
      QRect(screen->backButton->mapTo(screen, QPoint()), screen->backButton->size())));
  const QRect first = screen->tabs().gifButton->geometry();
  const QRect second = screen->tabs().pictureButton->geometry();
  EXPECT_FALSE(first.intersects(second)) << first.x() << " " << second.x();
  // The two buttons' geometry counts from the tab view, so that view's `rect()` is the frame to
  // hold them against. The width floor catches tabs squeezed too narrow to use.
  for (const QRect &r : {first, second}) {
    EXPECT_TRUE(screen->tabs().pictureTypeView->rect().contains(r));
    EXPECT_GE(r.width(), 80);
  }
  screen->tabs().pictureButton->click();
  EXPECT_TRUE(screen->tabs().pictureButton->isChecked());
  EXPECT_GT(screen->pages().visibleCell(0)->shownPicture().pixelColor(10, 10).blue(), 200);
}

// The export runs in two steps, the question and then the answer, and nothing may be saved between
// them.
TEST_F(AlarmPagerScreenTest, ExportAsksFirstThenSavesAndToasts) {
  auto event = screenCloudEvent(2, "face");
  event->subType = kFaceMatchSubType;
  auto *screen = new ZQAlarmEventPictureDetailViewController;
  screen->pictureModel = ZQPagerMode::FaceMatch;
  screen->sourceDataList = {event};
  screen->eventBean = event;
  screen->alarmImageArray = {ZQPagerItem::picture(screenJpeg(Qt::red)),
                             ZQPagerItem::picture(screenJpeg(Qt::blue))};
  open(screen);
  screen->shareExport().onExportButtonClick();
  QMessageBox *alert = nullptr;
  // The alert comes up in a later turn of the queue, so it is looked for by object name until it
  // appears.
  platform::ui::pumpUntil(
      [&] { return (alert = screen->findChild<QMessageBox *>("exportAlert")) != nullptr; }, 2);
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->text().toStdString(), ZQPhotoAlbum::exportQuestion(true, false));
  EXPECT_TRUE(exported.empty());
  // Gives the answer straight to the handler instead of clicking the box; index 1 is the button
  // that goes ahead.
  screen->shareExport().exportAlertClickedButtonAtIndex(1);
  // Face match exports both pictures, not just the one on show.
  EXPECT_EQ(exported.size(), 2u);
  const auto calls = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter())->calls();
  bool toasted = false;
  // Other presenter calls may be recorded besides the toast, so the whole list is searched.
  for (const auto &c : calls)
    toasted =
        toasted || (c.what == "toast" && c.text == ZQPhotoAlbum::exportedMessage(true, false));
  EXPECT_TRUE(toasted);
}

TEST_F(AlarmPagerScreenTest, PlaybackPostsTheChannelSixSecondsBeforeTheAlarm) {
  // No device is listed under this id here, so the start text has no device zone to use and
  // follows the system zone, which is therefore pinned.
  ASSERT_TRUE(platform::TimeZone::setSystem("Asia/Shanghai"));
  auto channel = std::make_shared<ZQChannelInfoBean>();
  channel->setDeviceId("pager-test-device");
  auto detail = std::make_shared<ZQChannelDetailInfoBean>();
  detail->setChannelIndex(3);
  channel->setChannelDetailInfo(detail);
  // The press finds the channel by device id and index, so both have to match the event's:
  // "pager-test-device" and 3.
  ZQChannelInfoManger::sharedInstance().addOrUpdateChannelInfo(channel);
  auto event = screenCloudEvent(1, "play");
  event->channelIndex = 3;
  std::tm t{};
  // `tm_year` counts from 1900 and `tm_mon` from 0, so 126 and 11 are December 2026. `timegm`
  // reads the fields as UTC: 02:00 is 10:00 in Shanghai, eight hours ahead, and six seconds less
  // gives 09:59:54.
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = 30;
  t.tm_hour = 2;
  event->timestamp = static_cast<int32_t>(timegm(&t));  // 10:00:00 in Shanghai
  auto *screen = new ZQAlarmEventPictureDetailViewController;
  screen->pictureModel = ZQPagerMode::Events;
  screen->sourceDataList = {event};
  screen->eventBean = event;
  open(screen);
  std::optional<platform::UserInfo> posted;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kStartPlaybackList, [&](const platform::Notification &n) { posted = n.userInfo; });
  screen->playback().onPlayBackButtonClick();
  // The post follows a login on the global queue and a return to the main one, so it can't have
  // come when the click handler returns.
  platform::ui::pumpUntil([&] { return posted.has_value(); }, 3);
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->value("time").asString(), "2026-12-30 09:59:54");
  EXPECT_EQ(posted->value("isSingle").asString(), "YES");
  const auto bean = posted->object<std::vector<std::shared_ptr<ZQChannelInfoBean>>>("bean");
  ASSERT_TRUE(bean && bean->size() == 1);
  // The same bean, not a copy, so the record type that the press set on it reaches the receiver.
  EXPECT_EQ(bean->front(), channel);
  EXPECT_EQ(channel->currentRecordListTpye(), 1);
  // The channel store and the system zone belong to the whole process, so both are put back for
  // the tests that follow.
  ZQChannelInfoManger::sharedInstance().deleteChannelInfoListByDeviceId("pager-test-device");
  platform::TimeZone::setSystem("");
}

TEST_F(AlarmPagerScreenTest, GuideShownUntilConfirmed) {
  // Undoes what SetUp wrote, and has to come before the screen opens, which is when the flag is
  // read.
  ZQAppStorage::sharedInstance().writeAlarmImageGuideFlag(false);
  auto *screen = new ZQAlarmEventPictureDetailViewController;
  screen->pictureModel = ZQPagerMode::FacePicture;
  screen->eventBean = screenCloudEvent(0, "g");
  screen->alarmImageArray = {ZQPagerItem::picture(screenJpeg(Qt::red))};
  open(screen);
  ASSERT_TRUE(screen->guideView);
  EXPECT_TRUE(screen->guideView->isVisible());
  EXPECT_EQ(screen->guideView->geometry(), screen->rect());
  screen->guideView->confirmButton->click();
  // `guideView` turns null when the guide is really deleted, which happens after the click has
  // returned, so the test waits for it.
  platform::ui::pumpUntil([&] { return screen->guideView.isNull(); }, 2);
  EXPECT_TRUE(screen->guideView.isNull());
  EXPECT_TRUE(ZQAppStorage::sharedInstance().readAlarmImageGuideFlag());

  auto *next = new ZQAlarmEventPictureDetailViewController;
  next->pictureModel = ZQPagerMode::FacePicture;
  next->eventBean = screen->eventBean;
  next->alarmImageArray = screen->alarmImageArray;
  // Pushed on the same stack, so TearDown deletes it together with the first screen.
  nav->pushViewController(next, false);
  next->loadViewIfNeeded();
  // The confirmation was stored, so a second screen opens without the guide.
  EXPECT_TRUE(next->guideView.isNull());
}

// A tap is a toggle: the first hides the bottom bar and locks paging, the second undoes both. The
// handler is called directly with the cell on show.
TEST_F(AlarmPagerScreenTest, TapHidesTheBarsAndStopsPaging) {
  auto *screen = new ZQAlarmEventPictureDetailViewController;
  screen->pictureModel = ZQPagerMode::FacePicture;
  screen->eventBean = screenCloudEvent(0, "t");
  screen->alarmImageArray = {ZQPagerItem::picture(screenJpeg(Qt::red))};
  open(screen);
  EXPECT_TRUE(screen->pages().isPagingEnabled());
  // `isHidden` asks for the button's own flag, so the answer doesn't depend on whether its parents
  // are visible.
  EXPECT_TRUE(screen->snapshots().catchImgButton->isHidden());
  EXPECT_TRUE(screen->playback().playBackButton->isHidden());
  screen->tapCellForCell(screen->pages().visibleCell(0));
  EXPECT_TRUE(screen->bottomView->isHidden());
  EXPECT_FALSE(screen->pages().isPagingEnabled());
  screen->tapCellForCell(screen->pages().visibleCell(0));
  EXPECT_FALSE(screen->bottomView->isHidden());
  EXPECT_TRUE(screen->pages().isPagingEnabled());
}

// A cell set up twice has two loads under way. The answers are held back and given in reverse
// order, so a cell that simply took the last one would turn red.
TEST(AlarmPictureCellScreen, LatePictureOfAReusedCellIsDropped) {
  std::vector<std::function<void()>> answers;
  auto saved = ZQPictureCollectionViewCell::fileLoader();
  // Keeps the callbacks instead of calling them, which leaves the order of arrival to the test;
  // the file name chooses the colour.
  ZQPictureCollectionViewCell::fileLoader() =
      [&](const ZQFileBean &file, const std::shared_ptr<ZQAlarmEventBean> &,
          std::function<void(std::optional<std::vector<uint8_t>>)> done) {
        const QColor colour = file.fileName == "old" ? Qt::red : Qt::blue;
        answers.push_back([done, colour] { done(screenJpeg(colour)); });
      };
  ZQPictureCollectionViewCell cell;
  cell.resize(375, 812);
  auto event = std::make_shared<ZQAlarmEventBean>();
  ZQFileBean old, fresh;
  old.fileName = "old";
  fresh.fileName = "new";
  cell.fileList = {ZQPagerItem::fileItem(old)};
  cell.setCell(0, false, ZQPagerMode::Snapshots, event, false);
  cell.fileList = {ZQPagerItem::fileItem(fresh)};
  cell.setCell(0, false, ZQPagerMode::Snapshots, event, false);
  ASSERT_EQ(answers.size(), 2u);
  answers[1]();
  answers[0]();  // the first configuration's answer comes last
  // The cell may queue its update, so the queue is emptied before the picture is read.
  platform::mainQueue()->drain();
  ASSERT_FALSE(cell.shownPicture().isNull());
  EXPECT_GT(cell.shownPicture().pixelColor(5, 5).blue(), 200);
  ZQPictureCollectionViewCell::fileLoader() = saved;
}

// Values outside the range are pulled to its ends: 9 becomes 5 and 0.2 becomes 1.
TEST(AlarmPictureCellScreen, ZoomStaysBetweenOneAndFive) {
  ZQPictureCollectionViewCell cell;
  cell.resize(375, 812);
  cell.fileList = {ZQPagerItem::picture(screenJpeg(Qt::red))};
  cell.setCell(0, false, ZQPagerMode::Events, std::make_shared<ZQAlarmEventBean>(), false);
  cell.scrollView->setZoomScale(9);
  EXPECT_DOUBLE_EQ(cell.scrollView->zoomScale(), 5);
  EXPECT_TRUE(cell.alarmInfoView->isHidden());
  cell.scrollView->setZoomScale(0.2);
  EXPECT_DOUBLE_EQ(cell.scrollView->zoomScale(), 1);
  // A picture exactly as wide, for its height, as the page is fitted by
  // height.
  EXPECT_EQ(ZQPictureCollectionViewCell::fittedFrame(375.0 / 812.0, {375, 812}, false, false, false,
                                                     false),
            QRect(0, 0, 375, 812));
}

// Four snapshots with one picture at hand, the tapped one, so opening, sharing and the refusal to
// share can be told apart by page.
TEST_F(AlarmPagerScreenTest, SnapshotsOpenOnTheTappedItemAndShareIt) {
  auto saved = ZQPictureCollectionViewCell::fileLoader();
  // Answers from `cache` before returning, or with nothing when the URL is absent.
  ZQPictureCollectionViewCell::fileLoader() =
      [this](const ZQFileBean &file, const std::shared_ptr<ZQAlarmEventBean> &,
             std::function<void(std::optional<std::vector<uint8_t>>)> done) {
        auto it = cache.find(file.imageUrl);
        if (it == cache.end()) return done(std::nullopt);
        done(it->second);
      };
  auto *screen = new ZQAlarmEventPictureDetailViewController;
  screen->pictureModel = ZQPagerMode::Snapshots;
  screen->eventBean = std::make_shared<ZQAlarmEventBean>();
  for (int i = 0; i < 4; ++i) {
    ZQFileBean file;
    file.imageUrl = "https://device/snap" + std::to_string(i);
    screen->alarmImageArray.push_back(ZQPagerItem::fileItem(file));
  }
  screen->currentIndex = 3;
  // Filled before the screen opens, because the loader answers as soon as the cell asks.
  cache["https://device/snap3"] = screenJpeg(Qt::yellow);
  open(screen);
  EXPECT_EQ(screen->currentIndex, 3);
  // Snapshots are all kept as pages, so index 3 stays 3, unlike in the mixed events list.
  EXPECT_EQ(screen->pageSet().numberOfPages(), 4);
  EXPECT_EQ(screen->currentImage().file.imageUrl, "https://device/snap3");
  EXPECT_TRUE(screen->shareExport().isShareAndExportEnabled());
  platform::ui::pumpUntil([&] { return !screen->pages().visibleCell(3)->shownPicture().isNull(); },
                          2);
  EXPECT_FALSE(screen->pages().visibleCell(3)->shownPicture().isNull());
  screen->shareExport().onShareButtonClick();
  ASSERT_EQ(shared.size(), 1u);
  // The bytes match the loaded JPEG exactly, so the shared picture isn't one encoded again from
  // the screen.
  EXPECT_EQ(shared.front().bytes, cache["https://device/snap3"]);
  // A page without its picture on the phone shares nothing.
  screen->pages().scrollToPage(0);
  // The first snapshot has no entry in `cache`, so share and export switch off as soon as its page
  // comes up.
  EXPECT_FALSE(screen->shareExport().isShareAndExportEnabled());
  ZQPictureCollectionViewCell::fileLoader() = saved;
}

TEST(AlarmPictureCellScreen, AccessControlDetailFillsThePanel) {
  setQMTKPresenter(nullptr);
  // Pins the stored unit, so that 37.3 can be compared as the text "37.3℃".
  ZQAppStorage::sharedInstance().defaults().set("STORAGE_TEMPERATURE_UNIT", platform::Value(0));
  auto saved = ZQPictureCollectionViewCell::accessControlDetailQuery();
  int queries = 0;
  // Fills the event in place, as the cell expects, and counts the calls; `hasQueriedDetail` goes
  // last, since the wait below watches it.
  ZQPictureCollectionViewCell::accessControlDetailQuery() = [&](ZQAlarmEventBean &e) {
    ++queries;
    e.nameForACS = "李娜";
    e.temperatureForACS = 37.3;
    e.maskFlaForACS = 1;
    e.cardIDForACS = "0042";
    e.hasQueriedDetail = true;
  };
  auto event = std::make_shared<ZQAlarmEventBean>();
  event->isACSAlarm = true;
  event->subType = 39;
  event->isFaceImage = true;
  // The event carries its own face picture, so the cell has something to show although its file
  // list holds just a placeholder.
  event->faceImageDataForACS = screenJpeg(Qt::red);
  ZQPictureCollectionViewCell cell;
  cell.resize(375, 812);
  cell.fileList = {ZQPagerItem::placeholder()};
  cell.setCell(0, false, ZQPagerMode::Events, event, false);
  EXPECT_FALSE(cell.shownPicture().isNull());
  // Read before the queue is pumped: the picture is there at once, while the panel waits for the
  // queried details.
  EXPECT_TRUE(cell.acsPanel->isHidden());
  platform::ui::pumpUntil([&] { return event->hasQueriedDetail; }, 3);
  // The flag is set inside the query, before the labels are filled, so waiting for it isn't
  // enough: the queued update has to run too.
  platform::mainQueue()->drain();
  EXPECT_EQ(queries, 1);
  EXPECT_FALSE(cell.acsPanel->isHidden());
  EXPECT_EQ(cell.temperatureLabel->text().toStdString(), "37.3℃");
  EXPECT_EQ(cell.facemaskLabel->text().toStdString(), "未戴口罩");
  // Compares just the start, the name and two spaces, so the wording of the alarm type may change
  // freely.
  EXPECT_TRUE(cell.alarmTypeLabel->text().startsWith(QString::fromUtf8("李娜  ")));
  ZQPictureCollectionViewCell::accessControlDetailQuery() = saved;
}

TEST_F(AlarmPagerScreenTest, OpenersByIdentifierHandTheirInputs) {
  // Has to run before `ZQOpen`, which finds the screen through this registration.
  registerAlarmPictureDetailScreens();
  auto event = std::make_shared<ZQAlarmEventBean>();
  ZQAlarmEventPictureDetailInput input;
  input.eventBean = event;
  input.pictureModel = ZQPagerMode::Snapshots;
  for (size_t i = 0; i < 3; ++i) {
    ZQFileBean item;
    item.fileName = "snap" + std::to_string(i);
    input.alarmImageArray.push_back(zqalarm::ZQPagerItem::fileItem(item));
  }
  input.currentIndex = 2;
  auto *screen = dynamic_cast<ZQAlarmEventPictureDetailViewController *>(ZQOpen(input));
  ASSERT_NE(screen, nullptr);
  // A stub would mean that the input reached no real screen.
  EXPECT_FALSE(ZQStoryboard::isStub(screen));
  // Hands the screen to the stack, which from here on owns it.
  open(screen);
  EXPECT_EQ(screen->eventBean, event);
  EXPECT_EQ(screen->pageSet().numberOfPages(), 3);
  EXPECT_EQ(screen->currentIndex, 2);
  EXPECT_EQ(screen->currentImage().file.fileName, "snap2");
}

TEST_F(AlarmPagerScreenTest, RotationMovesTheBarsAndTheGuide) {
  // Turned on so the turn can be followed on the guide as well: it has to survive and cover the
  // new size.
  ZQAppStorage::sharedInstance().writeAlarmImageGuideFlag(false);
  auto event = screenCloudEvent(2, "turn");
  auto *screen = new ZQAlarmEventPictureDetailViewController;
  screen->pictureModel = ZQPagerMode::TwoPictures;
  screen->sourceDataList = {event};
  screen->eventBean = event;
  screen->alarmImageArray = {ZQPagerItem::picture(screenJpeg(Qt::red)),
                             ZQPagerItem::picture(screenJpeg(Qt::blue))};
  open(screen);
  ASSERT_TRUE(screen->guideView);
  EXPECT_FALSE(screen->isLandSpace());
  EXPECT_TRUE(screen->tabs().pictureTypeView->isVisible());
  nav->resize(812, 375);  // the window turned: landscape by its shape
  platform::ui::pumpFor(0.05);
  EXPECT_TRUE(screen->isLandSpace());
  EXPECT_TRUE(screen->tabs().pictureTypeView->isVisible());
  EXPECT_TRUE(screen->shareExport().landShareAndExportView->isVisible());
  // The upright share button gives way to the landscape share and export view, so the two never
  // show together.
  EXPECT_FALSE(screen->shareExport().shareButton->isVisible());
  ASSERT_TRUE(screen->guideView);
  EXPECT_EQ(screen->guideView->geometry(), screen->rect());
  // The cell on show has to take the new width, or the turned page would keep its upright size.
  EXPECT_EQ(screen->pages().visibleCell(0)->width(), screen->width());
}

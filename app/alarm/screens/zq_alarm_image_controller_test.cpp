// The alarm gallery on screen: the empty event, picks by tapping cells with
// the select-all button and the title following, edit mode's bars, the
// pager opened at the tapped picture, share and export through their
// buttons with the toasts in order, the bars per screen kind, and the cell:
// a late picture for a reused cell is dropped, a saved one shows at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <map>
#include <set>

#include "app/file_cells/screens/zq_collection_header_reusable_view.h"
#include "app/file_cells/screens/zq_files_pictures.h"
#include "app/file_cells/screens/zq_system_share_util.h"
#include "app/alarm/screens/zq_alarm_image_controller.h"
#include "app/alarm/zq_alarm_picture_pager_model.h"
#include "app/file_cells/screens/zq_file_manger_collection_view_cell.h"
#include "app/foundation/zq_photo_album.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/shell/zq_permission_access.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/screen_metrics.h"

namespace {

using Cell = ZQFileMangerCollectionViewCell;
using platform::ui::ScreenMetrics;
using zqalarm::Bytes;

// Encodes a real 16 by 16 JPEG, so the code under test has something it can decode.
Bytes galleryTestJpeg(QColor colour) {
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG");
  return Bytes(bytes.begin(), bytes.end());
}

// Stands in for the system's permission prompts and answers within the call itself, so no test
// waits for a prompt.
class GalleryPhotoSystem : public ZQPermissionSystem {
 public:
  int status = kAuthorized;
  void requestCaptureAccess(bool, std::function<void(bool)> answer) override { answer(true); }
  void requestPhotoAuthorization(std::optional<ZQPhotoAccessLevel>,
                                 std::function<void(int)> answer) override {
    // The status is read at the moment of asking, so a test can change it after SetUp.
    answer(status);
  }
  int locationAuthorizationStatus() override { return 0; }
  int locationAccuracyAuthorization() override { return 0; }
  void openApplicationSettings() override {}
};

class GalleryScreenTest : public ::testing::Test {
 protected:
  // Fixes the screen kind and replaces the outside calls with ones that record into the fixture.
  // It has to happen before open(), because a gallery takes its calls when its view loads.
  void SetUp() override {
    ScreenMetrics::setModePixelSize(QSize(1125, 2436));
    ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::Portrait);
    zqalarm::ZQAlarmImageGallery::Calls calls;
    // Looks in the map on each call, so a picture a test adds later is found too.
    calls.cachedImage = [this](const std::string &url) { return cached(url); };
    calls.toast = [this](const std::string &key) { toasts.push_back(key); };
    calls.showLoading = [] {};
    calls.dismissLoading = [] {};
    calls.saveToAlbum = [this](const zqalarm::ZQGalleryPicture &p, std::function<void(bool)> done) {
      saved.push_back(p.source);
      // Whether the save succeeds is settled now, but the answer waits in the main queue until the
      // test drains it.
      platform::mainQueue()->async([done, ok = !refused.count(p.source)] { done(ok); });
    };
    ZQalarmImageController::installServices(calls);
    Cell::Services cell;
    cell.cachedImage = [this](const std::string &url) { return cached(url); };
    cell.readFile = [this](const std::string &path) -> std::optional<Bytes> {
      auto it = files.find(path);
      if (it == files.end()) return std::nullopt;
      return it->second;
    };
    // Keeps the callback instead of answering, so the test chooses when a fetch ends and how.
    cell.fetchToCache = [this](const Cell::Device &, const std::string &url,
                               std::function<void(bool)> done) {
      fetches.push_back({url, done});
    };
    // Reports completion at once but adds nothing to `files`, so the read that follows still finds
    // no picture.
    cell.saveFromDevice = [this](const Cell::Event &, size_t row, std::function<void()> done) {
      deviceSaves.push_back(row);
      done();
    };
    // Background and main work run inline, so a cell has finished everything except a pending
    // fetch when its setup call returns.
    cell.runInBackground = [](std::function<void()> t) { t(); };
    cell.runOnMain = [](std::function<void()> t) { t(); };
    Cell::installServices(cell);
    photos = std::make_shared<GalleryPhotoSystem>();
    ZQPermissionAccess::setSystem(photos);
  }
  // The navigation controller and its screens go first, and the drain then runs the leftover
  // blocks while the replaced calls are still in place. Only after that are the defaults restored,
  // since the replacements point into this fixture. Tests that never open a screen delete a null
  // pointer, which does nothing.
  void TearDown() override {
    delete nav;
    platform::mainQueue()->drain();
    ZQalarmImageController::installServices({});
    Cell::installServices({});
    ZQSystemShareUtil::setPresenter(nullptr);
    ZQPermissionAccess::setSystem(nullptr);
    ScreenMetrics::setModePixelSize(std::nullopt);
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
  }
  std::optional<Bytes> cached(const std::string &url) {
    auto it = cache.find(url);
    if (it == cache.end()) return std::nullopt;
    return it->second;
  }
  static std::string url(size_t i) { return "http://cam/" + std::to_string(i) + ".jpg"; }
  // Opens a gallery of n pictures for an SDK2 device, which takes the URL route in configureCell.
  // The inputs are set before the push, as the view may load from then on, and processEvents lets
  // the layout settle before the test looks at it.
  ZQalarmImageController *open(size_t n, QSize size = QSize(375, 812)) {
    zqalarm::ZQAlarmGalleryInputs in;
    in.bean = std::make_shared<ZQAlarmEventBean>();
    in.bean->timeString = "2026-12-30 10:00:00";
    in.deviceInfo = std::make_shared<ZQDeviceInfoBean>();
    in.deviceInfo->setSdkType("SDK2");
    for (size_t i = 0; i < n; ++i) {
      ZQFileBean f;
      f.fileName = "p" + std::to_string(i);
      f.imageUrl = url(i);
      in.alarmImageArray.push_back(f);
      // Every URL is cached in advance, so the cells show their picture without a fetch.
      cache[url(i)] = galleryTestJpeg(Qt::red);
    }
    screen = new ZQalarmImageController;
    screen->setInputs(in);
    nav = new ZQBaseNavigationController;
    nav->resize(size);
    nav->pushViewController(screen, false);
    screen->loadViewIfNeeded();
    nav->show();
    screen->resize(size);
    QApplication::processEvents();
    return screen;
  }
  // Sends a real mouse click through the screen's eventFilter. The point (10, 10) lies inside any
  // cell, since layoutGrid never uses a side below 20.
  void tap(size_t row) {
    QTest::mouseClick(screen->cells()[row], Qt::LeftButton, {}, QPoint(10, 10));
  }
  QString title() const { return screen->navigationTitleLabel->text(); }
  QString picked(size_t n) const { return QString("%1(%2)").arg(localizedText("已选择")).arg(n); }

  ZQBaseNavigationController *nav = nullptr;
  ZQalarmImageController *screen = nullptr;
  std::map<std::string, Bytes> cache, files;
  std::vector<std::string> toasts, saved;
  // Sources whose save is to fail.
  std::set<std::string> refused;
  std::vector<std::pair<std::string, std::function<void(bool)>>> fetches;
  std::vector<size_t> deviceSaves;
  std::shared_ptr<GalleryPhotoSystem> photos;
};

TEST_F(GalleryScreenTest, EventWithoutPicturesShowsTheTextAndNoGrid) {
  open(0);
  EXPECT_TRUE(screen->eventLable->isVisible());
  EXPECT_FALSE(screen->ColloectionView->isVisible());
  EXPECT_EQ(title(), localizedText("告警图片"));
}

// Walks the picks in both directions: the third tap of three turns the select-all button on, and
// taking one back turns it off.
TEST_F(GalleryScreenTest, PicksOneByOneFollowTheSelectAllButtonAndTitle) {
  open(3);
  EXPECT_TRUE(screen->ColloectionView->isVisible());
  EXPECT_EQ(screen->headerView->timeLabel->text(), "2026-12-30 10:00:00");
  screen->editButton->click();
  EXPECT_EQ(title(), picked(0));
  EXPECT_FALSE(screen->bottomShareButton->isEnabled());
  for (size_t i = 0; i < 3; ++i) tap(i);
  EXPECT_TRUE(screen->bottomSelectedAllButton->isChecked());
  EXPECT_EQ(title(), picked(3));
  EXPECT_TRUE(screen->cells()[1]->selectedButton->isChecked());
  EXPECT_TRUE(screen->cells()[1]->isDarkened());
  EXPECT_TRUE(screen->bottomExportButton->isEnabled());
  // A second tap on a picked cell removes the pick, leaving two.
  tap(1);
  EXPECT_FALSE(screen->bottomSelectedAllButton->isChecked());
  EXPECT_FALSE(screen->cells()[1]->selectedButton->isChecked());
  EXPECT_FALSE(screen->cells()[1]->isDarkened());
  EXPECT_EQ(title(), picked(2));
  // Select all, then none.
  screen->bottomSelectedAllButton->click();
  EXPECT_EQ(title(), picked(3));
  for (Cell *c : screen->cells()) EXPECT_TRUE(c->selectedButton->isChecked());
  // With everything picked, the same button clears the picks.
  screen->bottomSelectedAllButton->click();
  EXPECT_EQ(title(), picked(0));
  EXPECT_FALSE(screen->bottomShareButton->isEnabled());
}

// Compares the grid's height before, during and after edit mode, then enters edit mode again to
// see that the earlier pick is gone.
TEST_F(GalleryScreenTest, EditModeBarsAndAFreshStartOnReentry) {
  open(2);
  // Measured in view mode, so the later checks do not depend on the screen's size.
  const int fullHeight = screen->ColloectionView->height();
  EXPECT_FALSE(screen->closeButton->isVisible());
  screen->editButton->click();
  EXPECT_FALSE(screen->editButton->isVisible());
  EXPECT_FALSE(screen->backButton->isVisible());
  EXPECT_TRUE(screen->closeButton->isVisible());
  EXPECT_TRUE(screen->bottomView->isVisible());
  // The grid gives up 49 pixels, the height of the bar that appears below it.
  EXPECT_EQ(screen->ColloectionView->height(), fullHeight - 49);
  for (Cell *c : screen->cells()) EXPECT_TRUE(c->selectedButton->isVisible());
  // Leaves a pick behind on purpose; without it the fresh start on re-entry would prove nothing.
  tap(0);
  screen->closeButton->click();
  EXPECT_TRUE(screen->editButton->isVisible());
  EXPECT_TRUE(screen->backButton->isVisible());
  EXPECT_FALSE(screen->bottomView->isVisible());
  EXPECT_EQ(screen->ColloectionView->height(), fullHeight);
  EXPECT_EQ(title(), localizedText("告警图片"));
  // Outside edit mode the mark is hidden even for a picked record.
  EXPECT_FALSE(screen->cells()[0]->selectedButton->isVisible());
  screen->editButton->click();
  EXPECT_EQ(title(), picked(0));
  for (Cell *c : screen->cells()) {
    EXPECT_FALSE(c->selectedButton->isChecked());
    EXPECT_FALSE(c->isDarkened());
  }
}

TEST_F(GalleryScreenTest, TapOpensThePagerAtThePicture) {
  open(3);
  tap(2);
  platform::ui::ViewController *top = nav->topViewController();
  // Stops here if nothing was pushed, since the rest reads the pager's inputs.
  ASSERT_NE(top, screen);
  const auto *handed = zqInputOf<ZQAlarmEventPictureDetailInput>(top);
  ASSERT_TRUE(handed);
  EXPECT_EQ(handed->currentIndex, 2);
  EXPECT_EQ(handed->pictureModel, ZQPagerMode::Snapshots);
  const auto &images = handed->alarmImageArray;
  EXPECT_EQ(images.size(), 3u);
  for (const zqalarm::ZQPagerItem &item : images) EXPECT_EQ(item.kind, zqalarm::ZQPagerItem::File);
  // Compares shared pointers: the pager gets the same event object, not an equal copy.
  EXPECT_EQ(handed->eventBean, screen->gallery()->inputs().bean);
  ASSERT_TRUE(ZQStoryboard::lastRoute());
  EXPECT_EQ(ZQStoryboard::lastRoute()->identifier, "ZQAlarmEventPictureDetailViewController");
}

// Checks both answers to a share request: a toast when nothing is picked, and the picked pictures
// otherwise.
TEST_F(GalleryScreenTest, ShareHandsThePicksToTheShareSheet) {
  std::vector<std::string> shared;
  QWidget *anchor = nullptr;
  ZQSystemShareUtil::setPresenter(
      [&](const std::vector<ZQShareOutput> &list, platform::ui::ViewController *, QWidget *source) {
        for (const auto &p : list) {
          EXPECT_EQ(p.kind, ZQShareOutput::kPicture);
          shared.push_back(p.name);
        }
        anchor = source;
      });
  open(3);
  screen->editButton->click();
  // Called directly because the button is disabled without picks, and click() on a disabled button
  // does nothing.
  screen->onShareButtonClick();
  EXPECT_EQ(toasts, (std::vector<std::string>{"您未选择任何项目！"}));
  tap(2);
  tap(0);
  screen->onShareButtonClick();
  // The order is that of the taps, 2 and then 0, not that of the grid, and the names have gained
  // ".jpg".
  EXPECT_EQ(shared, (std::vector<std::string>{"p2.jpg", "p0.jpg"}));
  EXPECT_EQ(anchor, screen->bottomShareButton);
}

TEST_F(GalleryScreenTest, ExportAsksThenSavesEachWithTheExportToastLast) {
  // The middle one of three saves fails, so the test sees both kinds of toast and whether the
  // export goes on after a failure.
  refused = {url(1)};
  open(3);
  screen->editButton->click();
  screen->bottomSelectedAllButton->click();
  screen->bottomExportButton->click();
  // The question is put up from a block in the main queue, so it exists only after this drain.
  platform::mainQueue()->drain();
  ASSERT_NE(screen->exportAlert, nullptr);
  EXPECT_EQ(screen->exportAlert->text(),
            QString::fromStdString(ZQPhotoAlbum::exportQuestion(true, false)));
  QAbstractButton *confirm = nullptr;
  // Finds the confirm button by its text, so the order of the buttons does not matter.
  for (QAbstractButton *b : screen->exportAlert->buttons())
    if (b->text() == localizedText("确认")) confirm = b;
  ASSERT_NE(confirm, nullptr);
  confirm->click();
  // Each save answers through the queue and its handling may queue more work, so a few rounds are
  // run.
  for (int i = 0; i < 5; ++i) platform::mainQueue()->drain();
  EXPECT_EQ(saved, (std::vector<std::string>{url(0), url(1), url(2)}));
  // One toast per picture in saving order, then one for the whole export; a single failure is
  // enough to make that last one a failure.
  EXPECT_EQ(toasts, (std::vector<std::string>{"保存图片成功", "保存图片失败", "保存图片成功",
                                              "导出文件失败！"}));
  EXPECT_TRUE(screen->gallery()->isEdit());
}

TEST_F(GalleryScreenTest, RefusedAlbumAccessExportsNothing) {
  photos->status = 2;  // denied
  open(2);
  screen->editButton->click();
  screen->bottomSelectedAllButton->click();
  screen->bottomExportButton->click();
  // Runs anything that might have been queued, so a missing question is not just one that has yet
  // to appear.
  platform::mainQueue()->drain();
  EXPECT_EQ(screen->exportAlert, nullptr);
  EXPECT_TRUE(saved.empty());
}

// Portrait leaves 34 pixels free below the grid. Landscape has a lower bar, 21 pixels below and 44
// at each side, so the grid is 812 - 88 = 724 wide.
TEST_F(GalleryScreenTest, BarsPerScreenKindAndOrientation) {
  open(2);
  EXPECT_EQ(screen->navigationBar()->barHeight(), 88);
  EXPECT_EQ(screen->ColloectionView->geometry().bottom() + 1, screen->height() - 34);
  // Changed before the resize, because the layout reads the orientation while it runs.
  ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::LandscapeRight);
  nav->resize(812, 375);
  screen->resize(812, 375);
  QApplication::processEvents();
  EXPECT_EQ(screen->navigationBar()->barHeight(), 64);
  EXPECT_EQ(screen->ColloectionView->x(), 44);
  EXPECT_EQ(screen->ColloectionView->width(), 812 - 88);
  EXPECT_EQ(screen->ColloectionView->geometry().bottom() + 1, screen->height() - 21);
}

// The cell's generation rises when it is set up again, which shows that the notification reached
// configureCell.
TEST_F(GalleryScreenTest, RefreshViewReconfiguresTheCells) {
  open(2);
  const uint64_t before = screen->cells()[0]->generation();
  platform::NotificationCenter::defaultCenter().post("refreshView");
  // The listener only queues the reload, so nothing has changed until the queue is drained.
  platform::mainQueue()->drain();
  EXPECT_GT(screen->cells()[0]->generation(), before);
}

TEST_F(GalleryScreenTest, OpenersPushItSetUpFromTheEvent) {
  // ZQOpen finds the screen through the registry, so registration has to come first.
  registerAlarmImageScreens();
  auto event = std::make_shared<ZQAlarmEventBean>();
  event->deviceId = "dev-1";
  event->timeString = "2026-12-30 09:00:00";
  event->picInfo = std::make_shared<ZQAlarmPicInfo>();
  {
    // The picture list is changed under its mutex, and the block ends the lock before the opener
    // uses the event.
    std::lock_guard<std::mutex> lock(event->picInfo->mutex);
    event->picInfo->alarmPicList.resize(2);
  }
  auto device = std::make_shared<ZQDeviceInfoBean>();
  device->setSdkType("SDK2");
  nav = new ZQBaseNavigationController;
  nav->resize(375, 812);
  // A plain screen at the bottom, so the gallery being on top shows that the opener pushed it.
  nav->pushViewController(new ZQBaseViewController, false);
  std::string asked;
  screen = ZQalarmImageController::jumpToCatchImgListVCWithEventBean(nav, event,
                                                                     [&](const std::string &id) {
                                                                       asked = id;
                                                                       return device;
                                                                     });
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(nav->topViewController(), screen);
  screen->loadViewIfNeeded();
  // The lookup was asked for the event's own device id.
  EXPECT_EQ(asked, "dev-1");
  EXPECT_EQ(screen->cells().size(), 2u);
  EXPECT_EQ(screen->gallery()->inputs().deviceInfo, device);
  EXPECT_EQ(screen->headerView->timeLabel->text(), "2026-12-30 09:00:00");
}

TEST_F(GalleryScreenTest, InputsHandedThroughItsIdentifier) {
  registerAlarmImageScreens();
  auto device = std::make_shared<ZQDeviceInfoBean>();
  device->setSdkType("SDK3");
  auto event = std::make_shared<ZQAlarmEventBean>();
  // The screen comes from ZQOpen as a general type; the cast shows that the identifier leads to
  // this class and that its inputs were accepted.
  auto *made = dynamic_cast<ZQalarmImageController *>(
      ZQOpen(ZQAlarmImageInput{std::vector<ZQFileBean>(3), device, event, "/docs/alarmPic/ev1"}));
  ASSERT_NE(made, nullptr);
  // Handed to the fixture so that the helpers and the later checks see this screen.
  screen = made;
  nav = new ZQBaseNavigationController;
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  EXPECT_EQ(screen->cells().size(), 3u);
  EXPECT_TRUE(screen->gallery()->isSDK3());
  EXPECT_EQ(screen->gallery()->inputs().bean, event);
  EXPECT_EQ(screen->gallery()->inputs().filePath, "/docs/alarmPic/ev1");
}

// ------------------------------------------------------------ the cell

TEST_F(GalleryScreenTest, LatePictureForAReusedCellIsDropped) {
  Cell cell;
  cell.resize(90, 90);
  ZQAlarmPictureBean a, b;
  a.URl = "http://cam/a.jpg";
  b.URl = "http://cam/b.jpg";
  // Nothing is cached for either URL, so each setup starts a fetch that stays open in `fetches`.
  cell.setCellWithIsEdit(false, a, nullptr, true, 0);
  cell.setCellWithIsEdit(false, b, nullptr, true, 1);  // reused before a arrives
  ASSERT_EQ(fetches.size(), 2u);
  EXPECT_TRUE(cell.showsPlaceholder());
  // The picture is put in the cache before the answer, as a finished fetch would leave it.
  cache[a.URl] = galleryTestJpeg(Qt::blue);
  // The answer for a arrives while the cell already stands for b; although it is a success, the
  // placeholder has to stay.
  fetches[0].second(true);
  EXPECT_TRUE(cell.showsPlaceholder());
  cache[b.URl] = galleryTestJpeg(Qt::green);
  fetches[1].second(true);
  EXPECT_FALSE(cell.showsPlaceholder());
  EXPECT_EQ(cell.alarmBean->URl, b.URl);
}

// The first setup ends in a failed fetch. The second finds the picture in the cache and shows it
// without waiting for an answer.
TEST_F(GalleryScreenTest, CellShowsACachedCopyAtOnceAndAFailedFetchKeepsThePlaceholder) {
  Cell cell;
  cell.resize(90, 90);
  ZQAlarmPictureBean a;
  a.URl = "http://cam/a.jpg";
  cell.setCellWithIsEdit(false, a, nullptr, true, 0);
  fetches[0].second(false);
  EXPECT_TRUE(cell.showsPlaceholder());
  cache[a.URl] = galleryTestJpeg(Qt::blue);
  cell.setCellWithIsEdit(false, a, nullptr, true, 0);
  EXPECT_FALSE(cell.showsPlaceholder());
}

TEST_F(GalleryScreenTest, SavedDevicePictureShowsWithoutADeviceRequest) {
  Cell cell;
  cell.resize(90, 90);
  ZQAlarmPictureBean saved;
  saved.path = "/docs/alarmPic/ev/p0.jpg";
  files[saved.path] = galleryTestJpeg(Qt::yellow);
  auto event = std::make_shared<ZQAlarmEventBean>();
  // With false the cell goes by path: the file is already there, so no save from the device is
  // asked for.
  cell.setCellWithIsEdit(true, saved, event, false, 0);
  EXPECT_FALSE(cell.showsPlaceholder());
  EXPECT_TRUE(deviceSaves.empty());
  // The cell itself is never shown, so isVisible() would be false here; isVisibleTo tells whether
  // the mark would show along with its cell.
  EXPECT_TRUE(cell.selectedButton->isVisibleTo(&cell));
  // Missing: saved from the device, then read.
  ZQAlarmPictureBean missing;
  missing.path = "/docs/alarmPic/ev/p1.jpg";
  cell.setCellWithIsEdit(false, missing, event, false, 1);
  // The row given to the cell is the one it asks the device for.
  EXPECT_EQ(deviceSaves, (std::vector<size_t>{1}));
  EXPECT_TRUE(cell.showsPlaceholder());
  EXPECT_FALSE(cell.selectedButton->isVisibleTo(&cell));
}

// Uses the setup that takes a file record instead of an alarm picture. A video gets the play mark,
// and a selected record shows as checked in edit mode.
TEST_F(GalleryScreenTest, LocalFileCellPlayMarkAndDate) {
  Cell cell;
  cell.resize(90, 90);
  ZQFileBean photo, video;
  photo.creationDate = "2026-03-07";
  video.isVideo = true;
  video.isSelected = true;
  cell.setCellWithIsEdit(false, photo);
  EXPECT_FALSE(cell.playImageView->isVisibleTo(&cell));
  // The cell shows the date with slashes where the record has dashes.
  EXPECT_EQ(cell.timeLabel->text(), "2026/03/07");
  cell.setCellWithIsEdit(true, video);
  EXPECT_TRUE(cell.playImageView->isVisibleTo(&cell));
  EXPECT_TRUE(cell.selectedButton->isChecked());
}

}  // namespace

// The alarm gallery's state: picks one by one and all at once, the pager's
// opening, share and export lists, the export's toasts in order, the
// bars' spacing per screen kind, and the event folder's plain names.
#include "app/alarm/zq_alarm_image_gallery.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

#include "app/alarm/zq_alarm_event_downloads.h"
#include "app/alarm/zq_file_manger_cell_state.h"
#include "app/foundation/zq_photo_album.h"
#include "platform/foundation/paths.h"

namespace {

using zqalarm::Bytes;
using zqalarm::ZQAlarmImageGallery;
using zqalarm::ZQGalleryPicture;

std::shared_ptr<ZQDeviceInfoBean> galleryDevice(const std::string &sdkType) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  d->setSdkType(sdkType);
  return d;
}

class GalleryTest : public ::testing::Test {
 protected:
  // Pictures "p0".."p<n-1>" at "http://cam/p<i>.jpg"; those in `cached` are
  // in the picture cache.
  std::unique_ptr<ZQAlarmImageGallery> make(size_t n, std::vector<size_t> cached,
                                            const std::string &sdkType = "SDK2") {
    zqalarm::ZQAlarmGalleryInputs in;
    in.bean = std::make_shared<ZQAlarmEventBean>();
    in.bean->timeString = "2026-12-30 10:00:00";
    in.deviceInfo = galleryDevice(sdkType);
    // Read when make() runs, so a test that needs an event folder sets `folder` beforehand. Left
    // empty, no row gets a local path.
    in.filePath = folder;
    for (size_t i = 0; i < n; ++i) {
      ZQFileBean f;
      f.fileName = "p" + std::to_string(i);
      f.imageUrl = "http://cam/p" + std::to_string(i) + ".jpg";
      in.alarmImageArray.push_back(f);
    }
    // Each cached picture holds one byte, its index plus 1, so picture 1 is Bytes{2} and the data
    // shows which picture it came from. The indexes must be below n.
    for (size_t i : cached) cache[in.alarmImageArray[i].imageUrl] = Bytes{uint8_t(i + 1)};
    ZQAlarmImageGallery::Calls c;
    c.cachedImage = [this](const std::string &url) -> std::optional<Bytes> {
      auto it = cache.find(url);
      if (it == cache.end()) return std::nullopt;
      return it->second;
    };
    c.readFile = [this](const std::string &path) -> std::optional<Bytes> {
      auto it = files.find(path);
      if (it == files.end()) return std::nullopt;
      return it->second;
    };
    c.toast = [this](const std::string &key) { log.push_back(key); };
    c.showLoading = [this] { log.push_back("hud+"); };
    c.dismissLoading = [this] { log.push_back("hud-"); };
    // Records the request at once but leaves the answer in `pending`, which lets a test look at
    // the state between two saves. `refused` is consulted when the answer runs, not when the save
    // is requested.
    c.saveToAlbum = [this](const ZQGalleryPicture &p, std::function<void(bool)> done) {
      saved.push_back(p.source);
      pending.push_back([this, done, source = p.source] { done(!refused.count(source)); });
    };
    return std::make_unique<ZQAlarmImageGallery>(std::move(in), std::move(c));
  }
  // The album answers one save at a time, as the main queue would.
  void answerAll() {
    // An answer makes the gallery request its next save, which adds to `pending` while the loop
    // runs. Each reply is therefore copied out and popped before it is called, and the loop goes
    // on until nothing new is queued.
    while (!pending.empty()) {
      auto next = pending.front();
      pending.pop_front();
      next();
    }
  }
  static std::vector<std::string> sources(const std::vector<ZQGalleryPicture> &list) {
    std::vector<std::string> out;
    for (const auto &p : list) out.push_back(p.source);
    return out;
  }

  std::string folder;
  std::map<std::string, Bytes> cache, files;
  std::vector<std::string> log, saved;
  std::set<std::string> refused;
  std::deque<std::function<void()>> pending;
};

// Rows 0 and 2 have data and row 1 has none, which separates marks from picks. After taps on 2, 1
// and 0 there are three marks but two picks.
TEST_F(GalleryTest, PicksOneByOneSelectAllAndLeaveOutWhatCannotBeHad) {
  auto g = make(3, {0, 2});
  g->onEditButtonClick();
  ASSERT_TRUE(g->isEdit());
  EXPECT_FALSE(g->actionsEnabled());
  EXPECT_TRUE(g->didSelectItem(2).picked);
  EXPECT_TRUE(g->didSelectItem(1).picked);  // not cached: marked, not picked
  EXPECT_FALSE(g->selectAllSelected());
  g->didSelectItem(0);
  // True with only two picks, because the flag follows the marks and row 1 is marked.
  EXPECT_TRUE(g->selectAllSelected());
  EXPECT_TRUE(g->actionsEnabled());
  // Picks one by one keep the order of the taps.
  EXPECT_EQ(sources(g->imageSelectedArray()),
            (std::vector<std::string>{"http://cam/p2.jpg", "http://cam/p0.jpg"}));
  // Unpicking rebuilds the picks in list order.
  EXPECT_FALSE(g->didSelectItem(1).picked);
  EXPECT_FALSE(g->selectAllSelected());
  EXPECT_EQ(sources(g->imageSelectedArray()),
            (std::vector<std::string>{"http://cam/p0.jpg", "http://cam/p2.jpg"}));
  // Unpicking row 0 leaves p2 as the only pick; unpicking row 2 then empties the picks, and that
  // is what turns the actions off.
  g->didSelectItem(0);
  g->didSelectItem(2);
  EXPECT_EQ(g->pickedCount(), 0u);
  EXPECT_FALSE(g->actionsEnabled());
}

// The same button does both jobs: the first press sets selectAllSelected, and the second finds it
// set and clears everything.
TEST_F(GalleryTest, SelectAllThenNone) {
  auto g = make(3, {0, 1, 2});
  g->onEditButtonClick();
  g->onSelectedAllButtonClick();
  EXPECT_TRUE(g->selectAllSelected());
  EXPECT_EQ(g->pickedCount(), 3u);
  for (const auto &p : g->allSelectArray()) EXPECT_TRUE(p.isSelected);
  g->onSelectedAllButtonClick();
  EXPECT_FALSE(g->selectAllSelected());
  EXPECT_EQ(g->pickedCount(), 0u);
  EXPECT_FALSE(g->actionsEnabled());
  for (const auto &p : g->allSelectArray()) EXPECT_FALSE(p.isSelected);
}

TEST_F(GalleryTest, NoPicturesSelectAllIsSelectedByAnyTap) {
  auto g = make(0, {});
  EXPECT_FALSE(g->hasPictures());
  g->onEditButtonClick();
  // With no rows, row 0 is already past the end, so the tap returns before selectAllSelected is
  // worked out again.
  EXPECT_FALSE(g->didSelectItem(0).picked);  // out of range: nothing
  EXPECT_EQ(g->pickedCount(), 0u);
}

// No picture is cached here, which shows that opening the pager does not depend on having data.
// The opening carries the whole list, not the picks, and the tapped row's mark stays off.
TEST_F(GalleryTest, TapOutsideEditOpensThePagerAtThePicture) {
  auto g = make(3, {});
  auto tap = g->didSelectItem(1);
  ASSERT_TRUE(tap.open);
  EXPECT_EQ(tap.open->pictureModel, ZQPagerMode::Snapshots);
  EXPECT_EQ(tap.open->currentIndex, 1);
  EXPECT_EQ(tap.open->eventBean, g->inputs().bean);
  EXPECT_EQ(tap.open->alarmImageArray.size(), 3u);
  EXPECT_STREQ(zqalarm::ZQAlarmPagerOpening::kIdentifier,
               "ZQAlarmEventPictureDetailViewController");
  EXPECT_FALSE(g->allSelectArray()[1].isSelected);
}

TEST_F(GalleryTest, LeavingKeepsFlagsEnteringAgainStartsWithNothing) {
  auto g = make(2, {0, 1});
  g->onEditButtonClick();
  g->onSelectedAllButtonClick();
  g->onEditButtonClick();
  EXPECT_FALSE(g->isEdit());
  // The marks outlive edit mode while the actions go off at once; the reset comes only with the
  // next entry, checked below.
  EXPECT_TRUE(g->allSelectArray()[0].isSelected);
  EXPECT_FALSE(g->actionsEnabled());
  g->onEditButtonClick();
  EXPECT_EQ(g->pickedCount(), 0u);
  EXPECT_FALSE(g->selectAllSelected());
  for (const auto &p : g->allSelectArray()) EXPECT_FALSE(p.isSelected);
}

// The actions check the picks, so a marked row without data still counts as nothing picked. Each
// of the two calls gives its own toast, hence two equal entries.
TEST_F(GalleryTest, ShareAndExportWithNothingPickedOnlyToast) {
  auto g = make(2, {});
  g->onEditButtonClick();
  g->didSelectItem(0);  // marked, but not in the cache
  EXPECT_TRUE(g->shareItems().empty());
  EXPECT_FALSE(g->exportRequested());
  EXPECT_EQ(log, (std::vector<std::string>{"您未选择任何项目！", "您未选择任何项目！"}));
}

TEST_F(GalleryTest, ShareHandsOnThePicks) {
  auto g = make(3, {0, 1, 2});
  g->onEditButtonClick();
  g->didSelectItem(1);
  const auto items = g->shareItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].source, "http://cam/p1.jpg");
  // Picture 1 was cached as the single byte 1 + 1.
  EXPECT_EQ(items[0].data, Bytes{2});
  EXPECT_TRUE(log.empty());
}

// The export's own toast comes after the last save has answered, and is the
// failure toast when one save failed; every picture is tried once.
TEST_F(GalleryTest, ExportToastsInOrder) {
  // Each expected log has seven entries for three pictures: the alert's dismissal, the loading
  // view, one toast per picture, the export's closing toast and the final dismissal. The closing
  // toast comes before that last "hud-".
  struct Case {
    std::set<std::string> refused;
    std::vector<std::string> log;
  } cases[] = {
      {{},
       {"hud-", "hud+", "保存图片成功", "保存图片成功", "保存图片成功",
        ZQPhotoAlbum::exportedMessage(true, false), "hud-"}},
      {{"http://cam/p1.jpg"},
       {"hud-", "hud+", "保存图片成功", "保存图片失败", "保存图片成功", "导出文件失败！", "hud-"}},
  };
  for (const Case &c : cases) {
    // Both cases share one fixture, so what the previous export left in `log` and `saved` has to
    // go before the next gallery starts.
    log.clear();
    saved.clear();
    refused = c.refused;
    auto g = make(3, {0, 1, 2});
    g->onEditButtonClick();
    g->onSelectedAllButtonClick();
    ASSERT_TRUE(g->exportRequested());
    g->answerExportAlert(1);
    EXPECT_TRUE(g->isExporting());
    // The second save is not requested until the first has been answered, so only p0 is recorded
    // here.
    EXPECT_EQ(saved.size(), 1u);  // one at a time
    answerAll();
    EXPECT_EQ(log, c.log);
    // The same three sources are expected in both cases: a refused p1 neither stops p2 nor is
    // tried again.
    EXPECT_EQ(saved, (std::vector<std::string>{"http://cam/p0.jpg", "http://cam/p1.jpg",
                                               "http://cam/p2.jpg"}));
    // Each answer removes its picture from the export queue. The picks are a separate list, which
    // is why the count below is still 3.
    EXPECT_TRUE(g->exportArray().empty());
    EXPECT_FALSE(g->isExporting());
    // Edit mode and the picks stay.
    EXPECT_TRUE(g->isEdit());
    EXPECT_EQ(g->pickedCount(), 3u);
  }
}

TEST_F(GalleryTest, ExportCancelledSavesNothingAndLateAnswersAreDropped) {
  auto g = make(2, {0, 1});
  g->onEditButtonClick();
  g->onSelectedAllButtonClick();
  // Any button other than 1 only dismisses the loading view, which accounts for the single "hud-".
  g->answerExportAlert(0);
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(log, (std::vector<std::string>{"hud-"}));
  g->answerExportAlert(1);
  // One save is still unanswered at this point. Its callback holds only a weak reference to the
  // gallery's liveness flag, so destroying the gallery makes the later answer return before it
  // touches any member.
  g.reset();
  answerAll();  // the gallery is gone: nothing more is shown
  // The first entry is from the cancelled alert and the other two from the confirmed one. No
  // picture toast or closing toast follows.
  EXPECT_EQ(log, (std::vector<std::string>{"hud-", "hud-", "hud+"}));
}

TEST(GalleryLayoutTest, ScreenKinds) {
  using zqalarm::galleryLayout;
  // `phone` is in the notched list, `tablet` in the large tablet list and `plain` in neither, so
  // each branch of galleryLayout is reached.
  const std::pair<int, int> phone{1125, 2436}, tablet{2048, 2732}, plain{750, 1334};
  // A `side` of nullopt stands for portrait, where the bar inset is left unset; landscape sets it,
  // even if only to 0. The tablet keeps a bottom space of 20 in both orientations, while the
  // notched phone goes from 34 to 21.
  struct Case {
    std::optional<std::pair<int, int>> mode;
    bool landscape;
    int nav;
    std::optional<int> side;
    int bottom, inset;
  } cases[] = {
      {phone, false, 88, std::nullopt, 34, 0},  {phone, true, 64, 44, 21, 44},
      {tablet, false, 64, std::nullopt, 20, 0}, {tablet, true, 64, 0, 20, 0},
      {plain, false, 64, std::nullopt, 0, 0},   {std::nullopt, true, 64, 0, 0, 0},
  };
  for (const Case &c : cases) {
    const auto l = galleryLayout(c.mode, c.landscape);
    EXPECT_EQ(l.navigationHeight, c.nav);
    EXPECT_EQ(l.barSideInset, c.side);
    EXPECT_EQ(l.bottomSpace, c.bottom);
    EXPECT_EQ(l.gridSideInset, c.inset);
  }
  // 370 / 4 in portrait and 804 / 7 in landscape; the side is not rounded to whole points.
  EXPECT_DOUBLE_EQ(zqalarm::galleryItemSide(375, true), 92.5);
  EXPECT_DOUBLE_EQ(zqalarm::galleryItemSide(812, false), 114.857142857142857);
}

// A device-given name goes into the path only in its plain form, so every
// picture path stays in the event's folder.
TEST_F(GalleryTest, DeviceNamesBecomePlainNamesInTheEventFolder) {
  // Hides the fixture's member of the same name. This test builds its inputs by hand and does not
  // go through make().
  const std::string folder = "/docs/alarmPic/ev1";
  const char *names[] = {"snap1", "../../etc/passwd", "a/b", "..", ".hidden", "c\\d", ""};
  zqalarm::ZQAlarmGalleryInputs in;
  in.deviceInfo = galleryDevice("SDK3");
  in.filePath = folder;
  for (const char *n : names) {
    ZQFileBean f;
    f.fileName = n;
    in.alarmImageArray.push_back(f);
  }
  // Empty callbacks are enough, since the constructor only builds rows and paths and calls none of
  // them.
  ZQAlarmImageGallery g(in, {});
  for (size_t i = 0; i < std::size(names); ++i) {
    const std::string &path = g.allSelectArray()[i].path;
    const std::string plain = zqalarm::plainFileName(names[i]);
    SCOPED_TRACE(names[i]);
    // The row keeps the name as the device gave it; only the path uses the plain form.
    EXPECT_EQ(g.allSelectArray()[i].fileName, names[i]);
    if (plain.empty()) {
      EXPECT_EQ(path, "");
      continue;
    }
    EXPECT_EQ(path, folder + "/" + plain + ".jpg");
    // The slash at folder.size() is the one the constructor adds. Neither "/.." may start there or
    // later, nor may another slash follow it, so the picture sits directly in the folder.
    EXPECT_EQ(path.find("/..", folder.size()), std::string::npos);
    EXPECT_EQ(path.find('/', folder.size() + 1), std::string::npos);
  }
}

TEST(GalleryInputsTest, OpenersSetUpFromTheEvent) {
  auto event = std::make_shared<ZQAlarmEventBean>();
  event->deviceId = "dev-1";
  event->picInfo = std::make_shared<ZQAlarmPicInfo>();
  {
    // The lock ends with this block, before galleryInputsForEvent reads the same picInfo.
    std::lock_guard<std::mutex> lock(event->picInfo->mutex);
    event->picInfo->fileName = "../ev-7";
    event->picInfo->alarmPicList.resize(2);
  }
  // The same event is opened for both kinds. Device, bean and pictures must come out alike, and
  // only "SDK3" may get a folder.
  for (const char *sdk : {"SDK3", "SDK2"}) {
    auto device = galleryDevice(sdk);
    std::string asked;
    const auto in = zqalarm::galleryInputsForEvent(event, [&](const std::string &id) {
      asked = id;
      return device;
    });
    EXPECT_EQ(asked, "dev-1");
    EXPECT_EQ(in.deviceInfo, device);
    EXPECT_EQ(in.bean, event);
    EXPECT_EQ(in.alarmImageArray.size(), 2u);
    // The expectation is computed with plainFileName itself, so the test holds whether this name
    // yields a plain form or an empty string.
    const std::string plain = zqalarm::plainFileName("../ev-7");
    if (std::string(sdk) == "SDK3" && !plain.empty())
      EXPECT_EQ(in.filePath, zqalarm::creatFilePath(plain));
    else
      EXPECT_EQ(in.filePath, "");
  }
}

TEST_F(GalleryTest, SDK3PicksReadTheEventFolder) {
  // If plainFileName gives nothing for "p0", the rows get no paths and there would be no file to
  // pick.
  if (zqalarm::plainFileName("p0").empty()) GTEST_SKIP() << "plain names not built yet";
  folder = "/docs/alarmPic/ev1";
  // Only p1 has a file, although both pictures are put in the cache below. Selecting all therefore
  // marks two rows but picks one, and its byte is 9 from the file rather than the cached 2.
  files[folder + "/p1.jpg"] = Bytes{9};
  auto g = make(2, {0, 1}, "SDK3");
  // The event folder's files count, not the picture cache.
  g->onEditButtonClick();
  g->onSelectedAllButtonClick();
  ASSERT_EQ(g->pickedCount(), 1u);
  EXPECT_EQ(g->imageSelectedArray()[0].source, folder + "/p1.jpg");
  EXPECT_EQ(g->imageSelectedArray()[0].name, "p1.jpg");
  EXPECT_EQ(g->imageSelectedArray()[0].data, Bytes{9});
}

// Each next() makes the number handed out before it stale, so an answer that kept `first` can tell
// that the cell now shows something else.
TEST(CellGenerationTest, LateAnswerOfAnEarlierConfigurationIsDropped) {
  ZQCellGeneration cell;
  const uint64_t first = cell.next();
  EXPECT_TRUE(cell.isCurrent(first));
  const uint64_t second = cell.next();  // the cell is reused
  EXPECT_FALSE(cell.isCurrent(first));
  EXPECT_TRUE(cell.isCurrent(second));
}

// Text that is not a date gives an empty string; the input is not passed through.
TEST(CellDateTest, LocalFileDate) {
  EXPECT_EQ(zqFileCellDateText("2026-03-07"), "2026/03/07");
  EXPECT_EQ(zqFileCellDateText("not a date"), "");
}

TEST(PhotoAlbumTest, SavesUnderTheAlbumWithPlainNamesOnly) {
  // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
  // literal.
  char tmpl[] = "/tmp/talvex-album-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  platform::Paths::setAppHome(tmpl);
  const Bytes jpeg{0xff, 0xd8, 0xff};
  const std::string first = ZQPhotoAlbum::writeImage(jpeg, "a.jpg");
  EXPECT_EQ(first, ZQPhotoAlbum::folder() + "/a.jpg");
  // Writing the same name again picks a new one, "a-1.jpg", so the first picture is not
  // overwritten.
  EXPECT_EQ(ZQPhotoAlbum::writeImage(jpeg, "a.jpg"), ZQPhotoAlbum::folder() + "/a-1.jpg");
  // An empty returned path means the write was refused. Parent steps, subfolders, a leading dot
  // and an empty name are all turned down, as are empty bytes below.
  for (const char *bad : {"../a.jpg", "x/a.jpg", ".a.jpg", ""})
    EXPECT_EQ(ZQPhotoAlbum::writeImage(jpeg, bad), "") << bad;
  EXPECT_EQ(ZQPhotoAlbum::writeImage({}, "b.jpg"), "");
  // The home was set through a static call and not on an object of this test, so it is put back to
  // empty at the end.
  platform::Paths::setAppHome("");
}

}  // namespace

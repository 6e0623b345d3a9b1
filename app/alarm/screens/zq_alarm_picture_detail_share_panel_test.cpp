// The pager's share and export against a host of its own: the mode's
// pictures to the share sheet, export only after the album access and the
// user's yes, and nothing shared or asked without pictures or access.
#include "app/alarm/screens/zq_alarm_picture_detail_share_panel.h"

#include <gtest/gtest.h>

#include <QMessageBox>

#include "app/alarm/screens/zq_picture_collection_view_cell.h"
#include "app/alarm/zq_alarm_share_hooks.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_photo_album.h"
#include "platform/foundation/main_queue.h"

using namespace zqalarm;

namespace zq_alarm_picture_detail_share_panel_test {

// Feeds the panel from plain fields that a test changes between presses. The default bean keeps
// the panel's missing-event checks from ending a press, and a null shareScreen() is enough because
// the fixture's share hook takes the items before the sheet is needed.
struct FakeHost : ZQAlarmPictureDetailSharePanel::Host {
  QWidget *parent = nullptr;
  std::shared_ptr<ZQAlarmEventBean> bean = std::make_shared<ZQAlarmEventBean>();
  ZQPagerMode mode = ZQPagerMode::Events;
  ZQPagerItems items;
  ZQPagerItem current;
  std::map<std::string, std::vector<uint8_t>> cache;
  QWidget *panelParent() override { return parent; }
  platform::ui::ViewController *shareScreen() override { return nullptr; }
  std::shared_ptr<ZQAlarmEventBean> event() override { return bean; }
  ZQPagerMode pictureModel() override { return mode; }
  const ZQPagerItems &pictures() override { return items; }
  const ZQPagerItem &currentImage() override { return current; }
  std::optional<std::vector<uint8_t>> cachedPicture(const std::string &url) override {
    auto it = cache.find(url);
    // No value here is what sends a snapshot share on to the file loader.
    if (it == cache.end()) return std::nullopt;
    return it->second;
  }
};

// Swaps the share hooks for recorders, so what the panel would share or export ends up in shared
// and exported.
class AlarmPictureDetailSharePanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setQMTKPresenter(nullptr);
    // The hooks are shared by the whole process; this copy is what TearDown() puts back.
    saved_ = zqAlarmShareHooks();
    zqAlarmShareHooks().sharePictures = [this](const ZQPagerItems &i) { shared.push_back(i); };
    // Answers inside the call with the value granted has at that moment, so a test can change it
    // between presses. The question still needs a drain of the main queue to appear.
    zqAlarmShareHooks().requestPhotoAccess = [this](std::function<void(bool)> a) { a(granted); };
    zqAlarmShareHooks().exportFileList = [this](const ZQPagerItems &i, std::function<void()> ok,
                                                std::function<void(const std::string &)>) {
      exported.push_back(i);
      // Reports success at once, so the panel's success callback runs before the confirming call
      // returns.
      ok();
    };
    screen.resize(375, 812);
    auto owned = std::make_unique<FakeHost>();
    // The panel takes ownership of the host; this plain pointer is good until panel.reset().
    host = owned.get();
    host->parent = &screen;
    panel = std::make_unique<ZQAlarmPictureDetailSharePanel>(std::move(owned));
    panel->build(&bottom, &top);
  }
  void TearDown() override {
    // The order matters: with the panel gone first, tasks still queued find life_ expired and do
    // nothing when drained. The hooks go back last, since the recorders capture this fixture.
    panel.reset();
    platform::mainQueue()->drain();
    zqAlarmShareHooks() = saved_;
  }
  // The alert is a child of screen, so it can be found by name; null means the question was not
  // opened.
  QMessageBox *question() { return screen.findChild<QMessageBox *>("exportAlert"); }

  QWidget screen, bottom, top;
  FakeHost *host = nullptr;
  std::unique_ptr<ZQAlarmPictureDetailSharePanel> panel;
  std::vector<ZQPagerItems> shared, exported;
  bool granted = true;

 private:
  ZQAlarmShareHooks saved_;
};

// In Events mode a share takes only the current picture, here the one with bytes {4, 5}, while a
// confirmed export takes both items.
TEST_F(AlarmPictureDetailSharePanelTest, ShareTakesTheCurrentPictureAndExportAsksFirst) {
  const ZQPagerItem first = ZQPagerItem::picture({1, 2, 3}), last = ZQPagerItem::picture({4, 5});
  host->items = {first, last};
  host->current = last;
  // click() does nothing on a disabled button, so the buttons are enabled before they are pressed.
  panel->updateShareAndExportButtonStatusWithEnabled(true);
  EXPECT_TRUE(panel->landExportButton->isEnabled());
  panel->shareButton->click();
  ASSERT_EQ(shared.size(), 1u);
  ASSERT_EQ(shared[0].size(), 1u);
  EXPECT_EQ(shared[0][0].bytes, last.bytes);

  // Export: the question first, the album only on its yes (Events: all).
  panel->landExportButton->click();
  // The question is created by a queued task and does not exist before this drain.
  platform::mainQueue()->drain();
  ASSERT_NE(question(), nullptr);
  EXPECT_EQ(question()->text().toStdString(), ZQPhotoAlbum::exportQuestion(true, false));
  EXPECT_TRUE(exported.empty());
  // The answers are passed in directly instead of pressing the alert's buttons: 0 must export
  // nothing, 1 must export once.
  panel->exportAlertClickedButtonAtIndex(0);
  EXPECT_TRUE(exported.empty());
  panel->exportAlertClickedButtonAtIndex(1);
  ASSERT_EQ(exported.size(), 1u);
  EXPECT_EQ(exported[0].size(), 2u);
}

// Goes through the ways a press comes to nothing: no pictures, a device without an answer, and
// refused access. A cached snapshot in between shows that the same share press works once there
// are bytes.
TEST_F(AlarmPictureDetailSharePanelTest, NothingIsSharedOrAskedWithoutPicturesOrAccess) {
  panel->onShareButtonClick();
  panel->onExportButtonClick();
  platform::mainQueue()->drain();
  EXPECT_TRUE(shared.empty());
  EXPECT_EQ(question(), nullptr);

  // A device snapshot neither on the phone nor answered by the device.
  host->mode = ZQPagerMode::Snapshots;
  ZQFileBean file;
  file.imageUrl = "https://device/snap0";
  // The current item has to be of kind File, or the snapshot path would return before it tries the
  // cache or the loader.
  host->items = {ZQPagerItem::fileItem(file)};
  host->current = host->items.front();
  // The loader is shared beyond this test, and the replacement captures the local asked by
  // reference, so the old one is put back before the test ends.
  const auto loader = ZQPictureCollectionViewCell::fileLoader();
  int asked = 0;
  ZQPictureCollectionViewCell::fileLoader() =
      [&](const ZQFileBean &, const std::shared_ptr<ZQAlarmEventBean> &,
          std::function<void(std::optional<std::vector<uint8_t>>)> done) {
        ++asked;
        // The device answers with nothing: the panel's queued task runs in the drain and drops it,
        // leaving asked at 1 and shared empty.
        done(std::nullopt);
      };
  panel->onShareButtonClick();
  platform::mainQueue()->drain();
  ZQPictureCollectionViewCell::fileLoader() = loader;
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(shared.empty());
  host->cache[file.imageUrl] = {9, 9};
  // Cached bytes are shared within the press itself, so no drain is needed this time.
  panel->onShareButtonClick();
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0][0].bytes, (std::vector<uint8_t>{9, 9}));

  // There are pictures now, so it is the refused access that keeps the question away, unlike the
  // first export press above.
  granted = false;
  panel->onExportButtonClick();
  platform::mainQueue()->drain();
  EXPECT_EQ(question(), nullptr);
}

}  // namespace zq_alarm_picture_detail_share_panel_test

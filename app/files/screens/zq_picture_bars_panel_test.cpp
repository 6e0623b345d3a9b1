// The picture viewer's bars against a host of its own: upright, the
// count, date and time of the picture shown, a single tap hiding and
// showing both bars and a double tap back to 1× bringing them back, the
// buttons telling the host; turned, the overlay bar alone, hidden 3 s after
// it shows on the test clock, a tap showing it again with a new 3 s or
// hiding it at once; a panel gone before its 3 s leaves nothing to run.
#include "app/files/screens/zq_picture_bars_panel.h"

#include <QLabel>
#include <QPushButton>

#include "app/files/screens/zq_files_manager_layout.h"
#include "app/files/screens/zq_files_manager_test_support.h"
#include "app/kit/screens/zq_base_view_controller.h"

namespace zq_picture_bars_panel_test {

using namespace fm_test;

class Host : public ZQPictureBarsPanel::Host {
 public:
  bool landscape() override { return turned; }
  void goBack() override { calls.push_back("back"); }
  void shareFile() override { calls.push_back("share"); }
  void exportFile() override { calls.push_back("export"); }
  void deleteFile() override { calls.push_back("delete"); }
  bool turned = false;
  std::vector<std::string> calls;
};

class PictureBarsPanel : public FilesScreenTest {
 protected:
  std::unique_ptr<ZQPictureBarsPanel> make(QSize size) {
    screen_.resize(size);
    auto panel = std::make_unique<ZQPictureBarsPanel>(host, &screen_, &topBar_, topBar_.titleLabel);
    panel->place(zqPictureViewerLayout(ZQFilesScreenKind::Plain, host.turned), size);
    return panel;
  }
  void advance(double seconds) { platform::mainQueue()->advanceClock(*clock_, seconds); }
  Host host;
  QWidget screen_;
  ZQBaseNavigationBar topBar_{&screen_};
};

TEST_F(PictureBarsPanel, UprightTheTitlesFollowAndTapsHideAndBringBackTheBars) {
  auto bars = make(QSize(375, 667));
  bars->setFrame();
  auto file = std::make_shared<ZQFileBean>();
  file->creationTimestamp = localTime(2024, 4, 14, 21, 7, 30) + 0.9;
  bars->showPicture(file, 1, 3);
  EXPECT_EQ(bars->numberOfPicture->text(), QString("2/3"));
  EXPECT_EQ(topBar_.titleLabel->text(), QString("2024/04/14"));
  EXPECT_EQ(bars->dayTimeLabel->text(), QString("21:07"));
  EXPECT_EQ(bars->landTitle->text(), QString("2024/04/14 21:07"));
  // No picture: the count alone moves.
  bars->showPicture(nullptr, 0, 0);
  EXPECT_EQ(bars->numberOfPicture->text(), QString("1/0"));
  EXPECT_EQ(bars->dayTimeLabel->text(), QString("21:07"));
  EXPECT_EQ(bars->bottomView->geometry(), QRect(0, 667 - 49, 375, 49));
  EXPECT_EQ(bars->numberOfPicture->geometry(), QRect(375 / 2 - 36, 667 - 49 - 30, 72, 12));
  EXPECT_TRUE(bars->LandNaviitem->isHidden());

  bars->singleTapCell();
  EXPECT_TRUE(bars->bottomView->isHidden());
  EXPECT_TRUE(topBar_.isHidden());
  bars->singleTapCell();
  EXPECT_FALSE(bars->bottomView->isHidden());
  EXPECT_FALSE(topBar_.isHidden());
  bars->singleTapCell();
  bars->doubleTapCell();
  EXPECT_FALSE(bars->bottomView->isHidden());
  EXPECT_FALSE(topBar_.isHidden());
  EXPECT_FALSE(bars->hideTimerRunning()) << "upright nothing hides by itself";

  for (QPushButton *b : {bars->shareButton, bars->exportButton, bars->deleteButton,
                         bars->navShareButton, bars->navExportButton, bars->navDeleteButton})
    b->click();
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"share", "export", "delete", "share", "export", "delete"}));
}

TEST_F(PictureBarsPanel, TurnedTheOverlayBarHidesAfterThreeSecondsAndATapBringsItBack) {
  host.turned = true;
  auto bars = make(QSize(667, 375));
  bars->setLandFrame();
  EXPECT_FALSE(bars->LandNaviitem->isHidden());
  EXPECT_TRUE(bars->bottomView->isHidden());
  EXPECT_TRUE(bars->numberOfPicture->isHidden());
  EXPECT_TRUE(topBar_.isHidden());
  advance(2.0);
  // A layout pass while the bar shows keeps its first 3 s.
  bars->setLandFrame();
  advance(0.9);
  EXPECT_FALSE(bars->LandNaviitem->isHidden());
  advance(0.2);
  EXPECT_TRUE(bars->LandNaviitem->isHidden());
  EXPECT_FALSE(bars->hideTimerRunning());

  // A tap shows it and starts its 3 s again; a second tap leaves it up
  // (the pointer brings it on a desktop, and a click on the picture must
  // not take it away from under the pointer).
  bars->singleTapCell();
  EXPECT_FALSE(bars->LandNaviitem->isHidden());
  EXPECT_TRUE(bars->hideTimerRunning());
  advance(2.0);
  bars->singleTapCell();
  EXPECT_FALSE(bars->LandNaviitem->isHidden());
  EXPECT_TRUE(bars->hideTimerRunning());
  advance(2.9);
  EXPECT_FALSE(bars->LandNaviitem->isHidden());
  advance(0.2);
  EXPECT_TRUE(bars->LandNaviitem->isHidden());

  QPushButton *back = bars->LandNaviitem->findChild<QPushButton *>("landBackButton");
  ASSERT_TRUE(back);
  back->click();
  EXPECT_EQ(host.calls, std::vector<std::string>{"back"});

  // Gone with its 3 s running: nothing is left to run.
  bars->singleTapCell();
  ASSERT_TRUE(bars->hideTimerRunning());
  bars.reset();
  advance(5);
}

}  // namespace zq_picture_bars_panel_test

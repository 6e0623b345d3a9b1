// The recording player's header: its titles of the recording's time, two
// lines upright and one turned, the file buttons only turned and only
// while the controls show, every view placed by the rules and, at a layout
// pass, only the buttons; its buttons reach the screen's actions.
#include "app/files/screens/zq_video_header_panel.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <string>
#include <vector>

#include "app/files/zq_video_player_rules.h"
#include "app/kit/screens/zq_base_navigation_button.h"

namespace zq_video_header_panel_test {

// Records each action by name in call order, so a test can check both the wiring and that nothing
// fired twice.
class Host : public ZQVideoHeaderPanel::Host {
 public:
  void goBack() override { calls.push_back("back"); }
  void shareFile() override { calls.push_back("share"); }
  void exportFile() override { calls.push_back("export"); }
  void deleteFile() override { calls.push_back("delete"); }
  std::vector<std::string> calls;
};

// Converts a layout frame to whole pixels by cutting fractions: 10.9 becomes 10.
QRect headerTestRect(const ZQPlayerRect &r) {
  return QRect(int(r.x), int(r.y), int(r.width), int(r.height));
}

class VideoHeaderPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_.resize(812, 375);
    // isVisible() is true only when every ancestor is shown too, so without this each visibility
    // check would see false.
    screen_.show();
  }
  // Declaration order matters: the host and the parent widget are built before the panel that uses
  // them and destroyed after it.
  Host host_;
  QWidget screen_;
  ZQVideoHeaderPanel panel_{host_, &screen_, 1710066030.7};
};

TEST_F(VideoHeaderPanel, TitlesAndFileButtonsFollowTheTurnAndTheControls) {
  // The panel was given 1710066030.7, so matching titles here also show that the fraction of a
  // second changes nothing.
  const auto titles = ZQVideoPlayerRules::titleTexts(1710066030);
  EXPECT_EQ(panel_.dayTitleLabel->text().toStdString(), titles.first);
  EXPECT_EQ(panel_.timeTitleLabel->text().toStdString(), titles.second);
  EXPECT_EQ(panel_.titleLabel->text().toStdString(), titles.first + " " + titles.second);

  // Upright expects no file buttons even with the controls shown; turned, they follow the controls
  // while the single title stays.
  struct Case {
    bool turned, controlsShown;
    bool fileButtons, oneLine;
  } cases[] = {{false, true, false, false}, {true, true, true, true}, {true, false, false, true}};
  // One panel runs through all cases, so each state must also undo what the one before it left
  // visible.
  for (const Case &c : cases) {
    // The trace reads as two digits, turned then controls: "10" is turned with the controls
    // hidden.
    SCOPED_TRACE(std::to_string(c.turned) + std::to_string(c.controlsShown));
    const ZQVideoPlayerLayout l =
        c.turned ? ZQVideoPlayerRules::landscape(812, 375, ZQPlayerScreenClass::Notched)
                 : ZQVideoPlayerRules::portrait(375, 812, ZQPlayerScreenClass::Notched);
    panel_.place(l);
    if (c.turned)
      panel_.showTurned(c.controlsShown);
    else
      panel_.showUpright();
    EXPECT_EQ(panel_.navView->isVisible(), c.fileButtons);
    EXPECT_EQ(panel_.titleLabel->isVisible(), c.oneLine);
    EXPECT_EQ(panel_.dayTitleLabel->isVisible(), !c.oneLine);
    EXPECT_EQ(panel_.timeTitleLabel->isVisible(), !c.oneLine);
    EXPECT_EQ(panel_.headView->geometry(), headerTestRect(l.header));
    // Only the size is compared, since the picture sits at the header's own origin and l.header's
    // position belongs to the parent.
    EXPECT_EQ(panel_.headimageView->size(), headerTestRect(l.header).size());
    EXPECT_EQ(panel_.leftBarButton->geometry(), headerTestRect(l.backButton));
    EXPECT_EQ(panel_.navDeleteButton->geometry(), headerTestRect(l.navButtons[2]));
    // navButtons[0] is relative to the holder, so the expected frame is shifted by the holder's
    // top left corner.
    EXPECT_EQ(panel_.shareButtonFrame(),
              headerTestRect(l.navButtons[0]).translated(headerTestRect(l.navHolder).topLeft()));
  }

  // A layout pass moves the buttons, not the header.
  const QRect header = panel_.headView->geometry();
  // A layout for another width and screen class, so a call that also moved the header to its frame
  // could be noticed.
  const ZQVideoPlayerLayout plain =
      ZQVideoPlayerRules::landscape(667, 375, ZQPlayerScreenClass::Plain);
  panel_.placeButtons(plain);
  EXPECT_EQ(panel_.leftBarButton->geometry(), headerTestRect(plain.backButton));
  EXPECT_EQ(panel_.headView->geometry(), header);
}

// click() emits the signal at once and the handlers run directly on the same thread, so no event
// loop is needed before checking the calls.
TEST_F(VideoHeaderPanel, ItsButtonsReachTheScreensActions) {
  panel_.leftBarButton->click();
  panel_.navShareButton->click();
  panel_.navExportButton->click();
  panel_.navDeleteButton->click();
  // Comparing the whole list fails on a swapped, missing or repeated action alike.
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"back", "share", "export", "delete"}));
}

}  // namespace zq_video_header_panel_test

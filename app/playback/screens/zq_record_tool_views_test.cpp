// The tool bars offscreen: which of the set's buttons each takes, where
// and in which look; the bottom bar's narrow slots on a 480-point screen;
// the right and full-screen bars taking theirs when made; the delete
// target's two looks.
#include "app/playback/screens/zq_record_tool_views.h"

#include <QPushButton>
#include <memory>
#include <vector>

#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/screens/zq_record_bars_test_support.h"
#include "app/playback/screens/zq_record_delete_view.h"

namespace {

using record_bars_test::RecordBarsTest;

using RecordToolViewsTest = RecordBarsTest;

TEST_F(RecordToolViewsTest, EachBarPlacesItsButtons) {
  struct Case {
    const char *name;
    QSize screenSize, barSize;
    std::vector<const char *> buttons;
    QRect first;
    QPoint step;
    bool portrait;
  } cases[] = {
      {"middle",
       {375, 667},
       {375, 44},
       {"cameraButton", "videoButton", "screenButton", "streamButton", "soundButton"},
       {16, 0, 44, 44},
       {75, 0},
       true},
      {"bottom, 480 high",
       {320, 480},
       {320, 57},
       {"liveButton", "sectionRecordButton", "pauseButton", "speedSelectButton", "rememberButton"},
       {8, 0, 49, 57},
       {64, 0},
       true},
      {"bottom",
       {375, 667},
       {375, 57},
       {"liveButton", "sectionRecordButton", "pauseButton", "speedSelectButton", "rememberButton"},
       {3, 0, 70, 57},
       {75, 0},
       true},
      {"left",
       {844, 390},
       {60, 206},
       {"screenButton", "rememberButton", "sectionRecordButton", "liveButton"},
       {16, 0, 44, 44},
       {0, 54},
       false},
      {"right",
       {844, 390},
       {60, 152},
       {"cameraButton", "videoButton", "streamButton"},
       {0, 0, 44, 44},
       {0, 54},
       false},
      {"full screen",
       {390, 844},
       {60, 260},
       {"cameraButton", "videoButton", "streamButton", "speedSelectButton", "pauseButton"},
       {0, 0, 44, 44},
       {0, 54},
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QWidget &window = screen({c.screenSize, std::nullopt});
    std::unique_ptr<QWidget> bar;
    const std::string name = c.name;
    if (name == "middle") bar = std::make_unique<ZQRecordMiddleView>(tools(), &window);
    if (name.rfind("bottom", 0) == 0) bar = std::make_unique<ZQRecordbottomView>(tools(), &window);
    if (name == "left") bar = std::make_unique<ZQLeftToolView>(tools(), &window);
    if (name == "right") bar = std::make_unique<ZQRightToolView>(tools(), &window);
    if (name == "full screen") bar = std::make_unique<ZQFullSreenToolView>(tools(), &window);
    bar->resize(c.barSize);
    if (auto *b = qobject_cast<ZQRecordMiddleView *>(bar.get())) b->addButton();
    if (auto *b = qobject_cast<ZQRecordbottomView *>(bar.get())) b->addButton();
    if (auto *b = qobject_cast<ZQLeftToolView *>(bar.get())) b->addButton();
    if (auto *b = qobject_cast<ZQRightToolView *>(bar.get())) b->addButton();
    if (auto *b = qobject_cast<ZQFullSreenToolView *>(bar.get())) b->addButton();
    for (size_t i = 0; i < c.buttons.size(); ++i) {
      auto *button = bar->findChild<QPushButton *>(c.buttons[i], Qt::FindDirectChildrenOnly);
      ASSERT_TRUE(button) << c.buttons[i];
      EXPECT_EQ(button->geometry(), c.first.translated(c.step * static_cast<int>(i)))
          << c.buttons[i];
      EXPECT_EQ(button->property("cornerRadius").toDouble(), c.portrait ? 0 : 22) << c.buttons[i];
    }
    bar.reset();
    renewSet();
  }
}

TEST_F(RecordToolViewsTest, TheSideBarsTakeTheirButtonsWhenMade) {
  QWidget &window = screen(record_bars_test::kNotchedPortrait);
  ZQRecordMiddleView middle(tools(), &window);
  middle.resize(390, 44);
  middle.addButton();
  ASSERT_EQ(set().cameraButton()->parentWidget(), &middle);
  ZQRightToolView right(tools(), &window);
  EXPECT_EQ(set().cameraButton()->parentWidget(), &right);
  ZQFullSreenToolView full(tools(), &window);
  for (QPushButton *b : {set().cameraButton(), set().speedSelectButton(), set().pauseButton()})
    EXPECT_EQ(b->parentWidget(), &full) << b->objectName().toStdString();
  // The owner's portrait layout takes them back.
  middle.addButton();
  EXPECT_EQ(set().cameraButton()->parentWidget(), &middle);
}

TEST_F(RecordToolViewsTest, TheDeleteTargetOpensAndClosesAgain) {
  QWidget &window = screen(record_bars_test::kNotchedPortrait);
  ZQRecordDeleteView target(&window);
  target.updateFrame(QRect(0, 48, 390, 40));
  EXPECT_EQ(target.deleteImageView()->geometry(), QRect(177, 2, 36, 36));
  const auto look = [&] {
    return std::make_pair(zq_live_layout::viewColor(&target).name(QColor::HexRgb).toUpper(),
                          target.deleteImageView()->property("image").toString());
  };
  EXPECT_EQ(look(), std::make_pair(QString("#1C67B3"), QString("delete_camera_1")));
  target.dushbinOpenView();
  EXPECT_EQ(look(), std::make_pair(QString("#EF2538"), QString("delete_camera_3")));
  target.dushbinCloseView();
  EXPECT_EQ(look(), std::make_pair(QString("#1C67B3"), QString("delete_camera_1")));
  EXPECT_FALSE(target.deleteImageView()->pixmap().isNull());
}

}  // namespace

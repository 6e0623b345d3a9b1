// The recordings screen's views panel without a screen: the one-tap
// recogniser closes pop-ups from the cover it was put on last, and a tap on
// a cover after the panel is gone reaches nothing.
#include "app/playback/recordings/zq_recordings_views_panel.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>

namespace recordings_views_panel_test {

// Only the recogniser is driven here: nothing else may be asked.
struct Host : ZQRecordingsViewsHost {
  QWidget *screenView() override { std::abort(); }
  ZQrecordButton *tools() override { std::abort(); }
  ZQTimeBgViewDelegate *timeBarDelegate() override { std::abort(); }
  bool openedFromAlarm() override { std::abort(); }
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { std::abort(); }
  Pane selectedPane() override { std::abort(); }
};

// The cover's tap, counted.
struct Taps : ZQRecordingsCoverTapped {
  explicit Taps(std::shared_ptr<int> taps) : taps(std::move(taps)) {}
  std::shared_ptr<int> taps;
  void tapAction() override { ++*taps; }
};

void tapOn(QWidget &cover) { QTest::mouseClick(&cover, Qt::LeftButton, {}, QPoint(20, 20)); }

TEST(RecordingsViewsPanel, OnlyTheLastCoverTapsAndNoneOnceThePanelIsGone) {
  QWidget first, second;
  first.resize(100, 100);
  second.resize(100, 100);
  auto taps = std::make_shared<int>(0);
  zq_live::ZQVideoScreenState state;
  Taps counted(taps);
  {
    ZQRecordingsViewsPanel views(std::make_unique<Host>(), state);
    views.wire(counted);
    views.tapGestureRecognizer(&first);
    tapOn(first);
    EXPECT_EQ(*taps, 1);
    // Put on another cover, it leaves the one it was on.
    views.tapGestureRecognizer(&second);
    tapOn(first);
    tapOn(second);
    EXPECT_EQ(*taps, 2);
  }
  // The recogniser stays on its cover; the panel it called is gone.
  tapOn(second);
  EXPECT_EQ(*taps, 2);
}

}  // namespace recordings_views_panel_test

#pragma once
// The segment overview's zoom levels as a panel of its own: cut again
// (the selected segment cut into a level below), the four and nine
// buttons cutting the level anew in place, back one level and close to
// the first, each returning to the row selected there, the close button
// and the range title that follow the level, and the segment buttons'
// state for the selected segment while a pass runs or has finished. The
// levels themselves and the ranges of each move are the Qt-free core's
// (zq_section_levels.h); the cuts are the cut panel's. The overview owns
// it and answers ZQSectionOverviewLevelsHost. Main thread only.

#include <QObject>
#include <QPushButton>
#include <cstdint>
#include <memory>

#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/playback/segments/zq_section_count_calls.h"
#include "app/playback/segments/zq_section_overview_cut_calls.h"
#include "app/playback/segments/zq_section_overview_levels_calls.h"
#include "app/playback/segments/zq_section_range_calls.h"
#include "app/playback/segments/zq_section_strip_calls.h"
#include "app/playback/segments/zq_section_tab_bar_calls.h"
#include "app/playback/zq_recording_view_data_bean.h"
#include "app/playback/zq_section_levels.h"

class ZQLivePaneGrid;
namespace zq_live {
class ZQVideoScreenState;
}

// What the levels read of the overview and ask of it.
class ZQSectionOverviewLevelsHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;

  virtual ~ZQSectionOverviewLevelsHost() = default;
  // The screen's state, whose pane count is the count the panes are laid
  // out for: a level shown or cut again sets it.
  virtual zq_live::ZQVideoScreenState &screenState() = 0;
  // The pane a level shown gives its segments back to.
  virtual const Pane &recordCellBean() const = 0;
  virtual ZQLivePaneGrid *overviewGrid() const = 0;
  // The head's close button, shown below the first level.
  virtual QPushButton *overviewCloseButton() const = 0;
  // A level shown selects its remembered row as a tap would.
  virtual void didSelectedCellWithIndexPath(ZQPaneIndexPath indexPath) = 0;
};

class ZQSectionOverviewLevelsPanel : public QObject, public ZQSectionOverviewLevelsCalls {
  Q_OBJECT

 public:
  ZQSectionOverviewLevelsPanel(QObject *parent, ZQSectionOverviewLevelsHost &host);
  // The panels a level shown and the segment buttons set, handed once by
  // the screen at its set-up (null until then).
  struct Peers {
    ZQSectionCountCalls *count = nullptr;
    // The cut whose levels these are.
    ZQSectionOverviewCutCalls *cut = nullptr;
    ZQSectionRangeCalls *range = nullptr;
    ZQSectionStripCalls *strip = nullptr;
    ZQSectionTabBarCalls *tabBar = nullptr;
  };
  void wire(const Peers &peers) { peers_ = peers; }

  // Cut again: refused while the pictures are taken and once a segment
  // lasts a minute.
  void onSectionAgainButtonClick(QPushButton *sender) override;
  // The level cut again into `n` in place, once its pictures are complete.
  void clickScreenButtonWithScreenNumberState(uint64_t n) override;
  void screenButtonClickOfCommonWithScreenNumberState(uint64_t n);
  // Back one level: false when no finished level lies above (the overview
  // is then left).
  bool back();
  // Close: the first level shown again once its pass has finished.
  void close();

  // The segment buttons for the selected segment.
  void updateBarStatus() override;
  void updateSectionAgainAndScreenButtonState();
  void updateTimeSelectButtonAndNavigationRightButton();

 private:
  // Puts a level back on the screen (back and close).
  void showLevel_(const zq_playback::ZQSectionLevels::Shown &shown);

  ZQSectionOverviewLevelsHost &host_;
  Peers peers_;
};

#pragma once
// What the segment overview's panels ask of their screen: the pane, the
// model and the device it was handed, the other panels and the head's
// views, the level's segments and the selection, the buttons' answers and
// the pane's taps. One object answers every panel's host interface by
// reaching the screen, so the screen keeps its entries, its life cycle,
// its actions and the panels it owns. Owned by the screen and made before
// its panels; main thread only.

#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "app/playback/segments/zq_section_count_panel.h"
#include "app/playback/segments/zq_section_overview_cut_panel.h"
#include "app/playback/segments/zq_section_overview_grid_panel.h"
#include "app/playback/segments/zq_section_overview_layout_panel.h"
#include "app/playback/segments/zq_section_overview_levels_panel.h"
#include "app/playback/segments/zq_section_range_panel.h"
#include "app/playback/segments/zq_section_tab_bar_panel.h"

class ZQSectionRecordingViewController;

class ZQSectionOverviewHosts : public ZQSectionOverviewCutHost,
                               public ZQSectionOverviewLevelsHost,
                               public ZQSectionOverviewLayoutHost,
                               public ZQSectionCountHost,
                               public ZQSectionRangeHost,
                               public ZQSectionTabBarHost,
                               public ZQSectionOverviewGridHost {
 public:
  using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Segments = zq_playback::ZQSectionSegments;

  explicit ZQSectionOverviewHosts(ZQSectionRecordingViewController &screen) : s_(screen) {}

  // The screen's state: the count the panes are laid out for.
  zq_live::ZQVideoScreenState &screenState() override;

  // What the recordings screen handed the overview.
  const Model &recordModel() const override;
  const Pane &recordCellBean() const override;
  const Device &deviceInfoBean() const override;

  // The screen's panels and views.
  ZQSectionOverviewCutPanel &cut() override;
  ZQSectionStripPanel &strip() override;
  ZQSectionCountPanel &count() override;
  ZQSectionRangePanel &range() override;
  ZQSectionTabBarPanel &tabBar() override;
  ZQToastView *toastView() override;
  ZQSectionOverviewLayoutViews layoutViews() override;
  QWidget *overviewHead() const override;
  ZQLivePaneGrid *overviewGrid() const override;
  QPushButton *overviewCloseButton() const override;
  bool overviewLandscape() const override;

  // The current level's segments, in grid order, the count they were cut
  // into and the selection.
  Segments segments() const override;
  uint64_t segmentCount() const override;
  int64_t selectedRow() const override;

  // The cut's answers put on the head's views and bars.
  void showCutTime(int64_t row) override;
  void updateBarStatus() override;
  void rangeStartedOver() override;
  void stripAdjustmentShown(bool shown) override;
  // The chooser's answer, texts "yyyy-MM-dd HH:mm:ss"; a text that is no
  // date changes nothing.
  void resetTimeSectionWithStartTime(const std::string &start, const std::string &end) override;

  // The buttons and the panes' taps, handed to the screen or its levels.
  void onSectionAgainButtonClick(QPushButton *sender) override;
  void onSectionPlayButtonClick(QPushButton *sender) override;
  void onSavePictureButtonClick(QPushButton *sender) override;
  void clickScreenButtonWithScreenNumberState(uint64_t n) override;
  void didSelectedCellWithIndexPath(ZQPaneIndexPath indexPath) override;
  void screenNumberTo1FromNumber(uint64_t number, ZQPaneIndexPath indexPath) override;

 private:
  ZQSectionRecordingViewController &s_;
};

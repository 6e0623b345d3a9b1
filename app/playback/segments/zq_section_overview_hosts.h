#pragma once
// What the segment overview's panels ask of their screen: its state, the
// pane, the model and the device it was handed, the head's views, the
// toast, the buttons' answers and the pane's taps. One object answers
// every panel's host interface by reaching the screen, so the screen keeps
// its entries, its life cycle, its actions and the panels it owns. What a
// panel only asks of another panel (the level's segments, their count, the
// selection and the split levels, the range bar, the count chooser, the
// strip, the bottom bar, the segment buttons, cut again, a new count,
// landscape) is not here: the screen hands each panel, once, the other
// panels' small interfaces (zq_section_<panel>_calls.h).
// Owned by the screen and made before its panels; main thread only.

#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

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
                               public ZQSectionRangeHost,
                               public ZQSectionTabBarHost,
                               public ZQSectionOverviewGridHost {
 public:
  using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  explicit ZQSectionOverviewHosts(ZQSectionRecordingViewController &screen) : s_(screen) {}

  // The screen's state: the count the panes are laid out for.
  zq_live::ZQVideoScreenState &screenState() override;

  // What the recordings screen handed the overview.
  const Model &recordModel() const override;
  const Pane &recordCellBean() const override;
  const Device &deviceInfoBean() const override;

  // The screen's views.
  ZQToastView *toastView() override;
  ZQSectionOverviewLayoutViews layoutViews() override;
  QWidget *overviewHead() const override;
  ZQLivePaneGrid *overviewGrid() const override;
  QPushButton *overviewCloseButton() const override;

  // The cut's answers put on the head's views and bars.
  void rangeStartedOver() override;
  void stripAdjustmentShown(bool shown) override;

  // The buttons and the panes' taps, handed to the screen.
  void onSectionPlayButtonClick(QPushButton *sender) override;
  void onSavePictureButtonClick(QPushButton *sender) override;
  void didSelectedCellWithIndexPath(ZQPaneIndexPath indexPath) override;
  void screenNumberTo1FromNumber(uint64_t number, ZQPaneIndexPath indexPath) override;

 private:
  ZQSectionRecordingViewController &s_;
};

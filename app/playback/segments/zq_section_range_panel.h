#pragma once
// The segment overview's range bar as a panel of its own: the button over
// the panes that shows the current level's time range (its dates and
// times in runs of colour), its look upright and in landscape, and its tap
// opening the time-range chooser, whose answer cuts the overview again.
// The overview owns it, places it and answers ZQSectionRangeHost. Main
// thread only.

#include <QObject>
#include <QPushButton>
#include <cstdint>
#include <memory>
#include <string>

#include "app/playback/segments/zq_section_overview_cut_calls.h"
#include "app/playback/segments/zq_section_overview_layout_calls.h"
#include "app/playback/segments/zq_section_range_calls.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"
#include "app/playback/zq_section_cut.h"

class ZQBaseHomeViewController;

// What the range bar reads of the overview and asks of it.
class ZQSectionRangeHost {
 public:
  using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;

  virtual ~ZQSectionRangeHost() = default;
  // The pane and the model the chooser searches with.
  virtual const Pane &recordCellBean() const = 0;
  virtual const Model &recordModel() const = 0;
};

class ZQSectionRangePanel : public QObject, public ZQSectionRangeCalls {
  Q_OBJECT

 public:
  // The chooser is pushed on `screen`'s navigation stack.
  ZQSectionRangePanel(ZQBaseHomeViewController *screen, ZQSectionRangeHost &host);
  ~ZQSectionRangePanel() override;
  // The other panels it reads and tells, handed once by the screen at its
  // set-up (null until then): the level's segments, their count and the
  // chooser's new range are the cut's; landscape is the layout's.
  struct Peers {
    ZQSectionOverviewCutCalls *cut = nullptr;
    ZQSectionOverviewLayoutCalls *layout = nullptr;
  };
  void wire(const Peers &peers) { peers_ = peers; }

  // The views, made in `parent` (the overview's set-up).
  void makeViews(QWidget *parent);
  QWidget *timeSelectView = nullptr;
  QPushButton *timeSelectButton = nullptr;
  QWidget *rangeView() const override { return timeSelectView; }

  void setTimeSelectFrameWithIsPortrait(bool portrait) override;
  // The range of the level's segments as the title, while `row` is one of
  // them.
  void showTime(int64_t row) override;
  void setTimeSelectButtonTitleColorWithTitle(const std::string &title) override;
  // Opens the chooser on the level's range.
  void timeButtonClick(QPushButton *sender);

 private:
  ZQBaseHomeViewController *const screen_;
  ZQSectionRangeHost &host_;
  Peers peers_;
  // The chooser's answer holds it weakly.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  const std::weak_ptr<int> lifeWeak_ = life_;
};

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

#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"
#include "app/playback/zq_section_cut.h"

class ZQBaseHomeViewController;

// What the range bar reads of the overview and asks of it.
class ZQSectionRangeHost {
 public:
  using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Segments = zq_playback::ZQSectionSegments;

  virtual ~ZQSectionRangeHost() = default;
  // The current level's segments and their count, 4 or 9.
  virtual Segments segments() const = 0;
  virtual uint64_t segmentCount() const = 0;
  // The overview is laid out for landscape.
  virtual bool overviewLandscape() const = 0;
  // The pane and the model the chooser searches with.
  virtual const Pane &recordCellBean() const = 0;
  virtual const Model &recordModel() const = 0;
  // The chooser's texts "yyyy-MM-dd HH:mm:ss"; a text that is no date
  // changes nothing.
  virtual void resetTimeSectionWithStartTime(const std::string &start, const std::string &end) = 0;
};

class ZQSectionRangePanel : public QObject {
  Q_OBJECT

 public:
  // The chooser is pushed on `screen`'s navigation stack.
  ZQSectionRangePanel(ZQBaseHomeViewController *screen, ZQSectionRangeHost &host);
  ~ZQSectionRangePanel() override;

  // The views, made in `parent` (the overview's set-up).
  void makeViews(QWidget *parent);
  QWidget *timeSelectView = nullptr;
  QPushButton *timeSelectButton = nullptr;

  void setTimeSelectFrameWithIsPortrait(bool portrait);
  // The range of the level's segments as the title, while `row` is one of
  // them.
  void showTime(int64_t row);
  void setTimeSelectButtonTitleColorWithTitle(const std::string &title);
  // Opens the chooser on the level's range.
  void timeButtonClick(QPushButton *sender);

 private:
  ZQBaseHomeViewController *const screen_;
  ZQSectionRangeHost &host_;
  // The chooser's answer holds it weakly.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  const std::weak_ptr<int> lifeWeak_ = life_;
};

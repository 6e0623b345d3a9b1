#pragma once
// The segment overview's bottom bar and its landscape countdown as a
// panel of their own: the bar with the cut-again, play and save buttons,
// their pictures and looks upright and in landscape, and in landscape the
// overview's bars (head, count chooser, range, bottom bar, strip) going
// five seconds after the last touch and coming back on a tap. The buttons'
// taps are the overview's. The overview owns it, places it and answers
// ZQSectionTabBarHost. Main thread only.

#include <QObject>
#include <QPushButton>
#include <memory>

#include "app/playback/segments/zq_section_count_calls.h"
#include "app/playback/segments/zq_section_overview_layout_calls.h"
#include "app/playback/segments/zq_section_overview_levels_calls.h"
#include "app/playback/segments/zq_section_range_calls.h"
#include "app/playback/segments/zq_section_strip_calls.h"
#include "app/playback/segments/zq_section_tab_bar_calls.h"
#include "platform/foundation/timer.h"

// What the bottom bar reads of the overview and asks of it.
class ZQSectionTabBarHost {
 public:
  virtual ~ZQSectionTabBarHost() = default;
  // The head, which the countdown hides and shows with the other bars.
  virtual QWidget *overviewHead() const = 0;
  // The buttons' taps.
  virtual void onSectionPlayButtonClick(QPushButton *sender) = 0;
  virtual void onSavePictureButtonClick(QPushButton *sender) = 0;
};

class ZQSectionTabBarPanel : public QObject, public ZQSectionTabBarCalls {
  Q_OBJECT

 public:
  ZQSectionTabBarPanel(QObject *parent, ZQSectionTabBarHost &host);
  ~ZQSectionTabBarPanel() override;
  // The other panels it reads and tells, handed once by the screen at its
  // set-up (null until then): the other bars the countdown hides and
  // shows are the count chooser's, the range bar's and the strip's,
  // landscape is the layout's, cut again the levels'.
  struct Peers {
    ZQSectionCountCalls *count = nullptr;
    ZQSectionOverviewLayoutCalls *layout = nullptr;
    ZQSectionOverviewLevelsCalls *levels = nullptr;
    ZQSectionRangeCalls *range = nullptr;
    ZQSectionStripCalls *strip = nullptr;
  };
  void wire(const Peers &peers) { peers_ = peers; }

  // The views, made in `parent` (the overview's set-up).
  void makeViews(QWidget *parent);
  QWidget *bottomTabBar = nullptr;
  QPushButton *sectionAgainButton = nullptr;
  QPushButton *sectionPlayButton = nullptr;
  QPushButton *sectionSaveButton = nullptr;
  QPushButton *saveButton() const override { return sectionSaveButton; }
  QPushButton *againButton() const override { return sectionAgainButton; }
  QPushButton *playButton() const override { return sectionPlayButton; }

  void setBottomTabBarViewFrameWithIsPortrait(bool portrait) override;

  // The overview's bars shown, or hidden (the strip stays while a range
  // adjustment is open).
  void showAction() override;
  void hideAction();
  // Landscape only: the bars go five seconds from now (a running count
  // starts again); stopped.
  void startHideBottomTabBarTimer() override;
  void stopHideBottomTabBarTimer();
  void hideBottomTabBar();
  // The bars' countdown, nil while stopped.
  std::shared_ptr<platform::Timer> hideBottomTabBarTimer;

 private:
  void setSegmentButtonImages_(bool portrait);
  void setButtonFrameWithIsPortrait(bool portrait, QPushButton *button);

  ZQSectionTabBarHost &host_;
  Peers peers_;
  // The countdown holds it weakly.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  const std::weak_ptr<int> lifeWeak_ = life_;
};

#pragma once
// The segment overview's two layouts and its turns as a panel of its own:
// portrait and landscape, each setting every frame of the screen's views
// and of the other panels' so that it can run again after a turn or an
// appearance, the status bar's flag, and the three rotation callbacks a
// turn of the window's shape runs (landscape bars brought back upright,
// their countdown restarted). The frames are zq_section_overview_layout.h's.
// The overview owns it and answers ZQSectionOverviewLayoutHost. Main
// thread only; nothing of it runs later, so it holds no life token.

#include <QPushButton>
#include <QWidget>

#include "app/playback/segments/zq_section_count_calls.h"
#include "app/playback/segments/zq_section_overview_layout_calls.h"
#include "app/playback/segments/zq_section_range_calls.h"
#include "app/playback/segments/zq_section_strip_calls.h"
#include "app/playback/segments/zq_section_tab_bar_calls.h"
#include "platform/ui/screen_metrics.h"

class QLabel;
class ZQBaseNavigationItemView;
class ZQLivePaneGrid;
class ZQToastView;

// The overview's own views the layouts place (made by its set-up before
// the first layout runs).
struct ZQSectionOverviewLayoutViews {
  QWidget *screen = nullptr;
  ZQBaseNavigationItemView *head = nullptr;
  QPushButton *back = nullptr;
  QPushButton *close = nullptr;
  QLabel *title = nullptr;
  QWidget *gridGround = nullptr;
  ZQLivePaneGrid *grid = nullptr;
};

// What the layouts read of the overview.
class ZQSectionOverviewLayoutHost {
 public:
  virtual ~ZQSectionOverviewLayoutHost() = default;
  virtual ZQSectionOverviewLayoutViews layoutViews() = 0;
  // The saved-picture toast (made on first use).
  virtual ZQToastView *toastView() = 0;
};

class ZQSectionOverviewLayoutPanel final : public ZQSectionOverviewLayoutCalls {
 public:
  explicit ZQSectionOverviewLayoutPanel(ZQSectionOverviewLayoutHost &host) : host_(host) {}
  // The other panels whose views the layouts place and whose bars a turn
  // shows, handed once by the screen at its set-up (null until then).
  struct Peers {
    ZQSectionCountCalls *count = nullptr;
    ZQSectionRangeCalls *range = nullptr;
    ZQSectionStripCalls *strip = nullptr;
    ZQSectionTabBarCalls *tabBar = nullptr;
  };
  void wire(const Peers &peers) { peers_ = peers; }

  // The screen is laid out for landscape.
  bool isLandScreen = false;
  bool overviewLandscape() const override { return isLandScreen; }
  // The phone's status bar (a flag here: a desktop window has none).
  bool statusBarHidden = false;
  // The orientation the layout last ran for.
  platform::ui::Orientation laidOutOrientation_ = platform::ui::Orientation::Unknown;

  // The layout for `orientation`, with the flags; nothing for one that is
  // neither upright nor landscape.
  void layoutFor(platform::ui::Orientation orientation);
  void setFrame();      // portrait
  void setLandFrame();  // landscape
  void setHeadViewFrameWithIsPortrait(bool portrait);
  void setCollectionViewFrameWithIsPortrait(bool portrait);

  // The screen's turns (a turn of its window's shape is one).
  void willRotateToInterfaceOrientation(platform::ui::Orientation to, double duration);
  void willAnimateRotationToInterfaceOrientation(platform::ui::Orientation to, double duration);
  void didRotateFromInterfaceOrientation(platform::ui::Orientation from);
  // The screen's window, whose shape tells the orientation.
  QWidget *window() const;

 private:
  ZQSectionOverviewLayoutHost &host_;
  Peers peers_;
};

#pragma once
// The segment playing screen's own views as the panels take them: made by
// the views panel at view load (null where not made yet) and handed out
// through the panels' hosts, so that no panel needs another's header.

class QLabel;
class QPushButton;
class QWidget;
class ZQBaseNavigationBackButton;
class ZQBaseNavigationItemView;
class ZQLivePaneGrid;
class ZQTimeLineView;

// The screen's own views the layouts place (all made by the screen's
// set-up before the first layout runs).
struct ZQSectionLayoutViews {
  QWidget *screen = nullptr;
  ZQBaseNavigationItemView *head = nullptr;
  ZQBaseNavigationBackButton *back = nullptr;
  QLabel *title = nullptr;
  QWidget *blackView = nullptr;
  QWidget *paneGround = nullptr;
  ZQLivePaneGrid *grid = nullptr;
  QWidget *middle = nullptr;
  QPushButton *camera = nullptr;
  QPushButton *video = nullptr;
  QPushButton *stream = nullptr;
  QPushButton *sound = nullptr;
  QWidget *timeBar = nullptr;
  ZQTimeLineView *timeLine = nullptr;
  QLabel *middleLine = nullptr;
  QWidget *bottom = nullptr;
  QPushButton *live = nullptr;
  QPushButton *pause = nullptr;
  QPushButton *speed = nullptr;
  QWidget *bottomLine1 = nullptr;
  QWidget *bottomLine2 = nullptr;
};

// The screen's views the bars show and hide (null where not made yet).
struct ZQSectionBarViews {
  QWidget *head = nullptr;
  QWidget *timeBar = nullptr;
  QPushButton *speed = nullptr;
  QPushButton *pause = nullptr;
  QPushButton *sound = nullptr;
  QWidget *bottomBar = nullptr;
  QWidget *bottomLine1 = nullptr;
  QWidget *bottomLine2 = nullptr;
  QWidget *leftTools = nullptr;
  QWidget *rightTools = nullptr;
  ZQLivePaneGrid *grid = nullptr;
};

// The screen's buttons whose states the controls set.
struct ZQSectionControlButtons {
  QPushButton *pause = nullptr;
  QPushButton *speed = nullptr;
  QPushButton *camera = nullptr;
  QPushButton *video = nullptr;
  QPushButton *sound = nullptr;
  QPushButton *stream = nullptr;
};

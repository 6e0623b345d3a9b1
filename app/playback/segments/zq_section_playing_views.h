#pragma once
// The segment playing screen's own views as the panels take them: made by
// the views panel at view load (null where not made yet) and handed out
// through the panels' hosts, so that no panel needs another's header.

class QLabel;
class QPushButton;
class QWidget;
class ZQBaseNavigationBackButton;
class ZQBaseNavigationItemView;
class ZQCustomPickerView;
class ZQGraduationView;
class ZQLivePaneGrid;
class ZQTimeLineView;
namespace zq_live {
class ZQFishEyeView;
}

// One record for every panel: the layouts place them, the bars show and
// hide them, the controls set the buttons' states. All but the landscape
// tool columns are made by the screen's set-up before the first layout
// runs (the search bar's by the search panel, which the hosts read them
// from); the columns are made on first use (the views panel's
// leftToolView() and rightToolView()) and are null here until
// then, as are the other panels' views made on first use. A record is
// read as it stands when handed out: a view made after stays null in it.
struct ZQSectionPlayingViews {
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
  QWidget *leftTools = nullptr;
  QWidget *rightTools = nullptr;
  // The search bar: its ground, button, middle with the picture, and the
  // date and time labels.
  QWidget *searchBar = nullptr;
  QPushButton *searchButton = nullptr;
  QWidget *searchMiddle = nullptr;
  QLabel *searchImage = nullptr;
  QLabel *dateLabel = nullptr;
  QLabel *timeLabel = nullptr;
  // The other panels' views made on first use, null until then: the
  // fisheye button, panel and mark, the head bar's full-screen button, the
  // zoom slider's button, the speed selector and the date picker.
  QPushButton *fishEyeButton = nullptr;
  zq_live::ZQFishEyeView *fishEyePanel = nullptr;
  QWidget *fishEyeMark = nullptr;
  QPushButton *fullScreenButton = nullptr;
  QPushButton *slider = nullptr;
  ZQGraduationView *speedSelector = nullptr;
  ZQCustomPickerView *datePicker = nullptr;
};

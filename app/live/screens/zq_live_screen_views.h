#pragma once
// The live screen's views as its panels read them: one record, owned by the
// screen and handed to the panels when they are made. The layout, bars,
// stream, favourites, remind and stream define panels make the views and
// write them here (their fields of the same names are this record's), so a
// panel reads each view as it stands when it asks, null before it is made,
// without going through the panel that made it.

class QLabel;
class QPushButton;
class QWidget;
class ZQBaseNavigationItemView;
class ZQCheckRecordingView;
class ZQLivePaneGrid;

struct ZQLiveScreenViews {
  // The layout panel's (zq_live_layout_panel.h): the head bar with its
  // buttons and title, the pane area and its ground, the middle bar and
  // the bottom view with their buttons, the flash over the screen.
  ZQBaseNavigationItemView *headView = nullptr;
  QPushButton *leftBarButton = nullptr, *rightBarButton = nullptr;
  QLabel *titleLabel = nullptr;
  QPushButton *fullScreenButton = nullptr, *cancelFullScreenButton = nullptr;
  QPushButton *fishEyeModelButton = nullptr, *exitFishEyeModelButton = nullptr;
  QWidget *bgCollectionView = nullptr;
  ZQLivePaneGrid *collectionView = nullptr;
  QWidget *middleView = nullptr, *bottomView = nullptr, *blackView = nullptr;
  QPushButton *cameraButton = nullptr, *videoButton = nullptr, *soundButton = nullptr;
  QPushButton *screenButton = nullptr;  // the pane-count button
  QLabel *pageNumLabel = nullptr;
  QPushButton *imageSettingButton = nullptr, *remoteConfigButton = nullptr;
  QLabel *imageSetLabel = nullptr, *remoteCfgLabel = nullptr;
  ZQCheckRecordingView *checkRecordingView = nullptr;
  // The bars panel's (zq_live_bars_panel.h): the bottom tab bar, a
  // horizontal scroll area, and its buttons.
  QWidget *bottomTabBar = nullptr;
  QPushButton *alarmOutButton = nullptr, *ptzButton = nullptr, *collectionButton = nullptr,
              *voiceIntercomButton = nullptr, *remenberButton = nullptr, *playBackButton = nullptr;
  // The stream panel's (zq_live_stream_panel.h): the stream button, its four
  // options and the landscape and full-screen options' container.
  QPushButton *streamButton = nullptr;
  QPushButton *streamButton1 = nullptr, *streamButton2 = nullptr, *streamButton3 = nullptr,
              *streamButton4 = nullptr;
  QWidget *streamView = nullptr;
  // The favourites panel's (zq_live_favorites_panel.h) cover under its
  // naming question, made on first use.
  QWidget *favoCoverView = nullptr;
  // The remind panel's (zq_live_remind_panel.h) stutter remind bar, made on
  // first use.
  QWidget *remindView = nullptr;
  // The stream define panel's (zq_live_stream_define_panel.h) cover under
  // its sheet, while the sheet shows.
  QWidget *markView = nullptr;
};

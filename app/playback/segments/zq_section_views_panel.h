#pragma once
// The segment playing screen's own views as a panel of their own: the head
// bar with its back button and title, the pane's grey ground and its
// one-pane grid, the tool bar, the time bar with the line and its red
// centre line, the bottom bar, the date picker's dimming view, and the
// toast and the landscape tool columns made on first use. It makes them at
// view load as the screen's children, wires each button to the panel that
// answers it and hands the views out as the layouts, the bars and the
// controls read them. The screen owns it and answers ZQSectionViewsHost.
// Main thread only; nothing of it runs later, so it holds no life token.

#include <QPushButton>
#include <QWidget>
#include <memory>

#include "app/playback/segments/zq_section_controls_panel.h"
#include "app/playback/segments/zq_section_full_screen_panel.h"
#include "app/playback/segments/zq_section_layout_panel.h"
#include "app/playback/zq_recording_view_data_bean.h"

class QLabel;
class ZQBaseNavigationBackButton;
class ZQBaseNavigationItemView;
class ZQLivePaneGrid;
class ZQSectionFishEyePanel;
class ZQSectionFullScreenPanel;
class ZQSectionGridPanel;
class ZQSectionPicturesPanel;
class ZQSectionSearchPanel;
class ZQSectionSoundPanel;
class ZQSectionSpeedPanel;
class ZQSectionStreamPanel;
class ZQSectionZoomPanel;
class ZQTimeLineView;
class ZQToastView;

// What the views read of the segment playing screen, and the panels their
// buttons and the grid answer to.
class ZQSectionViewsHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;

  virtual ~ZQSectionViewsHost() = default;
  // The screen the views are made in.
  virtual QWidget &viewsScreen_() = 0;
  // The pane whose channel names the title.
  virtual Pane sectionPane() const = 0;
  virtual ZQSectionControlsPanel &controls() = 0;
  virtual ZQSectionGridPanel &grid() = 0;
  virtual ZQSectionPicturesPanel &pictures() = 0;
  virtual ZQSectionStreamPanel &stream() = 0;
  virtual ZQSectionSoundPanel &sound() = 0;
  virtual ZQSectionSpeedPanel &speed() = 0;
  virtual ZQSectionSearchPanel &search() = 0;
  virtual ZQSectionZoomPanel &zoom() = 0;
  virtual ZQSectionFullScreenPanel &fullScreen() = 0;
  virtual ZQSectionFishEyePanel &fishEye() = 0;
};

class ZQSectionViewsPanel {
 public:
  explicit ZQSectionViewsPanel(ZQSectionViewsHost &host) : host_(host) {}
  ZQSectionViewsPanel(const ZQSectionViewsPanel &) = delete;
  ZQSectionViewsPanel &operator=(const ZQSectionViewsPanel &) = delete;

  // The view tree but the dimming view, made at view load.
  void initMainView();
  // The date picker's dimming view over the screen, under `picker`.
  void makeBlackView(QWidget *picker);

  // Lazy getters: each makes its view on the first call.
  ZQToastView *toastView();
  QWidget *leftToolView();
  QWidget *rightToolView();

  // The views as the layouts, the landscape bars and the controls take
  // them.
  ZQSectionLayoutViews layoutViews();
  ZQSectionBarViews barViews() const;
  ZQSectionControlButtons controlButtons() const;

  // The date picker's dimming view.
  QWidget *blackView = nullptr;
  // Head bar.
  ZQBaseNavigationItemView *headView = nullptr;
  ZQBaseNavigationBackButton *leftBarButton = nullptr;
  QLabel *titleLabel = nullptr;
  // Pane area: the grey backing and the one-pane grid.
  QWidget *bgCollectionView = nullptr;
  ZQLivePaneGrid *collectionView = nullptr;
  // Tool bar.
  QWidget *middleView = nullptr;
  QPushButton *cameraButton = nullptr;
  QPushButton *videoButton = nullptr;
  QPushButton *streamButton = nullptr;
  QPushButton *soundButton = nullptr;
  // Time bar.
  QWidget *timeBgView = nullptr;
  ZQTimeLineView *timeLineView = nullptr;
  QLabel *middleLineImageView = nullptr;
  // Bottom bar.
  QWidget *bottomView2 = nullptr;
  QPushButton *liveButton = nullptr;
  QPushButton *pauseButton = nullptr;
  QPushButton *speedSelectButton = nullptr;
  QWidget *bottomLine1 = nullptr;
  QWidget *bottomLine2 = nullptr;
  // What the lazy getters made.
  ZQToastView *toastView_ = nullptr;
  QWidget *leftToolView_ = nullptr;
  QWidget *rightToolView_ = nullptr;

 private:
  ZQSectionViewsHost &host_;
};

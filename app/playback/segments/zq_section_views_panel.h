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
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "app/playback/segments/zq_section_fish_eye_calls.h"
#include "app/playback/segments/zq_section_full_screen_calls.h"
#include "app/playback/segments/zq_section_playing_views.h"
#include "app/playback/segments/zq_section_search_calls.h"
#include "app/playback/segments/zq_section_views_calls.h"
#include "app/playback/segments/zq_section_zoom_calls.h"
#include "app/playback/zq_recording_view_data_bean.h"

class ZQLiveCollectionViewCell;

class QLabel;
class ZQBaseNavigationBackButton;
class ZQBaseNavigationItemView;
class ZQLivePaneGrid;
class ZQTimeLineView;
class ZQToastView;

// What the views read of the segment playing screen. Where their buttons'
// taps, the grid's questions and the line's pinch go is the screen's to
// wire (its set-up, right after initMainView()).
class ZQSectionViewsHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;

  virtual ~ZQSectionViewsHost() = default;
  // The screen the views are made in.
  virtual QWidget &viewsScreen_() = 0;
  // The pane whose channel names the title.
  virtual Pane sectionPane() const = 0;
};

class ZQSectionViewsPanel final : public ZQSectionViewsCalls {
 public:
  explicit ZQSectionViewsPanel(ZQSectionViewsHost &host) : host_(host) {}
  // The other panels it tells and reads, handed once by the screen at its
  // set-up (null until then).
  struct Peers {
    ZQSectionFishEyeCalls *fishEye = nullptr;
    ZQSectionFullScreenCalls *fullScreen = nullptr;
    ZQSectionSearchCalls *search = nullptr;
    ZQSectionZoomCalls *zoom = nullptr;
  };
  void wire(const Peers &peers) { peers_ = peers; }
  ZQSectionViewsPanel(const ZQSectionViewsPanel &) = delete;
  ZQSectionViewsPanel &operator=(const ZQSectionViewsPanel &) = delete;

  // The view tree but the dimming view, made at view load; the screen
  // wires it to its panels next.
  void initMainView();
  // The date picker's dimming view over the screen, under `picker`.
  void makeBlackView(QWidget *picker);

  // Lazy getters: each makes its view on the first call.
  ZQToastView *toastView() override;
  QWidget *leftToolView() override;
  QWidget *rightToolView() override;

  // The views as the layouts, the landscape bars and the controls take
  // them (the tool columns null until made).
  ZQSectionPlayingViews handedOut() const;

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

  // ZQSectionViewsCalls, as its peers ask.
  QWidget *dimmingView() const override { return blackView; }
  ZQLivePaneGrid *paneGrid() const override { return collectionView; }
  QWidget *toolBar() const override { return middleView; }
  ZQTimeLineView *timeLine() const override { return timeLineView; }
  ZQLiveCollectionViewCell *paneCell() const override;

 private:
  ZQSectionViewsHost &host_;
  Peers peers_;
};

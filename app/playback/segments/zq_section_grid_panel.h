#pragma once
// The segment playing screen's one-pane grid as a panel of its own: the
// grid's data source (one item, its size and insets, the cell's look for
// the pane's state) and the pane cell's delegate (a tap toggling the
// landscape bars or putting the side panels away, the retry at the red
// line, full screen, the fisheye mode's button and pans), with the channel
// picker the grid would open. The screen owns it, lays the grid out and
// answers ZQSectionGridHost. Main thread only.

#include <QMarginsF>
#include <QObject>
#include <QPointF>
#include <QSize>
#include <cstdint>
#include <memory>

#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/playback/segments/zq_section_controls_calls.h"
#include "app/playback/segments/zq_section_drive_calls.h"
#include "app/playback/segments/zq_section_fish_eye_calls.h"
#include "app/playback/segments/zq_section_full_screen_calls.h"
#include "app/playback/segments/zq_section_playing_views.h"
#include "app/playback/segments/zq_section_speed_calls.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"

class ZQGraduationView;

struct ZQSectionPlayingViews;
namespace platform::ui {
class ViewController;
}

// What the grid reads of the segment playing screen and asks of it.
namespace zq_live {
class ZQFishEyeView;
class ZQVideoScreenState;
}  // namespace zq_live

class ZQSectionGridHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;

  virtual ~ZQSectionGridHost() = default;
  // The screen's state: the pane count and the layout modes.
  virtual zq_live::ZQVideoScreenState &screenState() = 0;
  virtual Pane sectionPane() const = 0;
  virtual Model sectionModel() const = 0;
  // The views the bars show and hide.
  virtual ZQSectionPlayingViews viewsOfScreen() const = 0;
};

class ZQSectionGridPanel : public QObject, public ZQLiveCollectionViewCellDelegate {
  Q_OBJECT

 public:
  using Pane = ZQSectionGridHost::Pane;
  using Model = ZQSectionGridHost::Model;

  // The channel picker is pushed on `screen`'s navigation stack.
  ZQSectionGridPanel(platform::ui::ViewController *screen, ZQSectionGridHost &host);
  // The other panels it tells and reads, handed once by the screen at its
  // set-up (null until then).
  struct Peers {
    ZQSectionControlsCalls *controls = nullptr;
    ZQSectionDriveCalls *drive = nullptr;
    ZQSectionFishEyeCalls *fishEye = nullptr;
    ZQSectionFullScreenCalls *fullScreen = nullptr;
    ZQSectionSpeedCalls *speed = nullptr;
  };
  void wire(const Peers &peers) { peers_ = peers; }
  ~ZQSectionGridPanel() override;

  // The grid's data source: the state's pane count (one pane).
  int64_t numberOfSectionsInCollectionView() const { return 1; }
  int64_t numberOfItemsInSection() const;
  void configureCell(ZQLiveCollectionViewCell *cell, int64_t item);  // cellForItemAtIndexPath:
  QSize sizeForItemAtIndexPath(int64_t item) const;
  QMarginsF insetForSectionAtIndex() const;
  void scrollViewDidScroll();
  void scrollViewDidEndDecelerating();
  // The one-pane grid's spacing.
  struct FlowLayout {
    bool horizontal = true;
    int minimumLineSpacing = 1;
    int minimumInteritemSpacing = 1;
  } flowLayout;

  // The pane cell's delegate.
  void screenNumberTo1FromNumber(uint64_t number, ZQPaneIndexPath indexPath) override;
  void didSelectedCellWithIndexPath(ZQPaneIndexPath indexPath) override;
  // The retry: the pane restarted at the red line.
  void refreshCellWithIndexPath(ZQPaneIndexPath indexPath) override;
  void fullScreenModel() override;
  void onEnterFishEyeModelButtonClick(QPushButton *sender) override;
  void startPanGestureMove(QPointF point) override;
  void didPanGestureMoveOffset(QPointF point) override;
  void endPanGestureMove(QPointF point) override;
  void updateLiveScreenYUVData() override;
  void addButtonClickedWithIndexPath(ZQPaneIndexPath indexPath) override;
  void willDragCellWithGestureRecognizer(QPointF position) override;
  void startDragCellWithGestureRecognizer(QPointF position) override;
  void didDragCellWithGestureRecognizer(QPointF position) override;
  void cancelledDragCellWithGestureRecognizer(QPointF position) override;

  // The recording channel picker over the model's panes.
  void presentSingleCameraListViewControllerWithClickIndex(int64_t index);
  // The item whose cell, other than `cell`, holds `point` (-1: none).
  int64_t indexOfPoint(QPointF point, ZQLiveCollectionViewCell *cell) const;

 private:
  platform::ui::ViewController *const screen_;
  ZQSectionGridHost &host_;
  Peers peers_;
  // The restart's completion holds it weakly.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  const std::weak_ptr<int> lifeWeak_ = life_;
};

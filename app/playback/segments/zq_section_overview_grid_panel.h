#pragma once
// The segment overview's pane grid as a panel of its own: the grid's data
// source (one pane a segment, their size for four or nine, each pane's
// still picture, start time and error, the selected one framed) and the
// pane cells' delegate, which hands the overview a tap and a double tap
// and leaves the live screen's drags, pans and buttons alone. The overview
// owns it, lays the grid out and answers ZQSectionOverviewGridHost. Main
// thread only.

#include <QObject>
#include <QPointF>
#include <QSize>
#include <cstdint>
#include <memory>

#include "app/foundation/zq_device_info_bean.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/playback/segments/zq_section_overview_cut_calls.h"
#include "app/playback/zq_section_cut.h"

class ZQLivePaneGrid;
namespace zq_live {
class ZQVideoScreenState;
}

// What the grid reads of the overview and asks of it.
class ZQSectionOverviewGridHost {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  virtual ~ZQSectionOverviewGridHost() = default;
  // The screen's state, whose pane count is the count the panes are laid
  // out for.
  virtual zq_live::ZQVideoScreenState &screenState() = 0;
  // The pane's device (a hybrid recorder's pictures fill their panes).
  virtual const Device &deviceInfoBean() const = 0;
  virtual ZQLivePaneGrid *overviewGrid() const = 0;
  // A tap on a pane selects its segment; a double tap plays it.
  virtual void didSelectedCellWithIndexPath(ZQPaneIndexPath indexPath) = 0;
  virtual void screenNumberTo1FromNumber(uint64_t number, ZQPaneIndexPath indexPath) = 0;
};

class ZQSectionOverviewGridPanel : public QObject, public ZQLiveCollectionViewCellDelegate {
  Q_OBJECT

 public:
  ZQSectionOverviewGridPanel(QObject *parent, ZQSectionOverviewGridHost &host);
  // The other panel it reads, handed once by the screen at its set-up
  // (null until then): the level's segments, the count they were cut into
  // and the selected one are the cut's.
  struct Peers {
    ZQSectionOverviewCutCalls *cut = nullptr;
  };
  void wire(const Peers &peers) { peers_ = peers; }

  // A pane framed as the selected one, or not.
  static void selectCell(ZQLiveCollectionViewCell *cell, bool selected);

  // The grid's data source.
  int64_t numberOfItemsInSection() const;
  QSize sizeForItemAtIndexPath(int64_t item) const;
  void configureCell(ZQLiveCollectionViewCell *cell, int64_t item);

  // The pane cells' delegate.
  bool isSectionRecordingScreen() const override { return true; }
  void didSelectedCellWithIndexPath(ZQPaneIndexPath indexPath) override;
  void screenNumberTo1FromNumber(uint64_t number, ZQPaneIndexPath indexPath) override;
  void updateLiveScreenYUVData() override {}
  void willDragCellWithGestureRecognizer(QPointF) override {}
  void startDragCellWithGestureRecognizer(QPointF) override {}
  void didDragCellWithGestureRecognizer(QPointF) override {}
  void cancelledDragCellWithGestureRecognizer(QPointF) override {}
  void refreshCellWithIndexPath(ZQPaneIndexPath) override {}
  void fullScreenModel() override {}
  void onEnterFishEyeModelButtonClick(QPushButton *) override {}
  void startPanGestureMove(QPointF) override {}
  void didPanGestureMoveOffset(QPointF) override {}
  void endPanGestureMove(QPointF) override {}

 private:
  ZQSectionOverviewGridHost &host_;
  Peers peers_;
};

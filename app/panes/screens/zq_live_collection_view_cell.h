#pragma once
// The view of one pane of the live grid and of the playback grids: the video
// surface, the loading, error and offline covers, the title and the small
// marks and buttons. It turns taps, double taps, the drag long press and
// pans into requests to its owner (the delegate) and steers the camera
// through its PTZ touch view. What it decides is in zq_live_pane_rules.h.
//
// The mouse stands in for the finger: a click is a tap, a double click a
// double tap, a press held 0.15 s then moved a drag. Tests call the
// handlers directly. The owner's 48 Hz tick calls drawCurrentPicture().
//
// Main thread only.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPointF>
#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <vector>
#include <functional>
#include <memory>

#include "app/panes/zq_air_player_zoom.h"
#include "app/panes/zq_live_cell_bean.h"
#include "app/panes/zq_live_pane_rules.h"
#include "app/panes/zq_pane_ptz_control.h"
#include "app/panes/zq_pane_title.h"

namespace platform {
class Timer;
}

class PTZControlView;
class ZQPanePlayerView;
class ZQPaneSpinner;

// Grid positions as the owners count them.
struct ZQPaneIndexPath {
  int64_t section = 0;
  int64_t row = 0;
  bool operator==(const ZQPaneIndexPath &o) const { return section == o.section && row == o.row; }
};

// Implemented by the owners: live view, recordings, segment playback.
// Optional requests have empty defaults.
class ZQLiveCollectionViewCellDelegate {
 public:
  virtual ~ZQLiveCollectionViewCellDelegate() = default;
  // The segment-recordings screen takes every single tap.
  virtual bool isSectionRecordingScreen() const { return false; }
  virtual void didSelectedCellWithIndexPath(ZQPaneIndexPath indexPath) = 0;
  virtual void didBecomeFocusedWithIndexPath(ZQPaneIndexPath) {}
  virtual void screenNumberTo1FromNumber(uint64_t number, ZQPaneIndexPath indexPath) = 0;
  virtual void updateLiveScreenYUVData() = 0;
  virtual void willDragCellWithGestureRecognizer(QPointF position) = 0;
  virtual void startDragCellWithGestureRecognizer(QPointF position) = 0;
  virtual void didDragCellWithGestureRecognizer(QPointF position) = 0;
  virtual void cancelledDragCellWithGestureRecognizer(QPointF position) = 0;
  virtual void refreshCellWithIndexPath(ZQPaneIndexPath indexPath) = 0;
  virtual void addButtonClickedWithIndexPath(ZQPaneIndexPath) {}
  virtual void fullScreenModel() = 0;
  virtual void switchProtocolForIPCSDK2PlaybackWithIndexPath(ZQPaneIndexPath) {}
  virtual void onEnterFishEyeModelButtonClick(QPushButton *button) = 0;
  virtual void startPanGestureMove(QPointF point) = 0;
  virtual void didPanGestureMoveOffset(QPointF point) = 0;
  virtual void endPanGestureMove(QPointF point) = 0;
};

// A pane's title over its picture, white on a dark outline so that it reads
// on a light picture as on a dark one. Given in its parts (setTitle), the
// line gives way as zqFitPaneTitle says where the label is narrower than it:
// the bit rate first, then the stream; the camera's name is cut with "…"
// only where it alone is wider. A text set whole (setText) is all name.
// text() stays the whole line.
//
// The title sits over the picture, so it is painted again with every new
// picture: it is drawn once into an image when its text, font, colour,
// alignment or size changes, and each paint only lays that image over the
// picture (source-over) where the title has ink; it paints no background.
class ZQPaneTitleLabel : public QLabel {
 public:
  explicit ZQPaneTitleLabel(QWidget *parent = nullptr);
  // The name, the stream and the rate; text() becomes the whole line.
  void setTitle(const zq_live::ZQPaneTitleParts &parts);
  // The parts of what text() says now: those given to setTitle unless a
  // text was set whole since.
  zq_live::ZQPaneTitleParts titleParts() const;
  // The line as drawn in the label's width now.
  QString shownText() const;
  // How many times the title was drawn into its image (tests: once for a
  // title, however many pictures pass under it).
  int renders() const { return renders_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  // The title with its outline at the label's size in device pixels, as
  // one premultiplied image; drawn again only when what it shows changed.
  // False where it shows nothing.
  bool rendered();

  struct Look {
    QString text;
    zq_live::ZQPaneTitleParts parts;
    QFont font;
    QColor colour;
    int alignment = 0;
    QSize size;
    qreal pixelRatio = 0;
    bool operator==(const Look &) const = default;
  };
  zq_live::ZQPaneTitleParts parts_;
  QString partsLine_;  // the line they make
  Look look_;
  QImage title_;  // premultiplied: what it adds, and as alpha what it covers
  // Where, in device pixels, the title changes what lies under it.
  QRect ink_;
  int renders_ = 0;
};

class ZQLiveCollectionViewCell : public QWidget, public ZQAirPlayerViewDelegate {
  Q_OBJECT
 public:
  static constexpr int kDragPressMs = 150;

  explicit ZQLiveCollectionViewCell(QWidget *parent = nullptr);
  ~ZQLiveCollectionViewCell() override;

  // Binding; `screenLongSide`/`screenShortSide` default to the screen's.
  void cellSetDelegate(ZQLiveCollectionViewCellDelegate *delegate, uint64_t screenNumbersState,
                       ZQPaneIndexPath indexPath, std::shared_ptr<ZQLiveCellBean> liveCellBean,
                       bool isShowPTZControl, uint64_t currentScreenNumbersState);
  void loadingWhileChangeStream();
  // The error cover's button text: 重试, or the way on that a refusal
  // names; the button is placed anew for it.
  void setRefreshAction(const QString &text);
  // The pane's stream starts again at the person's word: its message and
  // bit rate go, the loading cover says `text` (connecting) over no picture.
  void showConnecting(const QString &text);
  void setOffLineLabelSize(uint64_t count);
  void refreshBorderLayerWithSize(QSize size);
  void updateRightMarkStatus();
  void resumeZoom();
  void setSelected(bool selected);
  void updateConstraitWithInsetWidth(double inset);
  // The owner's render tick: the record's current picture into the renderer.
  bool drawCurrentPicture();

  // Gestures.
  void singleTap(QPointF position);
  void doubleTap();
  // The drag long press; Began only when admitted (false otherwise).
  bool handleLongPress(zq_live::ZQPaneDragState state, QPointF position);
  // Asked when the player view's pan begins with its translation so far:
  // true when the pan is cancelled and the grid pages instead.
  bool panShouldGiveWayToPaging(QPointF translation) const;

  // Buttons.
  void onRefreshButtonClicked();
  void onfullScreenButtonClicked();
  void onSwitchProtocolButtonClicked();
  void onFishEyeModelButtonClicked();
  void onAddButtonClicked();

  // ZQAirPlayerViewDelegate
  void updateScreenYUVData() override;
  void airPlayStartPanGestureMove(ZQBowlPoint p) override;
  void airPlaydidPanGestureMoveOffset(ZQBowlPoint p) override;
  void airPlayendPanGestureMove(ZQBowlPoint p) override;
  void setPTZZoomScaleWithScale(double scale, int currentPtzCmd, int ptzCmd) override;
  void ptzStopDelegate() override;

  // State read back by owners and tests.
  ZQLiveCollectionViewCellDelegate *delegate() const { return delegate_; }
  const std::shared_ptr<ZQLiveCellBean> &liveCellBean() const { return liveCellBean_; }
  ZQPaneIndexPath indexPath() const { return indexPath_; }
  int64_t index() const { return index_; }
  uint64_t screenNumberState() const { return screenNumberState_; }
  uint64_t currentScreenNumbersState() const { return currentScreenNumbersState_; }
  bool isSelected = false;
  double borderWidth() const { return borderWidth_; }
  QColor borderColour() const { return borderColour_; }
  double insetWidth() const { return insetWidth_; }
  // Where the title starts from the pane's left edge and where it ends at
  // the latest from its right edge (6 each unless the grid moves them clear
  // of a tool column over the pane).
  // `bottom`: the strip stands that far above the pane's bottom edge.
  void setTitleEnds(int left, int right, int bottom = 0);
  int titleLeft() const { return titleLeft_; }
  int titleRight() const { return titleRight_; }
  int precenttageToTopHight = 8;
  int indicateWidth = 20, indicateheight = 20;

  QWidget *containView = nullptr;
  ZQPanePlayerView *playerView = nullptr;
  QWidget *coverView = nullptr;   // tag 1001
  QWidget *coverView3 = nullptr;  // tag 1002
  QLabel *errorLabel = nullptr;   // tag 1003
  QPushButton *refreshButton = nullptr;
  QPushButton *addButton = nullptr;
  ZQPaneSpinner *indicatorView = nullptr;
  QLabel *percentageLable = nullptr;
  ZQPaneTitleLabel *infoLabel = nullptr;
  QLabel *deviceOffLineLabel = nullptr;
  QPushButton *videoButton = nullptr;
  QPushButton *intercomButton = nullptr;
  QPushButton *fullScreenButton = nullptr;
  QPushButton *switchProtocolButton = nullptr;
  QPushButton *fishEyeModelButton = nullptr;
  PTZControlView *ptzControlView = nullptr;
  zq_live::ZQPanePtzControl &ptz() { return *ptz_; }
  bool spinnerRunning() const;
  // The render tick's record that the offline label hid the spinner and
  // the percentage, so that they come back as they were once it is online.
  bool offlineHidLoading = false;
  // The offline mark and the protocol-switch link clear of what the covers
  // show now: over the error cover the mark takes the error text's line
  // (under the refresh button) and the link goes under the text however
  // many lines it wraps to; over the loading cover the mark sits above the
  // spinner. Layout runs it; so must whoever changes the covers or the text.
  void placeCoverMarks();
  // The bowl view's picture as the snapshot writers take it: JPEG at the
  // highest quality; empty when the pane shows no bowl.
  std::vector<uint8_t> bowlSnapshotJpeg();

  // Settings and the app-wide flags; the stores unless replaced (tests).
  std::function<int64_t()> readPlayStyle;
  std::function<void()> resetPlayTime;  // every touch restarts the play-time allowance
  // The screen's sides in points, for the 16-pane placement; the screen's
  // unless set.
  double screenLongSide = 0, screenShortSide = 0;

 protected:
  void resizeEvent(QResizeEvent *event) override;
  // Over a title cut with an ellipsis, the whole title as a tooltip.
  bool event(QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void buildViews();
  void layoutViews();
  // The title's strip along the bottom, clear of the marks shown now; soon:
  // once the events posted so far are handled.
  void placeTitle();
  void placeRecordingMark();
  void placeTitleSoon();
  void startDragPress();
  void stopDragPress();
  void touched();

  ZQLiveCollectionViewCellDelegate *delegate_ = nullptr;
  std::shared_ptr<ZQLiveCellBean> liveCellBean_;
  ZQPaneIndexPath indexPath_;
  int64_t index_ = 0;
  uint64_t screenNumberState_ = 1;
  uint64_t currentScreenNumbersState_ = 1;
  double borderWidth_ = 0.5;
  QColor borderColour_ = Qt::white;
  double insetWidth_ = 0.5;
  static constexpr int kTitleEnd = 6;
  int titleLeft_ = kTitleEnd, titleRight_ = kTitleEnd, titleBottom_ = 0;
  bool titlePlacing_ = false;
  // The pane count the offline label's font was last sized for (0: none).
  uint64_t offLineLabelSizedFor_ = 0;
  std::unique_ptr<zq_live::ZQPanePtzControl> ptz_;
  // The drag's long press, on the main loop's clock.
  std::shared_ptr<platform::Timer> dragPressTimer_;
  QPointF pressAt_;
  bool pressing_ = false;
  bool dragging_ = false;
};

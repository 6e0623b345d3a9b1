#pragma once
// The playback screens' time line: the selected pane's recordings drawn as
// spans coloured by record type along a horizontal scale, the focus
// segment's spans over them, a base line with ticks and hour labels at the
// pane's graduation, kept right across the device's daylight saving. The
// moment under the middle of the screen is the playing position; a pan
// moves the scale and tells the delegate each step, and the owners zoom it
// through `setHalfHourWidth`. What is drawn is the time scale's draw list
// (app/playback/zq_time_line_scale.h); this view feeds it and paints it.

#include <QPointF>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_time_line_scale.h"

class ZQTimeLineView;

class ZQTimeLineViewDelegate {
 public:
  virtual ~ZQTimeLineViewDelegate() = default;
  // The offset was set (by a pan, a zoom or the screen).
  virtual void timeLine(ZQTimeLineView *line, double offset) = 0;
  // A pan moved the line by `translation` (x) since its last step; `state`
  // 1 began, 2 changed, 3 ended.
  virtual void timeLine(ZQTimeLineView *line, QPointF translation, int state) = 0;
};

class ZQTimeLineView : public QWidget {
  Q_OBJECT

 public:
  explicit ZQTimeLineView(QWidget *parent = nullptr);

  // Sets the line up again for its frame: a slot of an eighth of its width
  // (through the zoom setter), no focus spans, the base line at its bottom,
  // no local recording mark.
  void initialize();

  double xOffset() const { return xOffset_; }
  // Stores the offset and tells the delegate.
  void setXOffset(double offset);
  double yOffset() const { return yOffset_; }
  // Also moves the base line until the next drawing places it again.
  void setYOffset(double offset);
  int64_t nowHour = 0;  // stored only

  // The slot width: points between two ticks. A new width rescales the
  // selected pane's spans, the local recording mark and the offset by new /
  // old, except from a width at a zoom limit (a quarter of the screen width
  // or more, a sixteenth or less, with a pane selected), where it is logged
  // and only stored; a width equal to the tick height is ignored.
  double halfHourWidth() const { return halfHourWidth_; }
  void setHalfHourWidth(double width);

  void setRecordModel(std::shared_ptr<zq_playback::ZQPlaybackModel> model) {
    recordModel_ = std::move(model);
  }
  void setDelegate(ZQTimeLineViewDelegate *delegate) { delegate_ = delegate; }
  ZQTimeLineViewDelegate *delegate() const { return delegate_; }
  // The mark of a running local recording: kept and rescaled, not drawn.
  void setIsClipRecord(bool clip);
  bool isClipRecord() const { return isClipRecord_; }
  // Sets the start and the end.
  void setClipRecordStart(double xOffset);
  void setClipRecordEnd(double xOffset) { clipRecordEnd_ = xOffset; }
  double clipRecordStart() const { return clipRecordStart_; }
  double clipRecordEnd() const { return clipRecordEnd_; }
  // The segment playing screen's look: every recorded span in one colour.
  bool isSectionPlay = false;
  // Pairs (start offset, width) of the segment in focus, drawn over the
  // pane's spans; filled by the owner, emptied by `initialize`.
  std::vector<double> focusOffsetRecordList;

  // The stretch of the view, from `left` to `right`, that the line is drawn
  // in: the time bar's own views (its date and time labels, its buttons)
  // stand over the ends. The whole view unless set; an hour label is drawn
  // only where it fits wholly.
  void setDrawnRange(double left, double right);
  std::pair<double, double> drawnRange() const;
  // segment playing: a stretch, from `left` to `right`, that no hour label
  // is drawn over (the date and time standing over the middle of the
  // line); none: labels wherever they fit.
  void setLabelGap(std::optional<std::pair<double, double>> gap) {
    labelGap_ = gap;
    update();
  }
  std::optional<std::pair<double, double>> labelGap() const { return labelGap_; }

  // What a drawing pass paints now: the scale's draw list for the selected
  // pane, its labels those that fit the drawn stretch.
  zq_playback::ZQTimeLineDrawList drawList() const;
  // The width the middle is taken from (the screen's, less the notch's
  // insets in landscape).
  static double centreWidth();

  // search: the widths the playback model's search window is read from,
  // for its queue threads: the screen's width and `halfHourWidth` as of the
  // line's last change, in a record that outlives the view.
  zq_playback::ZQPlaybackModel::TimeLineBlock widthsForModel() const;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  bool event(QEvent *event) override;

 private:
  zq_playback::ZQPlaybackModel::Pane selectedPane_() const;
  // The pan recogniser: a press starts it, the first move begins it.
  void panPressed_(QPointF at);
  void panMovedTo_(QPointF at);
  void panReleased_(QPointF at);
  void panCancelled_();

  std::weak_ptr<zq_playback::ZQPlaybackModel> recordModel_;
  ZQTimeLineViewDelegate *delegate_ = nullptr;
  double xOffset_ = 0, yOffset_ = 0;
  double halfHourWidth_ = 0;  // 0: not laid out yet
  double offsetY_ = 0;        // the base line
  double heightHour_ = 0, heightHalfHour_ = 0;
  bool isClipRecord_ = false;
  double clipRecordStart_ = 0, clipRecordEnd_ = 0;
  std::optional<QPointF> panPress_;
  bool panning_ = false;
  double panLastX_ = 0;
  std::optional<std::pair<double, double>> drawnRange_;
  std::optional<std::pair<double, double>> labelGap_;

  struct PublishedWidths;
  void publishWidths_();
  std::shared_ptr<PublishedWidths> publishedWidths_;
};

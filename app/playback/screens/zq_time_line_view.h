#pragma once
// The playback screens' time line: the selected pane's recordings drawn as
// spans along a horizontal scale that a pan moves. The screens keep the
// scale's meaning (the x offset of a time, the minutes one half-hour width
// stands for); the view keeps its offset and width, draws, and tells its
// delegate of every move. The middle line the offset stands under is the
// time bar's, at the middle of the view.
//
// Drawing: an x offset o lies at middle + xOffset − o, so later times are
// to the right; a span is (start offset, width, file type) from the
// selected pane's `offsetRecordList` (or the segment screen's own list),
// coloured by type; ticks every graduation, labelled with the time of day
// when the screen has told the view its zero clock.

#include <QColor>
#include <QPointF>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/playback/zq_playback_model.h"

class ZQTimeLineView;

class ZQTimeLineViewDelegate {
 public:
  virtual ~ZQTimeLineViewDelegate() = default;
  // The offset was set (by a pan or by the screen).
  virtual void timeLine(ZQTimeLineView *line, double offset) = 0;
  // A pan moved the line by `translation`; `state` 1 began, 2 moved, 3 ended.
  virtual void timeLine(ZQTimeLineView *line, QPointF translation, int state) = 0;
};

class ZQTimeLineView : public QWidget {
  Q_OBJECT

 public:
  explicit ZQTimeLineView(QWidget *parent = nullptr);

  // Sets the line up again for its frame.
  void initialize();

  double xOffset() const { return xOffset_; }
  // Stores the offset and tells the delegate.
  void setXOffset(double offset);

  // Points the screens pair with one graduation (a pane's minutes); a view
  // width / 8 at first. A new width rescales the selected pane's spans, the
  // clip mark and the offset by new / old; past the scale's ends (60
  // minutes below a sixteenth of the screen, 5 minutes above a quarter) it
  // logs and keeps them.
  double halfHourWidth() const { return halfHourWidth_; }
  void setHalfHourWidth(double width);

  void setRecordModel(std::shared_ptr<zq_playback::ZQPlaybackModel> model) {
    recordModel_ = std::move(model);
  }
  void setDelegate(ZQTimeLineViewDelegate *delegate) { delegate_ = delegate; }
  ZQTimeLineViewDelegate *delegate() const { return delegate_; }
  // The mark of a running local recording, from `clipRecordStart` on.
  void setIsClipRecord(bool clip);
  void setClipRecordStart(double xOffset);
  bool isClipRecord() const { return isClipRecord_; }
  double clipRecordStart() const { return clipRecordStart_; }
  bool isSectionPlay = false;  // set by the segment playing screen
  // The segment playing screen's spans (three numbers each, as a pane's),
  // drawn instead of the selected pane's while `isSectionPlay`.
  std::vector<double> sectionOffsetRecordList;
  // The date at offset 0 (the screen's zero clock), for the tick labels;
  // none: ticks without labels.
  void setZeroClock(std::optional<double> zeroClock);

  // The stretch of the view, from `left` to `right`, that the line is drawn
  // in: the time bar's own views (its date and time labels, its buttons)
  // stand over the ends. The whole view unless set; an hour label is drawn
  // only where it fits wholly.
  void setDrawnRange(double left, double right);
  std::pair<double, double> drawnRange() const;

  // A span's colour by record type.
  static QColor spanColor(int fileType);

  // The pan's three steps (the gesture recogniser calls them; tests too).
  void panBegan(QPointF at);
  void panMoved(QPointF at);
  void panEnded(QPointF at);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  // The spans drawn now and the graduation they are at.
  std::vector<double> spans_() const;
  int gradution_() const;
  void drawTicks_(class QPainter &painter, double middle, double left, double right);

  std::weak_ptr<zq_playback::ZQPlaybackModel> recordModel_;
  ZQTimeLineViewDelegate *delegate_ = nullptr;
  double xOffset_ = 0;
  double halfHourWidth_ = 0;  // 0: not laid out yet
  bool isClipRecord_ = false;
  double clipRecordStart_ = 0;
  std::optional<double> zeroClock_;
  QPointF panLast_;
  std::optional<std::pair<double, double>> drawnRange_;

 public:
  // segment playing: a stretch, from `left` to `right`, that no hour label
  // is drawn over (the date and time standing over the middle of the
  // line); none: labels wherever they fit.
  void setLabelGap(std::optional<std::pair<double, double>> gap) {
    labelGap_ = gap;
    update();
  }
  std::optional<std::pair<double, double>> labelGap() const { return labelGap_; }

 private:
  std::optional<std::pair<double, double>> labelGap_;

  // search: the widths the playback model's search window is read from,
  // for its queue threads: the screen's width and `halfHourWidth` as of the
  // line's last change, in a record that outlives the view.
 public:
  zq_playback::ZQPlaybackModel::TimeLineBlock widthsForModel() const;

 private:
  struct PublishedWidths;
  void publishWidths_();
  std::shared_ptr<PublishedWidths> publishedWidths_;
};

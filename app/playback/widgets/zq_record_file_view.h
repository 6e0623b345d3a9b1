#pragma once
// The segment screen's record strip: where one channel's recordings lie
// along a day, which of them the automatic search found, which lie in the
// range the sliders mark and which belong to the segment in focus, over a
// base line with ticks and labels at the strip's own graduation. A pan
// scrolls it and a tap is reported, both to the delegate. What it paints
// is the strip's draw list (app/playback/zq_record_file_strip.h).

#include <QFont>
#include <QPointF>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "app/playback/zq_play_data_bean.h"
#include "app/playback/zq_recording_view_data_bean.h"
#include "app/playback/zq_time_line_scale.h"

class ZQRecordFileView;

// Each operation reaches only a delegate that overrides it: the others do
// nothing.
class ZQRecordFileViewDelegate {
 public:
  virtual ~ZQRecordFileViewDelegate() = default;
  // A pan moved the strip by `translation` (x) since its last step; `state`
  // 1 began, 2 changed, 3 ended.
  virtual void recordFileView(ZQRecordFileView *, QPointF /*translation*/, int /*state*/) {}
  virtual void recordFileView(ZQRecordFileView *, double /*offset*/) {}
  virtual void recordFileViewTapState(ZQRecordFileView *, int64_t /*state*/) {}
};

class ZQRecordFileView : public QWidget {
  Q_OBJECT

 public:
  using Date = double;
  explicit ZQRecordFileView(QWidget *parent = nullptr);

  // Sets the strip up for its frame (a slot of an eighth of the middle's
  // width while it has none).
  void initialize();

  // Pairs (start offset, width) of the automatic search's recordings, of
  // every recording of the range, and of those in the sliders' range.
  std::vector<double> autoSearchFileList, videoRecordList, updateRecordList;
  ZQRecordFileViewDelegate *delegate = nullptr;
  int32_t gradutionState = 30;
  QFont font;
  bool isLandScreen = false;
  bool isFocus = false;       // draw the segment in focus
  bool isAutoSearch = false;  // the search's and the range's lists, not every recording
  std::shared_ptr<ZQPlayDataBean> playDataBean;             // the segment in focus
  std::optional<Date> sectionDate;                          // the day shown
  std::shared_ptr<ZQRecordingViewDataBean> recordCellBean;  // stored only

  double xOffset() const { return xOffset_; }
  // Stores the offset and tells the delegate.
  void setXOffset(double offset);
  double halfHourWidth() const { return halfHourWidth_; }
  // Stores the width unless it is the tick height; nothing is rescaled.
  void setHalfHourWidth(double width);

  // The x offset of `date` from the midnight that starts `sectionDate`'s day.
  double xOffsetFromAbsDate(Date date) const;
  // Rebuilds the lists from the automatic search's records, the segment's
  // records and those of the sliders' range (none: the mask is hidden);
  // `segment` becomes the segment in focus.
  void changeRecordFileViewColor(const std::shared_ptr<ZQPlayDataBean> &segment,
                                 const std::shared_ptr<ZQPlayDataBean> &mask,
                                 const ZQFindData::List &videoList);
  // The same with the records of the sliders' range given as a list.
  void changeRecordFileViewColor(const std::shared_ptr<ZQPlayDataBean> &segment,
                                 const std::optional<ZQFindData::List> &maskRecords,
                                 const ZQFindData::List &videoList);

  // What a drawing pass paints now.
  zq_playback::ZQTimeLineDrawList drawList() const;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  double centreWidth_() const;
  double sectionMidnight_() const;
  double xOffset_ = 0;
  double halfHourWidth_ = 0;
  double offsetY_ = 0, heightHour_ = 0, heightHalfHour_ = 0;
  std::optional<QPointF> press_;
  bool panning_ = false;
  double panLastX_ = 0;
};

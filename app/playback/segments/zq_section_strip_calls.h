#pragma once
// What the segment overview's other panels ask of the record strip (its
// view, scale and centre, the segment drawn on it, its parts' frames and
// the views the bars show and hide). The panel implements it; the overview
// hands it once, at its set-up, to the panels that need it (their Peers),
// so that no panel asks it through the screen.

#include <memory>
#include <optional>

class QWidget;
class ZQPlayDataBean;
class ZQRecordFileView;

class ZQSectionStripCalls {
 public:
  using Date = double;  // seconds since 1970

  // The strip's view (its day, scale and pane are set on it).
  virtual ZQRecordFileView *recordFileView() = 0;
  // The strip's panel and its bottom ground (the bars show and hide them).
  virtual QWidget *timeBgView() = 0;
  virtual QWidget *bottomBgView() = 0;
  // The layouts' parts: the strip with its panel, and the mask.
  virtual void setRecordFileAndTimeFrameWithIsPortrait(bool portrait) = 0;
  virtual void setMaskViewFrameWithIsPortrait(bool portrait) = 0;
  // The scale follows the level's range.
  virtual void updateRecordFileViewHalfHourWidthAndGradutionState() = 0;
  // The time at the strip's centre, set; and the one the level's first and
  // last segments put there.
  virtual void setMiddleDate(std::optional<Date> date) = 0;
  virtual std::optional<Date> middleDateFromFirstPlayDataBeanAndLastPlayDataBean() const = 0;
  // The segment drawn on the strip.
  virtual void timeToSpaceWithSelectPlayDataBean(const std::shared_ptr<ZQPlayDataBean> &segment,
                                                 bool isNeedUpdate, bool isShowMaskView,
                                                 bool isShowAutoFile) = 0;

 protected:
  ~ZQSectionStripCalls() = default;
};

#pragma once
// The segment overview's record strip as a panel of its own: the strip's
// scale for the level's range, the bars of the level centred on its
// middle, the two sliders with their lines and the times under them; moving
// and pinching the strip, the search of the part of the day that comes into
// view, and the adjustment mode (the dimming mask with its range title and
// tips, cancel and OK). The overview owns it, places it through its frame
// functions and answers the few questions of ZQSectionStripHost; the
// scale, gestures and OK are the Qt-free rules of zq_section_strip_*.h.
// Main thread only.

#include <QObject>
#include <QPushButton>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/vextal_time.h"
#include "app/playback/segments/zq_section_strip_calls.h"
#include "app/foundation/zq_find_data.h"
#include "app/playback/widgets/zq_record_file_view.h"
#include "app/playback/screens/zq_record_pinch.h"
#include "app/playback/zq_section_cut.h"
#include "app/playback/zq_section_record_search.h"
#include "app/playback/zq_section_strip_scale.h"

class QLabel;
class QTimer;
namespace zq_playback {
class ZQSectionStripPinch;
}

// What the strip reads of the overview and asks of it.
class ZQSectionStripHost {
 public:
  using Records = ZQFindData::List;
  using Segments = zq_playback::ZQSectionSegments;
  using Date = double;

  // The slice of the overview's state the strip is drawn for.
  struct Level {
    tagVEXTALTime start{}, end{};  // the current level's range
    uint64_t count = 4;            // its segments, 4 or 9
    Date zeroClock = 0;            // midnight of the range's first day
    int64_t row = 0;               // the selected segment
    bool landscape = false;
  };

  virtual ~ZQSectionStripHost() = default;
  virtual Level stripLevel() const = 0;
  // The segments of the current level, in grid order.
  virtual Segments segments() const = 0;
  // The records of the whole current level; none before the first search
  // answered.
  virtual std::optional<Records> stripLevelRecords() const = 0;
  // The records the strip shows: the first search's, widened as it moves.
  virtual Records autoSearchFileList() const = 0;
  // The deferred search of the window the strip shows (none without a pane).
  virtual void stripScheduleSearch(zq_playback::ZQSectionRecordSearch::Window window,
                                   std::function<void()> done) = 0;
  virtual Date deviceNow() const = 0;
  // The adjustment opened (the bars make room for it) or closed (the bars
  // back, their landscape countdown restarted).
  virtual void stripAdjustmentShown(bool shown) = 0;
  // OK chose a new range ("yyyy-MM-dd HH:mm:ss" texts).
  virtual void resetTimeSectionWithStartTime(const std::string &start, const std::string &end) = 0;
};

class ZQSectionStripPanel : public QObject,
                            public ZQRecordFileViewDelegate,
                            public ZQSectionStripCalls {
  Q_OBJECT

 public:
  using Records = ZQSectionStripHost::Records;
  using Segments = ZQSectionStripHost::Segments;
  using Segment = std::shared_ptr<ZQPlayDataBean>;
  using Date = double;

  // The views are made on first use, as children of `view`.
  ZQSectionStripPanel(QWidget *view, ZQSectionStripHost &host);
  ~ZQSectionStripPanel() override;

  // State.
  std::optional<Date> middleDate;  // the time at the strip's centre
  void setMiddleDate(std::optional<Date> date) override { middleDate = date; }
  Date screenBeginDate = 0, screenEndDate = 0;  // the part of the day the strip shows
  tagVEXTALTime leftSliderTime{}, rightSliderTime{};

  // The views, made on first use.
  QWidget *timeBgView() override;
  ZQRecordFileView *recordFileView() override;
  QWidget *maskView();
  QLabel *maskTipsLabelOne();
  QLabel *maskTipsLabelTwo();
  QPushButton *timeChangeButton();
  QWidget *bottomBgView() override;
  QPushButton *bottomCancleButton();
  QPushButton *bottomOKButton();
  QLabel *leftLineImageView();
  QLabel *rightLineImageView();
  QPushButton *leftButton();
  QPushButton *rightButton();

  // The layouts' parts: the strip with its panel, and the mask.
  void setRecordFileAndTimeFrameWithIsPortrait(bool portrait) override;
  void setMaskViewFrameWithIsPortrait(bool portrait) override;

  // The scale.
  // The strip's usable width now.
  double stripWidth() const;
  void updateRecordFileViewHalfHourWidthAndGradutionState() override;
  std::optional<Date> middleDateFromFirstPlayDataBeanAndLastPlayDataBean() const override;
  void timeToSpaceWithSelectPlayDataBean(const Segment &segment, bool isNeedUpdate,
                                         bool isShowMaskView, bool isShowAutoFile) override;
  // The records between the sliders while the mask is shown; else none.
  std::optional<Records> updateLeftSliderAndRightSliderRecordFiles() const;
  void updateRecordFileView();
  void updateScreenBeginDatewAndEndDate();
  void updateVideoFile();

  // The adjustment mode.
  void showBottomBgViewAndMaskView();
  void hideBottomBgViewAndMaskView();
  void buttonRestoreAndHideLineImageView();
  void leftCancleButtonClick(QPushButton *sender);
  void rightOKButtonClick(QPushButton *sender);
  // A slider pan moved by `translation` since its last step (state 1 began,
  // 2 changed, 3 ended, 4 cancelled). True when the step was used up (a
  // pan recogniser's translation set back to 0); a refused step keeps
  // counting from where the slider stands.
  bool leftButtonHandlePan(double translation, int state);
  bool rightButtonHandlePan(double translation, int state);
  void leftButtonLongPress(int state);
  void rightButtonLongPress(int state);
  void leftButtonLargenAndShowLeftLineImageView();
  void rightButtonLargenAndShowRightLineImageView();
  // A pinch of the strip; its scale is set back to 1 on a step.
  void handlePinch(ZQPinchGestureRecognizer &gesture);

  // ZQRecordFileViewDelegate
  void recordFileView(ZQRecordFileView *view, QPointF translation, int state) override;
  void recordFileView(ZQRecordFileView *view, double offset) override;
  void recordFileViewTapState(ZQRecordFileView *view, int64_t state) override;

  // A range title as rich text: the styled runs in their colours and
  // sizes, the rest in `plainColour`; and the label over a button that
  // shows its title so.
  static QString styledTitle(const std::string &title, const QString &plainColour,
                             const std::vector<zq_playback::ZQSectionTitleRun> &runs);
  static QLabel *titleLabelOf(QPushButton *button);

 protected:
  // The strip's pinch and wheel, the sliders' presses, drags and long presses.
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void installSliderGestures_(QPushButton *slider);
  void placeSliders_(double leftX, double rightX);
  void setTimeChangeButtonTitle_();

  QWidget *const view_;
  ZQSectionStripHost &host_;
  std::unique_ptr<zq_playback::ZQSectionStripPinch> pinch_;
  QWidget *timeBgView_ = nullptr;
  ZQRecordFileView *recordFileView_ = nullptr;
  QWidget *maskView_ = nullptr;
  QLabel *maskTipsLabelOne_ = nullptr;
  QLabel *maskTipsLabelTwo_ = nullptr;
  QPushButton *timeChangeButton_ = nullptr;
  QWidget *bottomBgView_ = nullptr;
  QPushButton *bottomCancleButton_ = nullptr;
  QPushButton *bottomOKButton_ = nullptr;
  QLabel *leftLineImageView_ = nullptr;
  QLabel *rightLineImageView_ = nullptr;
  QPushButton *leftButton_ = nullptr;
  QPushButton *rightButton_ = nullptr;
  // A slider's press: where the pan started and how far it has been used.
  struct SliderPress {
    QPushButton *slider = nullptr;
    double lastX = 0;
    bool moved = false;
  } sliderPress_;
  ZQPinchGestureRecognizer touchPinch_;
  QTimer *longPressTimer_ = nullptr;
  bool longPressed_ = false;
  // The deferred search's answer arrives only while the panel lives.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

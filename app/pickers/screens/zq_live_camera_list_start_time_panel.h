#pragma once
// The playback picker's start time: the time button under the head bar
// opens the date-time panel over a dimming view, the calendar marks the
// days of the shown month on which the chosen channels recorded (a month
// search on a global queue, its days handed back on the main queue) and
// its wheels' OK makes the start time the hand-off gives the recordings
// screen. A late search finds the panel or the calendar gone and drops
// its days. Main thread otherwise.

#include <QObject>
#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/devices/zq_channel_month_search.h"
#include "app/devices/zq_live_camera_list_rules.h"
#include "app/playback/widgets/zq_custom_calendar_title_view.h"
#include "app/playback/widgets/zq_custom_calendar_view.h"
#include "app/playback/widgets/zq_custom_time_picker_view.h"

class ZQLiveCameraListStartTimePanel : public QObject,
                                       public ZQCustomTimePickerViewDelegate,
                                       public ZQCustomCalendarTitleViewDelegate {
 public:
  // What the start time needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The panel opens only over checked channels; these are searched.
    virtual bool hasCheckedChannels() = 0;
    virtual std::vector<zqdevices::ZQMonthChannel> monthChannels() = 0;
    // The event-type list's all-types button, for the record-list types.
    virtual bool allTypesSelected() = 0;
    virtual bool isLandscape() = 0;
    // The landscape frames before the panel shows, and a layout after the
    // month changed the panel's height.
    virtual void applyLandscapeFrames() = 0;
    virtual void layOutAgain() = 0;
    // The tree takes no touches while the panel is shown.
    virtual void setTreeTakesTouches(bool takes) = 0;
  };

  // In `screen`, closed, the start time now.
  ZQLiveCameraListStartTimePanel(QWidget *screen, std::unique_ptr<Host> host);
  ~ZQLiveCameraListStartTimePanel() override;
  ZQLiveCameraListStartTimePanel(const ZQLiveCameraListStartTimePanel &) = delete;
  ZQLiveCameraListStartTimePanel &operator=(const ZQLiveCameraListStartTimePanel &) = delete;

  void timeButtonClick();
  void dismissCalendar();  // a tap on the dimming view
  void searchMonthRecord();
  void tureDatePickerWithTime(const std::string &time) override;
  void cancelDatePicker() override {}  // the wheels never send it
  void hiddenCalecdarView() override;
  void jumpToPreviousMonth() override;
  void jumpToNextMonth() override;
  void calculateCurrentMonthRows();

  // The time button and the panel from the screen's frames; `bounds` is
  // the screen's, which the dimming view covers.
  void layout(const zqdevices::ZQLivePickerFrames &frames, const QRect &bounds, bool landscape);
  // A shown panel and its dimming view stay over everything.
  void keepOnTop();

  // The start time ("yyyy-MM-dd HH:mm:ss", then the calendar's date and
  // the wheels' time joined by a blank) and the panel's extra height for a
  // six-row month.
  std::string time;
  double extraHeight = 0;
  // One channel's month; tests replace it. Empty: the recordings' query.
  zqdevices::ZQChannelMonthQuery monthQuery;

  QPushButton *timeButton = nullptr;
  QWidget *blackView = nullptr;
  QWidget *dateTimeView = nullptr;
  ZQCustomCalendarView *calendarView = nullptr;
  ZQCustomCalendarTitleView *calendarTitleView = nullptr;
  ZQCustomTimePickerView *datePickerView = nullptr;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void showPanel_(bool shown);
  void monthChanged_();

  std::unique_ptr<Host> host_;
  // Queued work holds the panel weakly.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

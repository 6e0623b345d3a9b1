#pragma once
// The recording channel picker's date-time panel over a dimming view: it
// opens on the day of the wheels' default (now less four hours), its
// calendar marks the days of the shown month on which the picked channel
// recorded (a month query on a global queue, its days handed back on the
// main queue and dropped by a panel gone or a calendar showing another
// month), the title bar turns the months and closes it, a tap on the
// dimming view closes it too, and the wheels' OK hands the chosen day and
// time to the screen. The tree takes no touches while it is shown. Main
// thread otherwise.

#include <QObject>
#include <QRect>
#include <QWidget>
#include <memory>
#include <string>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/playback/widgets/zq_custom_calendar_title_view.h"
#include "app/playback/widgets/zq_custom_calendar_view.h"
#include "app/playback/widgets/zq_custom_time_picker_view.h"
#include "app/playback/zq_recordings_screen_camlist.h"

class ZQRecordingCameraListDateTimePanel : public QObject,
                                           public ZQCustomTimePickerViewDelegate,
                                           public ZQCustomCalendarTitleViewDelegate {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The channel whose recorded days are marked; nil: nothing is asked.
    virtual std::shared_ptr<ZQChannelInfoBean> pickedChannel() = 0;
    virtual void setContainerTakesTouches(bool takes) = 0;
    // The month shown changed, and with it maybe the panel's height.
    virtual void layOutAgain() = 0;
    // The wheels' OK: the calendar's day and the wheels' time, "y-M-d
    // HH:mm:ss" with the day's numbers not filled.
    virtual void startTimeChosen(const std::string &dayAndTime) = 0;
  };

  // In `screen`, closed.
  ZQRecordingCameraListDateTimePanel(QWidget *screen, std::unique_ptr<Host> host);
  ~ZQRecordingCameraListDateTimePanel() override;
  ZQRecordingCameraListDateTimePanel(const ZQRecordingCameraListDateTimePanel &) = delete;
  ZQRecordingCameraListDateTimePanel &operator=(const ZQRecordingCameraListDateTimePanel &) =
      delete;

  // The wheels' default: now less four hours, "yyyy-MM-dd HH:mm:ss".
  std::string getCurrentTime() const;
  // Opens the panel on the day of the wheels' default.
  void timeButtonClick();
  // Asks the picked channel's device for the calendar's month.
  void searchMonthRecord();
  void calculateCurrentMonthRows();
  void dismissCalendar();  // also a tap on the dimming view
  // Shown over everything, or hidden; the tree's touches are the caller's.
  void showPanel(bool shown);
  bool isShown() const { return !dateTimeView->isHidden(); }

  void tureDatePickerWithTime(const std::string &time) override;
  void cancelDatePicker() override {}  // the wheels never send it
  void hiddenCalecdarView() override;
  void jumpToPreviousMonth() override;
  void jumpToNextMonth() override;

  // The panel and its parts from the screen's frames; the dimming view
  // covers `bounds`.
  void layout(const zq_playback::ZQCameraListFrames &frames, const QRect &bounds, bool landscape);

  double extraHeight = 0;           // 50 while the shown month takes six week rows
  QWidget *blackView = nullptr;     // dims the screen under the panel
  QWidget *dateTimeView = nullptr;  // the panel
  ZQCustomTimePickerView *datePickerView = nullptr;
  ZQCustomCalendarView *calendarView = nullptr;
  ZQCustomCalendarTitleView *calendarTitleView = nullptr;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void monthChanged_();

  std::unique_ptr<Host> host_;
  // Queued work holds the panel weakly.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

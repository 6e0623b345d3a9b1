#pragma once
// The recordings screen's calendar: the panel over a dimmed cover that the
// search buttons open and close, the month shown with its days that hold
// recordings for the selected pane, the month steps, and the start time
// picked under it (in the device's daylight saving) that searches the pane
// again from there.
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/panes/zq_video_screen_state.h"
#include "app/playback/recordings/zq_recordings_cover_tap.h"
#include "app/playback/recordings/zq_recordings_laid_out_views.h"
#include "app/playback/recordings/zq_recordings_notices_asks.h"
#include "app/playback/recordings/zq_recordings_pane_search.h"
#include "app/playback/recordings/zq_recordings_side_slide.h"
#include "app/playback/recordings/zq_recordings_timer_switches.h"
#include "app/playback/recordings/zq_recordings_tool_taps.h"
#include "app/playback/screens/zq_calendar_bg_view.h"
#include "app/playback/screens/zq_chose_date_view.h"
#include "app/playback/widgets/zq_custom_calendar_title_view.h"
#include "app/playback/widgets/zq_custom_time_picker_view.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"

// What the calendar reads and calls on its screen.
class ZQRecordingsCalendarHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Date = double;  // seconds since 1970
  virtual ~ZQRecordingsCalendarHost() = default;
  // The screen's tool-bar set (null before the screen's set-up).
  virtual ZQrecordButton *tools() = 0;
  // The screen the panel is put in.
  virtual QWidget *screenView() = 0;
  virtual std::shared_ptr<zq_playback::ZQPlaybackModel> model() = 0;
  virtual Pane selectedPane() = 0;
  // The date chooser under the grid (its search button follows the panel),
  // the dimmed cover and the speed selector, made on first use.
  virtual ZQChoseDateView *choseTimeView() = 0;
  virtual QWidget *blackView() = 0;
  virtual ZQGraduationView *graduationView() = 0;
};

class ZQRecordingsCalendarPanel : public ZQCustomTimePickerViewDelegate,
                                  public ZQCustomCalendarTitleViewDelegate,
                                  public ZQRecordingsCalendarTap,
                                  public ZQRecordingsCalendarView {
 public:
  // The screen's state (the pane count and the layout modes) is read there;
  // it outlives the panel.
  ZQRecordingsCalendarPanel(std::unique_ptr<ZQRecordingsCalendarHost> host,
                            zq_live::ZQVideoScreenState &state);
  ~ZQRecordingsCalendarPanel() override;
  // What this panel asks of the others, each through the answering
  // panel's interface (none wired: the ask does nothing); they outlive
  // the panel. The screen wires them once.
  void wire(ZQRecordingsPaneSearch &search, ZQRecordingsSideSlide &sideSlide,
            ZQRecordingsCoverTap &coverTap);
  // The line stops following playback and shows the picked time.
  void wire(ZQRecordingsTimerSwitches &timers, ZQRecordingsLineRedraw &line);
  ZQRecordingsCalendarPanel(const ZQRecordingsCalendarPanel &) = delete;
  ZQRecordingsCalendarPanel &operator=(const ZQRecordingsCalendarPanel &) = delete;

  // Made on first use, this panel its parts' delegate.
  ZQCalendarBgView *dateTimeView() override;
  ZQCalendarBgView *madeDateTimeView() override { return dateTimeView_; }
  // A search button: opens a closed panel and closes an open one.
  void onSearchButtonClick() override;
  void searchMonthRecord();
  void cancelDatePicker() override;
  void tureDatePickerWithTime(const std::string &time) override;
  void hiddenCalecdarView() override;
  void jumpToPreviousMonth() override;
  void jumpToNextMonth() override;

  ZQCalendarBgView *dateTimeView_ = nullptr;

 private:
  // The panel shown or hidden, the search buttons and their picture
  // following it.
  void setShown_(bool shown);

  std::unique_ptr<ZQRecordingsCalendarHost> host_;
  zq_live::ZQVideoScreenState &state_;
  ZQRecordingsPaneSearch *search_ = nullptr;
  ZQRecordingsSideSlide *sideSlide_ = nullptr;
  ZQRecordingsCoverTap *coverTap_ = nullptr;
  ZQRecordingsTimerSwitches *timers_ = nullptr;
  ZQRecordingsLineRedraw *line_ = nullptr;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

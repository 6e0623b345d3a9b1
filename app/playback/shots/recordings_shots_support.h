#pragma once
// What the recordings screen's shots share: the tests' model with its panes
// on the shot's channels, a picture put into a pane as a decoded picture
// lands there, the screen filling a window of its own (the key window, so
// that its layout reads that size) over a given model, the display mode and
// layout flags given back after, its panes drawn as the render timer draws
// them, and a two-way audio whose device calls do nothing.

#include <QLayout>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "app/live/shots/live_shots_support.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/live/zq_voice_intercom_manager.h"
#include "app/playback/widgets/zq_custom_calendar_title_view.h"
#include "app/playback/widgets/zq_custom_calendar_view.h"
#include "app/playback/screens/zq_recordings_model_fake.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "platform/ui/screen_metrics.h"

struct RecordingsShot {
  QWidget *window;
  ZQRecordingsViewController *screen;
};

inline void recordingsShotFill(ZQRecordingViewDataBean &pane, const std::vector<uint8_t> &picture,
                               int width, int height) {
  zq_pane_pictures::fill(pane, picture, width, height);
  pane.hasVideoData = true;
}

// The display mode and the app-wide layout flags a shot sets, given back
// when its window (the parent) goes, so that the shots after it start
// afresh.
class RecordingsShotLayoutState : public QObject {
 public:
  using QObject::QObject;
  ~RecordingsShotLayoutState() override {
    platform::ui::ScreenMetrics::clearModePixelSize();
    platform::ui::ScreenMetrics::setStatusBarOrientation(std::nullopt);
    zqSetVideoFullScreen(false);
    zqSetVideoLandScreen(false);
  }
};

// The calendar title's owner in the shots, as the recordings screen is:
// the arrows turn the calendar, and it writes the calendar's title.
class RecordingsShotCalendarOwner : public QObject, public ZQCustomCalendarTitleViewDelegate {
 public:
  RecordingsShotCalendarOwner(QWidget *parent, ZQCustomCalendarTitleView *title,
                              ZQCustomCalendarView *calendar)
      : QObject(parent), title_(title), calendar_(calendar) {
    title_->delegate = this;
  }
  ~RecordingsShotCalendarOwner() override {
    if (title_) title_->delegate = nullptr;
  }
  void jumpToPreviousMonth() override {
    calendar_->jumpToPreviousMonth();
    write();
  }
  void jumpToNextMonth() override {
    calendar_->jumpToNextMonth();
    write();
  }
  void write() {
    title_->textLabel->setText(QString::fromStdString(calendar_->navigationBarTitle()));
  }

 private:
  QPointer<ZQCustomCalendarTitleView> title_;
  ZQCustomCalendarView *calendar_;
};

// The tests' model, pane i holding `channels[i]` (playing from
// `selectDate` when given) and each channel's progress set, as a start
// leaves it.
inline std::shared_ptr<recordings_view_test::RecordingModel> recordingsShotModel(
    const ZQLiveViewController::Channels &channels,
    std::optional<zq_playback::ZQPlaybackModel::Date> selectDate = std::nullopt) {
  auto model = std::make_shared<recordings_view_test::RecordingModel>();
  for (size_t i = 0; i < channels.size(); ++i) {
    model->bind(i, channels[i], selectDate);
    channels[i]->setIsSetProgressSucceed(true);
  }
  return model;
}

// The window `name` of `size` holding the screen made over `model`, its
// view loaded, not yet shown.
inline RecordingsShot recordingsShotWindow(const char *name, QSize size,
                                           ZQRecordingsViewController::Model model) {
  QWidget *window = liveShotWindow(name, size);
  ZQRecordingsViewController::setModelFactoryForTesting([model] { return model; });
  auto *screen = new ZQRecordingsViewController(window);
  screen->resize(size);
  window->layout()->addWidget(screen);
  screen->loadViewIfNeeded();
  ZQRecordingsViewController::setModelFactoryForTesting(nullptr);
  return {window, screen};
}

// Pane i of `panes` holds `pictures[i]`, `width` x `height`, as the stream
// callbacks leave a picture, and the grid shows it.
void recordingsShotShowPictures(ZQRecordingsViewController &screen,
                                const ZQRecordingsViewController::Panes &panes,
                                const std::vector<std::vector<uint8_t>> &pictures, int width,
                                int height);

// Waits for the renderers in view, then ticks as the render timer would
// for as long as the window lasts.
void recordingsShotDraw(const RecordingsShot &shot);

// A talk's device calls that answer as a device that took them: the talk
// opens and stays open until the manager closes it.
zq_live::ZQVoiceIntercomManager::Services recordingsShotTalkServices();

// segment playing shots: a ceiling fisheye camera's round picture, I420, `w` x `h`.
std::vector<uint8_t> recordingsShotFishEyePicture(int w, int h);

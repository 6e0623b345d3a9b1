#pragma once
// The segment playing screen's full screen and landscape bars as a panel
// of their own: the bars over the picture that hide themselves five
// seconds after the last touch and come back on a tap or as the pointer
// moves over the screen (before the press that follows reaches a widget,
// so that the first click where a control was acts on it), the speed and
// fisheye panels sliding in from the sides, the head bar's full-screen
// and return buttons with full screen in and out, and the status bar's
// flag. The screen owns it, lays the bars out and answers
// ZQSectionFullScreenHost. Main thread only.

#include <QAbstractAnimation>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <optional>
#include <vector>

#include "app/foundation/zq_find_data.h"
#include "app/playback/segments/zq_section_full_screen_calls.h"
#include "app/playback/segments/zq_section_layout_calls.h"
#include "app/playback/segments/zq_section_playing_views.h"
#include "app/playback/segments/zq_section_records_calls.h"
#include "app/playback/segments/zq_section_views_calls.h"
#include "app/playback/segments/zq_section_zoom_calls.h"
#include "app/playback/zq_recording_view_data_bean.h"
#include "platform/foundation/timer.h"

class ZQGraduationView;
class ZQPointerBars;

class ZQLivePaneGrid;

// What the bars read of the segment playing screen and ask of it.
namespace zq_live {
class ZQFishEyeView;
class ZQVideoScreenState;
enum class ZQVideoStateChange;
}  // namespace zq_live

class ZQSectionFullScreenHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Records = ZQFindData::List;

  virtual ~ZQSectionFullScreenHost() = default;
  // The screen's state: the pane count and the layout modes.
  virtual zq_live::ZQVideoScreenState &screenState() = 0;
  virtual Pane sectionPane() const = 0;
  // The views the bars show and hide.
  virtual ZQSectionPlayingViews viewsOfScreen() const = 0;
};

class ZQSectionFullScreenPanel : public QObject, public ZQSectionFullScreenCalls {
  Q_OBJECT

 public:
  // The buttons are made on first use, as children of `view`.
  ZQSectionFullScreenPanel(QWidget *view, ZQSectionFullScreenHost &host);
  // The other panels it tells and reads, handed once by the screen at its
  // set-up (null until then).
  struct Peers {
    ZQSectionLayoutCalls *layout = nullptr;
    ZQSectionRecordsCalls *records = nullptr;
    ZQSectionViewsCalls *views = nullptr;
    ZQSectionZoomCalls *zoom = nullptr;
  };
  void wire(const Peers &peers) { peers_ = peers; }
  ~ZQSectionFullScreenPanel() override;

  // The bars the landscape (or full screen) layout shows.
  std::vector<QWidget *> landBars() const;
  void hideLandView();
  void showLandView();
  // The bars go if shown, come if gone.
  void LandGestureRecognizer() override;
  // A tap on the picture: the pointer brought the bars as it pressed, and
  // they stay.
  void showBarsForTap() override;

  // The bars' countdown: started (or restarted when one runs), restarted
  // only while one runs, stopped.
  void startHideViewTimer() override;
  void updateHideViewTimer() override;
  void stopHideViewTimer() override;

  // The fisheye panel from the left, the speed panel from the right;
  // landscape only, and not over the open zoom slider.
  void showView(QWidget *view, bool withButtonSelected) override;
  bool sidePanelShown() const { return landBgViewShowed; }

  // The screen's state changed (the screen subscribes the panel after the
  // layout): full screen on hides the status bar, starts the bars'
  // countdown and puts the slider's button up where the layout placed it.
  void stateChanged(zq_live::ZQVideoStateChange change);

  QPushButton *fullScreenButton() override;
  QPushButton *fullScreenButtonIfMade() const { return fullScreenButton_; }
  bool fullScreenButtonShown() const override;
  void onFullScreenButtonClick(QPushButton *sender);
  void fullScreenModel() override;
  QPushButton *cancelFullScreenButton() override;
  QPushButton *cancelFullScreenButtonIfMade() const { return cancelFullScreenButton_; }
  void cancelFullScreenButtonClicked() override;
  void hiddenStatusBarWithHidden(bool hidden);

  // A landscape side panel is slid in.
  bool landBgViewShowed = false;
  // The phone's status bar, hidden in landscape and full screen (a flag
  // here: a desktop window has none).
  bool statusBarHidden = false;
  // The bars' countdown, nil while stopped.
  std::shared_ptr<platform::Timer> hideViewTimer;

  // ZQSectionFullScreenCalls, as its peers ask.
  bool sidePanelOut() const override { return landBgViewShowed; }
  void setSidePanelOut(bool shown) override { landBgViewShowed = shown; }
  void setStatusBarHidden(bool hidden) override { statusBarHidden = hidden; }

 private:
  void scheduleHide_();
  // The bars shown with their countdown started again, unless a side
  // panel stands in for them.
  void showBarsAgain_();

  QWidget *const view_;
  ZQSectionFullScreenHost &host_;
  Peers peers_;
  QPushButton *fullScreenButton_ = nullptr;
  QPushButton *cancelFullScreenButton_ = nullptr;
  QPointer<QAbstractAnimation> sidePanelSlide_;  // the side panel's slide running
  QPointer<ZQPointerBars> pointer_;
  // The countdown holds it weakly.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  const std::weak_ptr<int> lifeWeak_ = life_;
};

#pragma once
// The recordings screen's one set of tool-bar controls: twelve buttons and
// the date and time labels, made on first use and never shown as a view of
// their own. The bar views take the buttons from the set and lay them out
// in themselves; every tap goes to the set's delegate, the screen. The set
// keeps no playback state: the screen pushes each state in.
//
// ZQGraduationView, the speed selector, is here too: five speed buttons
// that report the chosen speed code.

#include <QPointer>
#include <QPushButton>
#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <memory>

class ZQRecordingViewDataBean;

// What a tap on a button of the set asks the screen for.
class ZQRecordBtnDelegate {
 public:
  virtual ~ZQRecordBtnDelegate() = default;
  virtual void onStreamButtonClick() {}
  virtual void onScreenButtonClick() {}
  virtual void onSoundButtonClick() {}
  virtual void onVideoButtonClick() {}
  virtual void onCameraButtonClick() {}
  virtual void onRememberButtonClick() {}
  virtual void onSpeedSelectButtonClick() {}
  virtual void onPauseButtonClick() {}
  virtual void onSectionRecordButtonClick() {}
  virtual void onLiveButtonClick() {}
  virtual void onSearchButtonClick() {}
  virtual void onAlarmEventButtonClick() {}
};

class ZQrecordButton : public QWidget {
  Q_OBJECT

 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;

  explicit ZQrecordButton(QWidget *parent = nullptr);
  ~ZQrecordButton() override;

  // Made on first use; a bar that takes one becomes its parent.
  QPushButton *streamButton();
  QPushButton *screenButton();
  QPushButton *cameraButton();
  QPushButton *videoButton();
  QPushButton *soundButton();
  QPushButton *liveButton();
  QPushButton *rememberButton();
  QPushButton *sectionRecordButton();
  QPushButton *speedSelectButton();
  QPushButton *pauseButton();
  QPushButton *searchButton();
  QPushButton *alarmEventButton();
  QLabel *timeLabel();
  QLabel *dateLabel();

  ZQRecordBtnDelegate *delegate = nullptr;  // weak: the screen clears it when it goes

  // The looks and states the screen's button refresh pushes in, in the
  // order it calls them.
  void setButtonStatesWithSelectRecordCell(const Pane &pane);
  void setImageForSpeedButtonWith(const Pane &pane, bool isLandScreen);
  void setImageForSpeedButtonWithCurrentSpeed(int32_t speed, bool isLandScreen);
  void setImageForButtonWithIsLandScreen(bool isLandScreen);
  void updateStreamStyleWithStreamType(int32_t streamType, bool islandScreen);
  void setImageForScreenBtnWithIsLandScreen(bool isLandScreen, uint64_t screenNumberState);
  void setImageForRememberButtonIsLandScreen(bool isLandScreen, bool isRusume, bool isEnable);
  void setImageForPauseButtonWithIsLandScreen(bool isLandScreen, const Pane &pane);
  void setEnableForButtonWithEnable(const Pane &pane);
  // The bars' one button look: plain in portrait, a dark disc in landscape.
  void setButtonFrameWithIsPortrait(bool portrait, QPushButton *button);

 private:
  QPushButton *button_(QPointer<QPushButton> &slot, const char *name,
                       void (ZQRecordBtnDelegate::*message)());
  QPointer<QPushButton> streamButton_, screenButton_, cameraButton_, videoButton_, soundButton_,
      liveButton_, rememberButton_, sectionRecordButton_, speedSelectButton_, pauseButton_,
      searchButton_, alarmEventButton_;
  QPointer<QLabel> timeLabel_, dateLabel_;
};

// The set of the recordings screen made last (each screen's set-up makes a
// new one); the bar views take their buttons from it. Main thread only.
extern std::shared_ptr<ZQrecordButton> gRecordButton;

// ------------------------------------------------------------ speed selector

class ZQGraduationViewDelegate {
 public:
  virtual ~ZQGraduationViewDelegate() = default;
  virtual void onClickSpeed(int32_t speed) = 0;  // a speed code, 7 (1/4X) to 11 (4X)
};

class ZQGraduationView : public QWidget {
  Q_OBJECT

 public:
  explicit ZQGraduationView(QWidget *parent = nullptr);

  // Makes the five buttons and lays them out.
  void initData1();
  // Skins and lays the buttons out for the current layout from the
  // selector's frame: a strip of five in portrait, a column of squares in
  // landscape and full screen.
  void updateButtonInfo();

  ZQGraduationViewDelegate *delegate = nullptr;  // weak
  // Codes 7 (1/4X), 8, 9 (1X), 10 and 11 (4X); each button keeps its code
  // as the property "currentSpeed".
  QPushButton *speedQuarterBtn = nullptr, *speedHalfBtn = nullptr, *speedOneBtn = nullptr,
              *speedTwoBtn = nullptr, *speedFourBtn = nullptr;
};

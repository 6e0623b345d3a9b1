#pragma once
// The recordings screen's one set of tool-bar controls (the screen owns it
// and hands it to its bar views and panels): twelve buttons and
// the date and time labels, made on first use and never shown as a view of
// their own. The bar views take the buttons from the set and lay them out
// in themselves; every tap records its analytics event, if it has one, and
// goes to the set's delegate, the screen. The set keeps no playback state:
// the screen pushes each state in.
//
// ZQGraduationView, the speed selector, is here too: five speed buttons
// that report the chosen speed code.

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/panes/screens/zq_live_layout_support.h"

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

class ZQrecordButton : public QObject {
  Q_OBJECT

 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;

  explicit ZQrecordButton(QObject *parent = nullptr);
  // The buttons and labels a bar took go with the bar; the others with us.
  ~ZQrecordButton() override;

  // Made on first use in a hidden holder of ours, until a bar takes them
  // in; shown there, they stay out of sight.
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

  // A bar that clears itself gives back the buttons and labels it holds:
  // they wait in the holder again, each keeping whether it was hidden.
  void takeBackFrom(QWidget *bar);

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
  // What a pane allows: snapshot and pause while it is enabled, the rest
  // of the seven only while it also runs; no pane allows none of them.
  void setEnableForButtonWithEnable(const Pane &pane);
  // The bars' one button look: plain in portrait, a dark disc in landscape.
  void setButtonFrameWithIsPortrait(bool portrait, QPushButton *button);

  // Where each tap's analytics event goes: the app's hook unless a test
  // hands its own (an empty one puts the app's back).
  using AnalyticsHook = std::function<void(const std::string &eventId)>;
  static void setAnalyticsHookForTesting(AnalyticsHook hook);

 private:
  // `eventId` null: the tap records no event.
  QPushButton *button_(QPointer<QPushButton> &slot, const char *name,
                       void (ZQRecordBtnDelegate::*message)(), const char *eventId);
  QPointer<QPushButton> streamButton_, screenButton_, cameraButton_, videoButton_, soundButton_,
      liveButton_, rememberButton_, sectionRecordButton_, speedSelectButton_, pauseButton_,
      searchButton_, alarmEventButton_;
  QPointer<QLabel> timeLabel_, dateLabel_;
  const std::unique_ptr<QWidget> holder_;
};

// ------------------------------------------------------------ speed selector

// A button that keeps a time-line graduation and a speed code (properties
// "gradutionState" and "currentSpeed") and does nothing with them itself.
class ZQCustomButton : public zq_live_layout::ZQLiveStateButton {
  Q_OBJECT
  Q_PROPERTY(int gradutionState MEMBER gradutionState)
  Q_PROPERTY(int currentSpeed MEMBER currentSpeed)

 public:
  explicit ZQCustomButton(QWidget *parent = nullptr);

  int gradutionState = 0;
  int currentSpeed = 0;
};

class ZQGraduationViewDelegate {
 public:
  virtual ~ZQGraduationViewDelegate() = default;
  virtual void onClickSpeed(int32_t speed) = 0;  // a speed code, 7 (1/4X) to 11 (4X)
  // For owners with a graduation chooser of their own; the selector sends
  // neither.
  virtual void onClick(QObject * /*sender*/) {}
  virtual void onClickGradution(int32_t /*gradution*/) {}
};

class ZQGraduationView : public QWidget {
  Q_OBJECT

 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;

  explicit ZQGraduationView(QWidget *parent = nullptr);

  // Makes the five buttons and lays them out.
  void initData1();
  // A button of the selector: a tap reports its speed code.
  ZQCustomButton *createButton();
  // The button's codes, frame, normal picture (the app's) and selected
  // picture (the theme's); the buttons carry no title.
  void updateButton(ZQCustomButton *button, const QRect &frame, const std::string &image,
                    const std::string &selectImage, const QString &title, int32_t gradution,
                    int32_t speed);
  // Skins and lays the buttons out for the current layout from the
  // selector's frame: a strip of five in portrait, a column of squares in
  // landscape and full screen.
  void updateButtonInfo();
  // The pane's speed selected (none without a channel or for a code of no
  // button); the slow speeds only for a pane on a recorder.
  void updateBtnStatusWithRecordingBean(const Pane &pane);
  // Hands the sender's code to the delegate; the owner hides the selector
  // and applies the speed.
  void onClickSpeed(ZQCustomButton *sender);

  ZQGraduationViewDelegate *delegate = nullptr;  // weak
  // Codes 7 (1/4X), 8, 9 (1X), 10 and 11 (4X), named as the speed table's
  // buttons.
  ZQCustomButton *speedQuarterBtn = nullptr, *speedHalfBtn = nullptr, *speedOneBtn = nullptr,
                 *speedTwoBtn = nullptr, *speedFourBtn = nullptr;

 private:
  // The buttons in the speed table's order, slowest first.
  std::array<ZQCustomButton **, 5> buttons_();
};

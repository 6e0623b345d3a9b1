// The tool-bar set's buttons, made on first use, and the speed selector.
// The looks the screen pushes in come with the controls' work; the states
// that need no image are set here already.
#include "app/playback/screens/zq_record_button.h"

std::shared_ptr<ZQrecordButton> gRecordButton;

ZQrecordButton::ZQrecordButton(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQrecordButton");
  hide();
}

ZQrecordButton::~ZQrecordButton() {
  // The buttons a bar took belong to the bar; the others are still ours and
  // go with us as children.
}

QPushButton *ZQrecordButton::button_(QPointer<QPushButton> &slot, const char *name,
                                     void (ZQRecordBtnDelegate::*message)()) {
  if (!slot) {
    slot = new QPushButton(this);
    slot->setObjectName(name);
    connect(slot.data(), &QPushButton::clicked, this, [this, message] {
      if (delegate) (delegate->*message)();
    });
  }
  return slot;
}

QPushButton *ZQrecordButton::streamButton() {
  return button_(streamButton_, "streamButton", &ZQRecordBtnDelegate::onStreamButtonClick);
}
QPushButton *ZQrecordButton::screenButton() {
  return button_(screenButton_, "screenButton", &ZQRecordBtnDelegate::onScreenButtonClick);
}
QPushButton *ZQrecordButton::cameraButton() {
  return button_(cameraButton_, "cameraButton", &ZQRecordBtnDelegate::onCameraButtonClick);
}
QPushButton *ZQrecordButton::videoButton() {
  return button_(videoButton_, "videoButton", &ZQRecordBtnDelegate::onVideoButtonClick);
}
QPushButton *ZQrecordButton::soundButton() {
  return button_(soundButton_, "soundButton", &ZQRecordBtnDelegate::onSoundButtonClick);
}
QPushButton *ZQrecordButton::liveButton() {
  return button_(liveButton_, "liveButton", &ZQRecordBtnDelegate::onLiveButtonClick);
}
QPushButton *ZQrecordButton::rememberButton() {
  return button_(rememberButton_, "rememberButton", &ZQRecordBtnDelegate::onRememberButtonClick);
}
QPushButton *ZQrecordButton::sectionRecordButton() {
  return button_(sectionRecordButton_, "sectionRecordButton",
                 &ZQRecordBtnDelegate::onSectionRecordButtonClick);
}
QPushButton *ZQrecordButton::speedSelectButton() {
  return button_(speedSelectButton_, "speedSelectButton",
                 &ZQRecordBtnDelegate::onSpeedSelectButtonClick);
}
QPushButton *ZQrecordButton::pauseButton() {
  return button_(pauseButton_, "pauseButton", &ZQRecordBtnDelegate::onPauseButtonClick);
}
QPushButton *ZQrecordButton::searchButton() {
  return button_(searchButton_, "searchButton", &ZQRecordBtnDelegate::onSearchButtonClick);
}
QPushButton *ZQrecordButton::alarmEventButton() {
  const bool made = alarmEventButton_;
  QPushButton *b =
      button_(alarmEventButton_, "alarmEventButton", &ZQRecordBtnDelegate::onAlarmEventButtonClick);
  if (!made) b->hide();
  return b;
}

QLabel *ZQrecordButton::timeLabel() {
  if (!timeLabel_) {
    timeLabel_ = new QLabel("10:15:13", this);
    timeLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  return timeLabel_;
}

QLabel *ZQrecordButton::dateLabel() {
  if (!dateLabel_) {
    dateLabel_ = new QLabel("2044-04-04", this);
    dateLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  return dateLabel_;
}

void ZQrecordButton::setButtonStatesWithSelectRecordCell(const Pane &) {}
void ZQrecordButton::setImageForSpeedButtonWith(const Pane &, bool) {}
void ZQrecordButton::setImageForSpeedButtonWithCurrentSpeed(int32_t, bool) {}
void ZQrecordButton::setImageForButtonWithIsLandScreen(bool) {}
void ZQrecordButton::updateStreamStyleWithStreamType(int32_t, bool) {}
void ZQrecordButton::setImageForScreenBtnWithIsLandScreen(bool, uint64_t) {}
void ZQrecordButton::setImageForRememberButtonIsLandScreen(bool, bool, bool isEnable) {
  rememberButton()->setEnabled(isEnable);
}
void ZQrecordButton::setImageForPauseButtonWithIsLandScreen(bool, const Pane &) {}
void ZQrecordButton::setEnableForButtonWithEnable(const Pane &) {}
void ZQrecordButton::setButtonFrameWithIsPortrait(bool, QPushButton *) {}

// ------------------------------------------------------------ speed selector

ZQGraduationView::ZQGraduationView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQGraduationView");
}

void ZQGraduationView::initData1() {
  if (speedNormalBtn) return;
  const std::pair<QPushButton **, int32_t> buttons[] = {{&speedQuarterBtn, 7},
                                                        {&speedHalfBtn, 8},
                                                        {&speedNormalBtn, 9},
                                                        {&speedDoubleBtn, 10},
                                                        {&speedFourBtn, 11}};
  for (const auto &[slot, code] : buttons) {
    *slot = new QPushButton(this);
    connect(*slot, &QPushButton::clicked, this, [this, code = code] {
      if (delegate) delegate->onClickSpeed(code);
    });
  }
}

void ZQGraduationView::updateButtonInfo() {}

#pragma once
// What each form of the manual add screen (address, DDNS, registration
// code) asks of the screen: its three choice rows open the protocol and
// stream sheets, whose choices the screen keeps for every form, and its
// start-live button adds the device and opens live view. Below it, what the
// three forms build alike.

#include <QString>
#include <cstdint>
#include <string>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class ZQAddDeviceFormHost {
 public:
  virtual ~ZQAddDeviceFormHost() = default;
  virtual void chooseSdkType() = 0;
  virtual void chooseLiveStream() = 0;
  virtual void choosePlaybackStream() = 0;
  virtual void startLive() = 0;
};

// One row of a form, named after its control: caption, the control, and a
// chooser or show-password button at the end.
QWidget *zqAddFormRow(QWidget *form, const char *captionKey, QWidget *control,
                      QPushButton *trailing = nullptr, const QString &trailingText = QString());
// The protocol, live and playback rows at the end of `form`, their labels
// named `prefix` + "SdkTypeLabel", "LiveLabel", "PlaybackLabel"; each row's
// chooser asks `host`.
void zqAddFormChoiceRows(QWidget *form, const char *prefix, ZQAddDeviceFormHost *host, QLabel **sdk,
                         QLabel **live, QLabel **playback);
// The three rows' texts of a choice set.
void zqAddFormShowChoices(QLabel *sdk, QLabel *live, QLabel *playback, const std::string &sdkType,
                          int32_t liveStreamType, int32_t recordingStreamType);
// A password field hidden until its "显示" button is checked; the field
// gives up the keyboard at each tap.
void zqAddFormShowPassword(QPushButton *button, QLineEdit *field);
// The strip under a form with its "开始预览" button, which asks `host`.
QWidget *zqAddFormStartView(const char *name, ZQAddDeviceFormHost *host, QPushButton **button);

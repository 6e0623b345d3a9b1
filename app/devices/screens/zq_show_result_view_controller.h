#pragma once
// The result page of a password sent to a device's bound phone or mailbox:
// the outcome with its picture, and after a failure the offer to send
// again, which puts a new result page in place of this one. Both buttons go
// back to the navigation root. Opened with ZQShowResultInput: the outcome's
// text, the outcome, the contact kind, and for a failure the scanned code's
// texts. Its decisions are in app/devices/zq_show_result.h.

#include <QLabel>
#include <QPushButton>

#include "app/devices/screens/zq_device_pwd_recovery_screens.h"

class ZQShowResultViewController : public ZQRecoveryColumnScreen,
                                   public ZQOpensWith<ZQShowResultInput> {
  Q_OBJECT

 public:
  explicit ZQShowResultViewController(QWidget *parent = nullptr);
  void openWith(const ZQShowResultInput &input) override;

  QString resultString;
  bool isSuccess = false;
  bool isPhone = true;
  QString dataString;
  QString currentString;

  QLabel *resultLabel = nullptr;
  QLabel *resultImageView = nullptr;  // its "imageName" property names the picture
  QWidget *reSendView = nullptr;
  QPushButton *reSendButton = nullptr;
  QPushButton *sureButton = nullptr;
  int reRendHeightConstraint = 44;

  void BackLastController();
  void sureButtonClick();
  void reRendButtonClick();

  bool gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *) override {
    return false;
  }

 protected:
  void initViews() override;
  void viewDidLoad() override;
};

// The result pages' pictures, drawn: a tick in the theme colour, a cross in red.
QPixmap zqResultPicture(const char *name, int side);

void registerShowResultScreen();

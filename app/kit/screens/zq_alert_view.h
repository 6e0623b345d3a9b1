#pragma once
// The system-tip yes/no question with a check box for not being reminded
// again (the two-way audio prompts). The check box is kept under one of four
// settings flags chosen by `alertFlag`; the question waits while the launch
// advertisement is up.

#include <QString>
#include <functional>

#include "app/kit/screens/zq_kit_alert_frame.h"

class QLabel;
class QPushButton;

class ZQAlertView : public ZQKitAlertFrame {
  Q_OBJECT
 public:
  // A new, empty question (the caller owns it).
  static ZQAlertView *initWithNib();
  explicit ZQAlertView(QWidget *parent = nullptr);

  int alertFlag = 0;  // 0..3: which settings flag the check box sets
  QPushButton *neverPromptButton = nullptr;
  QLabel *neverPromptLable = nullptr;
  QPushButton *sureButton = nullptr;
  QPushButton *cancelButton = nullptr;
  QWidget *panel = nullptr;     // the centred alertView
  std::function<void()> block;  // run by the yes button
  QLabel *contentLabel = nullptr;
  QLabel *systemTip = nullptr;

  // Fills the question; the caller shows it (showAlertView or its own parent).
  void showAlertViewWithContentStr(const QString &text, std::function<void()> block);
  void showAlertView();
  void NeverPromptButtonClicked();
  void cancelButtonClicked();
  void sureButtonClicked();
  void neverPromptButtonState();
  void creatShowAnimation();
};

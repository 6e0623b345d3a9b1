#pragma once
// The gesture lock's two screens over the pad: the set screen, on which the
// pattern is drawn twice (the small pad showing the first drawing) and
// stored when both agree, and the check screen, which asks for the stored
// pattern at launch, on return and before the lock's choice screen.

#include <QLabel>
#include <QString>
#include <string>

#include "app/kit/screens/zq_base_view_controller.h"
#include "app/settings/screens/zq_gesture_pwd_view.h"
#include "app/settings/screens/zq_pwd_check_screen.h"

// The small pad's options: empty, or showing `pattern`.
QVariantMap zqSmallPadOptions(const QString &pattern);

class ZQModifyGesturePasswordViewController : public ZQBaseViewController,
                                              public GesturePwdViewDelegate {
  Q_OBJECT

 public:
  explicit ZQModifyGesturePasswordViewController(QWidget *parent = nullptr);

  bool isFirst = true;
  std::string pwd1;
  std::string pwd2;
  QLabel *titleLabel = nullptr;
  GesturePwdView *minPWDView = nullptr;
  GesturePwdView *maxPWDView = nullptr;
  QWidget *pwdView = nullptr;

  void onGesturePwdViewErrorSelect(GesturePwdView *view) override;
  void onGesturePwdViewSelected(GesturePwdView *view, const std::string &password,
                                int length) override;

 protected:
  void initViews() override;
  void viewDidLayoutSubviews() override;

 private:
  void restart(const char *promptKey);
  void setSmallPad(const QString &pattern);
  int landscape_ = -1;  // unknown before the first layout
};

class ZQGeustruePWDCheckViewController : public ZQPwdCheckScreen, public GesturePwdViewDelegate {
  Q_OBJECT

 public:
  explicit ZQGeustruePWDCheckViewController(QWidget *parent = nullptr);

  QLabel *PwdCheckLable = nullptr;
  GesturePwdView *maxPWDView = nullptr;
  QWidget *pwdView = nullptr;

  void onGesturePwdViewErrorSelect(GesturePwdView *view) override;
  void onGesturePwdViewSelected(GesturePwdView *view, const std::string &password,
                                int length) override;

 protected:
  void initViews() override;
  void viewDidLayoutSubviews() override;
  void report(bool passed) override;

 private:
  int landscape_ = -1;
};

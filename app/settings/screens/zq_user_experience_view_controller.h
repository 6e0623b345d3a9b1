#pragma once
// The user-experience page: the log switch (it only shows or hides the
// send-log button), the beta-plan switch, and the button that packs the
// app's log folder and mails it to the diagnostic mailbox. A failed send,
// or one still going after 8 seconds, hands the same files to the share
// sheet instead.

#include <QLabel>
#include <QPushButton>
#include <memory>

#include "app/kit/screens/zq_base_switch.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/settings/zq_mail_send_session.h"

class ZQExperienceViewController : public ZQBaseViewController {
  Q_OBJECT

 public:
  explicit ZQExperienceViewController(QWidget *parent = nullptr);
  ~ZQExperienceViewController() override;

  ZQBaseSwitch *logSwitch = nullptr;
  ZQBaseSwitch *betaPlanButton = nullptr;
  QPushButton *sendLogButton = nullptr;
  int sendLogButtonHeightConstraint = 30;
  int sendLogButtonTopConstraint = 10;
  QWidget *userExperienceView = nullptr;

  bool isEnd() const { return send_ ? send_->isEnd() : true; }
  bool timerRunning() const { return send_ && send_->timerRunning(); }

  void logSwitchOnClick();
  void betaPlanButtonOnClick();
  void sendLogOnClick();
  void startSendMail();
  void showSharePannel();

 protected:
  void initViews() override;
  void loadData() override;
  void viewDidLayoutSubviews() override;

 private:
  void outcome(ZQMailSendSession::Outcome outcome, int code);
  QWidget *logRow_ = nullptr;
  QWidget *betaRow_ = nullptr;
  std::unique_ptr<ZQMailSendSession> send_;
};

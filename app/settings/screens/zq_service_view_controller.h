#pragma once
// The customer-service page: a Chinese panel (hotline with its service
// time, the messaging accounts, technical support) and an international
// panel. Phone buttons ask for the call prompt; mail buttons open the mail
// composer addressed to them.

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#include "app/kit/screens/zq_base_view_controller.h"

namespace platform::ui {
class MailComposer;
}

class ZQServiceViewController : public ZQBaseViewController {
  Q_OBJECT

 public:
  explicit ZQServiceViewController(QWidget *parent = nullptr);

  QPointer<QScrollArea> chianServiceScroller;
  QPointer<QScrollArea> otherServiceScroller;
  QLabel *serviceTimeLabel = nullptr;
  QPointer<QLabel> weChatLable;
  QPointer<QLabel> qqLable;
  QPushButton *hotlineButton = nullptr;
  QPushButton *skillTelButton = nullptr;
  QPushButton *skillEmailButton = nullptr;
  // The international panel's phone and mail buttons.
  QPushButton *otherTelButton = nullptr;
  QPushButton *otherEmailButton = nullptr;
  QLabel *hotlineImageView = nullptr;
  QLabel *qqImageView = nullptr;
  QLabel *wechatImageView = nullptr;
  QLabel *skillImageView = nullptr;
  QWidget *weixinOfficialAccountsView = nullptr;
  QWidget *technicalServiceView = nullptr;
  // The composer on screen, if any.
  QPointer<platform::ui::MailComposer> mailComposer;

  void sendEmailOrCallButtonOnClicked(QPushButton *sender);
  void displayMailComposerSheetWithEmail(const std::string &email);
  void mailComposeControllerDidFinishWithResult(platform::ui::MailComposer *controller, int result);

 protected:
  void initViews() override;
  void initListener() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
};

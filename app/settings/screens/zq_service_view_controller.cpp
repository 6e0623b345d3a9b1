/*
 * Offers the ways to reach customer service in two scrolling panels, one for Chinese and one for
 * the international audience. Both are built once; which one shows is decided anew each time the
 * screen is about to appear. All phone and mail buttons share one click handler, which tells the
 * two apart by the button's text, so what is shown is also what is called or written to. A mail
 * goes on through checks for the network and an account to a composer, whose result comes back as
 * a toast.
 */
#include "app/settings/screens/zq_service_view_controller.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_key_chain.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_label_copy.h"
#include "app/settings/zq_service_contacts.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/smtp_session.h"
#include "platform/ui/mail_composer.h"

namespace {

// The contact's picture: the bundle's, else a round mark in its colour.
QLabel *serviceIcon(QWidget *parent, const char *name, const char *picture, std::uint32_t colour) {
  // The colour matters only for the drawn mark; a picture from the bundle is used as it is and
  // scaled to the label's 30 by 30.
  auto *icon = new QLabel(parent);
  icon->setObjectName(name);
  icon->setFixedSize(30, 30);
  QPixmap image = imageNamed(QString::fromUtf8(picture));
  if (image.isNull()) {
    image =
        ZQKitPictures::icon(ZQKitIcon::kInsetDot, QSize(30, 30), ZQKitStyle::colour(colour), 2.0);
  }
  icon->setPixmap(image);
  icon->setScaledContents(true);
  return icon;
}

QLabel *serviceText(QWidget *parent, const QString &text, int size, std::uint32_t colour) {
  auto *label = new QLabel(text, parent);
  label->setFont(systemFontOfSize(size));
  label->setStyleSheet(ZQKitStyle::clearText(ZQKitStyle::hex(colour)));
  return label;
}

QPushButton *serviceButton(QWidget *parent, const char *name, const QString &title) {
  auto *button = new QPushButton(title, parent);
  button->setObjectName(name);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setFont(systemFontOfSize(15));
  button->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: $themeBlue; border: none; text-align: left; }"));
  return button;
}

// One white block: a picture, a caption and what goes beside it.
QWidget *serviceBlock(QWidget *parent, const char *name, QLabel *icon, const QString &caption,
                      const std::vector<QWidget *> &values) {
  // Icon and values may arrive without a parent: the block adopts them and from then on deletes
  // them with itself. The values are stacked under the caption in the order given.
  auto *block = new QWidget(parent);
  block->setObjectName(name);
  block->setAttribute(Qt::WA_StyledBackground);
  // The selector names this one block, so the white ground is not passed down to the labels and
  // buttons inside. That ties the style to the object name set above; a change to one alone loses
  // the background.
  block->setStyleSheet(ZQKitStyle::sheet(QString("#%1 { background: $white; }")).arg(name));
  auto *row = new QHBoxLayout(block);
  row->setContentsMargins(15, 10, 15, 10);
  row->setSpacing(12);
  icon->setParent(block);
  row->addWidget(icon, 0, Qt::AlignTop);
  auto *column = new QVBoxLayout;
  column->setSpacing(4);
  column->addWidget(serviceText(block, caption, 13, ZQKitPalette::kHint));
  for (QWidget *value : values) {
    value->setParent(block);
    column->addWidget(value);
  }
  row->addLayout(column, 1);
  return block;
}

// Stacks the blocks in a scroll area that follows the width of the screen and scrolls only up and
// down.
QScrollArea *servicePanel(QWidget *parent, const char *name, const std::vector<QWidget *> &blocks) {
  auto *scroll = new QScrollArea(parent);
  scroll->setObjectName(name);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *content = new QWidget;
  // Must match the selector in the next statement, which builds the same name from the panel's.
  content->setObjectName(QString(name) + "Content");
  content->setStyleSheet(ZQKitStyle::sheet("#%1Content { background: $groundLight; }").arg(name));
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 10, 0, 10);
  column->setSpacing(10);
  for (QWidget *block : blocks) column->addWidget(block);
  // Takes up the spare height, so that a few blocks stay at the top and are not pulled apart.
  column->addStretch(1);
  // The scroll area takes ownership of the content here. Qt wants the content's layout in place
  // before this call, or the content may not become visible.
  scroll->setWidget(content);
  return scroll;
}

}  // namespace

ZQServiceViewController::ZQServiceViewController(QWidget *parent) : ZQBaseViewController(parent) {}

// Builds both panels from the inside out: the pieces start without a parent, a block adopts them,
// and a panel adopts the blocks. Only the two panels are given this screen as parent directly.
void ZQServiceViewController::initViews() {
  setStyleSheet(ZQKitStyle::sheet("ZQServiceViewController { background: $groundLight; }"));
  installNavigationBar();
  navigationTitleLabel->setText(localizedText("客户服务"));

  // The Chinese panel.
  hotlineButton = serviceButton(nullptr, "hotlineButton", QStringLiteral("400-800-8080"));
  // Left empty here; viewWillAppear fills it in the language of the moment.
  serviceTimeLabel = serviceText(nullptr, QString(), 13, ZQKitPalette::kHint);
  serviceTimeLabel->setObjectName("serviceTimeLabel");
  // Keeps the number and the note beside it on one line, as the block would otherwise stack them.
  auto *hotlineRow = new QWidget;
  auto *hotlineLine = new QHBoxLayout(hotlineRow);
  hotlineLine->setContentsMargins(0, 0, 0, 0);
  hotlineLine->setSpacing(0);
  hotlineLine->addWidget(hotlineButton);
  hotlineLine->addWidget(serviceTimeLabel, 1);
  hotlineImageView =
      serviceIcon(nullptr, "hotlineImageView", "service_hotline", ZQKitPalette::kThemeBlue);
  QWidget *hotline = serviceBlock(nullptr, "hotlineView", hotlineImageView,
                                  localizedText("客服热线"), {hotlineRow});
  weChatLable = serviceText(nullptr, QStringLiteral("Talvex服务"), 15, ZQKitPalette::kText);
  weChatLable->setObjectName("weChatLable");
  wechatImageView =
      serviceIcon(nullptr, "wechatImageView", "service_wechat", ZQKitPalette::kWeChatGreen);
  weixinOfficialAccountsView = serviceBlock(nullptr, "weixinOfficialAccountsView", wechatImageView,
                                            localizedText("微信公众号"), {weChatLable});
  qqLable = serviceText(nullptr, QStringLiteral("800 800 800"), 15, ZQKitPalette::kText);
  qqLable->setObjectName("qqLable");
  qqImageView = serviceIcon(nullptr, "qqImageView", "service_qq", ZQKitPalette::kQQBlue);
  QWidget *qq = serviceBlock(nullptr, "qqView", qqImageView, localizedText("QQ客服"), {qqLable});
  skillTelButton = serviceButton(nullptr, "skillTelButton", QStringLiteral("0571-8888-0000"));
  skillEmailButton =
      serviceButton(nullptr, "skillEmailButton", QStringLiteral("support@talvex.com"));
  skillImageView =
      serviceIcon(nullptr, "skillImageView", "service_skill", ZQKitPalette::kSkillOrange);
  technicalServiceView =
      serviceBlock(nullptr, "technicalServiceView", skillImageView, localizedText("技术支持"),
                   {skillTelButton, skillEmailButton});
  chianServiceScroller =
      servicePanel(this, "chianServiceScroller",
                   {hotline, weixinOfficialAccountsView, qq, technicalServiceView});

  // The international panel.
  otherTelButton = serviceButton(nullptr, "otherTelButton", QStringLiteral("+86-571-8888-0000"));
  otherEmailButton =
      serviceButton(nullptr, "otherEmailButton", QStringLiteral("overseas@talvex.com"));
  QWidget *other = serviceBlock(
      nullptr, "otherTechnicalView",
      serviceIcon(nullptr, "otherImageView", "service_skill", ZQKitPalette::kSkillOrange),
      localizedText("技术支持"), {otherTelButton, otherEmailButton});
  // Has to stay the last widget made, because viewDidLayoutSubviews takes this pointer as the sign
  // that everything is built.
  otherServiceScroller = servicePanel(this, "otherServiceScroller", {other});
}

void ZQServiceViewController::initListener() {
  ZQBaseViewController::initListener();
  for (QPushButton *button :
       {hotlineButton, skillTelButton, skillEmailButton, otherTelButton, otherEmailButton}) {
    // The lambda carries the button along, so one handler serves all five. With the screen as
    // context the connection ends when the screen is destroyed.
    connect(button, &QPushButton::clicked, this,
            [this, button] { sendEmailOrCallButtonOnClicked(button); });
  }
}

void ZQServiceViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  // The button stands for the whole set of views: without it there is nothing to switch or fill
  // yet.
  if (!hotlineButton) return;
  // Asked at every appearance and not once in initViews, so a language changed in the meantime
  // shows the other panel on return.
  if (ZQPublicUtil::showEnglish()) {
    if (chianServiceScroller) chianServiceScroller->hide();
    if (otherServiceScroller) otherServiceScroller->show();
  } else {
    if (chianServiceScroller) chianServiceScroller->show();
    if (otherServiceScroller) otherServiceScroller->hide();
    for (QLabel *label : {weChatLable.data(), qqLable.data()}) {
      if (!label) continue;
      ZQLabelCopy::setIsCopyable(label, true);
      // The labels have to receive the mouse themselves, or a press meant to copy the text would
      // pass through to the block behind.
      label->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    serviceTimeLabel->setText(localizedText(" (转9键)"));
    // Replaces the number given in initViews with the one derived from the stored settings. The
    // click handler reads the button's text, so the call goes to this number too.
    hotlineButton->setText(
        QString::fromStdString(ZQServiceContacts::hotline(ZQPublicUtil::storage())));
  }
  update();
}

// Sorts the click by its text: a title recognised as a mail address for the stored domain goes on
// to the composer, and anything else is called as a phone number. A call leaves before the network
// and account checks, which concern mail alone.
void ZQServiceViewController::sendEmailOrCallButtonOnClicked(QPushButton *sender) {
  if (!sender) return;
  const std::string title = sender->text().toStdString();
  if (!ZQServiceContacts::isMailTitle(title,
                                      ZQServiceContacts::mailDomain(ZQPublicUtil::storage()))) {
    ZQServiceContacts::call(title);
    return;
  }
  // Checked before the account, so a user who is offline hears about the network first and isn't
  // sent to set up an account.
  if (QMTKNetworkUtil::currentNetworkStatus() == 0) {
    QMTKToast::showWithText(localizedText("网络不可用，请检查网络设置").toStdString());
    return;
  }
  // The desktop always has its composer; what it may lack is an account.
  if (!platform::ui::MailComposer::canSendMail(ZQPublicUtil::storage().defaults(),
                                               ZQKeyChain::store())) {
    ZQCustomAlertView::initAlertControllerWithTitle(
        QString(), localizedText("用户没有设置邮件账户"), 1, this, localizedText("确定"), nullptr,
        QString(), nullptr);
    return;
  }
  displayMailComposerSheetWithEmail(title);
}

// Reads the account itself, because the check before it only answered yes or no. If there is none
// after all, it returns without opening anything. The button's text becomes the one recipient of
// the draft.
void ZQServiceViewController::displayMailComposerSheetWithEmail(const std::string &email) {
  std::optional<platform::SmtpAccount> account =
      platform::SmtpAccount::read(ZQPublicUtil::storage().defaults(), ZQKeyChain::store());
  if (!account) return;
  platform::MailMessage draft;
  draft.subject = localizedText(ZQServiceContacts::kMailSubjectKey).toStdString();
  draft.to = {email};
  auto *composer = new platform::ui::MailComposer(std::move(*account), std::move(draft));
  // The composer's callback may come when this screen is already gone; the weak pointer then turns
  // null and the result is dropped.
  QPointer<ZQServiceViewController> self(this);
  composer->setFinished([self](platform::ui::MailComposer *c, int result) {
    if (self) self->mailComposeControllerDidFinishWithResult(c, result);
  });
  // Set before the composer is presented, so the member already points to it by the time it
  // appears.
  mailComposer = composer;
  presentViewController(composer, true);
}

// Any result, whatever it was, leads to a toast with the text for it and then closes the composer.
// The composer passed in is not needed for either step.
void ZQServiceViewController::mailComposeControllerDidFinishWithResult(platform::ui::MailComposer *,
                                                                       int result) {
  QMTKToast::showWithText(localizedText(ZQServiceContacts::resultToastKey(result)).toStdString());
  dismissViewControllerAnimated(true);
}

void ZQServiceViewController::viewDidLayoutSubviews() {
  if (ZQBaseNavigationBar *bar = navigationBar()) {
    // The bar gets its metrics before the base class lays out and before contentTop is asked,
    // since the panels start below the bar.
    if (auto metrics = currentNavigationBarMetrics(this))
      bar->setMetrics(metrics->height, metrics->sideInset, metrics->sideInset);
  }
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!otherServiceScroller) return;  // not built yet (initViews makes it last)
  const int top = contentTop();
  // The hidden panel is given the same place as the visible one, so viewWillAppear can swap them
  // without a new layout.
  for (QScrollArea *panel : {chianServiceScroller.data(), otherServiceScroller.data()}) {
    if (panel) panel->setGeometry(0, top, width(), height() - top);
  }
}

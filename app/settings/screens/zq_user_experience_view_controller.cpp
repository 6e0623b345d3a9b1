/*
 * Runs a page with two stored switches and a button that mails the app's logs. The switches are
 * read from storage in initViews and written back on each click; the log switch also opens or
 * closes the space of the send button. A send passes the network check, then the building of the
 * message, then the mail session, whose result comes back through outcome. Any result but a sent
 * mail opens the share panel with the log files. loadData creates the session, so it must have run
 * before a send starts.
 */
#include "app/settings/screens/zq_user_experience_view_controller.h"

#include <QHBoxLayout>

#include "app/file_cells/screens/zq_system_share_util.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/settings/zq_log_mail.h"
#include "app/settings/zq_log_mail_account.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/localizer.h"

namespace {

std::string experienceText(const char *key) { return platform::Localizer::localizedString(key); }

// A white row with a title on the left and a switch on the right.
QWidget *experienceRow(QWidget *parent, const char *title, ZQBaseSwitch **toggle,
                       const char *name) {
  auto *row = new QWidget(parent);
  row->setObjectName(QString(name) + "Row");
  // A plain QWidget needs this attribute to paint a background that comes from a style sheet.
  row->setAttribute(Qt::WA_StyledBackground);
  zqSetRole(row, "panel");
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(15, 0, 15, 0);
  auto *label = new QLabel(localizedText(title), row);
  zqSetRole(label, "body");
  // The stretch gives the title all spare width, which pushes the switch to the right edge.
  layout->addWidget(label, 1);
  *toggle = new ZQBaseSwitch(row);
  (*toggle)->setObjectName(name);
  layout->addWidget(*toggle);
  return row;
}

}  // namespace

ZQExperienceViewController::ZQExperienceViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setObjectName("ZQExperienceViewController");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("ZQExperienceViewController { background: $groundSoft; }"));
}

// The session's callback holds a bare this, so the session is destroyed before the rest of the
// page.
ZQExperienceViewController::~ZQExperienceViewController() { send_.reset(); }

void ZQExperienceViewController::initViews() {
  ZQBaseViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar();
  bar->titleLabel->setText(localizedText("用户体验计划"));

  userExperienceView = new QWidget(this);
  userExperienceView->setObjectName("userExperienceView");
  userExperienceView->hide();

  logRow_ = experienceRow(this, "日志开关", &logSwitch, "logSwitch");
  betaRow_ = experienceRow(this, "Beta计划", &betaPlanButton, "betaPlanButton");

  sendLogButton = new QPushButton(localizedText("发送日志"), this);
  sendLogButton->setObjectName("sendLogButton");
  // Both %1 places are filled by the one arg call, so text and border share the theme colour.
  sendLogButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: %1; background: $white; border: 0.5px solid %1;"
                        " border-radius: $smallRadius; font-size: $bodySize; }")
          .arg(themeColorWithName("navigation.backgroundcolor.portrait").name()));

  ZQAppStorage &storage = ZQPublicUtil::storage();
  // The saved states are set before the click handlers are connected, so restoring them writes
  // nothing back.
  logSwitch->setChecked(storage.readLogSwitchFlag());
  betaPlanButton->setChecked(storage.readBetaPlanFlag());
  // The header's defaults, 30 high and 10 above, are for the switch being on. When it is off both
  // must be zero, or the beta row would leave a gap.
  if (!logSwitch->isChecked()) {
    sendLogButton->hide();
    sendLogButtonHeightConstraint = 0;
    sendLogButtonTopConstraint = 0;
  }
  connect(logSwitch, &ZQBaseSwitch::clicked, this, [this] { logSwitchOnClick(); });
  connect(betaPlanButton, &ZQBaseSwitch::clicked, this, [this] { betaPlanButtonOnClick(); });
  connect(sendLogButton, &QPushButton::clicked, this, [this] { sendLogOnClick(); });
}

void ZQExperienceViewController::loadData() {
  ZQBaseViewController::loadData();
  send_ = std::make_unique<ZQMailSendSession>(
      [this](ZQMailSendSession::Outcome o, int code) { outcome(o, code); });
}

// The log row ends at top + 60. With the switch on, the button spans top + 70 to top + 100 and the
// beta row starts at top + 110; with it off, the beta row moves up to top + 70. The gap above the
// beta row is 10 either way.
void ZQExperienceViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!logRow_) return;
  const int top = contentTop();
  logRow_->setGeometry(0, top + 10, width(), 50);
  sendLogButton->setGeometry(15, top + 60 + sendLogButtonTopConstraint, width() - 30,
                             sendLogButtonHeightConstraint);
  betaRow_->setGeometry(0, top + 70 + sendLogButtonTopConstraint + sendLogButtonHeightConstraint,
                        width(), 50);
}

void ZQExperienceViewController::logSwitchOnClick() {
  const bool on = logSwitch->isChecked();
  sendLogButton->setVisible(on);
  sendLogButtonHeightConstraint = on ? 30 : 0;
  sendLogButtonTopConstraint = on ? 10 : 0;
  // The rows are placed by hand, so the new measures take effect only when the layout is run.
  viewDidLayoutSubviews();
  ZQPublicUtil::storage().writeLogSwitchFlag(on);
}

void ZQExperienceViewController::betaPlanButtonOnClick() {
  ZQPublicUtil::storage().writeBetaPlanFlag(betaPlanButton->isChecked());
}

void ZQExperienceViewController::sendLogOnClick() {
  // Status 0 is treated as no network; the attempt ends here, before any message is built.
  if (QMTKNetworkUtil::currentNetworkStatus() == 0) {
    QMTKToast::showWithText(experienceText("网络不可用，请检查网络设置"));
    return;
  }
  startSendMail();
}

void ZQExperienceViewController::startSendMail() {
  // A missing account does not stop the send: the message gets an empty mailbox and the session is
  // started without an account.
  const std::optional<ZQLogMailAccount> account = ZQLogMailAccount::read();
  std::optional<platform::MailMessage> message =
      zqLogMail(account ? account->mailbox : "", ZQMailFacts::current(),
                ZQPublicUtil::storage().readLogFilePath());
  if (!message) {
    QMTKToast::showWithText(experienceText("无日志可用"));
    return;
  }
  // The loading sign goes up only after the early returns, because outcome is the one place here
  // that takes it down.
  QMTKProgressHUD::showLoading();
  send_->start(account ? std::optional(account->smtpAccount()) : std::nullopt, std::move(*message));
}

// Takes the loading sign down first, for success and failure alike. A time-out differs from other
// failures only in its text; both go on to the share panel.
void ZQExperienceViewController::outcome(ZQMailSendSession::Outcome o, int code) {
  QMTKProgressHUD::dismiss();
  if (o == ZQMailSendSession::Outcome::kSent) {
    QMTKToast::showWithText(experienceText("发送成功"));
    return;
  }
  QMTKToast::showTopWithText(experienceText(code == ZQMailSendSession::kTimeOutCode
                                                ? "发送超时，请选择邮箱发送"
                                                : "发送失败，请选择邮箱发送"));
  showSharePannel();
}

void ZQExperienceViewController::showSharePannel() {
  // The folder is read afresh, not taken from the failed message. Without a folder the share call
  // still happens, with an empty list.
  const std::optional<std::string> folder = ZQPublicUtil::storage().readLogFilePath();
  std::vector<ZQShareItem> items;
  if (folder)
    for (const std::string &path : zqLogShareFiles(*folder)) items.push_back(ZQSharePath{path});
  ZQSystemShareUtil::sharePictureAndVideoWithFileList(items, this, sendLogButton);
}

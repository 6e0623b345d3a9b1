#include "app/share/screens/zq_share_mail_dialog.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <utility>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/ui/zq_kit_text.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

ZQShareMailDialog::ZQShareMailDialog(const zqshare::ZQComposerDraft &draft,
                                     zqshare::ZQMailAccount account,
                                     std::function<void(int)> finished, QWidget *parent)
    : QDialog(parent), draft_(draft), account_(std::move(account)), finished_(std::move(finished)) {
  setObjectName("ZQShareMailDialog");
  setWindowTitle(localizedText("邮件"));
  auto *layout = new QVBoxLayout(this);
  toField = new QLineEdit(this);
  toField->setObjectName("toField");
  toField->setPlaceholderText(localizedText("收件人"));
  subjectLabel = new QLabel(QString::fromStdString(draft_.subject), this);
  subjectLabel->setObjectName("subjectLabel");
  QStringList names;
  for (const zqshare::ZQMailAttachment &a : draft_.attachments)
    names << QString::fromStdString(a.fileName);
  attachmentsLabel = new QLabel(names.join("\n"), this);
  attachmentsLabel->setObjectName("attachmentsLabel");
  layout->addWidget(toField);
  layout->addWidget(subjectLabel);
  layout->addWidget(attachmentsLabel);
  auto *buttons = new QHBoxLayout;
  cancelButton = new QPushButton(localizedText("取消"), this);
  cancelButton->setObjectName("cancelButton");
  sendButton = new QPushButton(localizedText("发送"), this);
  sendButton->setObjectName("sendButton");
  buttons->addWidget(cancelButton);
  buttons->addWidget(sendButton);
  layout->addLayout(buttons);
  connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
  connect(sendButton, &QPushButton::clicked, this, [this] { send(); });
}

void ZQShareMailDialog::finish(int result) {
  if (done_) return;
  done_ = true;
  if (finished_) finished_(result);
  accept();
}

void ZQShareMailDialog::cancel() { finish(zqshare::kZQMailCancelled); }

void ZQShareMailDialog::send() {
  zqshare::ZQMailMessage message;
  for (const QString &to :
       toField->text().split(QRegularExpression("[;,\\s]+"), Qt::SkipEmptyParts))
    message.to.push_back(to.toStdString());
  if (message.to.empty()) return;
  message.subject = draft_.subject;
  message.attachments = draft_.attachments;
  sendButton->setEnabled(false);
  std::optional<std::string> password = zqshare::ZQMailAccount::password();
  QPointer<ZQShareMailDialog> self(this);
  platform::DispatchQueue::global()->async(
      [self, account = account_, password = password.value_or(""), message] {
        const bool sent = zqshare::zqSendMail(account, password, message).sent;
        platform::mainQueue()->async([self, sent] {
          if (self) self->finish(sent ? zqshare::kZQMailSent : zqshare::kZQMailFailed);
        });
      });
}

zqshare::ZQQRCodeModelHooks zqQRDesktopModelHooks(QWidget *screen) {
  zqshare::ZQQRCodeModelHooks hooks;
  auto account = [] { return zqshare::ZQMailAccount::read(ZQPublicUtil::storage().defaults()); };
  hooks.canSendMail = [account] {
    return account().has_value() && zqshare::ZQMailAccount::password().has_value();
  };
  QPointer<QWidget> owner(screen);
  hooks.presentMail = [owner, account](const void *, const zqshare::ZQComposerDraft &draft,
                                       std::function<void(int)> finished) {
    std::optional<zqshare::ZQMailAccount> a = account();
    if (!a || !owner) return;
    auto *dialog = new ZQShareMailDialog(draft, *a, std::move(finished), owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
  };
  // The desktop has no way to send text messages.
  hooks.canSendText = [] { return false; };
  return hooks;
}

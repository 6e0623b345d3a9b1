#include "app/share/screens/zq_share_mail_dialog.h"

#include <QPointer>
#include <utility>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/defaults.h"
#include "platform/ui/mail_composer.h"

zqshare::ZQQRCodeModelHooks zqQRDesktopModelHooks(QWidget *screen) {
  zqshare::ZQQRCodeModelHooks hooks;
  auto account = [] { return zqshare::ZQMailAccount::read(ZQPublicUtil::storage().defaults()); };
  hooks.canSendMail = [account] {
    return account().has_value() && zqshare::ZQMailAccount::password().has_value();
  };
  QPointer<platform::ui::ViewController> owner(
      dynamic_cast<platform::ui::ViewController *>(screen));
  hooks.presentMail = [owner, account](const void *, const zqshare::ZQComposerDraft &draft,
                                       std::function<void(int)> finished) {
    std::optional<zqshare::ZQMailAccount> a = account();
    std::optional<std::string> password = zqshare::ZQMailAccount::password();
    if (!a || !password || !owner) return;
    platform::MailMessage message;
    message.subject = draft.subject;
    for (const zqshare::ZQMailAttachment &at : draft.attachments)
      message.attachments.push_back(
          {at.fileName, at.mimeType, std::string(at.data.begin(), at.data.end())});
    auto *composer = new platform::ui::MailComposer(a->smtp(*password), std::move(message));
    QPointer<platform::ui::ViewController> presenter = owner;
    // The composer's results are numbered as the card's model counts them.
    composer->setFinished([presenter, finished](platform::ui::MailComposer *, int result) {
      if (presenter) presenter->dismissViewControllerAnimated(true);
      if (finished) finished(result);
    });
    owner->presentViewController(composer, true);
  };
  // The desktop has no way to send text messages.
  hooks.canSendText = [] { return false; };
  return hooks;
}

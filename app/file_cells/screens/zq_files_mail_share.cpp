/*
 * Chooses between mail and text message for a list of files and shows either the mail composer or
 * an alert. The mail path reads the account first, then loads the attachments whole into a draft,
 * and hands both to the composer. The composer reports back through its finished callback, which
 * toasts the result and dismisses it.
 */
#include "app/file_cells/screens/zq_files_mail_share.h"

#include <QPointer>
#include <fstream>
#include <sstream>

#include "app/files/zq_files_mail_rules.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_key_chain.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/smtp_session.h"
#include "platform/ui/mail_composer.h"

namespace {

void mailShareAlert(platform::ui::ViewController *controller, const char *message) {
  ZQCustomAlertView::initAlertControllerWithTitle(QString(), localizedText(message), 1, controller,
                                                  localizedText("确定"), nullptr, QString(),
                                                  nullptr);
}

// An empty file yields an empty vector and nullopt means it could not be opened or read, so the
// two cases stay apart for zqMailAttachments().
std::optional<std::vector<uint8_t>> mailShareReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  const std::string data = bytes.str();
  return std::vector<uint8_t>(data.begin(), data.end());
}

void mailShareShowMail(const std::vector<ZQShareItem> &items,
                       platform::ui::ViewController *controller) {
  std::optional<platform::SmtpAccount> account =
      platform::SmtpAccount::read(ZQPublicUtil::storage().defaults(), ZQKeyChain::store());
  // The desktop always has its composer; what it may lack is an account.
  if (!account) return mailShareAlert(controller, kZQNoMailAccount);
  platform::MailMessage draft;
  draft.subject = localizedText(kZQMailShareSubject).toStdString();
  // The names and types are moved out of the attachment list, which is not used after the loop;
  // the bytes are copied, as the message holds them in a string.
  for (ZQMailShareAttachment &a : zqMailAttachments(items, mailShareReadFile))
    draft.attachments.push_back(
        {std::move(a.fileName), std::move(a.mimeType), std::string(a.data.begin(), a.data.end())});
  auto *composer = new platform::ui::MailComposer(std::move(*account), std::move(draft));
  // The composer may finish after the controller is gone. QPointer then turns null: the toast
  // still shows and the dismissal is skipped.
  QPointer<platform::ui::ViewController> fileController(controller);
  composer->setFinished([fileController](platform::ui::MailComposer *, int result) {
    QMTKToast::showWithText(localizedText(zqMailResultToast(result).c_str()).toStdString());
    if (fileController) fileController->dismissViewControllerAnimated(true);
  });
  controller->presentViewController(composer, true);
}

}  // namespace

void zqShareFileList(ZQFilesManagerModel &, const std::vector<ZQShareItem> &items, int platform,
                     platform::ui::ViewController *controller) {
  if (!controller) return;
  // Mail is decided first: a list with a recording goes by mail even when platform is 0.
  if (zqShareGoesByMail(items, platform)) return mailShareShowMail(items, controller);
  // Only pictures come here. The desktop sends no text messages.
  if (!platform::ui::MailComposer::canSendText()) mailShareAlert(controller, kZQNoTextMessages);
}

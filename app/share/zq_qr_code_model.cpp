/*
 * Takes card pictures out of the app by mail, message or photo album, or stores one in the
 * documents folder. Sharing first asks the hooks whether a composer can be used, then encodes the
 * pictures, presents a draft and turns the composer's result into a toast. Files are named by the
 * creation time in seconds, which ties a stored picture to its date text. Composers, album, alerts
 * and toasts are reached through hooks only, while the stored picture is written here directly.
 */
#include "app/share/zq_qr_code_model.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

#include "app/foundation/zq_date_extensions.h"
#include "platform/foundation/clock.h"

namespace zqshare {

namespace {

std::string zqQRSecondsName(double seconds) {
  char name[64];
  // %f prints six decimals, so 86400 becomes "86400.000000.jpg".
  std::snprintf(name, sizeof name, "%f.jpg", seconds);
  return name;
}

}  // namespace

ZQQRCodeModel::ZQQRCodeModel(ZQQRCodeModelHooks hooks) : hooks_(std::move(hooks)) {
  // attachmentName() calls now without a check, and calling an empty std::function throws, so it
  // is filled in here.
  if (!hooks_.now) hooks_.now = [] { return platform::Clock::current()->wallNow(); };
}

void ZQQRCodeModel::alert(const std::string &message) const {
  if (hooks_.alert) hooks_.alert(message);
}

void ZQQRCodeModel::toast(const std::string &text) const {
  if (hooks_.toast) hooks_.toast(text);
}

void ZQQRCodeModel::shareImageList(const ZQQRCodeList &list, unsigned platform,
                                   const void *controller) {
  // Kept even when the picker below gives up with an alert.
  qrCodeController_ = controller;
  if (platform == 1)
    showMailPickerWithController(controller, list);
  else
    showSMSPickerWithController(controller, list);
}

void ZQQRCodeModel::showMailPickerWithController(const void *controller, const ZQQRCodeList &list) {
  // An unset hook counts as a no. The composer is asked about before the account, so a device
  // lacking both reports the composer.
  if (!hooks_.hasMailComposer || !hooks_.hasMailComposer()) {
    alert(kNoMailComposer);
    return;
  }
  if (!hooks_.canSendMail || !hooks_.canSendMail()) {
    alert(kNoMailAccount);
    return;
  }
  displayMailComposerSheetWithController(controller, list);
}

void ZQQRCodeModel::showSMSPickerWithController(const void *controller, const ZQQRCodeList &list) {
  // Without a message composer nothing happens at all; only a composer that cannot send raises an
  // alert.
  if (!hooks_.hasMessageComposer || !hooks_.hasMessageComposer()) return;
  if (!hooks_.canSendText || !hooks_.canSendText()) {
    alert(kNoMessages);
    return;
  }
  displaySMSComposerSheetWithController(controller, list);
}

std::string ZQQRCodeModel::attachmentName(const ZQQRCodeInfoBean &record) const {
  const double created = timestampFromDateString(record.creationDate);
  // 0 is what timestampFromDateString() gives for an unreadable date, so such records are named by
  // the clock instead.
  return zqQRSecondsName(created != 0 ? created : hooks_.now());
}

std::vector<ZQMailAttachment> ZQQRCodeModel::attachments(const ZQQRCodeList &list,
                                                         const char *mime) const {
  std::vector<ZQMailAttachment> out;
  for (const auto &record : list) {
    // Records without a picture, and those that fail to encode, are left out, so the result can be
    // shorter than the list or empty. The draft is presented all the same.
    if (!record || !record->qrcodeImage) continue;
    // Quality 0: the smallest file for mail and messages.
    std::optional<std::string> jpeg = record->qrcodeImage->encodeJPEG(0.0);
    if (!jpeg) continue;
    out.push_back(
        {attachmentName(*record), mime, std::vector<uint8_t>(jpeg->begin(), jpeg->end())});
  }
  return out;
}

void ZQQRCodeModel::displayMailComposerSheetWithController(const void *controller,
                                                           const ZQQRCodeList &list) {
  if (!hooks_.presentMail) return;
  // The callback holds this, so the model has to live until the composer has finished.
  hooks_.presentMail(controller, {kMailSubject, attachments(list, "image/jpeg")},
                     [this](int result) { mailComposeFinished(result); });
}

void ZQQRCodeModel::displaySMSComposerSheetWithController(const void *controller,
                                                          const ZQQRCodeList &list) {
  if (!hooks_.presentMessage) return;
  // Messages have no subject and label the pictures "image/jpg", where mail uses "image/jpeg".
  hooks_.presentMessage(controller, {"", attachments(list, "image/jpg")},
                        [this](int result) { messageComposeFinished(result); });
}

void ZQQRCodeModel::mailComposeFinished(int result) {
  switch (result) {
    case kZQMailCancelled: toast("取消发送！"); break;
    case kZQMailSaved: toast("保存成功！"); break;
    case kZQMailSent: toast("发送成功！"); break;
    case kZQMailFailed: toast("发送失败！"); break;
    // Takes every number outside the enum, such as 7.
    default: toast("邮件未发送！"); break;
  }
}

// The numbering differs from mail: 2 is a failure here but a sent mail there, so the two handlers
// cannot be merged.
void ZQQRCodeModel::messageComposeFinished(int result) {
  switch (result) {
    case kZQMessageCancelled: toast("取消发送！"); break;
    case kZQMessageSent: toast("发送成功！"); break;
    case kZQMessageFailed: toast("发送失败！"); break;
    default: toast("短信未发送！"); break;
  }
}

bool ZQQRCodeModel::exportImageList(const ZQQRCodeList &list) {
  bool all = true;
  for (const auto &record : list) {
    if (!record || !record->qrcodeImage) continue;
    // The save stands left of && on purpose: the other way round, one failure would short-circuit
    // and skip the remaining pictures.
    all = saveImageToPhotos(*record->qrcodeImage, attachmentName(*record)) && all;
  }
  return all;
}

bool ZQQRCodeModel::saveImageToPhotos(const platform::Bitmap &image, const std::string &fileName) {
  if (!hooks_.writeToAlbum) return false;
  // Full quality for a picture that is kept, against 0.0 for those sent.
  std::optional<std::string> jpeg = image.encodeJPEG(1.0);
  return jpeg && hooks_.writeToAlbum(*jpeg, fileName);
}

// Unlike attachmentName() this never turns to the clock: the path depends on the text alone, so
// the same date finds the same file again. An unreadable date gives "0.000000.jpg".
std::string ZQQRCodeModel::filePathWithDateString(const std::string &dateString) const {
  return hooks_.documentsPath + "/" + kFolder + "/" +
         zqQRSecondsName(timestampFromDateString(dateString));
}

double ZQQRCodeModel::timestampFromDateString(const std::string &dateString) {
  return ZQDateExtension::dateFromString(dateString, ZQDateExtension::dbFormatString()).value_or(0);
}

bool ZQQRCodeModel::saveDetailQRCodeImage(const platform::Bitmap &image,
                                          const std::string &createDateString) {
  // Encoded before the disk is touched, so a picture that cannot be encoded leaves an earlier file
  // as it was.
  std::optional<std::string> jpeg = image.encodeJPEG(1.0);
  if (!jpeg) return false;
  namespace fs = std::filesystem;
  const fs::path path = filePathWithDateString(createDateString);
  std::error_code ec;
  // The error is not looked at here: if the folder is missing, the stream below fails to open and
  // the write reports it.
  fs::create_directories(path.parent_path(), ec);
  // Written beside and renamed over, so a reader never sees half a file.
  const fs::path temporary = path.string() + ".part";
  {
    // The enclosing block closes the stream before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out.write(jpeg->data(), static_cast<std::streamsize>(jpeg->size()))) return false;
  }
  fs::rename(temporary, path, ec);
  if (ec) fs::remove(temporary, ec);
  return !ec;
}

}  // namespace zqshare

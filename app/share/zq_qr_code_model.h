#pragma once
// What the share QR detail screen does with a code's card picture: mail it,
// send it as a text message, save it to the photo album, store it as a JPEG
// in "<documents>/QRCodeImage". The composers and the album are the
// platform's; the screens hand them in as hooks (on the desktop the mail
// composer is a dialog that sends over the user's SMTP account, no message
// composer can send, and the album is a folder).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cloud/zq_cloud_records.h"
#include "app/share/zq_share_mail.h"

namespace zqshare {

using ZQQRCodeList = std::vector<std::shared_ptr<ZQQRCodeInfoBean>>;

// A composer's draft: subject (mail only) and attachments; no recipients
// and no body.
struct ZQComposerDraft {
  std::string subject;
  std::vector<ZQMailAttachment> attachments;
};

// Composer results as the platform numbers them.
enum ZQMailResult : int {
  kZQMailCancelled = 0,
  kZQMailSaved = 1,
  kZQMailSent = 2,
  kZQMailFailed = 3
};
enum ZQMessageResult : int { kZQMessageCancelled = 0, kZQMessageSent = 1, kZQMessageFailed = 2 };

struct ZQQRCodeModelHooks {
  using Present = std::function<void(const void *controller, const ZQComposerDraft &draft,
                                     std::function<void(int result)> finished)>;
  std::function<bool()> hasMailComposer = [] { return true; };
  std::function<bool()> canSendMail = [] { return false; };
  Present presentMail;
  std::function<bool()> hasMessageComposer = [] { return true; };
  std::function<bool()> canSendText = [] { return false; };
  Present presentMessage;
  // An alert with an empty title, the message and the one button "确定".
  std::function<void(const std::string &message)> alert;
  std::function<void(const std::string &text)> toast;
  // Writes one JPEG into the album; true once it is there.
  std::function<bool(const std::string &jpeg, const std::string &fileName)> writeToAlbum;
  // The app's documents folder.
  std::string documentsPath;
  // Now, seconds since 1970 (the clock in use unless set).
  std::function<double()> now;
};

class ZQQRCodeModel {
 public:
  static constexpr const char *kNoMailComposer = "设备不支持邮件功能";
  static constexpr const char *kNoMailAccount = "用户没有设置邮件账户";
  static constexpr const char *kNoMessages = "设备不支持短信功能";
  static constexpr const char *kMailSubject = "文件分享";
  static constexpr const char *kFolder = "QRCodeImage";

  explicit ZQQRCodeModel(ZQQRCodeModelHooks hooks);

  // Platform 1 mails, any other value sends a text message.
  void shareImageList(const ZQQRCodeList &list, unsigned platform, const void *controller);
  void showMailPickerWithController(const void *controller, const ZQQRCodeList &list);
  void showSMSPickerWithController(const void *controller, const ZQQRCodeList &list);
  void displayMailComposerSheetWithController(const void *controller, const ZQQRCodeList &list);
  void displaySMSComposerSheetWithController(const void *controller, const ZQQRCodeList &list);
  // The composers' results: a toast each.
  void mailComposeFinished(int result);
  void messageComposeFinished(int result);

  // Saves every card picture that is set to the album; true only when every
  // write has ended and landed (a list without pictures: true).
  bool exportImageList(const ZQQRCodeList &list);
  bool saveImageToPhotos(const platform::Bitmap &image, const std::string &fileName);
  // The picture as a JPEG of quality 1, written whole to
  // filePathWithDateString(date); false when it could not be written.
  bool saveDetailQRCodeImage(const platform::Bitmap &image, const std::string &createDateString);
  std::string filePathWithDateString(const std::string &dateString) const;
  // A local "yyyy-MM-dd HH:mm:ss" as seconds since 1970; 0 for any other text.
  static double timestampFromDateString(const std::string &dateString);
  // "<seconds>.jpg" of the record's creationDate, else of now.
  std::string attachmentName(const ZQQRCodeInfoBean &record) const;
  static ZQQRCodeList listByDateOrder() { return {}; }
  static bool removeImageList(const ZQQRCodeList &) { return true; }

  const void *qrCodeController() const { return qrCodeController_; }

 private:
  std::vector<ZQMailAttachment> attachments(const ZQQRCodeList &list, const char *mime) const;
  void alert(const std::string &message) const;
  void toast(const std::string &text) const;

  ZQQRCodeModelHooks hooks_;
  const void *qrCodeController_ = nullptr;
};

}  // namespace zqshare

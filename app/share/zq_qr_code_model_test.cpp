/*
 * Runs the model against hooks that record what they are asked, so routes, file names, alerts and
 * toasts can be checked without a real composer or album. The system time zone is set to UTC and
 * the clock hook gives a fixed time, which makes the names exact. Stored pictures go to a scratch
 * folder and are read back from disk.
 */
#include "app/share/zq_qr_code_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/foundation/dates.h"
#include "platform/foundation/foundation_test_support.h"

namespace {

using namespace zqshare;

// What the hooks were asked.
struct ModelProbe {
  std::vector<std::string> alerts, toasts;
  std::vector<ZQComposerDraft> mails, messages;
  std::map<std::string, std::string> album;
  // The hooks read these switches through the probe at each call, so a test can flip them after
  // the model has been built.
  bool albumWorks = true;
  bool mailAccount = true;
  bool canText = false;
  bool hasMessage = true;
  // The callback of the last composer presented. A test calls it to end the composer, as often as
  // it has results to try.
  std::function<void(int)> finish;

  // hasMailComposer keeps its default, true. The hooks point back at the probe, which has to
  // outlive the model.
  ZQQRCodeModelHooks hooks(const std::string &documents) {
    ZQQRCodeModelHooks h;
    h.canSendMail = [this] { return mailAccount; };
    h.canSendText = [this] { return canText; };
    h.hasMessageComposer = [this] { return hasMessage; };
    h.presentMail = [this](const void *, const ZQComposerDraft &d, std::function<void(int)> f) {
      mails.push_back(d);
      finish = f;
    };
    h.presentMessage = [this](const void *, const ZQComposerDraft &d, std::function<void(int)> f) {
      messages.push_back(d);
      finish = f;
    };
    h.alert = [this](const std::string &m) { alerts.push_back(m); };
    h.toast = [this](const std::string &t) { toasts.push_back(t); };
    h.writeToAlbum = [this](const std::string &jpeg, const std::string &name) {
      if (!albumWorks) return false;
      // Keyed by file name, so a second picture of the same name would replace the first.
      album[name] = jpeg;
      return true;
    };
    h.documentsPath = documents;
    // The half second shows that the fraction reaches the file name.
    h.now = [] { return 1767225600.5; };
    return h;
  }
};

class QRCodeModelTest : public ::testing::Test {
 protected:
  // Date texts are read as local time: "1970-01-02 00:00:00" is 86400 in UTC but would be 57600 at
  // UTC+8.
  void SetUp() override { ASSERT_TRUE(platform::TimeZone::setSystem("UTC")); }
  void TearDown() override { platform::TimeZone::setSystem(""); }

  // An empty date makes a record that has to be named by the clock; withImage false leaves the
  // picture pointer null.
  static std::shared_ptr<ZQQRCodeInfoBean> card(const std::string &created, bool withImage = true) {
    auto r = std::make_shared<ZQQRCodeInfoBean>();
    r->shareDeviceOtherName = "Door";
    r->creationDate = created;
    if (withImage) {
      // The width of 28 is checked again after a stored card is decoded.
      std::optional<platform::Bitmap> image = platform::Bitmap::make(28, 36);
      image->fill(platform::Rgba{255, 255, 255, 255});
      r->qrcodeImage = std::make_shared<platform::Bitmap>(*image);
    }
    return r;
  }
  foundation_test::ScratchFolder folder_;
  ModelProbe probe_;
};

TEST_F(QRCodeModelTest, MailAndMessageRoutesAndResults) {
  ZQQRCodeModel model(probe_.hooks(folder_.path()));
  // Only the address matters: it stands for the controller, which the model stores and hands on.
  int self = 0;
  model.shareImageList({card("1970-01-02 00:00:00"), card("", false)}, 1, &self);
  EXPECT_EQ(model.qrCodeController(), &self);
  ASSERT_EQ(probe_.mails.size(), 1u);
  EXPECT_EQ(probe_.mails[0].subject, "文件分享");
  ASSERT_EQ(probe_.mails[0].attachments.size(), 1u);  // the record without a picture adds none
  EXPECT_EQ(probe_.mails[0].attachments[0].fileName, "86400.000000.jpg");
  EXPECT_EQ(probe_.mails[0].attachments[0].mimeType, "image/jpeg");

  const std::pair<int, const char *> mailResults[] = {{0, "取消发送！"},
                                                      {1, "保存成功！"},
                                                      {2, "发送成功！"},
                                                      {3, "发送失败！"},
                                                      {7, "邮件未发送！"}};
  for (auto [result, text] : mailResults) {
    // Goes through the callback the model gave the composer, not straight to
    // mailComposeFinished(), so the wiring is tested as well. 7 is no known result and gets the
    // fallback text.
    probe_.finish(result);
    EXPECT_EQ(probe_.toasts.back(), text);
  }

  // Platforms 0, 2 and any other send a message; none can be sent here.
  for (unsigned platform : {0u, 2u, 9u}) model.shareImageList({card("")}, platform, &self);
  // One alert for each of the three platforms, and no draft, because canText is still false.
  EXPECT_EQ(probe_.alerts, (std::vector<std::string>(3, "设备不支持短信功能")));
  EXPECT_TRUE(probe_.messages.empty());
  probe_.canText = true;
  model.shareImageList({card("")}, 0, &self);
  ASSERT_EQ(probe_.messages.size(), 1u);
  EXPECT_EQ(probe_.messages[0].attachments[0].mimeType, "image/jpg");
  // No creation date: named from now, never 0.000000.jpg.
  EXPECT_EQ(probe_.messages[0].attachments[0].fileName, "1767225600.500000.jpg");
  // 2 means failed here, while in the mail table above it means sent.
  const std::pair<int, const char *> textResults[] = {
      {0, "取消发送！"}, {1, "发送成功！"}, {2, "发送失败！"}, {3, "短信未发送！"}};
  for (auto [result, text] : textResults) {
    probe_.finish(result);
    EXPECT_EQ(probe_.toasts.back(), text);
  }
  probe_.hasMessage = false;
  // Cleared so that the check below sees only this call. canText is still true; the missing
  // composer alone ends the call, without an alert.
  probe_.alerts.clear();
  model.shareImageList({card("")}, 0, &self);
  EXPECT_TRUE(probe_.alerts.empty());
}

TEST_F(QRCodeModelTest, MailNeedsAnAccount) {
  probe_.mailAccount = false;
  ZQQRCodeModel model(probe_.hooks(folder_.path()));
  model.shareImageList({card("")}, 1, nullptr);
  EXPECT_EQ(probe_.alerts, std::vector<std::string>{"用户没有设置邮件账户"});
  EXPECT_TRUE(probe_.mails.empty());
  ZQQRCodeModelHooks none = probe_.hooks(folder_.path());
  // The account is missing too, so the alert that comes shows which check runs first.
  none.hasMailComposer = [] { return false; };
  ZQQRCodeModel bare(none);
  bare.shareImageList({card("")}, 1, nullptr);
  EXPECT_EQ(probe_.alerts.back(), "设备不支持邮件功能");
}

TEST_F(QRCodeModelTest, ExportAnswersTheWritesOutcome) {
  ZQQRCodeModel model(probe_.hooks(folder_.path()));
  // A record without a picture is skipped and does not count as a failure.
  EXPECT_TRUE(model.exportImageList({card("", false)}));
  EXPECT_TRUE(probe_.album.empty());
  EXPECT_TRUE(model.exportImageList({card("1970-01-02 00:00:00")}));
  ASSERT_EQ(probe_.album.count("86400.000000.jpg"), 1u);
  // JPEG data begins with the bytes FF D8 FF, so the album received an encoded picture and not raw
  // pixels.
  EXPECT_EQ(probe_.album["86400.000000.jpg"].substr(0, 3), "\xff\xd8\xff");
  probe_.albumWorks = false;
  // The picture encodes, but the album refuses it, and that refusal has to reach the caller.
  EXPECT_FALSE(model.exportImageList({card("")}));
}

TEST_F(QRCodeModelTest, StoredCardsAndDateTexts) {
  ZQQRCodeModel model(probe_.hooks(folder_.path()));
  EXPECT_EQ(ZQQRCodeModel::timestampFromDateString("1970-01-02 00:00:00"), 86400);
  EXPECT_EQ(ZQQRCodeModel::timestampFromDateString("Door"), 0);
  EXPECT_EQ(ZQQRCodeModel::timestampFromDateString(""), 0);
  EXPECT_EQ(model.filePathWithDateString("1970-01-02 00:00:00"),
            folder_.path() + "/QRCodeImage/86400.000000.jpg");
  // No fallback to the clock for a stored path, unlike the attachment names above.
  EXPECT_EQ(model.filePathWithDateString("x"), folder_.path() + "/QRCodeImage/0.000000.jpg");
  ASSERT_TRUE(model.saveDetailQRCodeImage(*card("")->qrcodeImage, "1970-01-02 00:00:00"));
  // Opens the path spelled out by hand rather than asking the model for it, so a wrong folder or
  // name would show.
  std::ifstream in(folder_.path() + "/QRCodeImage/86400.000000.jpg", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // Decoding the bytes shows that a complete picture was written.
  auto decoded = platform::Bitmap::decodeJPEG(bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width(), 28);
  // Both answers are fixed, whatever is passed in.
  EXPECT_TRUE(ZQQRCodeModel::listByDateOrder().empty());
  EXPECT_TRUE(ZQQRCodeModel::removeImageList({card("")}));
}

}  // namespace

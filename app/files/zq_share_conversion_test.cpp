// The share sheet's conversion table and the mail share's rules, headless:
// empty lists, unreadable pictures, the warnings, alarm paragraphs replacing
// what came before them, attachment names and types, result toasts.

#include "app/files/zq_share_conversion.h"

#include <gtest/gtest.h>

#include "app/files/zq_files_mail_rules.h"

namespace {

using Bytes = std::vector<uint8_t>;

ZQShareConversionRules conversionRules() {
  ZQShareConversionRules r;
  r.isVideoCompatible = [](const std::string &path) {
    return path.find("hevc") == std::string::npos;
  };
  r.readPicture = [](const std::string &path) -> std::optional<Bytes> {
    if (path.find("broken") != std::string::npos) return std::nullopt;
    // The last byte is the path's length, so an expected picture also proves which path was read.
    return Bytes{0xff, 0xd8, static_cast<uint8_t>(path.size())};
  };
  r.dateString = [](int64_t ts) {
    // Time stamp 100 gets the first date and every other value the second, which is enough to tell
    // two events apart.
    return ts == 100 ? "2024-01-02 10:11:12" : "2024-03-04 05:06:07";
  };
  r.alarmTypeText = [](const ZQAlarmEventBean &e) { return "type" + std::to_string(e.subType); };
  // The brackets show which parts of a text went through localisation and which were copied as
  // they are.
  r.localized = [](const std::string &key) { return "[" + key + "]"; };
  return r;
}

ZQFileBean shareFile(const std::string &name) {
  ZQFileBean f;
  f.fileName = name;
  f.path = "/save/" + name;
  // The length test keeps substr in range for short names. A name of just ".mp4" counts as a
  // picture, since something must come before the ending.
  f.isVideo = name.size() > 4 && name.substr(name.size() - 4) == ".mp4";
  return f;
}

// The channel is always "CH1", as the expected paragraphs below have it.
std::shared_ptr<ZQAlarmEventBean> shareEvent(int32_t ts, int32_t subType, const std::string &dev) {
  auto e = std::make_shared<ZQAlarmEventBean>();
  e->timestamp = ts;
  e->subType = subType;
  e->deviceName = dev;
  e->channelName = "CH1";
  return e;
}

TEST(ZQShareConversion, TableOfCases) {
  // Four bytes are enough here, because the conversion passes picture data through without looking
  // at it.
  const Bytes pic = {0x89, 'P', 'N', 'G'};
  // Traced from event (100, 7, "Door"): the date rule's dashes become slashes, the type rule gives
  // "type7", and only the two fixed words are bracketed.
  const std::string para1 = "2024/01/02 10:11:12,\ntype7\n[来自] Door CH1 [设备].\n\n";
  const std::string para2 = "2024/03/04 05:06:07,\ntype9\n[来自] Gate CH1 [设备].\n\n";
  struct Case {
    const char *what;
    std::vector<ZQShareItem> in;
    std::vector<ZQShareOutput> items;
    std::vector<std::string> toasts;
  } cases[] = {
      {"empty", {}, {}, {}},
      {"unreadable picture only", {shareFile("broken.jpg")}, {}, {}},
      {"path",
       {ZQSharePath{"/logs/a.log"}},
       {{ZQShareOutput::kFileURL, "/logs/a.log", {}, {}}},
       {}},
      {"picture and recording",
       {ZQSharePicture{pic, "p.png"}, shareFile("r.mp4")},
       {{ZQShareOutput::kPicture, "", pic, "p.png"},
        {ZQShareOutput::kFileURL, "/save/r.mp4", {}, {}}},
       {"图片和视频可能无法同时分享"}},
      {"a snapshot keeps its time-stamped name",
       {shareFile("2024-04-15-09-05-01-234.jpg")},
       {{ZQShareOutput::kPicture, "", Bytes{0xff, 0xd8, 33}, "2024-04-15-09-05-01-234.jpg"}},
       {}},
      {"unsupported recording",
       {shareFile("hevc.mp4")},
       {{ZQShareOutput::kFileURL, "/save/hevc.mp4", {}, {}}},
       {"无法导出该编码格式的视频。请在文件管理中查看。"}},
      {"two alarm events then a picture",
       {shareEvent(100, 7, "Door"), shareEvent(200, 9, "Gate"), ZQSharePicture{pic, ""}},
       {{ZQShareOutput::kText, para1 + para2, {}, {}}, {ZQShareOutput::kPicture, "", pic, ""}},
       {}},
      {"a picture then an alarm event",
       {shareFile("a.jpg"), shareEvent(100, 7, "Door")},
       {{ZQShareOutput::kText, para1, {}, {}}},
       {}},
  };
  // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the case's name
  // tells which one failed. Items compare by kind, text, bytes and name, in order.
  for (const Case &c : cases) {
    ZQShareConversion got = zqSeparateFileList(c.in, conversionRules());
    EXPECT_EQ(got.items, c.items) << c.what;
    EXPECT_EQ(got.toasts, c.toasts) << c.what;
  }
}

TEST(ZQShareConversion, VideoCheckAndCompletionToasts) {
  // The path contains "hevc", yet the answer is true: a picture never reaches the compatibility
  // rule.
  EXPECT_TRUE(zqShareSupportsVideo(shareFile("hevc.jpg"), conversionRules()));
  EXPECT_FALSE(zqShareSupportsVideo(shareFile("hevc.mp4"), conversionRules()));
  EXPECT_TRUE(zqShareSupportsVideo(shareFile("h264.mp4"), conversionRules()));
  EXPECT_EQ(zqShareActivityType("talvex.activity.Mail"), "com.apple.UIKit.activity.Mail");
  EXPECT_EQ(zqShareCompletionToast(zqShareActivityType("talvex.activity.Mail"), true), "分享完成");
  EXPECT_EQ(zqShareCompletionToast("com.apple.UIKit.activity.Message", false),
            "分享失败或取消分享");
  // Activities outside the reporting list give an empty key even when they completed.
  EXPECT_EQ(zqShareCompletionToast("talvex.activity.SaveToFolder", true), "");
  EXPECT_EQ(zqShareCompletionToast("talvex.activity.Copy", true), "");
  EXPECT_EQ(zqShareCompletionToast("", false), "");
}

TEST(ZQFilesMailRules, NamesTypesAndRoutes) {
  // The expected name keeps the fourteen digits of date and time and drops the milliseconds and
  // the suffix.
  EXPECT_EQ(zqMailAttachmentName(shareFile("2024-01-02 10-11-12-123_hnvr.mp4")),
            "20240102101112.mp4");
  // A name without a time stamp is kept whole and still gets the extension added, hence the
  // doubled ending.
  EXPECT_EQ(zqMailAttachmentName(shareFile("a.jpg")), "a.jpg.jpg");
  const std::vector<ZQShareItem> picture = {shareFile("a.jpg")};
  const std::vector<ZQShareItem> mixed = {shareFile("a.jpg"), shareFile("r.mp4")};
  // The second argument decides for a lone picture, while a list that also holds a recording goes
  // by mail even with 0.
  EXPECT_FALSE(zqShareGoesByMail(picture, 0));
  EXPECT_TRUE(zqShareGoesByMail(picture, 1));
  EXPECT_TRUE(zqShareGoesByMail(mixed, 0));

  // The full eight-byte signature plus one byte, since a shorter start would not be recognised as
  // PNG.
  const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 1};
  const Bytes jpeg = {0xff, 0xd8, 0xff};
  // The unreadable picture sits in the middle on purpose, to show what dropping it does to the
  // numbering of those after it.
  const std::vector<ZQShareItem> list = {shareFile("2024-01-02 10-11-12-123_hnvr.mp4"),
                                         ZQSharePicture{png, ""}, shareFile("broken.jpg"),
                                         ZQSharePicture{jpeg, ""}, shareFile("a.jpg")};
  auto read = [](const std::string &path) -> std::optional<Bytes> {
    if (path.find("broken") != std::string::npos) return std::nullopt;
    return Bytes(path.begin(), path.end());
  };
  const auto got = zqMailAttachments(list, read);
  // ASSERT, because the checks below index up to got[3].
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].fileName, "20240102101112.mp4");
  EXPECT_EQ(got[0].mimeType, "video/mp4");
  EXPECT_EQ(got[1], (ZQMailShareAttachment{"alarmImageExport1.png", "image/png", png}));
  // The number is the element's zero-based place in the shared list. This picture is third among
  // the attachments but has index 3 in the list, as the dropped one still counts.
  EXPECT_EQ(got[2], (ZQMailShareAttachment{"alarmImageExport3.jpg", "image/jpeg", jpeg}));
  EXPECT_EQ(got[3].fileName, "a.jpg.jpg");
  EXPECT_EQ(got[3].mimeType, "image/jpeg");
}

// The two code tables differ: 1 means saved for mail but sent for a message. The last check of
// each group uses a code outside the known ones, which gives the "not sent" text.
TEST(ZQFilesMailRules, ResultToasts) {
  EXPECT_EQ(zqMailResultToast(0), "取消发送！");
  EXPECT_EQ(zqMailResultToast(1), "保存成功！");
  EXPECT_EQ(zqMailResultToast(2), "发送成功！");
  EXPECT_EQ(zqMailResultToast(3), "发送失败！");
  EXPECT_EQ(zqMailResultToast(9), "邮件未发送！");
  EXPECT_EQ(zqMessageResultToast(0), "取消发送！");
  EXPECT_EQ(zqMessageResultToast(1), "发送成功！");
  EXPECT_EQ(zqMessageResultToast(2), "发送失败！");
  EXPECT_EQ(zqMessageResultToast(7), "短信未发送！");
}

}  // namespace

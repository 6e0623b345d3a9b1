/*
 * Turns a mixed share list into what the share sheet receives, and supplies the small text and
 * type decisions around it. zqSeparateFileList walks the list once in order, asking the caller's
 * rules for platform answers and building alarm text through zqAlarmShareParagraph. Flags gathered
 * on the way choose the warning after the loop. The remaining functions are independent lookups
 * that keep no state between calls.
 */
#include "app/files/zq_share_conversion.h"

#include <algorithm>

namespace {

// Without a localisation rule the key itself is shown.
std::string shareConvLocalized(const ZQShareConversionRules &rules, const char *key) {
  return rules.localized ? rules.localized(key) : std::string(key);
}

}  // namespace

std::string zqAlarmShareParagraph(const ZQAlarmEventBean &event,
                                  const ZQShareConversionRules &rules) {
  // A missing rule leaves its part empty while the separators stay. Only the date has its dashes
  // replaced, so device and channel names keep theirs.
  std::string date = rules.dateString ? rules.dateString(event.timestamp) : "";
  std::replace(date.begin(), date.end(), '-', '/');
  const std::string type = rules.alarmTypeText ? rules.alarmTypeText(event) : "";
  const std::string source = shareConvLocalized(rules, "来自") + " " + event.deviceName + " " +
                             event.channelName + " " + shareConvLocalized(rules, "设备");
  return date + ",\n" + type + "\n" + source + ".\n\n";
}

// Pictures pass without the rule being asked. For a recording, a missing rule counts as a refusal.
bool zqShareSupportsVideo(const ZQFileBean &file, const ZQShareConversionRules &rules) {
  if (!file.isVideo) return true;
  return rules.isVideoCompatible && rules.isVideoCompatible(file.path);
}

ZQShareConversion zqSeparateFileList(const std::vector<ZQShareItem> &list,
                                     const ZQShareConversionRules &rules) {
  ZQShareConversion out;
  bool picture = false, video = false, unsupported = false;
  std::string alarmText;
  for (const ZQShareItem &element : list) {
    if (const auto *path = std::get_if<ZQSharePath>(&element)) {
      out.items.push_back({ZQShareOutput::kFileURL, path->path, {}, {}});
    } else if (const auto *p = std::get_if<ZQSharePicture>(&element)) {
      out.items.push_back({ZQShareOutput::kPicture, {}, p->data, p->name});
      picture = true;
    } else if (const auto *event = std::get_if<std::shared_ptr<ZQAlarmEventBean>>(&element)) {
      // A null event is skipped before the clearing below, so it leaves the earlier items in
      // place.
      if (!*event) continue;
      // Whatever came before an alarm event gives way to the events' text.
      alarmText += zqAlarmShareParagraph(**event, rules);
      // The text item is rebuilt from the whole accumulated text, so two events give one item with
      // both paragraphs. Items that follow the last event stay after it.
      out.items.clear();
      out.items.push_back({ZQShareOutput::kText, alarmText, {}, {}});
    } else if (const auto *file = std::get_if<ZQFileBean>(&element)) {
      if (file->isVideo) {
        out.items.push_back({ZQShareOutput::kFileURL, file->path, {}, {}});
        video = true;
        if (!zqShareSupportsVideo(*file, rules)) unsupported = true;
      } else {
        std::optional<std::vector<uint8_t>> bytes =
            rules.readPicture ? rules.readPicture(file->path) : std::nullopt;
        // The picture keeps its time-stamped name where it is saved or
        // attached.
        const size_t slash = file->path.rfind('/');
        // With an empty fileName, "/save/a.jpg" gives "a.jpg"; a path without a slash is used
        // whole.
        const std::string name =
            file->fileName.empty()
                ? (slash == std::string::npos ? file->path : file->path.substr(slash + 1))
                : file->fileName;
        if (bytes) out.items.push_back({ZQShareOutput::kPicture, {}, std::move(*bytes), name});
        picture = true;
      }
    }
  }
  // At most one toast results: the mixing warning wins over the unsupported one.
  if (picture && video)
    out.toasts.push_back("图片和视频可能无法同时分享");
  else if (unsupported)
    out.toasts.push_back("无法导出该编码格式的视频。请在文件管理中查看。");
  return out;
}

std::string zqShareActivityType(const std::string &activity) {
  if (activity == "talvex.activity.Mail") return "com.apple.UIKit.activity.Mail";
  return activity;
}

std::string zqShareCompletionToast(const std::string &activityType, bool completed) {
  static const char *const kReported[] = {
      "com.apple.UIKit.activity.Message", "com.apple.UIKit.activity.Mail",
      "com.apple.UIKit.activity.PostToFacebook", "com.apple.UIKit.activity.PostToTwitter"};
  for (const char *type : kReported)
    if (activityType == type) return completed ? "分享完成" : "分享失败或取消分享";
  return "";
}

std::string zqPictureMimeType(const std::vector<uint8_t> &data) {
  static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The size test comes first because std::equal would otherwise read past the end of short data.
  // Bytes that don't match, empty data included, are called JPEG without a further check.
  if (data.size() >= sizeof kPng && std::equal(std::begin(kPng), std::end(kPng), data.begin()))
    return "image/png";
  return "image/jpeg";
}

#include "app/settings/zq_help_pages.h"

#include <sys/stat.h>

#include "app/foundation/zq_app_storage.h"
#include "app/kit/zq_theme_manager.h"
#include "platform/foundation/atomic_file.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/paths.h"

namespace {

bool helpPageIsFile(const std::string &path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string helpSetting(ZQAppStorage &storage, const char *key, const char *fallback) {
  const auto value = storage.defaults().stringFor(key);
  return value && !value->empty() ? *value : std::string(fallback);
}

}  // namespace

const ZQHelpTopic ZQHelpPages::kFaqTopic{"onFaqButtonClick:", "常见问题帮助", "08-faq"};

const char *const ZQHelpPages::kForeignSupportHostKey = "ZQ_SUPPORT_HOST_FOREIGN";
const char *const ZQHelpPages::kForeignSupportHostDefault = "www.talvex.com";
const char *const ZQHelpPages::kChinaSupportHostKey = "ZQ_SUPPORT_HOST_CHINA";
const char *const ZQHelpPages::kChinaSupportHostDefault = "www.talvex.cn";

const std::vector<ZQHelpTopic> &ZQHelpPages::functionTopics() {
  static const std::vector<ZQHelpTopic> topics = {
      {"onIconDescriptionHelpButtonClick:", "图标说明帮助", "09-icon"},
      {"onAccountHelpButtonClick:", "云账号帮助", "07-account"},
      {"onLiveHelpButtonClick:", "实况帮助", "02-live"},
      {"onRecordingsHelpButtonClick:", "回放帮助", "03-playback"},
      {"onDevicesManagerHelpButtonClick:", "设备管理", "04-device"},
      {"onFilesManagerHelpButtonClick:", "文件管理", "05-document"},
      {"onFavoritesHelpButtonClick:", "收藏夹帮助", "06-favorite"},
      {"onPushSettingHelpButtonClick:", "告警推送帮助", "10-alarm"},
      {"pushShowLongConfigClick:", "远程配置", "12-remoteconfig"},
  };
  return topics;
}

std::optional<ZQHelpTopic> ZQHelpPages::topicFor(const std::string &operation) {
  if (operation == kFaqTopic.operation) return kFaqTopic;
  for (const ZQHelpTopic &topic : functionTopics()) {
    if (operation == topic.operation) return topic;
  }
  return std::nullopt;
}

std::optional<std::string> ZQHelpPages::helpFilePath(const ZQThemeManager &theme,
                                                     const std::string &pageName) {
  const std::string path = theme.themeHtmlPathWithName(pageName);
  if (helpPageIsFile(path)) return path;
  if (const auto page = bundledPage(pageName)) {
    const std::string written = bundledFolder() + "/" + pageName + ".html";
    if (platform::makeFolders(bundledFolder(), 0700) &&
        platform::writeFileAtomically(written, *page, 0600))
      return written;
  }
  APP_LOG_INFO("Help file does not exist => %s", path.c_str());
  return std::nullopt;
}

std::string ZQHelpPages::bundledFolder() { return platform::Paths::cachesPath() + "/Html"; }

std::string ZQHelpPages::escapedPath(const std::string &path) {
  // Path characters stay; everything else (blanks, non-ASCII bytes of
  // UTF-8) is escaped so that the address parses.
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string ZQHelpPages::deviceManualAddress(ZQAppStorage &storage, bool showEnglish) {
  if (showEnglish) {
    return "https://" + helpSetting(storage, kForeignSupportHostKey, kForeignSupportHostDefault) +
           "/Support/Download_Center/APP/Quick_Guide/";
  }
  return "https://" + helpSetting(storage, kChinaSupportHostKey, kChinaSupportHostDefault) +
         "/Service/Service_Training/Download/APP/Quick_Guide/";
}

#pragma once
// The help pages: one HTML file per topic that ships with the app or with
// the current theme, and the device manual on the maker's support site.

#include <optional>
#include <string>
#include <vector>

class ZQAppStorage;
class ZQThemeManager;

struct ZQHelpTopic {
  const char *operation;  // the screen's action that opens it
  const char *titleKey;   // localisation key of the page's title
  const char *pageName;   // the file's name without ".html"
};

class ZQHelpPages {
 public:
  // The help page's topic (frequently asked questions).
  static const ZQHelpTopic kFaqTopic;
  // The function-introduction page's topics, in the page's order.
  static const std::vector<ZQHelpTopic> &functionTopics();
  // The topic of that operation, or nothing.
  static std::optional<ZQHelpTopic> topicFor(const std::string &operation);

  // The file of the page in the user's language (the theme's when it has
  // one), else the carried page written out under bundledFolder(); nothing,
  // after the log line "Help file does not exist => <path>", when there is
  // neither.
  static std::optional<std::string> helpFilePath(const ZQThemeManager &theme,
                                                 const std::string &pageName);
  // The page of that name the app carries itself (HTML), or nothing.
  static std::optional<std::string> bundledPage(const std::string &pageName);
  // Where the carried pages are written out for the web screen to read:
  // "<Caches>/Html" (one of the web screen's help folders).
  static std::string bundledFolder();

  // The file path with percent escapes for the web screen's address.
  static std::string escapedPath(const std::string &path);

  // The device manual's support hosts are settings (host names, no scheme).
  static const char *const kForeignSupportHostKey;
  static const char *const kForeignSupportHostDefault;
  static const char *const kChinaSupportHostKey;
  static const char *const kChinaSupportHostDefault;
  static std::string deviceManualAddress(ZQAppStorage &storage, bool showEnglish);
};

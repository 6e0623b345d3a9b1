#include "app/shell/zq_web_page_rules.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/kit/zq_theme_manager.h"
#include "platform/foundation/paths.h"

std::string ZQWebPageRules::helpPageSuffix(const std::string &displayName) {
  if (displayName == "JQLive" || displayName == "Ravel" || displayName == "JQView")
    return "?id=JQView&type=iOS";
  return "?id=Pelmor&type=iOS";
}

std::string ZQWebPageRules::localPageAddress(const std::string &escapedPath,
                                             const std::string &displayName) {
  return "file://" + escapedPath + helpPageSuffix(displayName);
}

std::string ZQWebPageRules::addressForOrientation(int orientation, const std::string &urlString,
                                                  const std::string &landUrlString) {
  if (isLandscape(orientation) && !landUrlString.empty()) return landUrlString;
  return urlString;
}

std::optional<std::string> ZQWebPageRules::reloadOnRotation(int orientation,
                                                            const std::string &navigationTitle,
                                                            const std::string &manualTitle,
                                                            const std::string &urlString,
                                                            const std::string &landUrlString) {
  if (navigationTitle == manualTitle) return std::nullopt;
  return addressForOrientation(orientation, urlString, landUrlString);
}

namespace {

bool zqWebEndsWithPdf(const std::string &url) {
  static const std::string kPdf = ".pdf";
  return url.size() >= kPdf.size() && url.compare(url.size() - kPdf.size(), kPdf.size(), kPdf) == 0;
}

}  // namespace

ZQWebPageRules::Navigation ZQWebPageRules::decideNavigation(
    const NavigationRequest &request, std::string &urlString,
    const std::vector<std::string> &helpFolders) {
  // A page may read only the help pages' files: not the app's settings, its
  // keys or anything else on the disk that a link or a crafted page names.
  if (request.isFile && !isInsideFolders(request.filePath, helpFolders)) return Navigation::Refuse;
  if (urlString.empty()) urlString = request.url;
  if (request.url == urlString || !zqWebEndsWithPdf(request.url)) return Navigation::Allow;
  if (request.navigationTitle != request.manualTitle) return Navigation::Allow;
  return request.networkStatus != 0 ? Navigation::OpenSecondPage : Navigation::NoNetwork;
}

std::vector<std::string> ZQWebPageRules::helpPageFolders() {
  std::vector<std::string> folders;
  const std::string bundle = platform::Paths::resource("Html");
  if (!bundle.empty()) folders.push_back(bundle);
  // The pages the app carries, written out where it keeps its caches.
  folders.push_back(platform::Paths::cachesPath() + "/Html");
  const ZQThemeManager &theme = ZQThemeManager::sharedInstance();
  if (!theme.isDefaultTheme() && !theme.themeName().empty()) {
    folders.push_back((std::filesystem::path(platform::Paths::documentsPath()) / "Themes" /
                       theme.themeName() / "Html")
                          .string());
  }
  return folders;
}

bool ZQWebPageRules::isInsideFolders(const std::string &path,
                                     const std::vector<std::string> &folders) {
  namespace fs = std::filesystem;
  if (path.empty()) return false;
  std::error_code error;
  const fs::path file = fs::weakly_canonical(fs::path(path), error);
  if (error || !file.is_absolute()) return false;
  for (const std::string &folder : folders) {
    if (folder.empty()) continue;
    const fs::path root = fs::weakly_canonical(fs::path(folder), error);
    if (error || !root.is_absolute()) continue;
    // Component by component: "/a/Html2/x" is not inside "/a/Html".
    auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (rootEnd == root.end() && fileAt != file.end()) return true;
  }
  return false;
}

// ------------------------------------------------------------------ progress

double ZQWebLoadProgress::begin() {
  page_ = false;
  pictures_ = 0;
  done_ = 0;
  estimate_ = 0.1;
  return estimate_;
}

double ZQWebLoadProgress::pageArrived(int pictures) {
  page_ = true;
  pictures_ = std::max(0, pictures);
  done_ = 0;
  return update();
}

double ZQWebLoadProgress::pictureDone() {
  if (done_ < pictures_) ++done_;
  return update();
}

double ZQWebLoadProgress::morePictures(int pictures) {
  if (page_ && !finished()) pictures_ += std::max(0, pictures);
  return update();
}

double ZQWebLoadProgress::update() {
  if (!page_) return estimate_;
  if (done_ >= pictures_) {
    estimate_ = 1.0;
  } else {
    estimate_ = 0.5 + 0.5 * done_ / pictures_;
  }
  return estimate_;
}

ZQWebProgressStep ZQWebProgressStep::forEstimate(double barProgress, double estimate) {
  ZQWebProgressStep step;
  if (estimate < barProgress) step.jumpFirst = kRestartProgress;
  step.progress = estimate;
  step.hidesLater = estimate == 1.0;
  return step;
}

// ------------------------------------------------------------------- frames

std::optional<ZQBaseWebLayout> ZQBaseWebLayout::forOrientation(int orientation, bool notched,
                                                               double width, double height,
                                                               const ZQLayoutRect &portraitFrame,
                                                               const ZQLayoutRect &landFrame) {
  ZQBaseWebLayout layout;
  if (orientation == 1 || orientation == 2) {
    layout.navigationHeight = notched ? 88 : 64;
    layout.sideInset = 0;
    layout.webView = initialWebViewFrame(notched, width, height, portraitFrame);
    return layout;
  }
  if (ZQWebPageRules::isLandscape(orientation)) {
    layout.navigationHeight = 64;
    layout.sideInset = notched ? 44 : 0;
    layout.webView = landFrame.height != 0 ? landFrame : ZQLayoutRect{0, 64, width, height - 64};
    return layout;
  }
  return std::nullopt;
}

ZQLayoutRect ZQBaseWebLayout::initialWebViewFrame(bool notched, double width, double height,
                                                  const ZQLayoutRect &portraitFrame) {
  if (portraitFrame.height != 0) return portraitFrame;
  const double top = notched ? 88 : 64;
  return ZQLayoutRect{0, top, width, height - top};
}

ZQLayoutRect ZQBaseWebLayout::progressFrame(int orientation, bool notched, double width,
                                            double height) {
  if (ZQWebPageRules::isLandscape(orientation))
    return ZQLayoutRect{0, 64, std::max(width, height), 1};
  return ZQLayoutRect{0, notched ? 88.0 : 64.0, std::min(width, height), 1};
}

bool ZQSimpleWebLayout::isLargeTablet(int modeWidth, int modeHeight) {
  return (modeWidth == 1668 && modeHeight == 2388) || (modeWidth == 2048 && modeHeight == 2732);
}

ZQSimpleWebLayout ZQSimpleWebLayout::creation(bool notched, double width, double height) {
  const double top = notched ? 88 : 64;
  const double row = notched ? 44 : 20;
  ZQSimpleWebLayout layout;
  layout.headView = {0, 0, width, top};
  layout.backButton = {4, row, 44, 44};
  layout.titleLabel = {48, row, width - 96, 44};
  layout.webView = {0, top, width, height - top};
  return layout;
}

std::optional<ZQSimpleWebLayout> ZQSimpleWebLayout::forOrientation(int orientation, bool notched,
                                                                   bool largeTablet, double width,
                                                                   double height) {
  if (orientation == 1 || orientation == 2) return creation(notched, width, height);
  if (!ZQWebPageRules::isLandscape(orientation)) return std::nullopt;
  const double bottom = notched ? 21 : (largeTablet ? 20 : 0);
  ZQSimpleWebLayout layout;
  layout.webView = {notched ? 44.0 : 0.0, 64, notched ? width - 88 : width, height - 64 - bottom};
  layout.headView = {0, 0, width, 64};
  layout.titleLabel = {48, 20, width - 96, 44};
  layout.backButton = {notched ? 48.0 : 4.0, 20, 44, 44};
  return layout;
}

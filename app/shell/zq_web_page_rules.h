#pragma once
// What the web page screens decide without drawing: the help pages' query by
// the app's display name, the address a page loads in an orientation and
// after a rotation, where a navigation the page starts leads, which files a
// page may read, how far a load has come and what the progress bar does with
// it, and the frames of both screens.

#include <optional>
#include <string>
#include <vector>

#include "app/kit/zq_alert_layout.h"

struct ZQWebPageRules {
  // The title of the download centre's device-manual page (a localisation
  // key): its PDF links open in a second page and it never reloads on a
  // rotation.
  static constexpr const char *kDeviceManualTitleKey = "设备手册";

  // The query a help page of the theme is opened with, by the bundle's
  // display name.
  static std::string helpPageSuffix(const std::string &displayName);
  // The address of a help page: "file://", the percent-escaped path, the
  // query.
  static std::string localPageAddress(const std::string &escapedPath,
                                      const std::string &displayName);

  // Status-bar orientations 3 and 4.
  static bool isLandscape(int orientation) { return orientation == 3 || orientation == 4; }
  // The address loaded in `orientation`: the landscape one there (the page's
  // own when none is set), else the page's own.
  static std::string addressForOrientation(int orientation, const std::string &urlString,
                                           const std::string &landUrlString);
  // What a rotation to `orientation` reloads: nothing on the device-manual
  // page (`manualTitle` is its localised title).
  static std::optional<std::string> reloadOnRotation(int orientation,
                                                     const std::string &navigationTitle,
                                                     const std::string &manualTitle,
                                                     const std::string &urlString,
                                                     const std::string &landUrlString);

  // Where a navigation the page starts (its first load included) leads.
  enum class Navigation {
    Allow,           // the page loads it in place
    OpenSecondPage,  // a PDF of the device manual: a new page screen shows it
    NoNetwork,       // the same without a network: a toast, nothing loads
    Refuse,          // a file outside the help folders: nothing loads
  };
  struct NavigationRequest {
    std::string url;              // the navigation's absolute address
    bool isFile = false;          // a file address
    std::string filePath;         // its local path
    std::string navigationTitle;  // the screen's title
    std::string manualTitle;      // the localised device-manual title
    int networkStatus = -1;       // QMTKNetworkUtil::currentNetworkStatus()
  };
  // An empty `urlString` takes the first address asked for.
  static Navigation decideNavigation(const NavigationRequest &request, std::string &urlString,
                                     const std::vector<std::string> &helpFolders);

  // The folders a page may read files from: the bundle's "Html" folder, the
  // app's carried help pages ("<Caches>/Html") and,
  // while a downloaded theme is in use, its package's "Html" folder
  // ("<Documents>/Themes/<theme name>/Html"). The theme manager's theme name
  // names the package.
  static std::vector<std::string> helpPageFolders();
  // Whether `path`, with its links and ".." resolved, lies inside one of the
  // folders (themselves resolved too).
  static bool isInsideFolders(const std::string &path, const std::vector<std::string> &folders);
};

// How far a load has come, from 0 to 1: 0.1 once it starts, half way when
// the page has come and its pictures are being fetched, each picture a
// share of the rest, 1 when the page and all its pictures are there.
class ZQWebLoadProgress {
 public:
  double begin();
  // The page has come; `pictures` of it are still to fetch.
  double pageArrived(int pictures);
  // One more picture is there (or failed).
  double pictureDone();
  // Pictures found after the page came (asked for by the layout).
  double morePictures(int pictures);
  double estimate() const { return estimate_; }
  bool finished() const { return estimate_ == 1.0; }

 private:
  double update();
  bool page_ = false;
  int pictures_ = 0;
  int done_ = 0;
  double estimate_ = 0;
};

// What the progress bar does with a new estimate.
struct ZQWebProgressStep {
  // A new load began (the estimate fell below the bar): the bar first jumps
  // here, then moves on instead of running backwards.
  std::optional<double> jumpFirst;
  double progress = 0;  // set animated; the bar is shown
  // The estimate is exactly 1: the bar goes after a while.
  bool hidesLater = false;
  bool operator==(const ZQWebProgressStep &) const = default;

  static constexpr double kRestartProgress = 0.05;
  static constexpr double kHideDelaySeconds = 0.5;
  static constexpr int kHideAnimationMs = 300;
  static ZQWebProgressStep forEstimate(double barProgress, double estimate);
};

// The frames of the web page screen, in points, for the view's size.
struct ZQBaseWebLayout {
  ZQLayoutRect webView;
  int navigationHeight = 64;
  // The bar buttons' left inset, the right space and the close button's
  // inset.
  int sideInset = 0;
  bool operator==(const ZQBaseWebLayout &) const = default;
  // Nothing for an orientation neither portrait nor landscape: the bar and
  // the web view stay as they are. `portraitFrame` and `landFrame` replace
  // the web view's frame in their orientation when their height is not 0.
  static std::optional<ZQBaseWebLayout> forOrientation(int orientation, bool notched, double width,
                                                       double height,
                                                       const ZQLayoutRect &portraitFrame,
                                                       const ZQLayoutRect &landFrame);
  // The web view as first made, whatever the orientation.
  static ZQLayoutRect initialWebViewFrame(bool notched, double width, double height,
                                          const ZQLayoutRect &portraitFrame);
  // The progress bar, 1 point high (drawn twice as high), below the bar:
  // across the shorter side unless landscape, across the longer one there.
  static ZQLayoutRect progressFrame(int orientation, bool notched, double width, double height);
};

// The frames of the simple web page screen, in points.
struct ZQSimpleWebLayout {
  ZQLayoutRect headView;
  ZQLayoutRect backButton;
  ZQLayoutRect titleLabel;
  ZQLayoutRect webView;
  bool operator==(const ZQSimpleWebLayout &) const = default;
  // The two large tablets, whose landscape page leaves 20 points at the
  // bottom (portrait mode sizes, width by height).
  static bool isLargeTablet(int modeWidth, int modeHeight);
  // As first made (and again in portrait).
  static ZQSimpleWebLayout creation(bool notched, double width, double height);
  // Nothing for an orientation neither portrait nor landscape.
  static std::optional<ZQSimpleWebLayout> forOrientation(int orientation, bool notched,
                                                         bool largeTablet, double width,
                                                         double height);
};

// The web page screens' rules without a display: help-page queries, the
// address by orientation and after a rotation, the navigation policy with
// the help folders, the load's progress and the bar's steps, and the frames
// of both screens.
#include "app/shell/zq_web_page_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/kit/zq_base_screen_rules.h"
#include "platform/foundation/paths.h"

namespace fs = std::filesystem;
using Navigation = ZQWebPageRules::Navigation;

// The name must match exactly: "ravel" in lower case and "JQView " with a trailing space both get
// the fallback query, as does an empty name, so nothing trims or folds case before the comparison.
TEST(WebPageRules, HelpPageSuffixByDisplayName) {
  const struct {
    const char *name;
    const char *suffix;
  } cases[] = {
      {"JQLive", "?id=JQView&type=iOS"},  {"Ravel", "?id=JQView&type=iOS"},
      {"JQView", "?id=JQView&type=iOS"},  {"Talvex", "?id=Pelmor&type=iOS"},
      {"ravel", "?id=Pelmor&type=iOS"},   {"", "?id=Pelmor&type=iOS"},
      {"JQView ", "?id=Pelmor&type=iOS"},
  };
  for (const auto &c : cases) EXPECT_EQ(ZQWebPageRules::helpPageSuffix(c.name), c.suffix) << c.name;
  // The path goes in already percent-escaped and must come out untouched; escaping it again would
  // turn "%20" into "%2520" and name another file.
  EXPECT_EQ(ZQWebPageRules::localPageAddress("/res/Html/zh-Hans/help%20me.html", "Ravel"),
            "file:///res/Html/zh-Hans/help%20me.html?id=JQView&type=iOS");
}

// An empty landscape address falls back to the page's own, and orientation 0 counts as not
// landscape. An empty optional means no reload at all, which differs from reloading the same
// address, as the fifth case does.
TEST(WebPageRules, AddressByOrientationAndRotation) {
  const std::string manual = "设备手册";
  const struct {
    int orientation;
    const char *title;
    const char *url;
    const char *land;
    std::optional<std::string> reload;
  } cases[] = {
      {1, "帮助", "p.html", "l.html", "p.html"},
      {2, "帮助", "p.html", "l.html", "p.html"},
      {3, "帮助", "p.html", "l.html", "l.html"},
      {4, "帮助", "p.html", "l.html", "l.html"},
      {3, "帮助", "p.html", "", "p.html"},  // no landscape page: the same one again
      {0, "帮助", "p.html", "l.html", "p.html"},
      {3, "设备手册", "m.html", "l.html", std::nullopt},  // the manual never reloads
      {1, "设备手册", "m.html", "", std::nullopt},
  };
  // The manual page is recognised by comparing the screen's title with the localised one passed
  // in, so both must come from the same language.
  for (const auto &c : cases) {
    EXPECT_EQ(ZQWebPageRules::reloadOnRotation(c.orientation, c.title, manual, c.url, c.land),
              c.reload)
        << c.orientation << " " << c.title;
  }
  EXPECT_EQ(ZQWebPageRules::addressForOrientation(4, "p", "l"), "l");
  EXPECT_EQ(ZQWebPageRules::addressForOrientation(1, "p", "l"), "p");
}

// Builds a small tree in the temporary folder: "res" plays the bundle, "elsewhere" lies outside
// it, and the link "out" inside the help folder points there. The policy resolves real paths, so
// the links and folders must exist on disk.
class WebHelpFolders : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's tree.
    root = fs::temp_directory_path() / ("zq_web_rules." + std::to_string(getpid()));
    fs::create_directories(root / "res/Html/en");
    // "Html2" begins with the text "Html", so comparing paths as plain strings would wrongly take
    // it for part of the help folder.
    fs::create_directories(root / "res/Html2");
    fs::create_directories(root / "elsewhere");
    std::ofstream(root / "res/Html/en/help.html") << "help";
    std::ofstream(root / "elsewhere/secret.txt") << "secret";
    fs::create_symlink(root / "elsewhere", root / "res/Html/en/out");
    // This setting is shared by the whole process and helpPageFolders() builds its first folder
    // from it, so it has to be in place before a test body runs.
    platform::Paths::setResourcePath((root / "res").string());
  }
  void TearDown() override {
    // Replaces the path before the tree goes, so that later tests in this process are not pointed
    // at a removed folder.
    platform::Paths::setResourcePath("");
    fs::remove_all(root);
  }
  std::string at(const std::string &p) const { return (root / p).string(); }
  fs::path root;
};

TEST_F(WebHelpFolders, FilesOnlyInsideTheHelpFolders) {
  // Asserted rather than expected, because the cases below mean nothing if the folder list is
  // wrong.
  const std::vector<std::string> folders = ZQWebPageRules::helpPageFolders();
  ASSERT_EQ(folders,
            (std::vector<std::string>{at("res/Html"), platform::Paths::cachesPath() + "/Html"}))
      << "the built-in theme: the bundle's and the carried pages'";
  const struct {
    std::string path;
    bool inside;
  } cases[] = {
      {at("res/Html/en/help.html"), true},
      {at("res/Html/en/missing.html"), true},  // not there: the load fails, not the rule
      {at("res/Html/en/../../Html/en/help.html"), true},
      {at("res/Html/en/../../../elsewhere/secret.txt"), false},
      {at("res/Html/en/out/secret.txt"), false},  // a link out of the folder
      {at("res/Html2/x.html"), false},            // a sibling sharing the name's start
      {at("res/Html"), false},                    // the folder itself is no page
      {at("elsewhere/secret.txt"), false},
      {"/etc/passwd", false},
      {"relative/help.html", false},
      {"", false},
  };
  // Both ".." cases start inside the folder as text. The first climbs from "en" to "res" and comes
  // back into "Html", so it passes; the second climbs one level more, to the root, and ends in
  // "elsewhere".
  for (const auto &c : cases)
    EXPECT_EQ(ZQWebPageRules::isInsideFolders(c.path, folders), c.inside) << c.path;
  // With no folders nothing may be read, and an empty folder entry must not act as a prefix that
  // matches any path.
  EXPECT_FALSE(ZQWebPageRules::isInsideFolders(at("res/Html/en/help.html"), {}));
  EXPECT_FALSE(ZQWebPageRules::isInsideFolders(at("res/Html/en/help.html"), {""}));
}

// The manual's PDF rule needs three things together: the manual's title, an address ending in
// lower-case ".pdf", and an address other than the page's own. Only then does the network status
// matter, where 0 means none and -1 still opens the second page.
TEST_F(WebHelpFolders, NavigationPolicy) {
  const std::vector<std::string> folders = {at("res/Html")};
  // The address carries the query while the file path in the request does not, so the folder check
  // has to work on the path.
  const std::string help = "file://" + at("res/Html/en/help.html") + "?id=Pelmor&type=iOS";
  const struct {
    const char *note;
    std::string url;
    std::string filePath;  // a file address when not empty
    std::string title;
    int network;
    std::string urlString;  // before
    Navigation decision;
    std::string urlStringAfter;
  } cases[] = {
      {"own page", "https://h/manual.html", "", "设备手册", 2, "https://h/manual.html",
       Navigation::Allow, "https://h/manual.html"},
      {"manual's own pdf in place", "https://h/m.pdf", "", "设备手册", 2, "https://h/m.pdf",
       Navigation::Allow, "https://h/m.pdf"},
      {"manual links a pdf", "https://h/a.pdf", "", "设备手册", 1, "https://h/manual.html",
       Navigation::OpenSecondPage, "https://h/manual.html"},
      {"other network kinds", "https://h/a.pdf", "", "设备手册", -1, "https://h/manual.html",
       Navigation::OpenSecondPage, "https://h/manual.html"},
      {"manual without network", "https://h/a.pdf", "", "设备手册", 0, "https://h/manual.html",
       Navigation::NoNetwork, "https://h/manual.html"},
      {"pdf elsewhere in place", "https://h/a.pdf", "", "帮助", 2, "https://h/help.html",
       Navigation::Allow, "https://h/help.html"},
      {"pdf with a query is no pdf", "https://h/a.pdf?x=1", "", "设备手册", 2, "https://h/m.html",
       Navigation::Allow, "https://h/m.html"},
      {"upper-case suffix", "https://h/a.PDF", "", "设备手册", 2, "https://h/m.html",
       Navigation::Allow, "https://h/m.html"},
      {"empty address takes the first", "https://h/a.pdf", "", "设备手册", 0, "", Navigation::Allow,
       "https://h/a.pdf"},
      {"help page", help, at("res/Html/en/help.html"), "帮助", 2, at("res/Html/en/help.html"),
       Navigation::Allow, at("res/Html/en/help.html")},
      {"file outside", "file:///etc/passwd", "/etc/passwd", "帮助", 2, "x", Navigation::Refuse,
       "x"},
      {"refused file fills nothing", "file:///etc/passwd", "/etc/passwd", "帮助", 2, "",
       Navigation::Refuse, ""},
      {"escape by ..", "file://" + at("res/Html/../elsewhere/secret.txt"),
       at("res/Html/../elsewhere/secret.txt"), "帮助", 2, "x", Navigation::Refuse, "x"},
  };
  // decideNavigation() may write to urlString, so each case gets its own copy and the value is
  // checked afterwards. Two cases start empty: the web address is stored and then counts as the
  // page's own, hence Allow even without network, while the refused file leaves it empty.
  for (const auto &c : cases) {
    ZQWebPageRules::NavigationRequest request;
    request.url = c.url;
    request.isFile = !c.filePath.empty();
    request.filePath = c.filePath;
    request.navigationTitle = c.title;
    request.manualTitle = "设备手册";
    request.networkStatus = c.network;
    std::string urlString = c.urlString;
    EXPECT_EQ(ZQWebPageRules::decideNavigation(request, urlString, folders), c.decision) << c.note;
    EXPECT_EQ(urlString, c.urlStringAfter) << c.note;
  }
}

TEST(WebPageRules, LoadProgressCountsThePageThenItsPictures) {
  ZQWebLoadProgress progress;
  EXPECT_DOUBLE_EQ(progress.begin(), 0.1);
  // A picture reported before the page has come neither moves the estimate nor counts later: the
  // page then starts at exactly 0.5.
  EXPECT_DOUBLE_EQ(progress.pictureDone(), 0.1) << "no page yet";
  EXPECT_DOUBLE_EQ(progress.pageArrived(4), 0.5);
  // With the page there the estimate is 0.5 + 0.5 * done / pictures, here 0.5 + 0.5 * 1 / 4.
  EXPECT_DOUBLE_EQ(progress.pictureDone(), 0.625);
  // The total grows to 8 with one done, 0.5 + 0.5 / 8, so the estimate can fall during a load.
  EXPECT_DOUBLE_EQ(progress.morePictures(4), 0.5625);
  // Seven more pictures complete the eight; the last entry is a surplus call, which must stay at 1
  // instead of passing it.
  const double steps[] = {0.625, 0.6875, 0.75, 0.8125, 0.875, 0.9375, 1.0, 1.0};
  for (double step : steps) EXPECT_DOUBLE_EQ(progress.pictureDone(), step);
  EXPECT_TRUE(progress.finished());
  EXPECT_DOUBLE_EQ(progress.morePictures(3), 1.0) << "after the end nothing is added";
  // begin() has to drop the old counts too, or the eight pictures of the last load would keep the
  // empty page below 1.
  EXPECT_DOUBLE_EQ(progress.begin(), 0.1) << "a new load";
  EXPECT_DOUBLE_EQ(progress.pageArrived(0), 1.0) << "a page without pictures is done";
}

TEST(WebPageRules, ProgressBarSteps) {
  using Step = ZQWebProgressStep;
  // The jump needs an estimate strictly below the bar: 0.5 on 0.5 just stays, while 0.5 on 0.7
  // first drops to 0.05 and then moves up to 0.5.
  const struct {
    double bar, estimate;
    Step step;
  } cases[] = {
      {0.0, 0.1, {std::nullopt, 0.1, false}}, {0.1, 0.5, {std::nullopt, 0.5, false}},
      {0.5, 0.5, {std::nullopt, 0.5, false}}, {0.5, 1.0, {std::nullopt, 1.0, true}},
      {1.0, 0.1, {0.05, 0.1, false}},  // a reload after a complete load starts from 0.05
      {0.7, 0.5, {0.05, 0.5, false}},         {1.0, 1.0, {std::nullopt, 1.0, true}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Step::forEstimate(c.bar, c.estimate), c.step) << c.bar << " -> " << c.estimate;
}

TEST(WebPageRules, WebPageScreenFrames) {
  // Its height is 0, which means no replacement frame.
  const ZQLayoutRect none{};
  const ZQLayoutRect portraitFrame{10, 100, 300, 400};
  const ZQLayoutRect landFrame{20, 70, 700, 300};
  // The web view fills what the bar leaves: 812 - 88 = 724 on a notched portrait screen, 375 - 64
  // = 311 in landscape, where the notch adds the side inset of 44 instead. For orientation 0 there
  // is no layout, yet the progress bar still gets its portrait frame.
  const struct {
    int orientation;
    bool notched;
    double w, h;
    ZQLayoutRect portrait, land;
    std::optional<ZQBaseWebLayout> layout;
    ZQLayoutRect progress;
  } cases[] = {
      {1, true, 375, 812, none, none, ZQBaseWebLayout{{0, 88, 375, 724}, 88, 0}, {0, 88, 375, 1}},
      {2, false, 375, 667, none, none, ZQBaseWebLayout{{0, 64, 375, 603}, 64, 0}, {0, 64, 375, 1}},
      {3, true, 812, 375, none, none, ZQBaseWebLayout{{0, 64, 812, 311}, 64, 44}, {0, 64, 812, 1}},
      {4, false, 667, 375, none, none, ZQBaseWebLayout{{0, 64, 667, 311}, 64, 0}, {0, 64, 667, 1}},
      {1,
       false,
       375,
       667,
       portraitFrame,
       landFrame,
       ZQBaseWebLayout{portraitFrame, 64, 0},
       {0, 64, 375, 1}},
      {3,
       false,
       667,
       375,
       portraitFrame,
       landFrame,
       ZQBaseWebLayout{landFrame, 64, 0},
       {0, 64, 667, 1}},
      {0, true, 375, 812, none, none, std::nullopt, {0, 88, 375, 1}},  // unknown: kept
  };
  for (const auto &c : cases) {
    EXPECT_EQ(
        ZQBaseWebLayout::forOrientation(c.orientation, c.notched, c.w, c.h, c.portrait, c.land),
        c.layout)
        << c.orientation << c.notched;
    // The replacement frames are not passed here, so the progress bar stays under the navigation
    // bar even where the web view has been moved.
    EXPECT_EQ(ZQBaseWebLayout::progressFrame(c.orientation, c.notched, c.w, c.h), c.progress)
        << c.orientation << c.notched;
  }
  // As first made: the portrait frame whatever the orientation.
  EXPECT_EQ(ZQBaseWebLayout::initialWebViewFrame(true, 812, 375, none),
            (ZQLayoutRect{0, 88, 812, 287}));
  // A portrait frame with a height replaces the computed one entirely, origin included.
  EXPECT_EQ(ZQBaseWebLayout::initialWebViewFrame(false, 375, 667, portraitFrame), portraitFrame);
}

TEST(WebPageRules, SimpleWebPageScreenFrames) {
  // The title's width is the screen's less 48 on both sides, such as 375 - 96 = 279. Notched
  // landscape insets the web view by 44 on both sides and leaves 21 below: 375 - 64 - 21 = 290.
  // The large tablet leaves 20: 1024 - 64 - 20 = 940.
  const struct {
    const char *note;
    int modeW, modeH;
    int orientation;
    double w, h;
    std::optional<ZQSimpleWebLayout> layout;
  } cases[] = {
      {"notched phone portrait", 1125, 2436, 1, 375, 812,
       ZQSimpleWebLayout{{0, 0, 375, 88}, {4, 44, 44, 44}, {48, 44, 279, 44}, {0, 88, 375, 724}}},
      {"notched phone landscape", 1125, 2436, 3, 812, 375,
       ZQSimpleWebLayout{{0, 0, 812, 64}, {48, 20, 44, 44}, {48, 20, 716, 44}, {44, 64, 724, 290}}},
      {"large tablet landscape", 2048, 2732, 4, 1366, 1024,
       ZQSimpleWebLayout{
           {0, 0, 1366, 64}, {4, 20, 44, 44}, {48, 20, 1270, 44}, {0, 64, 1366, 940}}},
      {"large tablet portrait", 2048, 2732, 1, 1024, 1366,
       ZQSimpleWebLayout{
           {0, 0, 1024, 64}, {4, 20, 44, 44}, {48, 20, 928, 44}, {0, 64, 1024, 1302}}},
      {"plain phone landscape", 750, 1334, 3, 667, 375,
       ZQSimpleWebLayout{{0, 0, 667, 64}, {4, 20, 44, 44}, {48, 20, 571, 44}, {0, 64, 667, 311}}},
      {"unknown orientation", 1125, 2436, 0, 375, 812, std::nullopt},
  };
  // The mode size identifies the device and stays in portrait order, while the view's width and
  // height swap with the rotation.
  for (const auto &c : cases) {
    const bool notched = ZQNavigationBarMetrics::isNotchedScreen(std::pair{c.modeW, c.modeH});
    const bool tablet = ZQSimpleWebLayout::isLargeTablet(c.modeW, c.modeH);
    EXPECT_EQ(ZQSimpleWebLayout::forOrientation(c.orientation, notched, tablet, c.w, c.h), c.layout)
        << c.note;
  }
  EXPECT_TRUE(ZQSimpleWebLayout::isLargeTablet(1668, 2388));
  // Width and height are not interchangeable: a landscape-ordered size is not recognised.
  EXPECT_FALSE(ZQSimpleWebLayout::isLargeTablet(2388, 1668));
  // Back in portrait the creation frames come again.
  EXPECT_EQ(ZQSimpleWebLayout::forOrientation(2, true, false, 375, 812),
            ZQSimpleWebLayout::creation(true, 375, 812));
}

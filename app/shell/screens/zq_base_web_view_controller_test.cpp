// The web page screen: help pages from the bundle, a page over TLS with its
// pictures, the progress bar through a load, rotation reloads, the device
// manual's PDFs in a second page, the bar's buttons by mode and the page
// read as UTF-8.
#include "app/shell/screens/zq_base_web_view_controller.h"

#include <gtest/gtest.h>

#include <QPdfDocument>
#include <QPointer>
#include <QScrollBar>
#include <QTextFrame>
#include <QTextImageFormat>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/shell/screens/shell_screens.h"
#include "app/shell/screens/zq_web_screens_test_support.h"
#include "app/shell/screens/zq_web_view_controller.h"
#include "app/shell/zq_web_page_test_support.h"
#include "platform/foundation/application.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/registry.h"

namespace {

// Each test keeps its screens in `nav`. A second open() replaces the stack and with it the earlier
// screen, so a pointer from an earlier call must not be used afterwards.
class BaseWebScreen : public WebScreensTest {
 protected:
  void SetUp() override {
    WebScreensTest::SetUp();
    // Needs the base set-up first; open() finds the screen by its identifier only once it is
    // registered.
    registerWebScreens();
  }
  void TearDown() override {
    // The screens go first, while the loader and the other things the base fixture provides still
    // exist.
    nav.reset();
    platform::Defaults::standard().remove(platform::Application::kDisplayNameKey);
    WebScreensTest::TearDown();
  }

  // A new screen from the routing, given its inputs, pushed on a stack that
  // is shown in the phone's portrait window.
  ZQBaseWebViewController *open(const std::function<void(ZQBaseWebViewController *)> &inputs,
                                QSize window = platform::ui::kDefaultWindowSize) {
    nav = std::make_unique<ZQBaseNavigationController>();
    auto *web = dynamic_cast<ZQBaseWebViewController *>(
        ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQBaseWebViewController"));
    EXPECT_NE(web, nullptr);
    if (!web) return nullptr;
    // Inputs go in before the push, because the view reads title, address and mode when it loads;
    // set later, they would miss the first load.
    inputs(web);
    nav->pushViewController(web, false);
    nav->resize(window);
    nav->show();
    return web;
  }
  static bool loaded(ZQBaseWebViewController *web) {
    return platform::ui::pumpUntil(
        [&] {
          // Both conditions are needed: a load that failed has also stopped loading, but only a
          // complete one stands at exactly 1.
          return !web->wkWebView()->isLoading() && web->wkWebView()->estimatedProgress() == 1;
        },
        20);
  }
  // The sizes the document draws its pictures at, by file name.
  static std::map<QString, QSizeF> pictureSizes(ZQWebView *view) {
    // Keyed by the bare file name, so "pictures/wide.png" is found as "wide.png" and two pictures
    // of one name would share an entry. A picture without an explicit size in its format reads as
    // 0 by 0.
    std::map<QString, QSizeF> sizes;
    QTextDocument *document = view->textView()->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (!format.isImageFormat()) continue;
        const QTextImageFormat image = format.toImageFormat();
        sizes[QUrl(image.name()).fileName()] = QSizeF(image.width(), image.height());
      }
    }
    return sizes;
  }
  // Looks for an exact colour match, which works because the test pictures are filled with a
  // single colour that scaling does not change inside the picture.
  static bool anyPixel(QWidget *widget, QColor colour) {
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == colour) return true;
    return false;
  }

  std::unique_ptr<ZQBaseNavigationController> nav;
};

}  // namespace

TEST_F(BaseWebScreen, RegisteredUnderTheirIdentifiers) {
  std::unique_ptr<platform::ui::ViewController> web(
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQBaseWebViewController"));
  // The route belongs to the latest lookup, so it is checked before anything else is instantiated.
  EXPECT_EQ(ZQStoryboard::lastRoute()->storyboard, "Help");
  EXPECT_FALSE(ZQStoryboard::isStub(web.get()));
  EXPECT_NE(dynamic_cast<ZQBaseWebViewController *>(web.get()), nullptr);
  std::unique_ptr<platform::ui::ViewController> simple(
      platform::ui::ScreenRegistry::make("ZQWebViewController"));
  EXPECT_NE(dynamic_cast<ZQWebViewController *>(simple.get()), nullptr);
  // Callers hand the page as its input, the mode as a member.
  auto *screen = static_cast<ZQBaseWebViewController *>(web.get());
  screen->openWith(
      {"隐私政策", "https://www.talvex.example/doc/privacypolicy.html", ZQWebPageSource::Remote});
  screen->mode = 1;
  EXPECT_EQ(screen->navigationTitle, "隐私政策");
  EXPECT_FALSE(screen->isLocalUrl);
  EXPECT_EQ(screen->urlString, "https://www.talvex.example/doc/privacypolicy.html");
  EXPECT_EQ(screen->mode, 1u);
  // Qt keeps a value set under an undeclared name as a dynamic property. An empty list shows that
  // the inputs landed in real members.
  EXPECT_TRUE(web->dynamicPropertyNames().isEmpty()) << "declared inputs, not kept ones";
}

TEST_F(BaseWebScreen, HelpPageFromTheBundle) {
  // The 150 ms scroll delay runs on this clock, so the test can stop just before and just after
  // it.
  auto clock = std::make_shared<platform::ManualClock>();
  platform::Clock::install(clock);
  platform::Defaults::standard().set(platform::Application::kDisplayNameKey, "Ravel");
  const std::string outside = (root / "outside.png").string();
  // Lies in the test's root and not among the help files; its red must not turn up on the page.
  write(outside, png(60, 60, QColor("#ff0000")));
  write(help("wide.png"), png(640, 200, QColor("#00aa00")));
  write(help("small.png"), png(100, 50, QColor("#0000aa")));
  write(help("next page.html"), "<p>下一页</p>");
  write(help("help page.html"),
        "<html><body><p><img src=\"wide.png\"></p><p><img src=\"small.png\"></p>"
        "<p><img src=\"file://" +
            outside +
            "\"></p>"
            "<p><a href=\"file:///etc/hostname\">outside</a></p>"
            "<p><a href=\"next%20page.html\">next</a></p>" +
            std::string(200, '\n') + "<p>" + std::string(3000, 'x') + "</p></body></html>");
  const QString escaped = QUrl::fromLocalFile(QString::fromStdString(help("help page.html")))
                              .toString(QUrl::FullyEncoded)
                              .mid(7);
  ASSERT_TRUE(escaped.contains("%20"));

  ZQBaseWebViewController *web = open([&](ZQBaseWebViewController *w) {
    w->navigationTitle = "帮助";
    w->urlString = escaped;
    w->isLocalUrl = true;
  });
  ASSERT_TRUE(loaded(web));
  ZQWebView *view = web->wkWebView();
  EXPECT_EQ(view->url().toString(QUrl::FullyEncoded), "file://" + escaped + "?id=JQView&type=iOS");
  EXPECT_EQ(web->navigationTitleLabel->text(), "帮助");
  EXPECT_TRUE(view->textView()->toPlainText().contains("next"));
  // Pictures wider than 320 drawn at 320, the height alike; the others as
  // they are.
  const auto sizes = pictureSizes(view);
  // 640 by 200 is halved to 320 by 100; the 100 by 50 picture is below the limit and gets no size
  // of its own.
  EXPECT_EQ(sizes.at("wide.png"), QSizeF(320, 100));
  EXPECT_EQ(sizes.at("small.png"), QSizeF(0, 0)) << "natural size, untouched";
  EXPECT_EQ(view->textView()->document()->rootFrame()->frameFormat().padding(), 0);
  // The picture outside the help folders is not read.
  EXPECT_GE(view->refusedFiles(), 1);
  EXPECT_FALSE(anyPixel(view, QColor("#ff0000")));
  EXPECT_TRUE(anyPixel(view, QColor("#00aa00")));
  saveShot(nav.get(), "shell.web.help-page-bundle");

  // The top of the page 150 ms after the load.
  view->textView()->verticalScrollBar()->setValue(view->textView()->verticalScrollBar()->maximum());
  // The page has to be long enough to scroll, or the 0 expected further down would prove nothing.
  ASSERT_GT(view->textView()->verticalScrollBar()->value(), 0);
  // 0.1 s is short of the 0.15 s delay; the 0.06 s that follow bring it to 0.16 s and the scroll
  // happens.
  platform::mainQueue()->advanceClock(*clock, 0.1);
  EXPECT_GT(view->textView()->verticalScrollBar()->value(), 0);
  platform::mainQueue()->advanceClock(*clock, 0.06);
  EXPECT_EQ(view->textView()->verticalScrollBar()->value(), 0);
  // The bar is gone once the load ended.
  EXPECT_TRUE(web->progressView()->isHidden());

  // A link out of the help folders goes nowhere; one inside is followed.
  int starts = 0;
  // Connected after the first load, so it counts only what the two clicks start.
  QObject::connect(view, &ZQWebView::didStartProvisionalNavigation, [&] { ++starts; });
  ASSERT_TRUE(clickLink(view->textView(), "outside"));
  EXPECT_EQ(starts, 0);
  EXPECT_TRUE(view->url().toString().endsWith("?id=JQView&type=iOS"));
  ASSERT_TRUE(clickLink(view->textView(), "next"));
  EXPECT_EQ(starts, 1);
  ASSERT_TRUE(loaded(web));
  // toLocalFile() decodes the %20 of the link, so it can be compared with the plain file name.
  EXPECT_EQ(view->url().toLocalFile().toStdString(), help("next page.html"));
  EXPECT_TRUE(view->textView()->toPlainText().contains("下一页"));
  // The installed clock is shared by the whole process; the next test must not inherit it.
  platform::Clock::install(nullptr);
}

TEST_F(BaseWebScreen, HelpPageOutsideTheFoldersIsRefused) {
  write((root / "elsewhere.html").string(), "<p>secret</p>");
  // Three ways out of the help folders: a neighbouring file, an absolute system path, and a path
  // that starts inside and climbs out with "..".
  for (const std::string &path : {(root / "elsewhere.html").string(), std::string("/etc/passwd"),
                                  help("../../../elsewhere.html")}) {
    ZQBaseWebViewController *web = open([&](ZQBaseWebViewController *w) {
      w->urlString = QString::fromStdString(path);
      w->isLocalUrl = true;
    });
    platform::mainQueue()->drain();  // a read would have been queued
    // An empty address shows that the load never began, which the missing text alone would not
    // tell.
    EXPECT_TRUE(web->wkWebView()->url().isEmpty()) << path;
    EXPECT_FALSE(web->wkWebView()->isLoading()) << path;
    EXPECT_FALSE(web->wkWebView()->textView()->toPlainText().contains("secret")) << path;
  }
}

TEST_F(BaseWebScreen, PageOverTlsWithItsPictures) {
  ZQWebTlsServer server("zq_web_screen_tls");
  ASSERT_TRUE(server.ok());
  // Trusts the test server's certificate and has a cache of its own, so the count of network loads
  // starts from nothing.
  ZQWebPageLoader tls((root / "tls-cache").string(), server.caBundle());
  ZQWebPageLoader::useLoader(&tls);
  server.put("doc/pictures/wide.png", png(800, 400, QColor("#1b86fc")));
  server.put("doc/pictures/small.png", png(120, 60, QColor("#3de6ff")));
  server.put("doc/privacypolicy.html",
             "<html><body><h2>隐私政策</h2><p>我们重视您的隐私。</p>"
             "<p><img src=\"pictures/wide.png\"></p><p><img src=\"/doc/pictures/small.png\"></p>"
             "</body></html>");
  std::vector<double> estimates;
  ZQBaseWebViewController *web = open([&](ZQBaseWebViewController *w) {
    w->navigationTitle = "隐私政策";
    w->urlString = QString::fromStdString(server.url("/doc/privacypolicy.html"));
    // Hooked up among the inputs, before the push starts the load, otherwise the first estimate of
    // 0.1 would be missed.
    QObject::connect(w->wkWebView(), &ZQWebView::estimatedProgressChanged,
                     [&](double e) { estimates.push_back(e); });
  });
  ASSERT_TRUE(loaded(web));
  // 0.1 at the start and 0.5 once the page is there; the two pictures share the other half, 0.25
  // each.
  EXPECT_EQ(estimates, (std::vector<double>{0.1, 0.5, 0.75, 1.0})) << "the page, then each picture";
  // One load for the page and one for each of its two pictures.
  EXPECT_EQ(tls.networkLoads(), 3);
  const auto sizes = pictureSizes(web->wkWebView());
  EXPECT_EQ(sizes.at("wide.png"), QSizeF(320, 160));
  EXPECT_TRUE(web->wkWebView()->textView()->toPlainText().contains("我们重视您的隐私"));
  EXPECT_TRUE(anyPixel(web->wkWebView(), QColor("#1b86fc"))) << "the picture is drawn";
  saveShot(nav.get(), "shell.web.tls-page");

  // Opened again: all from the cache, the server not asked.
  server.stop();
  web = open([&](ZQBaseWebViewController *w) {
    w->urlString = QString::fromStdString(server.url("/doc/privacypolicy.html"));
  });
  ASSERT_TRUE(loaded(web));
  // Still 3 with the server stopped, so the page and both pictures came from the cache.
  EXPECT_EQ(tls.networkLoads(), 3);
  EXPECT_EQ(pictureSizes(web->wkWebView()).at("wide.png"), QSizeF(320, 160));
  // The order matters: the screen may still use `tls`, a local of this test, so it goes first, and
  // then the fixture's loader is put back before `tls` ends.
  nav.reset();
  ZQWebPageLoader::useLoader(loader.get());
}

TEST_F(BaseWebScreen, ProgressBarThroughALoad) {
  // Pictures from a server that never answers: the load stays half way.
  testsupport::PeerProcess silent;
  // The script binds to port 0 to get a free port, prints it for waitPort(), then accepts
  // connections and holds them open without a reply.
  ASSERT_TRUE(silent.start({"/usr/bin/python3", "-c",
                            "import socket\n"
                            "s = socket.socket()\n"
                            "s.bind(('127.0.0.1', 0))\n"
                            "s.listen(16)\n"
                            "print('PORT', s.getsockname()[1], flush=True)\n"
                            "held = []\n"
                            "while True:\n"
                            "    held.append(s.accept())\n"}));
  const int port = silent.waitPort();
  ASSERT_GT(port, 0);
  const std::string picture = "http://127.0.0.1:" + std::to_string(port) + "/p.png";
  // The page itself comes from the loader's store; only its picture goes to the silent server,
  // which holds the estimate at 0.5.
  loader->store("https://h/slow.html", "text/html", "<p>slow</p><img src=\"" + picture + "\">");
  loader->store("https://h/quick.html", "text/html", "<p>quick</p>");

  ZQBaseWebViewController *web =
      open([](ZQBaseWebViewController *w) { w->urlString = "https://h/slow.html"; });
  ASSERT_TRUE(
      platform::ui::pumpUntil([&] { return web->wkWebView()->estimatedProgress() == 0.5; }, 20));
  EXPECT_TRUE(web->wkWebView()->isLoading());
  EXPECT_TRUE(web->progressView()->isVisible());
  EXPECT_DOUBLE_EQ(web->progressView()->progress(), 0.5);
  // The frame keeps its height of 1 below the 64 high navigation bar, while the widget is twice
  // that.
  EXPECT_EQ(web->progressView()->frame(), (ZQLayoutRect{0, 64, 390, 1}));
  EXPECT_EQ(web->progressView()->height(), 2) << "drawn twice as high";
  // A layout pass while loading: a new bar at the current estimate.
  // The old bar is gone (its address may well be the new one's).
  QPointer<ZQWebProgressView> before = web->progressView();
  // One point wider is enough to cause a layout pass without a rotation, so no reload gets in the
  // way.
  nav->resize(391, 844);
  EXPECT_TRUE(before.isNull());
  EXPECT_TRUE(web->progressView()->isVisible());
  EXPECT_DOUBLE_EQ(web->progressView()->progress(), 0.5);
  EXPECT_EQ(web->progressView()->frame().width, 391);

  // A page without pictures ends the slow one; after it a layout pass
  // leaves the new bar hidden.
  web->loadHtmlWithURL("https://h/quick.html");
  ASSERT_TRUE(loaded(web));
  nav->resize(390, 844);
  EXPECT_TRUE(web->progressView()->isHidden());
  // The bar made by this pass takes its progress from the finished load and does not start again
  // at 0.
  EXPECT_DOUBLE_EQ(web->progressView()->progress(), 1.0);

  // A failed load hides the bar and says so over the page.
  web->loadHtmlWithURL("https://127.0.0.1:1/nothing.html");
  // The start of a load shows the bar before loadHtmlWithURL() returns, so this needs no waiting.
  EXPECT_TRUE(web->progressView()->isVisible());
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return !web->wkWebView()->isLoading(); }, 20));
  EXPECT_TRUE(web->progressView()->isHidden());
  ASSERT_TRUE(web->failedView && web->failedView->isVisible());
}

TEST_F(BaseWebScreen, APageThatCannotLoadSaysSoAndLoadsOnRetry) {
  const std::string page = "https://127.0.0.1:1/agreement.html";
  ZQBaseWebViewController *web =
      open([&](ZQBaseWebViewController *w) { w->urlString = QString::fromStdString(page); });
  // The panel does not exist until the first failure, so the pointer itself is what to wait for.
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return web->failedView != nullptr; }, 20));
  EXPECT_TRUE(web->failedView->isVisible());
  EXPECT_EQ(web->failedLabel->text(),
            QString::fromUtf8("页面加载失败，请检查电脑的网络连接后重试。"));
  EXPECT_EQ(web->retryButton->text(), QString::fromUtf8("重试"));
  EXPECT_EQ(web->failedView->geometry(), web->wkWebView()->geometry()) << "over the page";
  // Back on the network: the retry loads the screen's page.
  loader->store(page, "text/html", "<p>agreed terms</p>");
  web->retryButton->click();
  // retryLoading() hides the panel before the load has ended; the check after loaded() makes sure
  // it did not come back.
  EXPECT_FALSE(web->failedView->isVisible());
  ASSERT_TRUE(loaded(web));
  EXPECT_FALSE(web->failedView->isVisible());
  EXPECT_TRUE(web->wkWebView()->textView()->toPlainText().contains("agreed terms"));
}

TEST_F(BaseWebScreen, ProgressBarGoesAfterTheLoad) {
  auto clock = std::make_shared<platform::ManualClock>();
  platform::Clock::install(clock);
  loader->store("https://h/a.html", "text/html", "<p>a</p>");
  ZQBaseWebViewController *web =
      open([](ZQBaseWebViewController *w) { w->urlString = "https://h/a.html"; });
  ASSERT_TRUE(loaded(web));
  // Shown until the load's end, then hidden at once; the late hide finds it
  // hidden.
  EXPECT_TRUE(web->progressView()->isHidden());
  EXPECT_DOUBLE_EQ(web->progressView()->progress(), 1.0);
  // A reload shows the bar again, at the new estimate (by way of 0.05, not
  // running backwards from 1).
  web->wkWebView()->loadRequest(QUrl("https://h/a.html"));
  EXPECT_TRUE(web->progressView()->isVisible());
  EXPECT_DOUBLE_EQ(web->progressView()->progress(), 0.1);
  ASSERT_TRUE(loaded(web));
  // didFinishNavigation() has already hidden the bar. Showing it by hand makes the effect of the
  // delayed hide visible.
  web->progressView()->show();  // as an estimate of 1 leaves it
  // The clock has not moved since the estimates of 1, so their hides fall due at 0.5 s: 0.4 s is
  // too early, and the next step reaches 0.6 s.
  platform::mainQueue()->advanceClock(*clock, 0.4);
  EXPECT_TRUE(web->progressView()->isVisible());
  platform::mainQueue()->advanceClock(*clock, 0.2);
  EXPECT_TRUE(web->progressView()->isHidden()) << "0.5 s after 1, then the 0.3 s animation";
  platform::Clock::install(nullptr);
}

TEST_F(BaseWebScreen, RotationReloads) {
  loader->store("https://h/p.html", "text/html", "<p>portrait</p>");
  loader->store("https://h/l.html", "text/html", "<p>landscape</p>");
  // Orientation values from 3 up are landscape here. The third row turns a portrait screen to
  // portrait and still expects a load, so a reported rotation is not compared with the present
  // orientation. The last row has the device manual's title and expects none.
  const struct {
    const char *title;
    const char *land;
    int orientation;
    const char *shown;  // after the rotation
    int starts;         // loads the rotation started
  } cases[] = {
      {"帮助", "https://h/l.html", 3, "landscape", 1},
      {"帮助", "https://h/l.html", 4, "landscape", 1},
      {"帮助", "https://h/l.html", 1, "portrait", 1},
      {"帮助", "", 3, "portrait", 1},  // no landscape page: the same one again
      {"设备手册", "https://h/l.html", 3, "portrait", 0},
  };
  for (const auto &c : cases) {
    ZQBaseWebViewController *web = open([&](ZQBaseWebViewController *w) {
      w->navigationTitle = c.title;
      w->urlString = "https://h/p.html";
      w->landUrlString = c.land;
    });
    ASSERT_TRUE(loaded(web));
    int starts = 0;
    QObject::connect(web->wkWebView(), &ZQWebView::didStartProvisionalNavigation,
                     [&] { ++starts; });
    // Pins the orientation, so that it no longer follows from the window's shape until it is
    // cleared at the end of the round.
    platform::ui::ScreenMetrics::setStatusBarOrientation(
        static_cast<platform::ui::Orientation>(c.orientation));
    web->willRotateToInterfaceOrientation(c.orientation);
    // The layout pass after the reported rotation must not load again; `starts` would be 2 if it
    // did.
    nav->resize(c.orientation >= 3 ? QSize(844, 390) : QSize(390, 844));
    ASSERT_TRUE(loaded(web));
    EXPECT_EQ(starts, c.starts) << c.title << c.orientation;
    EXPECT_TRUE(web->wkWebView()->textView()->toPlainText().contains(c.shown))
        << c.title << c.orientation;
    platform::ui::ScreenMetrics::setStatusBarOrientation(std::nullopt);
  }
  // Opened in landscape: the landscape page first. On the desktop the
  // window turned upright is a rotation.
  ZQBaseWebViewController *web = open(
      [](ZQBaseWebViewController *w) {
        w->urlString = "https://h/p.html";
        w->landUrlString = "https://h/l.html";
      },
      QSize(844, 390));
  ASSERT_TRUE(loaded(web));
  EXPECT_TRUE(web->wkWebView()->textView()->toPlainText().contains("landscape"));
  EXPECT_EQ(web->navigtionHightConstraint, 64);
  // Nothing calls willRotateToInterfaceOrientation() here: the layout pass has to notice the new
  // shape by itself.
  nav->resize(390, 844);
  ASSERT_TRUE(loaded(web));
  EXPECT_TRUE(web->wkWebView()->textView()->toPlainText().contains("portrait"));
}

TEST_F(BaseWebScreen, DeviceManualPdfsOpenInASecondPage) {
  ZQWebTlsServer server("zq_web_screen_manual");
  ASSERT_TRUE(server.ok());
  ZQWebPageLoader tls((root / "tls-cache").string(), server.caBundle());
  ZQWebPageLoader::useLoader(&tls);
  server.put("download/manual.html",
             "<h3>设备手册</h3><p><a href=\"ipc-manual.pdf\">IPC manual</a></p>"
             "<p><a href=\"notes.html\">notes</a></p>");
  server.put("download/notes.html", "<p>release notes</p>");
  server.put("download/ipc-manual.pdf", pdf(2));
  const QString manual = QString::fromStdString(server.url("/download/manual.html"));
  const QString pdfUrl = QString::fromStdString(server.url("/download/ipc-manual.pdf"));

  // Without a network: a toast, nothing opens.
  ZQBaseWebViewController *web = open([&](ZQBaseWebViewController *w) {
    // This title, matched against the localized one, is what gives PDF links their special
    // treatment.
    w->navigationTitle = "设备手册";
    w->urlString = manual;
  });
  ASSERT_TRUE(loaded(web));
  // Only the reported status changes; the server still answers, so it is the link policy that
  // stops the click.
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  ASSERT_TRUE(clickLink(web->wkWebView()->textView(), "IPC manual"));
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  ASSERT_FALSE(presenter->calls().empty());
  EXPECT_EQ(presenter->calls().back().text, "网络不可用，请检查网络设置");
  platform::Reachability::setStatus(platform::kReachabilityViaWWAN);

  // With one: a second page of the same title shows the PDF in place; the
  // manual stays where it was.
  ASSERT_TRUE(clickLink(web->wkWebView()->textView(), "IPC manual"));
  ASSERT_EQ(nav->viewControllers().size(), 2u);
  auto *second = dynamic_cast<ZQBaseWebViewController *>(nav->topViewController());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->navigationTitle, "设备手册");
  EXPECT_EQ(second->urlString, pdfUrl);
  EXPECT_FALSE(second->isLocalUrl);
  // The first screen's web view never left the manual, since the policy refused the link there and
  // handed it to the second screen.
  EXPECT_EQ(web->wkWebView()->url().toString(), manual);
  ASSERT_TRUE(loaded(second));
  ASSERT_TRUE(second->wkWebView()->showsPdf());
  // The document is parsed after the load has ended, so its page count is read only once it is
  // ready.
  ASSERT_TRUE(platform::ui::pumpUntil(
      [&] { return second->wkWebView()->pdfDocument()->status() == QPdfDocument::Status::Ready; },
      20));
  EXPECT_EQ(second->wkWebView()->pdfDocument()->pageCount(), 2);
  ZQPdfPagesView *pages = second->wkWebView()->pdfView();
  // One spacing is left free on each side of the page.
  EXPECT_EQ(pages->pageRect(0).width(), pages->viewport()->width() - 2 * ZQPdfPagesView::kSpacing)
      << "as wide as the view";
  EXPECT_GT(pages->pageRect(1).top(), pages->pageRect(0).bottom());
  EXPECT_TRUE(anyPixel(pages, QColor("#1b86fc"))) << "the first page is drawn";
  saveShot(nav.get(), "shell.web.manual-pdf-second-page");

  // An HTML link of the manual loads in place.
  nav->popViewControllerAnimated(false);
  ASSERT_TRUE(clickLink(web->wkWebView()->textView(), "notes"));
  ASSERT_TRUE(loaded(web));
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  EXPECT_TRUE(web->wkWebView()->textView()->toPlainText().contains("release notes"));

  // On any other page a PDF link opens in place.
  web = open([&](ZQBaseWebViewController *w) {
    // The same page and the same link under another title: now the PDF replaces the page in this
    // screen.
    w->navigationTitle = "关于";
    w->urlString = manual;
  });
  ASSERT_TRUE(loaded(web));
  ASSERT_TRUE(clickLink(web->wkWebView()->textView(), "IPC manual"));
  ASSERT_TRUE(loaded(web));
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  EXPECT_TRUE(web->wkWebView()->showsPdf());
  // Following the link in place does not change the screen's own address, so a retry or rotation
  // would return to the manual.
  EXPECT_EQ(web->urlString, manual);
  // As in the other TLS test, the screens go before the loader they may use.
  nav.reset();
  ZQWebPageLoader::useLoader(loader.get());
}

TEST_F(BaseWebScreen, BarButtonsByMode) {
  // Mode 2 stands for every value other than 0 and 1: both buttons show, the close button to the
  // right of the back button.
  const struct {
    qulonglong mode;
    bool back, close;
  } cases[] = {{0, true, false}, {1, false, true}, {2, true, true}};
  for (const auto &c : cases) {
    // No address is given; the buttons depend on the mode alone.
    ZQBaseWebViewController *web = open([&](ZQBaseWebViewController *w) { w->mode = c.mode; });
    EXPECT_EQ(web->backButton->isVisible(), c.back) << c.mode;
    EXPECT_EQ(web->closeButton->isVisible(), c.close) << c.mode;
    if (c.back && c.close) {
      EXPECT_GE(web->closeButton->x(), web->backButton->geometry().right());
    }
  }
  // Presented in mode 1, the close button dismisses the screen.
  auto host = std::make_unique<ZQBaseViewController>();
  host->resize(platform::ui::kDefaultWindowSize);
  host->show();
  // Not pushed on a stack but presented, because the close button dismisses a presented screen.
  auto *web = new ZQBaseWebViewController;
  web->mode = 1;
  host->presentViewController(web, false);
  ASSERT_EQ(host->presentedViewController(), web);
  QTest::mouseClick(web->closeButton, Qt::LeftButton);
  // The dismissal is asked for with animation, so it may need some event loop time to finish.
  EXPECT_TRUE(platform::ui::pumpUntil([&] { return !host->presentedViewController(); }, 5));
}

TEST_F(BaseWebScreen, PageReadAsUtf8AndBarOnANotchedPhone) {
  // This size is taken for a notched screen, which makes the portrait navigation bar 88 high where
  // it is 64 elsewhere.
  platform::ui::ScreenMetrics::setModePixelSize(QSize(1125, 2436));
  // A page that says it is Latin-1 but is UTF-8: read again as UTF-8.
  loader->store("https://h/zh.html", "text/html; charset=ISO-8859-1", "<p>设备手册</p>");
  ZQBaseWebViewController *web =
      open([](ZQBaseWebViewController *w) { w->urlString = "https://h/zh.html"; }, QSize(375, 812));
  ASSERT_TRUE(loaded(web));
  // The loader hands the page over as ISO-8859-1. The page is read again when the load finishes,
  // so the encoding is checked after loaded().
  EXPECT_EQ(web->wkWebView()->pageEncoding(), "UTF-8");
  EXPECT_TRUE(web->wkWebView()->textView()->toPlainText().contains("设备手册"));
  EXPECT_EQ(web->navigtionHightConstraint, 88);
  EXPECT_EQ(web->navigationBar()->height(), 88);
  // 812 less the bar's 88 leaves 724 for the page.
  EXPECT_EQ(web->wkWebView()->geometry(), QRect(0, 88, 375, 724));
  EXPECT_EQ(web->progressView()->frame(), (ZQLayoutRect{0, 88, 375, 1}));
  platform::ui::ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::LandscapeLeft);
  nav->resize(812, 375);
  // In landscape the notch moves to the side: the bar shrinks to 64 and the buttons get an inset
  // of 44.
  EXPECT_EQ(web->navigtionHightConstraint, 64);
  EXPECT_EQ(web->leftBarBtnLeftConstrait, 44);
  EXPECT_EQ(web->closeButtonLeft, 44);
  EXPECT_EQ(web->backButton->x(), 44);
  // The page keeps the full width of 812 without the inset; its height is 375 less 64, or 311.
  EXPECT_EQ(web->wkWebView()->geometry(), QRect(0, 64, 812, 311));
  EXPECT_EQ(web->progressView()->frame(), (ZQLayoutRect{0, 64, 812, 1}));
  // Frames given by the caller win.
  web->webViewFrameLand = QRectF(20, 70, 700, 300);
  // Setting the member moves nothing by itself; the one point of extra width brings the layout
  // pass that reads it. The given frame is then used as it is, whatever the window's width.
  nav->resize(813, 375);
  EXPECT_EQ(web->wkWebView()->geometry(), QRect(20, 70, 700, 300));
}

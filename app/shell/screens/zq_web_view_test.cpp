// The web view with what a page from the network may hold: pictures too
// large to decode, PDF pages of any shape, addresses of other kinds.
#include "app/shell/screens/zq_web_view.h"

#include <gtest/gtest.h>

#include <QPdfDocument>
#include <QPdfWriter>
#include <QAbstractTextDocumentLayout>

#include "app/shell/screens/zq_web_screens_test_support.h"

namespace {

using WebView = WebScreensTest;

// Both conditions are needed: isLoading() is also false for a view that is not loading anything,
// and an estimate of 1 means that the pictures are counted too.
bool zqWebViewLoaded(ZQWebView &view) {
  return platform::ui::pumpUntil([&] { return !view.isLoading() && view.estimatedProgress() == 1; },
                                 20);
}

}  // namespace

TEST_F(WebView, PicturesTooLargeAreNotDecoded) {
  // One pixel over the limit, 8193 against 8192, on one side only. The height of 2 keeps the
  // picture small in memory and shows that the side counts, not the area.
  loader->store("https://h/huge.png", "image/png", png(ZQWebView::kMaxPictureSide + 1, 2, Qt::red));
  loader->store("https://h/fine.png", "image/png", png(30, 20, Qt::blue));
  loader->store("https://h/p.html", "text/html",
                "<img src=\"huge.png\"><img src=\"fine.png\"><img src=\"missing.png\">");
  loader->store("https://h/missing.png", "text/html", "not a picture");
  ZQWebView view;
  view.resize(390, 700);
  view.show();
  view.loadRequest(QUrl("https://h/p.html"));
  // Reaching the end also shows that the refused picture and the one that is no picture count as
  // done; otherwise the wait would run out.
  ASSERT_TRUE(zqWebViewLoaded(view));
  QTextDocument *document = view.textView()->document();
  // Gives a null image when the document has no such resource or when the resource is not an
  // image.
  auto picture = [&](const char *name) {
    return qvariant_cast<QImage>(
        document->resource(QTextDocument::ImageResource, QUrl(QString("https://h/") + name)));
  };
  EXPECT_EQ(picture("fine.png").size(), QSize(30, 20));
  EXPECT_TRUE(picture("huge.png").isNull());
  EXPECT_TRUE(picture("missing.png").isNull());
}

TEST_F(WebView, APagesTextKeepsOffTheViewsEdgesWithoutItsBodyPadding) {
  loader->store("https://h/t.html", "text/html", "<h3>Title</h3><p>Words</p>");
  ZQWebView view;
  view.resize(390, 700);
  view.show();
  view.loadRequest(QUrl("https://h/t.html"));
  ASSERT_TRUE(zqWebViewLoaded(view));
  view.removeBodyPadding();
  QTextDocument *document = view.textView()->document();
  // Measured after the padding is removed and in document coordinates, so the remaining offset is
  // the page margin of 12.
  const QRectF first = document->documentLayout()->blockBoundingRect(document->begin());
  EXPECT_GE(first.left(), ZQWebView::kPageMargin);
  EXPECT_GE(first.top(), ZQWebView::kPageMargin);
}

TEST_F(WebView, PdfPagesOfAnyShapeAreLaidOutWithinBounds) {
  // The page is 1400 times as high as it is wide: at a view width of 390 it would be about 546,000
  // pixels high, far above the cap of 20000.
  const std::string file = help("tall.pdf");
  {
    // The inner block ends the painter and then the writer, which completes the file before the
    // view opens it.
    QPdfWriter writer(QString::fromStdString(file));
    writer.setPageSize(QPageSize(QSizeF(10, 14000), QPageSize::Point));
    QPainter painter(&writer);
    painter.drawText(QPointF(1, 10), "x");
  }
  ZQWebView view;
  view.resize(390, 700);
  view.show();
  view.loadRequest(QUrl::fromLocalFile(QString::fromStdString(file)));
  ASSERT_TRUE(zqWebViewLoaded(view));
  ASSERT_TRUE(view.showsPdf());
  ASSERT_TRUE(platform::ui::pumpUntil(
      [&] { return view.pdfDocument()->status() == QPdfDocument::Status::Ready; }, 20));
  EXPECT_EQ(view.pdfView()->pageRect(0).height(), ZQPdfPagesView::kMaxPageHeight);
  // One page with a gap above and below: 20000 + 2 * 8 = 20016.
  EXPECT_EQ(view.pdfView()->contentHeight(),
            ZQPdfPagesView::kMaxPageHeight + 2 * ZQPdfPagesView::kSpacing);
}

TEST_F(WebView, OnlyWebAndHelpAddressesLoad) {
  ZQWebView view;
  int starts = 0;
  QObject::connect(&view, &ZQWebView::didStartProvisionalNavigation, [&] { ++starts; });
  for (const char *url : {"", "javascript:alert(1)", "mailto:a@b.c", "ftp://h/x",
                          "data:text/html,x", "file:///etc/passwd", "qrc:/x.html"})
    view.loadRequest(QUrl(url));
  EXPECT_EQ(starts, 0);
  // Only the file address counts as a refused file; the other kinds are dropped without being
  // counted.
  EXPECT_EQ(view.refusedFiles(), 1);
  // Asked of the policy first, which may say no.
  loader->store("https://h/p.html", "text/html", "<p>p</p>");
  std::vector<QUrl> asked;
  view.navigationPolicy = [&](const QUrl &url) {
    asked.push_back(url);
    return false;
  };
  view.loadRequest(QUrl("https://h/p.html"));
  // The policy is asked exactly once, and its refusal comes before the start signal.
  EXPECT_EQ(asked, std::vector<QUrl>{QUrl("https://h/p.html")});
  EXPECT_EQ(starts, 0);
}

#pragma once
// The web view of the page screens, without a web engine: a QTextBrowser
// for HTML (Qt's rich text: no scripts, no page styles beyond what Qt's
// HTML reader knows) and the pages of a QPdfDocument for PDF documents. Remote pages and
// their pictures come through ZQWebPageLoader (HTTP(S), TLS verified, its
// cache asked first); the pictures are fetched while the page is shown and
// the document is laid out again as each one comes. Files are read only
// inside the help pages' folders. The estimated progress counts the page,
// then its pictures (ZQWebLoadProgress). Main thread only.

#include <QAbstractScrollArea>
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QStackedLayout>
#include <QTextBrowser>
#include <QUrl>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/shell/zq_web_page_loader.h"
#include "app/shell/zq_web_page_rules.h"

class QPdfDocument;
class ZQWebView;

// A PDF document's pages one under the other, each as wide as the view, on
// grey. The pages are drawn by QPdfDocument::render when they come into
// view, on the main thread. (Qt 6.4's QPdfView leaves a touch gesture
// recognizer and its render thread behind for every view made, which the
// leak checker of the tests' build reports, and it draws in a thread of its
// own, which the screenshots would have to wait for.)
class ZQPdfPagesView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  static constexpr int kSpacing = 8;  // around and between the pages
  static constexpr int kMaxPages = 1000;
  static constexpr int kMaxPageHeight = 20000;
  explicit ZQPdfPagesView(QWidget *parent);
  void setDocument(QPdfDocument *document);
  QPdfDocument *document() const { return document_; }
  // Where page `page` is drawn, in the document's coordinates (0 at the
  // top of the first page's margin).
  QRect pageRect(int page) const;
  int contentHeight() const;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void relayout();
  QPdfDocument *document_ = nullptr;
  std::vector<QRect> pages_;
  std::map<int, QImage> drawn_;  // the pages drawn at the current width
};

// The HTML side: its resources (pictures, style sheets) come from the web
// view instead of Qt's own file reading.
class ZQWebTextBrowser : public QTextBrowser {
  Q_OBJECT

 public:
  explicit ZQWebTextBrowser(ZQWebView *owner);
  QVariant loadResource(int type, const QUrl &name) override;

 private:
  ZQWebView *owner_;
};

class ZQWebView : public QWidget {
  Q_OBJECT

 public:
  // The phone's "file does not exist" failure.
  static constexpr int kFileDoesNotExist = -1100;
  // Pictures fetched for one page at most; the rest stay empty.
  static constexpr int kMaxPictures = 200;
  // A picture larger than this on a side is not decoded.
  static constexpr int kMaxPictureSide = 8192;
  // The space kept between a page's text and the view's edges.
  static constexpr int kPageMargin = 12;

  explicit ZQWebView(QWidget *parent = nullptr);
  ~ZQWebView() override;

  // Asked before every navigation, the first load included, with its
  // absolute address: whether it goes ahead. Empty: every one does.
  std::function<bool(const QUrl &)> navigationPolicy;
  // The folders files are read from (pages and their pictures); set to the
  // help pages' folders when the view is made.
  std::vector<std::string> fileFolders;

  // Starts loading a page (http, https or a file); anything else, or an
  // empty address, loads nothing.
  void loadRequest(const QUrl &url);
  // Ends the load under way: its fetches are cancelled and report nothing.
  void stopLoading();
  bool isLoading() const { return loading_; }
  double estimatedProgress() const { return progress_.estimate(); }
  // The page shown or being loaded.
  const QUrl &url() const { return url_; }

  ZQWebTextBrowser *textView() const { return text_; }
  // The document view, made when the first PDF comes.
  ZQPdfPagesView *pdfView() const { return pdfView_; }
  QPdfDocument *pdfDocument() const { return pdf_; }
  bool showsPdf() const;

  // What the page scripts of the web page screen do, done on the document:
  // the page's text read as UTF-8 (again, when it was read otherwise), the
  // body without padding, and every picture wider than `maxWidth` drawn at
  // that width with its height scaled alike.
  void readPageAsUtf8();
  void removeBodyPadding();
  void fitPictures(int maxWidth);
  // The encoding the page's text was read with ("UTF-8", "ISO-8859-1"...).
  const QString &pageEncoding() const { return encoding_; }
  // Files refused so far (pages and resources), for the log and tests.
  int refusedFiles() const { return refusedFiles_; }

 signals:
  void didStartProvisionalNavigation();
  void estimatedProgressChanged(double estimate);
  void didFinishNavigation();
  void didFailProvisionalNavigation(int errorCode);

 private:
  friend class ZQWebTextBrowser;
  QVariant resourceFor(int type, const QUrl &name);
  bool mayReadFile(const QUrl &url);
  void pageArrived(const ZQWebPageLoader::Result &result);
  void showHtml(const QByteArray &bytes, const QString &encoding);
  void showPdf(const QByteArray &bytes);
  void fetchPicture(const QUrl &url);
  void pictureArrived(const QUrl &url, const ZQWebPageLoader::Result &result);
  void setEstimate(double estimate);
  void finishIfDone();

  QStackedLayout *stack_;
  ZQWebTextBrowser *text_;
  ZQPdfPagesView *pdfView_ = nullptr;
  QPdfDocument *pdf_ = nullptr;
  QBuffer *pdfBytes_ = nullptr;

  QUrl url_;
  bool loading_ = false;
  bool pageCounted_ = false;  // the page's pictures are in the progress
  ZQWebLoadProgress progress_;
  uint64_t generation_ = 0;
  uint64_t pageFetch_ = 0;
  std::map<QUrl, uint64_t> pictureFetches_;
  std::set<QUrl> asked_;  // pictures asked for on this page
  std::map<QUrl, QImage> pictures_;
  QByteArray pageBytes_;
  QString encoding_;
  int refusedFiles_ = 0;
};

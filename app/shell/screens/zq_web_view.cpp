/*
 * Shows one HTML page or PDF in a widget, from a local file or over the network. A request is
 * checked first, then stops the load before it and fetches the bytes; what arrives goes to the
 * text browser or to the PDF pages. An HTML page's remote pictures are fetched one by one, and
 * each answer moves the progress on until the load is reported finished. Answers come later on, so
 * each carries the generation it was asked in and is dropped once stopLoading() has raised that
 * number. The page's effects at the end change the document already on show and load no page.
 */
#include "app/shell/screens/zq_web_view.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <algorithm>

#include "app/kit/screens/zq_kit_style.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace {

bool zqWebIsRemote(const QUrl &url) {
  const QString scheme = url.scheme().toLower();
  return scheme == "http" || scheme == "https";
}

// The charset a reply's content type names, if any.
QString zqWebCharsetOf(const QString &contentType) {
  // For text/html; charset="gbk" the second part is trimmed, the eight characters of charset= are
  // cut off and the quotes removed, which leaves gbk. An empty value counts as no charset for the
  // caller.
  for (const QString &part : contentType.split(';')) {
    const QString item = part.trimmed();
    if (item.startsWith("charset=", Qt::CaseInsensitive)) {
      QString name = item.mid(8).trimmed();
      // Quotes go only as a pair; the size test keeps a single quote from being taken for both
      // ends.
      if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
        name = name.mid(1, name.size() - 2);
      return name;
    }
  }
  return {};
}

// The encoding to read a page with: the reply's charset, else the page's
// own declaration, else UTF-8; one Qt cannot read is read as UTF-8.
QString zqWebEncodingFor(const QString &contentType, const QByteArray &bytes) {
  QString name = zqWebCharsetOf(contentType);
  if (name.isEmpty()) {
    // Qt looks at a byte order mark or the page's meta tag. No result means that the declared
    // encoding is one it does not support, and the name stays empty.
    if (auto found = QStringConverter::encodingForHtml(bytes))
      name = QString::fromLatin1(QStringConverter::nameForEncoding(*found));
  }
  if (name.isEmpty() || !QStringDecoder(name.toLatin1().constData()).isValid()) return "UTF-8";
  // Brings the name into Qt's own spelling: "utf-8" from a reply becomes "UTF-8", the form that
  // readPageAsUtf8() compares with.
  const auto encoding = QStringConverter::encodingForName(name.toLatin1().constData());
  return encoding ? QString::fromLatin1(QStringConverter::nameForEncoding(*encoding)) : "UTF-8";
}

// A picture of bounded size, or a null image.
QImage zqWebDecodePicture(const QByteArray &bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // The size is asked for before read(), so a picture known to be too large is turned away without
  // being decoded. A side of exactly kMaxPictureSide still passes.
  const QSize size = reader.size();
  if (size.isValid() &&
      (size.width() > ZQWebView::kMaxPictureSide || size.height() > ZQWebView::kMaxPictureSide))
    return {};
  return reader.read();
}

// A document may hold a picture as an image, a pixmap or undecoded bytes. Anything else gives an
// invalid size, which counts as empty and makes fitPictures() pass the picture over.
QSize zqWebNaturalSize(const QVariant &resource) {
  if (resource.userType() == QMetaType::QImage) return qvariant_cast<QImage>(resource).size();
  if (resource.userType() == QMetaType::QPixmap) return qvariant_cast<QPixmap>(resource).size();
  if (resource.userType() == QMetaType::QByteArray)
    return zqWebDecodePicture(resource.toByteArray()).size();
  return {};
}

}  // namespace

// ------------------------------------------------------------ text browser

ZQWebTextBrowser::ZQWebTextBrowser(ZQWebView *owner) : QTextBrowser(owner), owner_(owner) {
  setObjectName("webTextView");
  setFrameShape(QFrame::NoFrame);
  // Links are navigations the web view decides, not Qt's own history.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  // A page that sets no colours of its own is read as black on white, whatever palette the app
  // has.
  QPalette white = palette();
  white.setColor(QPalette::Base, Qt::white);
  white.setColor(QPalette::Text, Qt::black);
  setPalette(white);
}

// What the document asks for while it is laid out goes through the web view, so the folder check,
// the size limits and the picture cache apply there too.
QVariant ZQWebTextBrowser::loadResource(int type, const QUrl &name) {
  return owner_->resourceFor(type, name);
}

// ---------------------------------------------------------------- PDF pages

ZQPdfPagesView::ZQPdfPagesView(QWidget *parent) : QAbstractScrollArea(parent) {
  setObjectName("pdfView");
  setFrameShape(QFrame::NoFrame);
  // Pages are laid out to the viewport's width, so there is nothing to scroll sideways.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// The document is not owned here. Its signals are connected because its pages may become known
// after this call; null is allowed and leaves an empty view.
void ZQPdfPagesView::setDocument(QPdfDocument *document) {
  if (document_) document_->disconnect(this);
  document_ = document;
  if (document_) {
    connect(document_, &QPdfDocument::statusChanged, this, [this] { relayout(); });
    connect(document_, &QPdfDocument::pageCountChanged, this, [this] { relayout(); });
  }
  relayout();
}

// In the coordinates of the whole content, without the scroll offset. A page number out of range
// gives a null rectangle.
QRect ZQPdfPagesView::pageRect(int page) const {
  return page >= 0 && page < static_cast<int>(pages_.size()) ? pages_[page] : QRect();
}

int ZQPdfPagesView::contentHeight() const {
  // QRect's bottom() is the last row inside: a page at top 10 with height 100 has bottom 109, so 1
  // is added before the space below it.
  return pages_.empty() ? 0 : pages_.back().bottom() + 1 + kSpacing;
}

void ZQPdfPagesView::relayout() {
  pages_.clear();
  // The kept images were drawn for the former width and document, so they go together with the
  // layout.
  drawn_.clear();
  const int width = std::max(1, viewport()->width() - 2 * kSpacing);
  if (document_ && document_->status() == QPdfDocument::Status::Ready) {
    // A document from the network may claim any number and shape of pages:
    // so many are laid out, none higher than so much.
    const int count = std::min(document_->pageCount(), kMaxPages);
    int top = kSpacing;
    for (int page = 0; page < count; ++page) {
      const QSizeF points = document_->pagePointSize(page);
      // The page keeps its proportions: 600 by 900 points at a width of 400 gives 1.5 and a height
      // of 600. A page that claims no width gets ratio 0 and, by the clamp, a height of 1.
      const double ratio = points.width() > 0 ? points.height() / points.width() : 0;
      const int height = static_cast<int>(std::clamp(ratio * width, 1.0, double(kMaxPageHeight)));
      pages_.emplace_back(kSpacing, top, width, height);
      top += height + kSpacing;
    }
  }
  verticalScrollBar()->setPageStep(viewport()->height());
  // Content lower than the viewport would give a negative range; 0 leaves nothing to scroll.
  verticalScrollBar()->setRange(0, std::max(0, contentHeight() - viewport()->height()));
  viewport()->update();
}

void ZQPdfPagesView::resizeEvent(QResizeEvent *event) {
  QAbstractScrollArea::resizeEvent(event);
  relayout();
}

void ZQPdfPagesView::paintEvent(QPaintEvent *) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), ZQKitStyle::colour(ZQKitPalette::kLine));
  const int offset = verticalScrollBar()->value();
  // Moved into content coordinates to be compared with pages_; the way back, for drawing, is the
  // opposite shift.
  const QRect visible = viewport()->rect().translated(0, offset);
  const qreal scale = devicePixelRatioF();
  for (int page = 0; page < static_cast<int>(pages_.size()); ++page) {
    const QRect rect = pages_[page];
    if (!rect.intersects(visible)) {
      drawn_.erase(page);  // only the pages in view stay drawn
      continue;
    }
    auto it = drawn_.find(page);
    if (it == drawn_.end()) {
      // Rendered in device pixels and then marked with the ratio: at ratio 2 a page 300 wide is
      // drawn into 600 pixels and still covers 300 on screen. pages_ has entries only after a
      // ready document was laid out, so document_ is set here.
      QImage image = document_->render(page, (QSizeF(rect.size()) * scale).toSize());
      image.setDevicePixelRatio(scale);
      it = drawn_.emplace(page, std::move(image)).first;
    }
    const QRect at = rect.translated(0, -offset);
    painter.fillRect(at, Qt::white);
    painter.drawImage(at.topLeft(), it->second);
  }
}

// ---------------------------------------------------------------- web view

ZQWebView::ZQWebView(QWidget *parent)
    : QWidget(parent),
      fileFolders(ZQWebPageRules::helpPageFolders()),
      stack_(new QStackedLayout(this)),
      text_(new ZQWebTextBrowser(this)) {
  setObjectName("webView");
  stack_->setContentsMargins(0, 0, 0, 0);
  stack_->addWidget(text_);
  // A link is resolved against the page's address first. If it differs from that by its fragment
  // alone, such as "#part", the view scrolls; any other link, the page's own address without a
  // fragment included, is a new request.
  connect(text_, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
    const QUrl target = url_.resolved(link);
    if (target.hasFragment() && target.matches(url_, QUrl::RemoveFragment)) {
      text_->scrollToAnchor(target.fragment());
      return;
    }
    loadRequest(target);
  });
}

// QWidget would delete the child views only after this class's members are gone, yet the text view
// calls resourceFor(), which uses them. Deleting a child here also takes it off its parent's list,
// so it is not deleted twice.
ZQWebView::~ZQWebView() {
  stopLoading();
  // The views go while what they ask of this one is still here.
  delete pdfView_;
  delete text_;
}

bool ZQWebView::showsPdf() const { return pdfView_ && stack_->currentWidget() == pdfView_; }

// Used for the page itself as well as for files the page refers to. Each refusal is counted and
// logged.
bool ZQWebView::mayReadFile(const QUrl &url) {
  if (ZQWebPageRules::isInsideFolders(url.toLocalFile().toStdString(), fileFolders)) return true;
  ++refusedFiles_;
  APP_LOG_ERROR("WebView refused file %@", url.toLocalFile().toStdString());
  return false;
}

// All checks come before stopLoading(), so an address that is turned down leaves the current page
// and its load as they were. Without a navigationPolicy the request goes on to the other checks.
void ZQWebView::loadRequest(const QUrl &url) {
  if (url.isEmpty() || !url.isValid()) return;
  const bool file = url.isLocalFile();
  if (!file && !zqWebIsRemote(url)) {
    APP_LOG_INFO("WebView does not load %@", url.toString().toStdString());
    return;
  }
  if (navigationPolicy && !navigationPolicy(url)) return;
  if (file && !mayReadFile(url)) return;
  stopLoading();
  url_ = url;
  loading_ = true;
  pageCounted_ = false;
  asked_.clear();
  pictures_.clear();
  // Copied after stopLoading() has raised it; a copy taken earlier would make this load's own
  // answer look outdated.
  const uint64_t generation = generation_;
  emit didStartProvisionalNavigation();
  setEstimate(progress_.begin());
  QPointer<ZQWebView> self(this);
  if (file) {
    // Read on the next turn of the main queue, as a fetch would answer.
    platform::mainQueue()->async([self, generation, path = url.toLocalFile()] {
      if (!self || self->generation_ != generation) return;
      ZQWebPageLoader::Result result;
      QFile in(path);
      // A file that cannot be opened and one over the size limit are reported alike, with the same
      // error code.
      if (!in.open(QIODevice::ReadOnly) ||
          in.size() > static_cast<qint64>(ZQWebPageLoader::kMaxBodyBytes)) {
        result.errorCode = kFileDoesNotExist;
      } else {
        // Filled in like a reply from the network, so pageArrived() needs no separate path for
        // files.
        result.statusCode = 200;
        result.body = in.readAll().toStdString();
        result.contentType =
            path.endsWith(".pdf", Qt::CaseInsensitive) ? "application/pdf" : "text/html";
      }
      self->pageArrived(result);
    });
    return;
  }
  pageFetch_ =
      ZQWebPageLoader::current().load(url.toString(QUrl::FullyEncoded).toStdString(),
                                      [self, generation](const ZQWebPageLoader::Result &result) {
                                        if (!self || self->generation_ != generation) return;
                                        // The fetch is over; 0 means none is running, so
                                        // stopLoading() has nothing to cancel for it.
                                        self->pageFetch_ = 0;
                                        self->pageArrived(result);
                                      });
}

// May be called with nothing running. Raising the generation also stops what has no fetch to
// cancel, such as a file read still waiting on the main queue. No signal is sent.
void ZQWebView::stopLoading() {
  ZQWebPageLoader &loader = ZQWebPageLoader::current();
  if (pageFetch_) loader.cancel(pageFetch_);
  pageFetch_ = 0;
  for (const auto &[url, id] : pictureFetches_) loader.cancel(id);
  pictureFetches_.clear();
  loading_ = false;
  ++generation_;
}

void ZQWebView::pageArrived(const ZQWebPageLoader::Result &result) {
  if (!result.ok()) {
    // Cleared before the signal, so that a handler may start another load without having it marked
    // as ended. What was on show stays there.
    loading_ = false;
    APP_LOG_ERROR("WebView load failed %@: %d", url_.toString().toStdString(), result.errorCode);
    emit didFailProvisionalNavigation(result.errorCode);
    return;
  }
  // Kept after showing, because readPageAsUtf8() decodes the same bytes again.
  pageBytes_ = QByteArray::fromStdString(result.body);
  const QString type = QString::fromStdString(result.contentType);
  // The leading bytes count as well as the type, so a PDF sent under another content type is still
  // shown as one.
  if (pageBytes_.startsWith("%PDF-") || type.contains("application/pdf", Qt::CaseInsensitive)) {
    showPdf(pageBytes_);
  } else {
    showHtml(pageBytes_, zqWebEncodingFor(type, pageBytes_));
  }
}

void ZQWebView::showHtml(const QByteArray &bytes, const QString &encoding) {
  encoding_ = encoding;
  QStringDecoder decoder(encoding.toLatin1().constData());
  const QString text = decoder.decode(bytes);
  QTextDocument *document = text_->document();
  document->setBaseUrl(url_);
  text_->setHtml(text);
  // A browser keeps a page's text off the view's edges; the document's own
  // margin is too thin for that.
  document->setDocumentMargin(kPageMargin);
  document->setBaseUrl(url_);
  stack_->setCurrentWidget(text_);
  if (!loading_) return;  // read again, not loaded anew
  // Every picture of the page is asked for now, not only those the layout
  // reaches, so that the progress knows them all.
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      // Local and embedded pictures need no fetch, and leaving them out keeps them from being
      // waited for.
      if (!format.isImageFormat()) continue;
      const QUrl picture = url_.resolved(QUrl(format.toImageFormat().name()));
      if (zqWebIsRemote(picture)) fetchPicture(picture);
    }
  }
  // Counts running fetches, not places in the text: the same picture used three times is fetched
  // once and counts as one. Fetches the layout had already started are included.
  setEstimate(progress_.pageArrived(static_cast<int>(pictureFetches_.size())));
  // From here on fetchPicture() adds to the progress itself; earlier it must not, or a picture
  // would be counted twice.
  pageCounted_ = true;
  // A page without remote pictures ends its load here, as no later answer would do it.
  finishIfDone();
}

void ZQWebView::showPdf(const QByteArray &bytes) {
  if (!pdfView_) {
    pdf_ = new QPdfDocument(this);
    pdfView_ = new ZQPdfPagesView(this);
    pdfView_->setDocument(pdf_);
    stack_->addWidget(pdfView_);
  }
  // The document reads from the old buffer, so it is closed before that buffer is deleted. The new
  // one stays a member because load() does not take it over and may read from it later.
  pdf_->close();
  delete pdfBytes_;
  pdfBytes_ = new QBuffer(this);
  pdfBytes_->setData(bytes);
  pdfBytes_->open(QIODevice::ReadOnly);
  pdf_->load(pdfBytes_);
  // An empty encoding marks that there is no text to read again.
  encoding_.clear();
  stack_->setCurrentWidget(pdfView_);
  setEstimate(progress_.pageArrived(0));
  finishIfDone();
}

QVariant ZQWebView::resourceFor(int type, const QUrl &name) {
  const QUrl url = name.isRelative() ? url_.resolved(name) : name;
  // Anything not answered here must still be a value: for a null one Qt's
  // document would read a local file by itself.
  const QVariant nothing =
      type == QTextDocument::ImageResource ? QVariant(QImage()) : QVariant(QByteArray());
  if (url.isLocalFile()) {
    // A page that was itself let in can still name files outside the folders, so each is checked.
    if (!mayReadFile(url)) return nothing;
    QFile in(url.toLocalFile());
    if (!in.open(QIODevice::ReadOnly) ||
        in.size() > static_cast<qint64>(ZQWebPageLoader::kMaxBodyBytes))
      return nothing;
    const QByteArray bytes = in.readAll();
    if (type == QTextDocument::ImageResource) return zqWebDecodePicture(bytes);
    return bytes;
  }
  if (url.scheme().compare("data", Qt::CaseInsensitive) == 0) return {};  // Qt reads these
  // Of what is remote only pictures are fetched; a remote style sheet gets the empty value.
  if (type != QTextDocument::ImageResource || !zqWebIsRemote(url)) return nothing;
  auto have = pictures_.find(url);
  if (have != pictures_.end()) return have->second;
  // The layout gets an empty picture for now, and pictureArrived() puts the real one in its place.
  fetchPicture(url);
  return nothing;
}

void ZQWebView::fetchPicture(const QUrl &url) {
  // An address stays in asked_ even when its fetch fails, so a new layout does not ask for it over
  // and over. The limit therefore counts the addresses asked for since the page's request, not the
  // pictures that came.
  if (asked_.count(url) || static_cast<int>(asked_.size()) >= kMaxPictures) return;
  asked_.insert(url);
  QPointer<ZQWebView> self(this);
  const uint64_t generation = generation_;
  pictureFetches_[url] =
      ZQWebPageLoader::current().load(url.toString(QUrl::FullyEncoded).toStdString(),
                                      [self, generation, url](const ZQWebPageLoader::Result &r) {
                                        if (!self || self->generation_ != generation) return;
                                        self->pictureArrived(url, r);
                                      });
  // One the layout asks for after the page was counted adds to the load.
  if (loading_ && pageCounted_) setEstimate(progress_.morePictures(1));
}

void ZQWebView::pictureArrived(const QUrl &url, const ZQWebPageLoader::Result &result) {
  pictureFetches_.erase(url);
  // The body of an error reply, such as a 404, is not tried as a picture.
  if (result.ok() && result.statusCode >= 200 && result.statusCode < 300) {
    const QImage picture = zqWebDecodePicture(QByteArray::fromStdString(result.body));
    if (!picture.isNull()) {
      // Stored twice for two readers: pictures_ answers later calls of resourceFor(), and
      // addResource() replaces the empty picture the document was given before.
      pictures_[url] = picture;
      QTextDocument *document = text_->document();
      document->addResource(QTextDocument::ImageResource, url, picture);
      // Laid out again with the picture's size.
      document->markContentsDirty(0, document->characterCount());
      text_->viewport()->update();
    }
  }
  // A picture that failed or could not be decoded counts as done too; otherwise one broken picture
  // would keep the load from ending. One that arrives after the end is just shown.
  if (loading_) {
    setEstimate(progress_.pictureDone());
    finishIfDone();
  }
}

void ZQWebView::setEstimate(double estimate) { emit estimatedProgressChanged(estimate); }

// Called after each step; loading_ lets the signal out once for a load and is cleared first, so a
// handler may begin the next one.
void ZQWebView::finishIfDone() {
  if (!loading_ || !progress_.finished()) return;
  loading_ = false;
  emit didFinishNavigation();
}

// ------------------------------------------------------- the page's effects

void ZQWebView::readPageAsUtf8() {
  // Nothing to do for a PDF, before a first page, or for text already read as UTF-8. Otherwise the
  // kept bytes are decoded anew without a page fetch.
  if (showsPdf() || encoding_.isEmpty() || encoding_ == "UTF-8") return;
  showHtml(pageBytes_, "UTF-8");
}

void ZQWebView::removeBodyPadding() {
  QTextFrame *body = text_->document()->rootFrame();
  QTextFrameFormat format = body->frameFormat();
  // Only the padding is changed; the margin that showHtml() sets is a separate value and stays.
  format.setPadding(0);
  body->setFrameFormat(format);
}

// Works in two passes: the changes are collected first, because setting a format can split or join
// the fragments being walked through. Positions stay valid in the second pass, as no character is
// added or removed.
void ZQWebView::fitPictures(int maxWidth) {
  QTextDocument *document = text_->document();
  struct Change {
    int position;
    int length;
    QTextImageFormat format;
  };
  std::vector<Change> changes;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isImageFormat()) continue;
      QTextImageFormat format = fragment.charFormat().toImageFormat();
      double width = format.width();
      double height = format.height();
      // A missing side follows from the natural proportions: with height 100 given and a natural
      // size of 400 by 200, the width is 400 * 100 / 200 = 200.
      if (width <= 0 || height <= 0) {
        const QSize natural =
            zqWebNaturalSize(document->resource(QTextDocument::ImageResource, QUrl(format.name())));
        // A picture that has not arrived has no size yet and is passed over, so it is fitted only
        // by a call made after its arrival.
        if (natural.isEmpty()) continue;
        if (width <= 0 && height <= 0) {
          width = natural.width();
          height = natural.height();
        } else if (width <= 0) {
          width = natural.width() * height / natural.height();
        } else {
          height = natural.height() * width / natural.width();
        }
      }
      // Pictures are made smaller, never larger. At a maxWidth of 300 one of 600 by 400 becomes
      // 300 by 200, and one 300 wide is left alone.
      if (width <= maxWidth) continue;
      format.setWidth(maxWidth);
      format.setHeight(height * maxWidth / width);
      changes.push_back({fragment.position(), fragment.length(), format});
    }
  }
  QTextCursor cursor(document);
  for (const Change &change : changes) {
    // The format applies to a selection, so the cursor is set to the fragment's start and then
    // drawn over its length.
    cursor.setPosition(change.position);
    cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
    cursor.setCharFormat(change.format);
  }
}

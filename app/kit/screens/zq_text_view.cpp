#include "app/kit/screens/zq_text_view.h"

#include <QLabel>
#include <QTextCursor>
#include <limits>

#include "app/kit/zq_kit_palette.h"
#include "platform/ui/text_change_filter.h"

ZQTextView::ZQTextView(QWidget *parent) : QPlainTextEdit(parent) {
  initialize();
  connect(this, &QPlainTextEdit::textChanged, this, [this] { textDidChange(); });
}

void ZQTextView::initialize() {
  if (maxLength_ == 0 || maxLength_ == uint64_t(std::numeric_limits<int64_t>::max()))
    maxLength_ = kNoLimit;
  if (!placeholderColor_.isValid()) placeholderColor_ = QColor::fromRgbF(0.78f, 0.78f, 0.804f, 1);
  QFont font = this->font();
  font.setPixelSize(ZQKitPalette::kBodySize);
  QPlainTextEdit::setFont(font);
  setFrameShape(QFrame::NoFrame);
  setAttribute(Qt::WA_InputMethodEnabled);
  auto *label = new QLabel(placeholder_, this);
  label->setFont(font);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, placeholderColor_);
  label->setPalette(palette);
  placeholderLabel_ = label;
  placeholderFont_ = font;
  applyLayerStyle();
  layoutPlaceholder();
}

void ZQTextView::applyLayerStyle() {
  // The background is white; the border and corners are the view's own.
  setStyleSheet(QStringLiteral("ZQTextView { background: white; border: %1px solid %2; "
                               "border-radius: %3px; }")
                    .arg(borderWidth_)
                    .arg(borderColor_.isValid() ? borderColor_.name(QColor::HexArgb)
                                                : QStringLiteral("transparent"))
                    .arg(cornerRadius_));
}

void ZQTextView::layoutPlaceholder() {
  if (!placeholderLabel_) return;
  // Top 8, left 6; at most the view's width - 12 and height - 16.
  const int width = std::max(0, this->width() - 12);
  const int height =
      std::min(placeholderLabel_->heightForWidth(width), std::max(0, this->height() - 16));
  placeholderLabel_->setGeometry(6, 8, width, std::max(0, height));
}

void ZQTextView::resizeEvent(QResizeEvent *event) {
  QPlainTextEdit::resizeEvent(event);
  layoutPlaceholder();
}

void ZQTextView::setCornerRadius(double radius) {
  cornerRadius_ = radius;
  applyLayerStyle();
}

void ZQTextView::setBorderWidth(double width) {
  borderWidth_ = width;
  applyLayerStyle();
}

void ZQTextView::setBorderColor(const QColor &colour) {
  if (!colour.isValid()) return;
  borderColor_ = colour;
  applyLayerStyle();
}

void ZQTextView::setPlaceholder(const QString &text) {
  if (text.isNull()) return;
  placeholder_ = text;
  if (!text.isEmpty() && placeholderLabel_) {
    placeholderLabel_->setText(text);
    layoutPlaceholder();
  }
}

void ZQTextView::setPlaceholderColor(const QColor &colour) {
  if (!colour.isValid()) return;
  placeholderColor_ = colour;
  if (!placeholderLabel_) return;
  QPalette palette = placeholderLabel_->palette();
  palette.setColor(QPalette::WindowText, colour);
  placeholderLabel_->setPalette(palette);
}

void ZQTextView::setPlaceholderFont(const QFont &font) {
  placeholderFont_ = font;
  if (placeholderLabel_) placeholderLabel_->setFont(font);
  layoutPlaceholder();
}

void ZQTextView::setText(const QString &text) {
  replaceText(text);
  if (placeholderLabel_) placeholderLabel_->setHidden(!text.isEmpty());
}

void ZQTextView::setTextFont(const QFont &font) {
  QPlainTextEdit::setFont(font);
  if (placeholderLabel_) placeholderLabel_->setFont(font);
  layoutPlaceholder();
}

void ZQTextView::becomeFirstResponder() {
  if (!hasFocus()) setFocus(Qt::OtherFocusReason);
  observing_ = true;
}

void ZQTextView::resignFirstResponder() {
  if (hasFocus()) clearFocus();
  observing_ = false;
}

void ZQTextView::focusInEvent(QFocusEvent *event) {
  QPlainTextEdit::focusInEvent(event);
  observing_ = true;
}

void ZQTextView::focusOutEvent(QFocusEvent *event) {
  QPlainTextEdit::focusOutEvent(event);
  observing_ = false;
}

void ZQTextView::inputMethodEvent(QInputMethodEvent *event) {
  QPlainTextEdit::inputMethodEvent(event);
  // The text changes while the commit is inserted, before the composition
  // has ended; once it has, a text past the limit is cut.
  if (!platform::ui::TextChangeFilter::hasMarkedText(this) && maxLength_ != 0 &&
      maxLength_ != kNoLimit && uint64_t(toPlainText().size()) > maxLength_)
    textDidChange();
}

void ZQTextView::replaceText(const QString &text) {
  replacing_ = true;
  setPlainText(text);
  moveCursor(QTextCursor::End);
  replacing_ = false;
}

void ZQTextView::textDidChange() {
  if (replacing_ || !observing_) return;
  QString text = toPlainText();
  if (placeholderLabel_) placeholderLabel_->setHidden(!text.isEmpty());
  if (text == " " || text == "\n") {
    replaceText(QString());
    if (placeholderLabel_) placeholderLabel_->setHidden(false);
    text.clear();
  }
  if (maxLength_ != 0 && maxLength_ != kNoLimit &&
      !platform::ui::TextChangeFilter::hasMarkedText(this) && uint64_t(text.size()) > maxLength_) {
    if (maxHandler_) maxHandler_(this, maxLength_);
    // The handler may have changed the limit.
    if (uint64_t(text.size()) > maxLength_) replaceText(text.left(int(maxLength_)));
  }
  if (changeHandler_) changeHandler_(this);
}

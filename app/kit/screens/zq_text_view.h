#pragma once
// The app's multi-line text input: a placeholder shown while it is empty,
// an optional limit of UTF-16 units (cut after each typed change, never
// while an input method still composes), handlers for changes and for
// reaching the limit, a border and rounded corners, and the trimmed text.

#include <QColor>
#include <QFont>
#include <QPlainTextEdit>
#include <QPointer>
#include <cstdint>
#include <functional>

class QLabel;

class ZQTextView : public QPlainTextEdit {
  Q_OBJECT
 public:
  static constexpr uint64_t kNoLimit = UINT64_MAX;
  using ChangeHandler = std::function<void(ZQTextView *)>;
  using MaxHandler = std::function<void(ZQTextView *, uint64_t maximum)>;

  explicit ZQTextView(QWidget *parent = nullptr);
  static ZQTextView *textView() { return new ZQTextView; }

  // 0 and kNoLimit both mean no limit (the set-up turns 0 into kNoLimit).
  uint64_t maxLength() const { return maxLength_; }
  void setMaxLength(uint64_t length) { maxLength_ = length; }
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius);
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width);
  QColor borderColor() const { return borderColor_; }
  // An invalid colour is ignored.
  void setBorderColor(const QColor &colour);
  QString placeholder() const { return placeholder_; }
  // A null text is ignored; an empty one is stored but the label keeps its text.
  void setPlaceholder(const QString &text);
  QColor placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(const QColor &colour);
  QFont placeholderFont() const { return placeholderFont_; }
  void setPlaceholderFont(const QFont &font);
  QLabel *placeholderLabel() const { return placeholderLabel_; }
  // The text without blanks and line breaks at either end.
  QString formatText() const { return toPlainText().trimmed(); }

  void setText(const QString &text);
  void setTextFont(const QFont &font);
  void addTextDidChangeHandler(ChangeHandler handler) { changeHandler_ = std::move(handler); }
  void addTextLengthDidMaxHandler(MaxHandler handler) { maxHandler_ = std::move(handler); }

  // Typed changes are watched only between these two (focus in and out).
  void becomeFirstResponder();
  void resignFirstResponder();
  bool isFirstResponder() const { return observing_; }

 protected:
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void inputMethodEvent(QInputMethodEvent *event) override;

 private:
  void initialize();
  void applyLayerStyle();
  void layoutPlaceholder();
  void textDidChange();
  void replaceText(const QString &text);

  uint64_t maxLength_ = 0;
  double cornerRadius_ = 0;
  double borderWidth_ = 0;
  QColor borderColor_;
  QString placeholder_;
  QColor placeholderColor_;
  QFont placeholderFont_;
  ChangeHandler changeHandler_;
  MaxHandler maxHandler_;
  QPointer<QLabel> placeholderLabel_;
  bool observing_ = false;
  bool replacing_ = false;
};

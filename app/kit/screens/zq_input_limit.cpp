/*
 * Puts a typing limit on a Qt line edit or plain text edit by vetting each edit the change filter
 * reports. The callback copies the input's text, marked-text flag and selection into a
 * ZQTextInput, which ZQVerifyInputUtil may rewrite while it decides. The verdict goes back to the
 * filter; on a refusal with rewritten text, that text and cursor position are copied into the
 * widget first.
 */
#include "app/kit/screens/zq_input_limit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "app/text/zq_verify_input_util.h"
#include "platform/ui/text_change_filter.h"

namespace {

template <typename Input>
ZQTextInput inputOf(Input *input, QString text, int position, int length) {
  ZQTextInput state;
  state.text = text.toStdString();
  state.hasMarkedText = platform::ui::TextChangeFilter::hasMarkedText(input);
  state.selectionLocation = position;
  state.selectionLength = length;
  return state;
}

}  // namespace

void ZQInputLimit::limitTextField(QLineEdit *field, int64_t limitLength) {
  platform::ui::TextChangeFilter::install(
      field, [field, limitLength](int position, int length, const QString &replacement) {
        ZQTextInput state = inputOf(field, field->text(), position, length);
        const std::string before = state.text;
        // The snapshot goes in the first slot for a line edit and in the second for a text view;
        // the other slot is null.
        const bool allowed = ZQVerifyInputUtil::limitInputTextField(
            &state, nullptr, {position, length}, replacement.toStdString(), limitLength);
        // A plain refusal leaves the widget alone, since setText would also discard its undo
        // history.
        if (!allowed && state.text != before) {
          field->setText(QString::fromStdString(state.text));
          // Must follow setText, which moves the cursor to the end.
          field->setCursorPosition(static_cast<int>(state.selectionLocation));
        }
        return allowed;
      });
}

void ZQInputLimit::limitTextView(QPlainTextEdit *view, int64_t limitLength) {
  platform::ui::TextChangeFilter::install(
      view, [view, limitLength](int position, int length, const QString &replacement) {
        ZQTextInput state = inputOf(view, view->toPlainText(), position, length);
        const std::string before = state.text;
        const bool allowed = ZQVerifyInputUtil::limitInputTextField(
            nullptr, &state, {position, length}, replacement.toStdString(), limitLength);
        if (!allowed && state.text != before) {
          view->setPlainText(QString::fromStdString(state.text));
          QTextCursor cursor = view->textCursor();
          // Must follow setPlainText, which resets the cursor.
          cursor.setPosition(static_cast<int>(state.selectionLocation));
          view->setTextCursor(cursor);
        }
        return allowed;
      });
}

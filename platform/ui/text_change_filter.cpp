/*
 * Sits as an event filter in front of a text widget and works out, from each key press or
 * input-method event, which range the widget is about to replace and with what. The callback
 * judges that edit; a refusal makes eventFilter return true, which swallows the event before the
 * widget sees it. Accepted edits are left to the widget, so nothing here inserts text. One of
 * field_ and view_ is set and selects how text and selection are read.
 */
#include "platform/ui/text_change_filter.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

namespace platform::ui {

namespace {

// The name by which a later install finds the filter it has to replace.
const char *const kFilterName = "platform_text_change_filter";
const char *const kMarkedProperty = "platformMarkedText";

// Units of the character ending at / starting at `at`: two for a pair.
int unitsBefore(const QString &text, int at) {
    // The bounds test comes first so that both reads stay inside the text. For "a" plus an emoji,
    // at 3 finds the pair at units 1 and 2 and gives 2; at the start the answer is 0.
    if (at >= 2 && text.at(at - 1).isLowSurrogate() && text.at(at - 2).isHighSurrogate()) return 2;
    return at >= 1 ? 1 : 0;
}
int unitsAfter(const QString &text, int at) {
    if (at + 1 < text.size() && text.at(at).isHighSurrogate() && text.at(at + 1).isLowSurrogate())
        return 2;
    return at < text.size() ? 1 : 0;
}

}  // namespace

// Being a child of the widget, the filter is deleted along with it.
TextChangeFilter::TextChangeFilter(QWidget *input, Vet vet)
    : QObject(input), input_(input), vet_(std::move(vet)) {
    setObjectName(kFilterName);
    field_ = qobject_cast<QLineEdit *>(input);
    view_ = qobject_cast<QPlainTextEdit *>(input);
    input->installEventFilter(this);
}

TextChangeFilter *TextChangeFilter::install(QLineEdit *field, Vet vet) {
    // Two filters on one widget would each ask about the same edit. Deleting null is harmless, so
    // the first install needs no check.
    delete field->findChild<TextChangeFilter *>(kFilterName, Qt::FindDirectChildrenOnly);
    return new TextChangeFilter(field, std::move(vet));
}

TextChangeFilter *TextChangeFilter::install(QPlainTextEdit *view, Vet vet) {
    delete view->findChild<TextChangeFilter *>(kFilterName, Qt::FindDirectChildrenOnly);
    return new TextChangeFilter(view, std::move(vet));
}

bool TextChangeFilter::hasMarkedText(const QWidget *input) {
    if (auto *view = qobject_cast<const QPlainTextEdit *>(input)) {
        QTextLayout *layout = view->textCursor().block().layout();
        // The preedit is held in the layout of the cursor's block and is not part of the
        // document's text.
        return layout != nullptr && !layout->preeditAreaText().isEmpty();
    }
    // A line edit does not tell; its filter notes each composition it lets through.
    return input != nullptr && input->property(kMarkedProperty).toBool();
}

QString TextChangeFilter::text() const { return field_ ? field_->text() : view_->toPlainText(); }

TextChangeFilter::Edit TextChangeFilter::selection() const {
    if (field_) {
        // With a selection the cursor may stand at either end, so the start is asked for; without
        // one selectionStart gives -1, and the cursor position is used.
        if (field_->hasSelectedText())
            return {field_->selectionStart(), int(field_->selectedText().size())};
        return {field_->cursorPosition(), 0};
    }
    QTextCursor cursor = view_->textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

bool TextChangeFilter::vet(Edit range, const QString &replacement) const {
    // An empty callback allows every edit.
    return !vet_ || vet_(range.position, range.length, replacement);
}

void TextChangeFilter::endComposition() {
    // A refused commit still ends the composition, or its preedit would stay.
    QInputMethodEvent done;
    // Reset by hand, because the filter is off while the closing event is sent and does not note
    // it.
    input_->setProperty(kMarkedProperty, false);
    input_->removeEventFilter(this);
    QCoreApplication::sendEvent(input_, &done);
    input_->installEventFilter(this);
}

bool TextChangeFilter::eventFilter(QObject *watched, QEvent *event) {
    if (watched != input_) return false;
    // A field being destroyed (its screen closed by the Enter it took) is
    // no field any more when its last events come: nothing to vet.
    if (field_ && !qobject_cast<QLineEdit *>(watched)) return false;
    if (view_ && !qobject_cast<QPlainTextEdit *>(watched)) return false;
    if (field_ && field_->isReadOnly()) return false;
    if (view_ && view_->isReadOnly()) return false;

    if (event->type() == QEvent::InputMethod) {
        auto *ime = static_cast<QInputMethodEvent *>(event);
        // Noted before any vetting, so a composition that is merely shown counts as marked too.
        input_->setProperty(kMarkedProperty, !ime->preeditString().isEmpty());
        // Without a commit or a replacement the event changes just the preedit, so there is
        // nothing to ask.
        if (ime->commitString().isEmpty() && ime->replacementLength() == 0) return false;
        Edit range = selection();
        if (range.length == 0 && ime->replacementLength() > 0) {
            // The replacement's start is relative to the cursor: cursor 5, start -2 and length 2
            // give position 3, length 2. A selection takes precedence over it.
            range.position += ime->replacementStart();
            range.length = ime->replacementLength();
        }
        if (vet(range, ime->commitString())) return false;
        endComposition();
        return true;
    }

    if (event->type() != QEvent::KeyPress) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const QString current = text();
    Edit range = selection();
    if (key->matches(QKeySequence::Paste)) {
        const QString pasted = QGuiApplication::clipboard()->text();
        if (pasted.isEmpty()) return false;
        // A line edit has no line breaks, so "a\r\nb" is asked about as "a b". A text view is
        // asked with the text as it is.
        return !vet(range, field_ ? QString(pasted).replace('\n', ' ').remove('\r') : pasted);
    }
    if (key->matches(QKeySequence::Cut)) {
        if (range.length == 0) return false;
        return !vet(range, QString());
    }
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
        if (range.length == 0) {
            if (key->key() == Qt::Key_Backspace) {
                range.length = unitsBefore(current, range.position);
                // The range starts at the first unit removed: Backspace at 3 behind a pair gives
                // position 1, length 2. Delete leaves the position alone.
                range.position -= range.length;
            } else {
                range.length = unitsAfter(current, range.position);
            }
            // Backspace at the start or Delete at the end removes nothing.
            if (range.length == 0) return false;
        }
        return !vet(range, QString());
    }
    // Handled apart because the key's own text is a carriage return, which the printable test
    // below would let by unasked.
    if (view_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
        return !vet(range, QStringLiteral("\n"));
    const QString typed = key->text();
    if (typed.isEmpty() || !typed.at(0).isPrint()) return false;
    // With these modifiers held the key is taken as a shortcut, not as typing.
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    return !vet(range, typed);
}

}  // namespace platform::ui

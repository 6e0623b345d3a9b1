#pragma once
// Vets the edits of a QLineEdit or QPlainTextEdit before they are made: for
// each typed character, deletion, paste, cut, line break and input-method
// commit, a callback is asked whether `length` units of the text at
// `position` (UTF-16 units of the current text) may become `replacement`.
// A refused edit does not happen; the callback may have put the text right
// itself (a paste cut to a limit). Marked text (an input method's preedit)
// is never vetted: only its commit is.

#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace platform::ui {

class TextChangeFilter : public QObject {
public:
    using Vet = std::function<bool(int position, int length, const QString &replacement)>;

    // The filter lives as long as the widget; a second install replaces it.
    static TextChangeFilter *install(QLineEdit *field, Vet vet);
    static TextChangeFilter *install(QPlainTextEdit *view, Vet vet);

    // Whether the widget shows marked (uncommitted) input-method text; for a
    // line edit, known only while a filter watches it.
    static bool hasMarkedText(const QWidget *input);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TextChangeFilter(QWidget *input, Vet vet);
    struct Edit {
        int position = 0;
        int length = 0;
    };
    QString text() const;
    Edit selection() const;
    bool vet(Edit range, const QString &replacement) const;
    void endComposition();

    QWidget *input_;
    QLineEdit *field_ = nullptr;
    QPlainTextEdit *view_ = nullptr;
    Vet vet_;
};

}  // namespace platform::ui

/*
 * Sends key presses, pastes and input-method events to real editors with a filter installed, then
 * compares both the text left behind and the questions asked. The callback from limitOf writes
 * down each question before it answers, so refused edits show in the list as well. Positions in
 * the expected lists are those of the text before the edit.
 */
#include "platform/ui/text_change_filter.h"
#include "testsupport/ui_typing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <vector>

namespace platform::ui {
namespace {

// One question put to the callback; the equality lets whole lists be compared in order.
struct Asked {
    int position;
    int length;
    QString replacement;
    bool operator==(const Asked &o) const {
        return position == o.position && length == o.length && replacement == o.replacement;
    }
};

// A limit of `limit` units of the text after the edit.
template <typename Input>
TextChangeFilter::Vet limitOf(Input *input, int limit, std::vector<Asked> *asked) {
    // The captures are copies of the pointers, so the callback reads the live widget and fills the
    // test's own list.
    return [=](int position, int length, const QString &replacement) {
        asked->push_back({position, length, replacement});
        // Both branches are compiled for both widget types, so the text is read as a property by
        // name: text() exists on one type and toPlainText() on the other.
        QString text = std::is_same_v<Input, QLineEdit> ? input->property("text").toString()
                                                        : input->property("plainText").toString();
        // The widget still holds the old text here. Pasting "xyz" behind "abc" gives 3 - 0 + 3 =
        // 6, over the limit of 4; over the selected "ab" it gives 2 - 2 + 3 = 3.
        return text.size() - length + replacement.size() <= limit;
    };
}

TEST(TextChangeFilter, TypingPastingAndDeletingAreAskedWithTheirRange) {
    QLineEdit field;
    std::vector<Asked> asked;
    TextChangeFilter::install(&field, limitOf(&field, 4, &asked));
    QTest::keyClicks(&field, "abc");
    EXPECT_EQ(field.text(), "abc");
    QGuiApplication::clipboard()->setText("xyz");
    QTest::keySequence(&field, QKeySequence::Paste);  // 6 > 4: refused
    EXPECT_EQ(field.text(), "abc");
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), "ab");
    field.setSelection(0, 2);
    QTest::keySequence(&field, QKeySequence::Paste);  // over the selection: fits
    EXPECT_EQ(field.text(), "xyz");
    // The fourth entry is the refused paste. The fifth is Backspace at position 3, which takes the
    // unit at 2.
    const std::vector<Asked> expected{{0, 0, "a"},   {1, 0, "b"}, {2, 0, "c"},
                                      {3, 0, "xyz"}, {2, 1, ""},  {0, 2, "xyz"}};
    EXPECT_EQ(asked, expected);
}

// A field deleted while it has the focus (its screen closed by the Enter
// it took) sends its last events as no field any more: the filter lets
// them by without reading it as one.
TEST(TextChangeFilter, AFieldDeletedWithTheFocusIsLeftAlone) {
    QWidget window;
    auto *field = new QLineEdit(&window);
    auto *view = new QPlainTextEdit(&window);
    std::vector<Asked> asked;
    TextChangeFilter::install(field, limitOf(field, 4, &asked));
    TextChangeFilter::install(view, limitOf(view, 4, &asked));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Both kinds of editor are tried, as the filter recognises each by its own cast.
    for (QWidget *input : {static_cast<QWidget *>(field), static_cast<QWidget *>(view)}) {
        input->setFocus();
        QTest::keyClicks(input, "ab");
        // Deleted while it has the focus, so events still reach the filter after the editor's own
        // destructor has run.
        delete input;
        QCoreApplication::processEvents();
    }
    // Two letters in each of two editors; the deletions add no question.
    EXPECT_EQ(asked.size(), 4u);
}

TEST(TextChangeFilter, DeletingACharacterOutsideTheBasicPlaneAsksForBothUnits) {
    QLineEdit field;
    field.setText(QString::fromUtf8("a\xF0\x9F\x98\x80"));  // a + an emoji (two units)
    std::vector<Asked> asked;
    TextChangeFilter::install(&field, limitOf(&field, 10, &asked));
    // setText left the cursor at the end, position 3. Taking one unit would leave half of a
    // surrogate pair behind.
    QTest::keyClick(&field, Qt::Key_Backspace);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (Asked{1, 2, ""}));
    EXPECT_EQ(field.text(), "a");
}

TEST(TextChangeFilter, MarkedTextIsNotCutButItsCommitIsVetted) {
    // Run for both editors because hasMarkedText gets its answer in different ways: from the
    // filter's note for a line edit, from the text layout for a text view.
    for (bool lineEdit : {true, false}) {
        QLineEdit field;
        QPlainTextEdit view;
        QWidget *input = lineEdit ? static_cast<QWidget *>(&field) : &view;
        auto text = [&] { return lineEdit ? field.text() : view.toPlainText(); };
        std::vector<Asked> asked;
        if (lineEdit) {
            field.setText(QString::fromUtf8("摄像"));
            TextChangeFilter::install(&field, limitOf(&field, 3, &asked));
        } else {
            view.setPlainText(QString::fromUtf8("摄像"));
            // setPlainText leaves the cursor at the start; moved to the end, it gives the same
            // position 2 as in the line edit.
            view.moveCursor(QTextCursor::End);
            TextChangeFilter::install(&view, limitOf(&view, 3, &asked));
        }
        // Ten letters against a limit of 3, yet the callback must not be asked while they are
        // marked.
        sendPreedit(input, "shexiangji");  // far past the limit: composing goes on
        EXPECT_TRUE(TextChangeFilter::hasMarkedText(input)) << lineEdit;
        EXPECT_TRUE(asked.empty());
        sendCommit(input, QString::fromUtf8("摄像机"));  // 5 > 3: refused, composition ended
        EXPECT_EQ(text(), QString::fromUtf8("摄像")) << lineEdit;
        EXPECT_FALSE(TextChangeFilter::hasMarkedText(input)) << lineEdit;
        // A second composition shows that the refusal left the editor able to compose: 2 + 1 = 3
        // fits.
        sendPreedit(input, "ji");
        sendCommit(input, QString::fromUtf8("机"));  // fits
        EXPECT_EQ(text(), QString::fromUtf8("摄像机")) << lineEdit;
        // Both commits are asked at position 2, so the preedit adds nothing to the position.
        const std::vector<Asked> expected{{2, 0, QString::fromUtf8("摄像机")},
                                          {2, 0, QString::fromUtf8("机")}};
        EXPECT_EQ(asked, expected) << lineEdit;
    }
}

TEST(TextChangeFilter, ALineBreakInATextViewIsAsked) {
    QPlainTextEdit view;
    std::vector<Asked> asked;
    // The first break makes the text one unit long, which fits; the second would make it two and
    // is refused, though still asked.
    TextChangeFilter::install(&view, limitOf(&view, 1, &asked));
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(view.toPlainText(), "\n");
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], (Asked{1, 0, "\n"}));
}

}  // namespace
}  // namespace platform::ui

/*
 * Types, pastes and composes text into limited inputs and checks what remains in them. The first
 * case covers paste, refusal and deletion on a line edit; the second runs the same input-method
 * sequence on both kinds of widget.
 */
#include "app/kit/screens/zq_input_limit.h"
#include "testsupport/ui_typing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

TEST(ZQInputLimit, APastePastTheLimitIsCutAndDeletionsPass) {
  QLineEdit field;
  ZQInputLimit::limitTextField(&field, 10);
  QTest::keyClicks(&field, "abc");
  QGuiApplication::clipboard()->setText("0123456789xyz");
  // Three of the ten places are taken, so only the first seven of the thirteen pasted characters
  // fit.
  QTest::keySequence(&field, QKeySequence::Paste);
  EXPECT_EQ(field.text(), "abc0123456");
  EXPECT_EQ(field.cursorPosition(), 10);
  QTest::keyClick(&field, Qt::Key_A);  // full: refused
  EXPECT_EQ(field.text(), "abc0123456");
  QTest::keyClick(&field, Qt::Key_Backspace);
  EXPECT_EQ(field.text(), "abc012345");
}

TEST(ZQInputLimit, ChineseMarkedTextStaysUncutAndTheCommitIsCut) {
  for (bool lineEdit : {true, false}) {
    QLineEdit field;
    QPlainTextEdit view;
    QWidget *input = lineEdit ? static_cast<QWidget *>(&field) : &view;
    auto text = [&] { return lineEdit ? field.text() : view.toPlainText(); };
    if (lineEdit) {
      ZQInputLimit::limitTextField(&field, 4);
    } else {
      ZQInputLimit::limitTextView(&view, 4);
    }
    sendCommit(input, QString::fromUtf8("网络"));
    sendPreedit(input, "shexiangji");  // pinyin past the limit: not cut
    EXPECT_EQ(text(), QString::fromUtf8("网络")) << lineEdit;
    // Two characters are in already and the limit is four, so the first two of these three are
    // kept.
    sendCommit(input, QString::fromUtf8("摄像机"));
    EXPECT_EQ(text(), QString::fromUtf8("网络摄像")) << lineEdit;
    // The input is full now, so this commit adds nothing.
    sendCommit(input, QString::fromUtf8("头"));
    EXPECT_EQ(text(), QString::fromUtf8("网络摄像")) << lineEdit;
  }
}

}  // namespace

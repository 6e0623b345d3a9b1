#include "app/kit/screens/zq_text_view.h"
#include "testsupport/ui_typing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTest>
#include <vector>

namespace {

struct Typing : testing::Test {
  ZQTextView view;
  std::vector<uint64_t> maxCalls;
  int changes = 0;
  void SetUp() override {
    view.resize(300, 120);
    view.addTextLengthDidMaxHandler([this](ZQTextView *v, uint64_t maximum) {
      EXPECT_EQ(v, &view);
      maxCalls.push_back(maximum);
    });
    view.addTextDidChangeHandler([this](ZQTextView *) { ++changes; });
    view.becomeFirstResponder();
  }
};

TEST_F(Typing, TheEleventhCharacterCallsTheMaxHandlerAndIsCut) {
  view.setMaxLength(10);
  QTest::keyClicks(&view, "0123456789");
  EXPECT_TRUE(maxCalls.empty());
  QTest::keyClicks(&view, "x");
  EXPECT_EQ(maxCalls, (std::vector<uint64_t>{10}));
  EXPECT_EQ(view.toPlainText(), "0123456789");
  EXPECT_EQ(changes, 11);
}

TEST_F(Typing, APasteKeepsTheFirstUnitsAndAnEmojiCountsTwo) {
  view.setMaxLength(10);
  QGuiApplication::clipboard()->setText("abcdefghijklmno");
  QTest::keySequence(&view, QKeySequence::Paste);
  EXPECT_EQ(view.toPlainText(), "abcdefghij");
  view.setText(QString());
  QGuiApplication::clipboard()->setText(QString::fromUtf8("12345678\xF0\x9F\x98\x80z"));
  QTest::keySequence(&view, QKeySequence::Paste);
  EXPECT_EQ(view.toPlainText(), QString::fromUtf8("12345678\xF0\x9F\x98\x80"));
}

TEST_F(Typing, NoLimitCutsNothing) {
  EXPECT_EQ(view.maxLength(), ZQTextView::kNoLimit);  // 0 at creation reads as no limit
  view.setMaxLength(0);
  QTest::keyClicks(&view, "0123456789abcdef");
  EXPECT_EQ(view.toPlainText(), "0123456789abcdef");
  EXPECT_TRUE(maxCalls.empty());
}

TEST_F(Typing, ChinesePinyinPastTheLimitStaysUntilItIsCommitted) {
  view.setMaxLength(4);
  sendCommit(&view, QString::fromUtf8("共享"));
  sendPreedit(&view, "yonghuzhanghao");
  EXPECT_EQ(view.toPlainText(), QString::fromUtf8("共享"));
  EXPECT_TRUE(maxCalls.empty());
  sendCommit(&view, QString::fromUtf8("用户账号"));
  EXPECT_EQ(view.toPlainText(), QString::fromUtf8("共享用户"));
  EXPECT_EQ(maxCalls, (std::vector<uint64_t>{4}));
}

TEST_F(Typing, ALoneBlankOrLineBreakIsDropped) {
  view.setPlaceholder(QString::fromUtf8("请输入要共享的用户账号"));
  for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
    QTest::keyClick(&view, key);
    EXPECT_EQ(view.toPlainText(), "") << key;
    EXPECT_FALSE(view.placeholderLabel()->isHidden());
  }
  QTest::keyClicks(&view, "a");
  EXPECT_TRUE(view.placeholderLabel()->isHidden());
}

TEST_F(Typing, ChangesAreWatchedOnlyWhileFocused) {
  view.setMaxLength(3);
  view.resignFirstResponder();
  QTest::keyClicks(&view, "abcd");
  EXPECT_EQ(view.toPlainText(), "abcd");
  EXPECT_EQ(changes, 0);
}

TEST(ZQTextView, PlaceholderAndLooks) {
  ZQTextView view;
  view.resize(300, 120);
  EXPECT_EQ(view.placeholderColor(), QColor::fromRgbF(0.78f, 0.78f, 0.804f, 1));
  view.setPlaceholder(QString::fromUtf8("请输入要共享的用户账号"));
  EXPECT_EQ(view.placeholderLabel()->text(), QString::fromUtf8("请输入要共享的用户账号"));
  EXPECT_EQ(view.placeholderLabel()->geometry().topLeft(), QPoint(6, 8));
  EXPECT_LE(view.placeholderLabel()->width(), 288);
  view.setPlaceholder("");  // stored, the label keeps its text
  EXPECT_EQ(view.placeholder(), "");
  EXPECT_EQ(view.placeholderLabel()->text(), QString::fromUtf8("请输入要共享的用户账号"));
  view.setPlaceholder(QString());  // absent: ignored
  EXPECT_EQ(view.placeholder(), "");
  view.setPlaceholderColor(QColor());
  EXPECT_EQ(view.placeholderColor(), QColor::fromRgbF(0.78f, 0.78f, 0.804f, 1));
  view.setBorderColor(QColor());
  EXPECT_FALSE(view.borderColor().isValid());
  view.setBorderColor(Qt::red);
  view.setBorderWidth(1);
  view.setCornerRadius(4);
  EXPECT_EQ(view.borderColor(), QColor(Qt::red));

  view.setText("abc");
  EXPECT_TRUE(view.placeholderLabel()->isHidden());
  view.setText("");
  EXPECT_FALSE(view.placeholderLabel()->isHidden());
  view.setText("  abc \n");
  EXPECT_EQ(view.formatText(), "abc");
}

}  // namespace

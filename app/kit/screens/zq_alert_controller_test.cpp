// The kit's alert is drawn inside the window of the screen asking, over a
// cover that takes the presses meant for what is behind it; Esc presses its
// cancel, Enter its preferred button (never the destructive one unless
// chosen), and its first text field, else that button, has the focus. The
// kit's own prompts take the same keys.
#include "app/kit/screens/zq_alert_controller.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "app/kit/screens/zq_alert_keys.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_alert_test_support.h"
#include "app/kit/screens/zq_notice_alert_view.h"
#include "platform/foundation/application.h"

namespace {

// Matches the exact caption given to the box and takes the first hit. Null means that no button
// carries it.
QAbstractButton *alertButton(QMessageBox *box, const QString &text) {
  for (QAbstractButton *b : box->buttons())
    if (b->text() == text) return b;
  return nullptr;
}

// A key press as the keyboard delivers it: to the focus widget, then up.
void pressKey(Qt::Key key) {
  // The target is looked up at the moment of the press, so a test using this checks the focus as
  // well as the key.
  QWidget *to = QApplication::focusWidget();
  // ASSERT_TRUE leaves this helper alone, not the calling test, which goes on and reports the
  // missing press through its own expectations.
  ASSERT_TRUE(to) << "nothing has the focus";
  QTest::keyClick(to, key);
}

// Gives each test a host window and a log of answers. The log keeps its order and repeats, so
// comparing the whole vector also catches a button that fires twice.
struct AlertKeysTest : ::testing::Test {
  KitPromptHost host;
  std::vector<std::string> calls;
  void SetUp() override {
    // Qt reports a focus widget for the active window, so without this the key presses would find
    // nothing to go to.
    host.window->activateWindow();
    QApplication::setActiveWindow(host.window.get());
  }
  // Opens a cancel button plus one other in a chosen role, logging the click as "cancel" or
  // "other". The box deletes itself after closing, so a caller that looks at it later must hold it
  // in a QPointer.
  ZQAlertController *ask(const QString &other, QMessageBox::ButtonRole otherRole) {
    auto *box = new ZQAlertController(QMessageBox::NoIcon, "提示", "是否删除?",
                                      QMessageBox::NoButton, host.window.get());
    // Closing posts a deferred delete rather than deleting on the spot, which is why the tests
    // flush deletes before they expect the pointer to be null.
    box->setAttribute(Qt::WA_DeleteOnClose);
    QAbstractButton *cancel = box->addButton("取消", QMessageBox::RejectRole);
    QAbstractButton *go = box->addButton(other, otherRole);
    // The box is the context object, so the connection ends with it, and the captured button
    // pointers are not used after their owner is gone.
    QObject::connect(box, &QMessageBox::buttonClicked, box, [this, cancel, go](QAbstractButton *b) {
      calls.push_back(b == cancel ? "cancel" : b == go ? "other" : "?");
    });
    box->open();
    return box;
  }
};

}  // namespace

TEST_F(AlertKeysTest, TheAlertIsDrawnInTheWindowOverACover) {
  auto *under = new QPushButton("under", host.window.get());
  // The button covers x 0 to 79 and y 0 to 29, so the point (5, 5) probed further down is inside
  // it and would hit it if the cover were absent.
  under->setGeometry(0, 0, 80, 30);
  under->show();
  QPointer<QMessageBox> box = ZQCustomAlertView::initAlertControllerWithTitle(
      "提示", "是否删除?", 1, host.window.get(), "取消", [&] { calls.push_back("cancel"); }, "确定",
      [&] { calls.push_back("other"); });
  ASSERT_TRUE(box);
  EXPECT_TRUE(qobject_cast<ZQAlertController *>(box.data()));
  EXPECT_FALSE(box->isWindow());
  EXPECT_EQ(box->parentWidget(), host.window.get());
  EXPECT_TRUE(box->isVisible());
  // As a child widget the box has its geometry in the window's own coordinates, so it can be
  // compared with rect() without mapping.
  EXPECT_TRUE(host.window->rect().contains(box->geometry()));
  EXPECT_EQ(box->geometry().center(), host.window->rect().center());
  EXPECT_EQ(ZQAlertController::shownIn(host.window.get()),
            QList<ZQAlertController *>{static_cast<ZQAlertController *>(box.data())});
  // The cover over the window takes a press meant for what is under it.
  QWidget *cover = host.window->findChild<QWidget *>("alertCover");
  ASSERT_TRUE(cover);
  EXPECT_TRUE(cover->isVisible());
  EXPECT_EQ(QApplication::widgetAt(under->mapToGlobal(QPoint(5, 5))), cover);
  // The click must do three things: run the handler of that button, hide the cover so the window
  // is usable again, and close the box.
  alertButton(box, "确定")->click();
  EXPECT_EQ(calls, std::vector<std::string>{"other"});
  EXPECT_FALSE(cover->isVisible());
  KitPromptHost::flushDeletes();
  EXPECT_FALSE(box) << "a closed alert goes";
}

// Screens ask their message boxes for window modality, which makes a
// message box a sheet: the alert is drawn in the window all the same.
TEST_F(AlertKeysTest, AWindowModalAlertIsStillDrawnInTheWindow) {
  auto *box = new ZQAlertController(QMessageBox::NoIcon, "提示", "是否删除?", QMessageBox::NoButton,
                                    host.window.get());
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->addButton("确定", QMessageBox::AcceptRole);
  // The modality is set before show(), while the box can still be turned into a sheet. The checks
  // after it are those of a plain child widget.
  box->setWindowModality(Qt::WindowModal);
  box->show();
  EXPECT_FALSE(box->isWindow());
  EXPECT_EQ(box->parentWidget(), host.window.get());
  EXPECT_TRUE(host.window->rect().contains(box->geometry()));
  ASSERT_TRUE(host.window->findChild<QWidget *>("alertCover"));
  EXPECT_TRUE(host.window->findChild<QWidget *>("alertCover")->isVisible());
  alertButton(box, "确定")->click();
  KitPromptHost::flushDeletes();
}

TEST_F(AlertKeysTest, AWideTextWrapsToTheWindow) {
  // The text is 80 repeats of two characters, 160 in one unbroken run, far wider than this window.
  // With 16 pixels kept on both sides the panel may be at most 300 - 32 = 268 wide.
  host.window->resize(300, 600);
  QMessageBox *box = ZQCustomAlertView::initAlertControllerWithTitle(
      "", QString("设备").repeated(80), 1, host.window.get(), "好", nullptr, "", nullptr);
  EXPECT_LE(box->width(), 300 - 2 * 16);
  EXPECT_TRUE(host.window->rect().contains(box->geometry()));
}

// The message sits in the middle of its panel, as its buttons do: no room
// kept on its left for an icon it does not have.
TEST_F(AlertKeysTest, TheMessageIsCentredInThePanel) {
  host.window->resize(390, 712);
  QMessageBox *box = ZQCustomAlertView::initAlertControllerWithTitle(
      "", "未登录云账号，请先登录", 1, host.window.get(), "放弃", nullptr, "去登录", nullptr);
  // Lets pending layout work finish, since the label's position and size are measured next.
  QApplication::processEvents();
  // This is the object name Qt itself gives the text label of a message box, so the lookup depends
  // on Qt keeping it.
  auto *label = box->findChild<QLabel *>("qt_msgbox_label");
  ASSERT_NE(label, nullptr);
  // This is the width of the text on a single line, so the sum below holds as long as the message
  // fits without wrapping at 390 pixels.
  const int drawn = label->fontMetrics().horizontalAdvance(label->text());
  const QRect text(label->mapTo(box, QPoint(0, 0)), label->size());
  // Where the centred text is drawn in its label, in the panel.
  const int left = text.left() + (text.width() - drawn) / 2;
  // With a panel of 300, a label at 20 that is 260 wide and a text of 200, left is 20 + 30 = 50
  // and right is 300 - 50 - 200 = 50.
  const int right = box->width() - left - drawn;
  // Halving in whole pixels can lose one, so a difference of up to 4 passes, while a column kept
  // for an icon would shift the text by much more.
  EXPECT_LE(std::abs(left - right), 4) << "left " << left << ", right " << right;
}

// Asked by its title alone, the alert keeps no empty line for a message:
// its buttons follow the title as they would follow a message.
TEST_F(AlertKeysTest, ATitleAloneKeepsNoRoomForAMessage) {
  host.window->resize(390, 712);
  // Builds the same alert twice with nothing but the text changed, so a difference in height comes
  // from the message. It returns the height and whether the label took up room.
  auto heightOf = [&](const QString &text) {
    auto *box = new ZQAlertController(host.window.get());
    box->setWindowTitle("请选择服务区");
    box->setText(text);
    box->addButton("中国服务区", QMessageBox::AcceptRole);
    box->addButton("取消", QMessageBox::RejectRole);
    box->open();
    QApplication::processEvents();
    auto *label = box->findChild<QLabel *>("qt_msgbox_label");
    // A label that is missing, hidden or of no height counts as no room, so the test does not
    // depend on which of these the alert uses.
    const bool room = label && label->isVisible() && label->height() > 0;
    const int height = box->height();
    box->close();
    // This box has no delete-on-close attribute, so it survives close() and is deleted here,
    // before the second one is measured.
    delete box;
    return std::pair(height, room);
  };
  const auto [alone, roomAlone] = heightOf("");
  const auto [withText, roomWithText] = heightOf("是否删除?");
  EXPECT_FALSE(roomAlone) << alone << " " << withText;
  EXPECT_TRUE(roomWithText);
  const int line = host.window->fontMetrics().height();
  // A message must add at least one line: with a line of 16 and a bare height of 120, the alert
  // with text has to reach 136.
  EXPECT_GE(withText - alone, line) << "alone " << alone << ", with a message " << withText;
}

TEST_F(AlertKeysTest, AStripTooSmallForThePanelShowsItInItsWindowAndTakesItAlong) {
  auto *strip = new QWidget(host.window.get());
  // A strip 44 pixels high cannot hold the panel, so the alert has to climb to the window while
  // still belonging to the strip that asked.
  strip->setGeometry(0, 700, 390, 44);
  strip->show();
  QPointer<QMessageBox> box = ZQCustomAlertView::initAlertControllerWithTitle(
      "", "恢复默认？", 1, strip, "取消", nullptr, "确定", nullptr);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->parentWidget(), host.window.get());
  EXPECT_TRUE(box->isVisible());
  EXPECT_TRUE(host.window->rect().contains(box->geometry()));
  // The box is a child of the window, so Qt's parent ownership would not remove it along with the
  // strip. This checks the separate tie between the two.
  delete strip;
  KitPromptHost::flushDeletes();
  EXPECT_FALSE(box) << "it goes with the strip that asked";
}

// Runs one fresh alert per row. In the 删除 rows both keys end in "cancel", because a destructive
// button does not become the preferred one by its role.
TEST_F(AlertKeysTest, EscCancelsEnterPressesThePreferredButton) {
  struct Case {
    const char *other;
    QMessageBox::ButtonRole role;
    Qt::Key key;
    const char *expected;
  } cases[] = {
      {"确定", QMessageBox::AcceptRole, Qt::Key_Escape, "cancel"},
      {"确定", QMessageBox::AcceptRole, Qt::Key_Return, "other"},
      {"确定", QMessageBox::AcceptRole, Qt::Key_Enter, "other"},
      // Enter never picks a destructive action by itself.
      {"删除", QMessageBox::DestructiveRole, Qt::Key_Return, "cancel"},
      {"删除", QMessageBox::DestructiveRole, Qt::Key_Escape, "cancel"},
  };
  for (const Case &c : cases) {
    // With the log emptied, a comparison against a one-element vector proves that the key pressed
    // exactly one button.
    calls.clear();
    QPointer<ZQAlertController> box = ask(c.other, c.role);
    // The focus may sit on the alert itself or on a widget inside it, and the key reaches the
    // alert either way.
    EXPECT_TRUE(box->hasFocus() || box->isAncestorOf(QApplication::focusWidget())) << c.other;
    pressKey(c.key);
    EXPECT_EQ(calls, std::vector<std::string>{c.expected}) << c.other << " " << c.key;
    // The closed alert has to be gone before the next row opens its own, or two would share the
    // window.
    KitPromptHost::flushDeletes();
    EXPECT_FALSE(box);
  }
}

TEST_F(AlertKeysTest, TheFirstTextFieldHasTheFocusAndEnterSubmits) {
  auto *box = new ZQAlertController(host.window.get());
  box->setText("名称");
  // Created before the upper field on purpose: a choice by creation order would pick this one, a
  // choice by place picks the other.
  auto *second = new QLineEdit(box);
  auto *first = new QLineEdit(box);
  auto *grid = static_cast<QGridLayout *>(box->layout());
  // rowCount() is read again for the second call, after this one has added a row, so the fields
  // land in two successive rows below the text.
  grid->addWidget(first, grid->rowCount(), 0, 1, grid->columnCount());
  grid->addWidget(second, grid->rowCount(), 0, 1, grid->columnCount());
  QAbstractButton *save = box->addButton("保存", QMessageBox::AcceptRole);
  box->addButton("取消", QMessageBox::RejectRole);
  std::vector<std::string> saved;
  QObject::connect(box, &QMessageBox::buttonClicked, box, [&, save](QAbstractButton *b) {
    saved.push_back(b == save ? first->text().toStdString() : "cancel");
  });
  box->show();
  // Focus is also set from a zero-delay timer after the show, so the events must run before it is
  // checked.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), first);
  QTest::keyClicks(first, "door");
  // The handler reads the field at the moment of the click, so "door" in the log proves that Enter
  // reached the save button after the typing.
  pressKey(Qt::Key_Return);
  EXPECT_EQ(saved, std::vector<std::string>{"door"});
  delete box;
}

TEST_F(AlertKeysTest, WithoutAWindowItIsAWindowUnderTheAppsName) {
  host.window->hide();
  // With the host hidden and no key window set, the alert has no window to be drawn in and must
  // open as one itself.
  zqkit::setKeyWindow(nullptr);
  auto *box = new ZQAlertController(QMessageBox::NoIcon, "", "确认删除？", QMessageBox::NoButton);
  box->addButton("取消", QMessageBox::RejectRole);
  box->addButton("删除", QMessageBox::DestructiveRole);
  box->show();
  EXPECT_TRUE(box->isWindow());
  EXPECT_EQ(box->windowTitle().toStdString(), platform::Application::displayName());
  ASSERT_TRUE(box->defaultButton());
  // The other button is destructive, so the default falls to cancel even though both were added by
  // hand and neither was chosen.
  EXPECT_EQ(box->defaultButton()->text(), "取消");
  delete box;
  // The key window is state shared beyond this test, so it is put back after the box is gone.
  zqkit::setKeyWindow(host.window.get());
}

TEST_F(AlertKeysTest, TheKitsOwnPromptsTakeTheKeys) {
  // The start-up prompt: Esc its "got it", Enter its action.
  for (auto [key, expected] : {std::pair{Qt::Key_Escape, "left"}, {Qt::Key_Return, "right"}}) {
    ZQCustomAlertView *prompt = ZQCustomAlertView::alertView();
    prompt->leftButtonClickedBlock = [&](bool) { calls.push_back("left"); };
    prompt->rightButtonClickedBlock = [&](bool) { calls.push_back("right"); };
    ZQCustomAlertView::showMutlAlertView(prompt);
    EXPECT_EQ(ZQAlertKeys::topmostIn(host.window.get()), prompt);
    pressKey(key);
    EXPECT_EQ(calls.back(), expected);
    delete prompt;
  }
  // The yes/no question.
  ZQCustomAlertView *question = ZQCustomAlertView::question();
  question->showAlertViewWithContentStr("结束对讲？", [&] { calls.push_back("yes"); });
  question->showQuestion();
  pressKey(Qt::Key_Escape);
  EXPECT_FALSE(question->isVisible());
  // The last entry is still "right" from the prompts above, so this shows that Esc did not run the
  // yes handler.
  EXPECT_NE(calls.back(), "yes");
  // Esc hid the question without deleting it, so the same object is shown again and must take the
  // keys a second time.
  question->show();
  pressKey(Qt::Key_Return);
  EXPECT_EQ(calls.back(), "yes");
  delete question;
  // The notice: Esc cancels, Enter confirms.
  QPointer<ZQNoticeAlertView> notice = new ZQNoticeAlertView("公告", "内容", "确定", "取消");
  // Starts at 0 so that the confirming answer, reported as 2, cannot be mistaken for a callback
  // that did not run.
  int result = 0;
  notice->resultIndex = [&](int tag) { result = tag; };
  notice->showAlertView();
  pressKey(Qt::Key_Return);
  EXPECT_EQ(result, 2);
  // The QPointer is null if the notice has already deleted itself, and deleting null does nothing.
  delete notice;
}

// No key is pressed here: the alerts are cancelled through the static calls, as a window would do
// for a key that reached it.
TEST_F(AlertKeysTest, EscReachesTheTopmostAlertFromOutside) {
  QPointer<ZQAlertController> first = ask("确定", QMessageBox::AcceptRole);
  QPointer<ZQAlertController> second = ask("好", QMessageBox::AcceptRole);
  EXPECT_EQ(ZQAlertKeys::topmostIn(host.window.get()), second.data());
  EXPECT_TRUE(ZQAlertKeys::cancelTopmostIn(host.window.get()));
  KitPromptHost::flushDeletes();
  EXPECT_FALSE(second);
  // Once the upper alert is gone the earlier one is topmost again, so repeated cancels work down
  // the stack.
  EXPECT_EQ(ZQAlertKeys::topmostIn(host.window.get()), first.data());
  EXPECT_TRUE(ZQAlertKeys::cancelTopmostIn(host.window.get()));
  // The first alert is closed but its deferred delete has not been flushed, so this also shows
  // that a hidden alert is not counted.
  EXPECT_FALSE(ZQAlertKeys::cancelTopmostIn(host.window.get()));
  EXPECT_EQ(calls, (std::vector<std::string>{"cancel", "cancel"}));
}

// One alert style: no screen makes a message box of Qt's own, which would
// open as a window of its own in Qt's look.
TEST(ZQAlertController, NoScreenMakesAMessageBoxOfItsOwn) {
  const std::filesystem::path app = std::filesystem::path(TALVEX_SOURCE_DIR) / "app";
  // These are plain substrings searched in the source text, comments included. Declaring a
  // QMessageBox pointer matches none of them, while constructing, subclassing or calling a static
  // helper does.
  const char *const own[] = {"new QMessageBox(",       "new QMessageBox;",
                             "public QMessageBox",     "QMessageBox::information(",
                             "QMessageBox::warning(",  "QMessageBox::critical(",
                             "QMessageBox::question(", "QMessageBox::about("};
  size_t read = 0;
  std::vector<std::string> makers;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(app)) {
    const std::string name = entry.path().filename().string();
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    // Tests and the files whose names begin with zq_alert_controller may use Qt's class. rfind
    // with position 0 is a prefix test.
    if (name.find("_test") != std::string::npos || name.rfind("zq_alert_controller", 0) == 0)
      continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    ++read;
    const std::string body = text.str();
    // One hit is enough, so a file with several is listed once.
    if (std::any_of(std::begin(own), std::end(own),
                    [&](const char *m) { return body.find(m) != std::string::npos; }))
      makers.push_back(std::filesystem::relative(entry.path(), app).string());
  }
  // An empty scan would find no offenders and pass, so a minimum number of files read guards
  // against a wrong root.
  EXPECT_GT(read, 500u) << "app/ not found under " << TALVEX_SOURCE_DIR;
  EXPECT_TRUE(makers.empty()) << "make a ZQAlertController instead in: "
                              << ::testing::PrintToString(makers);
}

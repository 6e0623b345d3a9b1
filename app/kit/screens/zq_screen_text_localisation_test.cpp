/*
 * Loads a screen whose widgets hold Chinese keys and checks that the load hook translates each of
 * them once, that text inputs get the theme's keyboard value, and that the walk spares the view it
 * was given and picture labels. The fixture fills an English string table before each test and
 * clears the table and the hook afterwards, since both are set through static calls and would
 * reach later tests. KeyedScreen builds its widgets in viewDidLoad(), so they exist by the time
 * the hook's walk runs.
 */
#include "app/kit/screens/zq_screen_text_localisation.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "app/kit/screens/kit_screens.h"
#include "app/kit/zq_theme_manager.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/view_controller.h"

namespace {

class Localised : public testing::Test {
 protected:
  void SetUp() override {
    platform::Localizer::setPreferredLanguages({"en"});
    // The last row is a trap: "Devices" is both the translation of "设备" and a key, so a second
    // pass over the same label would show "twice".
    platform::Localizer::setStringTable("en", {{"设备", "Devices"},
                                               {"请输入密码", "Enter the password"},
                                               {"确定", "OK"},
                                               {"主码流", "Main stream"},
                                               {"子码流", "Sub stream"},
                                               {"共%d个", "%d in all"},
                                               {"Devices", "twice"}});
  }
  void TearDown() override {
    platform::Localizer::clearStringTables();
    platform::ui::ViewController::setDidLoadHook(nullptr);
  }
};

// A screen whose layout holds keys, some nested.
class KeyedScreen : public platform::ui::ViewController {
 public:
  QLabel *title = nullptr;
  QLabel *untranslated = nullptr;
  QLabel *count = nullptr;
  QLineEdit *password = nullptr;
  QPlainTextEdit *notes = nullptr;
  QPushButton *ok = nullptr;
  QPushButton *segments[2] = {};
  QTabBar *tabs = nullptr;
  int loads = 0;

 protected:
  // The widgets are made without a parent and get one when their layout takes them, which is what
  // lets the walk find them as children. The password field and OK button sit one level deeper, in
  // `box`, so they are reached only if the walk recurses.
  void viewDidLoad() override {
    ++loads;
    auto *layout = new QVBoxLayout(this);
    title = new QLabel("设备");
    untranslated = new QLabel("没有翻译");
    count = new QLabel("共%d个");
    auto *box = new QWidget;
    auto *inner = new QVBoxLayout(box);
    password = new QLineEdit;
    password->setPlaceholderText("请输入密码");
    ok = new QPushButton("确定");
    inner->addWidget(password);
    inner->addWidget(ok);
    notes = new QPlainTextEdit;
    auto *group = new QButtonGroup(this);
    // The QButtonGroup is not a widget and does not become the buttons' parent, so the walk meets
    // the two segments as ordinary buttons of the screen.
    for (int i = 0; i < 2; ++i) {
      segments[i] = new QPushButton(i == 0 ? "主码流" : "子码流");
      group->addButton(segments[i]);
      layout->addWidget(segments[i]);
    }
    tabs = new QTabBar;
    tabs->addTab("主码流");
    tabs->addTab("没有翻译");
    for (QWidget *w : {static_cast<QWidget *>(title), static_cast<QWidget *>(untranslated),
                       static_cast<QWidget *>(count), box, static_cast<QWidget *>(notes),
                       static_cast<QWidget *>(tabs)})
      layout->addWidget(w);
  }
};

// The hook goes in before the screen loads. Among the results, a key missing from the table has to
// stay as it was, both on a label and on a tab, while its neighbours change.
TEST_F(Localised, EveryLoadedScreenTranslatesItsKeysOnce) {
  installScreenTextLocalisation();
  KeyedScreen screen;
  screen.loadViewIfNeeded();
  EXPECT_EQ(screen.title->text(), "Devices");  // translated once, not twice
  EXPECT_EQ(screen.untranslated->text(), "没有翻译");
  EXPECT_EQ(screen.count->text(), "%d in all");  // the format text, left to its owner
  EXPECT_EQ(screen.password->placeholderText(), "Enter the password");
  EXPECT_EQ(screen.ok->text(), "OK");
  EXPECT_EQ(screen.segments[0]->text(), "Main stream");
  EXPECT_EQ(screen.segments[1]->text(), "Sub stream");
  EXPECT_EQ(screen.tabs->tabText(0), "Main stream");
  EXPECT_EQ(screen.tabs->tabText(1), "没有翻译");
  // Showing the screen again does not walk it again.
  screen.loadViewIfNeeded();
  EXPECT_EQ(screen.loads, 1);
  EXPECT_EQ(screen.title->text(), "Devices");
}

// The theme is loaded with 1 as its last value, which both the line edit and the plain text edit
// have to carry. The label is no text input, so it has no such property and the QVariant is
// invalid.
TEST_F(Localised, TextInputsTakeTheThemesKeyboardAppearance) {
  ZQThemeManager &theme = ZQThemeManager::sharedInstance();
  theme.loadConfig(ZQThemeTable{"x", {}, {}, 1});
  installScreenTextLocalisation();
  KeyedScreen screen;
  screen.loadViewIfNeeded();
  const char *property = ZQScreenTextLocalisation::kKeyboardAppearanceProperty;
  EXPECT_EQ(screen.password->property(property).toInt(), 1);
  EXPECT_EQ(screen.notes->property(property).toInt(), 1);
  EXPECT_FALSE(screen.title->property(property).isValid());
  // The theme manager is shared by the whole process, so the test's theme must not stay in it.
  theme.loadDefaultConfig();
}

// `outer` is itself a label with a known key, so its unchanged text shows that the subview walk
// skips the view passed in, while its child turns into "OK". The full entry point is then tried on
// a plain root with one label.
TEST_F(Localised, TheWalkGoesDeepestFirstAndLeavesTheViewItself) {
  QWidget root;
  auto *rootLabel = new QLabel("设备", &root);
  QLabel outer("设备");  // the view passed in
  auto *child = new QLabel("确定", &outer);
  ZQScreenTextLocalisation::replaceTextWithLocalizedTextInSubviewsForView(&outer);
  EXPECT_EQ(outer.text(), "设备");
  EXPECT_EQ(child->text(), "OK");
  ZQScreenTextLocalisation::localiseLoadedView(&root);
  EXPECT_EQ(rootLabel->text(), "Devices");
}

// QLabel drops its pixmap when it is given a text, so a walk that called setText() without
// checking for a change would leave this label empty.
TEST_F(Localised, APictureLabelKeepsItsPicture) {
  QWidget root;
  auto *picture = new QLabel(&root);
  QPixmap pixmap(8, 8);
  pixmap.fill(Qt::red);
  picture->setPixmap(pixmap);
  ZQScreenTextLocalisation::localiseLoadedView(&root);
  EXPECT_FALSE(picture->pixmap().isNull());
}

}  // namespace

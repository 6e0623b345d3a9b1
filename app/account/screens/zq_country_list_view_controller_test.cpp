// The region picker presented over a screen as the account screens present
// it, with the account simulator answering the phone-support question: the
// list with its index and current region, the search typed in English and
// committed in Chinese, and the choices of each flow handed to the block.
#include "app/account/screens/zq_country_list_view_controller.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <optional>
#include <set>

#include "app/account/screens/account_screens.h"
#include "app/cloud/zq_account_test_support.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"

namespace {

using platform::ui::IndexPath;

// The defaults are phone login type 1 with region CN and no flow mark set. Tests name just the
// fields they change, and designated initialisers must follow the order of declaration here.
struct Opening {
  bool login = false, signUp = false, recovery = false, faceImport = false, email = false;
  int64_t loginType = 1;
  std::string defaultCode = "CN";
};

// One account simulator serves the whole suite, while each test gets its own host window,
// presenter and list of choices. State left in the simulator or its storage therefore carries over
// to the next test, which is why requests are taken off it even where their content is not
// checked.
class CountryList : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    world = new account_test::AccountWorld;
    ASSERT_TRUE(world->start()) << "account simulator or certificates missing";
  }
  static void TearDownTestSuite() {
    delete world;
    world = nullptr;
  }

  void SetUp() override {
    // The shipped tables' names, which an English-speaking user reads.
    platform::Localizer::setPreferredLanguages({"en"});
    // The screen reads the login type through ZQPublicUtil::storage(), so this makes it see what
    // open() writes.
    ZQPublicUtil::useStorage(world->storage.get());
    setQMTKPresenter(nullptr);
    // The hud and toast checks read from this pointer, so the presenter in force after the reset
    // has to be the recording kind for the cast to succeed.
    presenter = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    host = std::make_unique<platform::ui::ViewController>();
    host->resize(390, 844);
    host->show();
    // A widget gets keyboard focus only in an active window, and the search test depends on focus.
    host->activateWindow();
  }
  void TearDown() override {
    host.reset();
    // No event loop is running that would carry out deferred deletes, so they are sent here by
    // type. This happens while the storage and languages are still set, in case a closing screen
    // reads them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ZQPublicUtil::useStorage(nullptr);
    platform::Localizer::resetPreferredLanguages();
  }

  // Opens the list the way the account screens do; the block's owner
  // closes it.
  ZQCountryListViewController *open(const Opening &o) {
    // Written before the list is made, because the cells and the strip consult the login type to
    // decide on calling codes.
    world->storage->writeLoginType(o.loginType);
    auto *list = new ZQCountryListViewController;
    list->isLoginType = o.login;
    list->isSignUpType = o.signUp;
    list->isBackPwdType = o.recovery;
    list->isFaceimportType = o.faceImport;
    list->isEmailType = o.email;
    list->loadViewIfNeeded();
    // The view is loaded by now, so the code is applied at once instead of waiting for loadData.
    list->setDefaultCountryCode(o.defaultCode);
    list->addDidSelectCountryBlock([this](const ZQCountryChoice &c) {
      choices.push_back(c);
      // Closing without animation lets a test check right after a choice that nothing is presented
      // any more.
      host->dismissViewControllerAnimated(false);
    });
    host->presentViewController(list, false);
    QCoreApplication::processEvents();
    return list;
  }

  // Turns a name into section and row by walking the titles in order and then the names under
  // each. It searches what is shown at the moment, so during a search a region outside the result
  // gives nullopt. Afghanistan in the full list gives {0, 0}.
  static std::optional<IndexPath> pathOf(ZQCountryListViewController *list,
                                         const std::string &name) {
    const auto &titles = list->indexArray();
    for (int s = 0; s < static_cast<int>(titles.size()); ++s) {
      const auto &names = list->currentDic().at(titles[s]);
      for (int r = 0; r < static_cast<int>(names.size()); ++r)
        if (names[r] == name) return IndexPath{s, r};
    }
    return std::nullopt;
  }
  static void tapRow(ZQCountryListViewController *list, const std::string &name) {
    auto path = pathOf(list, name);
    // A failed ASSERT leaves just this helper; the calling test goes on.
    ASSERT_TRUE(path) << name;
    // Scrolled into view first, since the table returns no cell for a row that is off screen.
    list->sectionsPanel()->tableView->scrollToRowAtIndexPath(*path);
    platform::ui::TableViewCell *cell =
        list->sectionsPanel()->tableView->cellForRowAtIndexPath(*path);
    ASSERT_TRUE(cell) << name;
    QTest::mouseClick(cell, Qt::LeftButton);
  }
  static QMessageBox *shownAlert(ZQCountryListViewController *list, const char *name) {
    auto *box = list->findChild<QMessageBox *>(name);
    // Finding the box is not enough: the switch question is kept and reused, so it can exist while
    // hidden.
    return box && box->isVisible() ? box : nullptr;
  }
  static void press(QMessageBox *box, const char *button) {
    // Returns straight from the click, because the click may close and delete the box, or even
    // dismiss the list that owns it.
    for (QAbstractButton *b : box->buttons())
      if (b->text() == QString::fromUtf8(button)) return b->click();
    ADD_FAILURE() << "no button " << button;
  }
  // Runs the main loop until the service's answer has been acted on.
  bool settle(ZQCountryListViewController *list) {
    // A choice makes the block dismiss the list, which may delete it while the loop runs. The
    // pointer then turns null and is tested before shownAlert uses it.
    QPointer<ZQCountryListViewController> alive(list);
    return platform::ui::pumpUntil(
        [&] {
          // Any of four outcomes ends the wait: a choice handed over, the list gone, the switch
          // question shown, or a toast for a failed request.
          return !choices.empty() || !alive || shownAlert(alive, "switchAlert") || hasCall("toast");
        },
        30);
  }
  // Looks at all calls recorded since the presenter was last cleared, so a loop over cases has to
  // clear it first.
  bool hasCall(const std::string &what) const {
    for (const auto &c : presenter->calls())
      if (c.what == what) return true;
    return false;
  }
  // Delivers finished text the way an input method does, with no key events; sendEvent has handled
  // it by the time this returns.
  static void commit(QWidget *field, const QString &text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(field, &event);
  }
  // Flattens the sections to entries such as "C/Chile", so a single comparison checks the grouping
  // and the order together.
  static std::vector<std::string> names(const ZQCountrySections &sections) {
    std::vector<std::string> out;
    for (const auto &[title, list] : sections)
      for (const auto &n : list) out.push_back(title + "/" + n);
    return out;
  }

  static account_test::AccountWorld *world;
  std::shared_ptr<QMTKRecordingPresenter> presenter;
  std::unique_ptr<platform::ui::ViewController> host;
  std::vector<ZQCountryChoice> choices;
};
account_test::AccountWorld *CountryList::world = nullptr;

}  // namespace

TEST_F(CountryList, ListHasSectionsInTitleOrderAnIndexAndTheCurrentRegion) {
  ZQCountryListViewController *list = open({.login = true, .loginType = 1});
  ASSERT_FALSE(list->isSearching());
  const auto &titles = list->indexArray();
  // The shipped tables fill 25 sections, and the table view has to agree with the titles on that
  // number.
  ASSERT_EQ(titles.size(), 25u);
  EXPECT_TRUE(std::is_sorted(titles.begin(), titles.end()));
  EXPECT_EQ(list->sectionsPanel()->tableView->numberOfSections(), 25);
  EXPECT_TRUE(list->sectionsPanel()->indexBar->isVisible());
  EXPECT_FALSE(list->sectionsPanel()->noResultLabel->isVisible());

  // The first row, in phone login with its calling code.
  auto *first = static_cast<ZQCountryTableViewCell *>(
      list->sectionsPanel()->tableView->cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->nameLabel->text(), "Afghanistan");
  EXPECT_EQ(first->phoneLabel->text(), "+93");

  // The current region's strip, and the list right below it.
  const int bar = list->navigationBar()->barHeight();
  ASSERT_TRUE(list->regionPanel()->currentRegionView->isVisible());
  EXPECT_EQ(list->regionPanel()->currentRegionView->geometry(), QRect(0, bar, list->width(), 33));
  EXPECT_TRUE(list->regionPanel()->currentRegionLabel->text().contains("当前网络所属地区："));
  EXPECT_TRUE(list->regionPanel()->currentRegionLabel->text().contains("China"));
  EXPECT_EQ(list->regionPanel()->currentRegionPhoneLabel->text(), "+86");
  EXPECT_EQ(list->sectionsPanel()->tableView->geometry().top(), bar + 33);

  // A title of the index bar brings its section into view.
  const int z = static_cast<int>(titles.size()) - 1;
  // The last section must be off screen beforehand, or the tap on its title would prove nothing.
  ASSERT_EQ(list->sectionsPanel()->tableView->cellForRowAtIndexPath({z, 0}), nullptr);
  QTest::mouseClick(list->sectionsPanel()->indexBar, Qt::LeftButton, {},
                    list->sectionsPanel()->indexBar->rectForTitle(z).center());
  EXPECT_NE(list->sectionsPanel()->tableView->cellForRowAtIndexPath({z, 0}), nullptr);
}

// A one-letter code, an empty one and an unknown two-letter one leave the strip hidden, with the
// list right under the bar. A known code pushes the list down by the strip's 33.
TEST_F(CountryList, CurrentRegionNeedsACodeOfAKnownRegion) {
  struct Case {
    std::string code;
    bool shown;
  } cases[] = {{"CN", true}, {"C", false}, {"", false}, {"XX", false}, {"FR", true}};
  for (const Case &c : cases) {
    auto *list = new ZQCountryListViewController;
    list->loadViewIfNeeded();
    // As an opener that makes the list by identifier sets it.
    list->setDefaultCountryCode(c.code);
    host->presentViewController(list, false);
    const int bar = list->navigationBar()->barHeight();
    // Checked after presenting, because isVisible is false for a child while its window or parent
    // is hidden.
    EXPECT_EQ(list->regionPanel()->currentRegionView->isVisible(), c.shown) << c.code;
    EXPECT_EQ(list->sectionsPanel()->tableView->geometry().top(), bar + (c.shown ? 33 : 0))
        << c.code;
    // Closes this case's list so that the next can be presented on the same host.
    host->dismissViewControllerAnimated(false);
  }
}

TEST_F(CountryList, SearchListsMatchesUnderTheirTitlesAndFallsBackToTheList) {
  ZQCountryListViewController *list = open({.signUp = false, .recovery = true});
  QLineEdit *field = list->searchPanel()->searchTextField;
  field->setFocus();
  // Lets the focus change and what follows from it take effect before they are checked.
  QCoreApplication::processEvents();
  ASSERT_TRUE(field->hasFocus());
  EXPECT_TRUE(list->searchPanel()->coverView->isVisible());  // editing begins dimmed

  // Matching ignores case and looks inside the name: "CHI" finds Chile and China, but also Czechia
  // and the two names ending in "SAR China". The names are in English here, so the Chinese text
  // finds nothing and must bring up the no-results label. Text that is not plain ASCII goes
  // through the input method, as keyClicks is meant for ASCII keys.
  struct Case {
    QString typed;
    bool byInputMethod;
    std::vector<std::string> found;
  } cases[] = {
      {"CHI",
       false,
       {"C/Chile", "C/China", "C/Czechia", "H/Hong Kong SAR China", "M/Macao SAR China"}},
      {"hong kong", false, {"H/Hong Kong SAR China"}},
      {QString::fromUtf8("中国"), true, {}},
      {QString::fromUtf8("ç"), true, {"C/Curaçao"}},
  };
  for (const Case &c : cases) {
    // Emptied first, or the text would be added to that of the previous case.
    field->clear();
    if (c.byInputMethod)
      commit(field, c.typed);
    else
      QTest::keyClicks(field, c.typed);
    ASSERT_TRUE(list->isSearching()) << c.typed.toStdString();
    EXPECT_EQ(names(list->currentDic()), c.found) << c.typed.toStdString();
    // The dimming cover must go once there is text, since it would lie over the results and take
    // their taps.
    EXPECT_FALSE(list->searchPanel()->coverView->isVisible());
    EXPECT_FALSE(list->sectionsPanel()->indexBar->isVisible());
    EXPECT_EQ(list->sectionsPanel()->noResultLabel->isVisible(), c.found.empty())
        << c.typed.toStdString();
    // Collects the part before the slash, each title once. The five matches for "CHI" lie under C,
    // H and M, so three sections are expected.
    std::set<std::string> titles;
    for (const std::string &n : c.found) titles.insert(n.substr(0, n.find('/')));
    EXPECT_EQ(list->sectionsPanel()->tableView->numberOfSections(),
              static_cast<int>(titles.size()));
    EXPECT_EQ(list->sectionsPanel()->tableView->verticalScrollBar()->value(), 0);
  }
  EXPECT_EQ(list->sectionsPanel()->noResultLabel->text(), "未搜索到结果");
  EXPECT_EQ(list->sectionsPanel()->tableView->width(), list->width());  // no index bar beside it

  // Deleting the text brings the whole list back, dimmed.
  for (int i = 0; i < 3; ++i) QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_TRUE(field->text().isEmpty());
  EXPECT_FALSE(list->isSearching());
  EXPECT_EQ(list->sectionsPanel()->tableView->numberOfSections(), 25);
  EXPECT_TRUE(list->sectionsPanel()->indexBar->isVisible());
  EXPECT_TRUE(list->searchPanel()->coverView->isVisible());

  // A tap on the cover ends the search.
  QTest::mouseClick(list->searchPanel()->coverView, Qt::LeftButton);
  // The cover, the focus and the search state are checked separately, because the tap has to end
  // all three.
  EXPECT_FALSE(list->searchPanel()->coverView->isVisible());
  EXPECT_FALSE(field->hasFocus());
  EXPECT_FALSE(list->isSearching());

  // Cancelling a search with text clears it too.
  field->setFocus();
  QTest::keyClicks(field, "ger");
  ASSERT_TRUE(list->isSearching());
  // Escape has to do two things in one step: clear the text, which brings back the full list, and
  // end editing, which removes the cover.
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_TRUE(field->text().isEmpty());
  EXPECT_FALSE(list->isSearching());
  EXPECT_FALSE(list->searchPanel()->coverView->isVisible());
}

TEST_F(CountryList, ChoiceIsHandedOverAsTheFlowAndTheServiceSay) {
  // The support field has three states. True or false is the flag the block must receive; nullopt
  // means the user cancelled, so the block stays silent and the list stays open. In e-mail mode an
  // unsupported region is handed over with false and no question, as there is nothing to switch.
  // Face import gives false without asking the service.
  struct Case {
    const char *what;
    Opening opening;
    std::string row;
    const char *alertButton;  // the switch question's answer; null: none asked
    std::string message;
    std::optional<bool> support;  // none: nothing handed over
    bool asks = true;             // the service is asked
  } cases[] = {
      {"login, supported", {.login = true}, "China", nullptr, "", true},
      {"login, unsupported, switch",
       {.login = true},
       "France",
       "切换",
       "该地区不支持手机号登录，是否切换至用户名或邮箱登录",
       false},
      {"sign-up, unsupported, switch",
       {.signUp = true},
       "Japan",
       "切换",
       "该地区不支持手机号注册，是否切换至邮箱注册",
       false},
      {"recovery, unknown region, cancel",
       {.recovery = true},
       "Brazil",
       "取消",
       "该地区不支持手机号找回密码，是否切换至邮箱找回密码",
       std::nullopt},
      {"sign-up in e-mail mode, unsupported",
       {.signUp = true, .email = true},
       "Germany",
       nullptr,
       "",
       false},
      {"face import", {.faceImport = true}, "Germany", nullptr, "", false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // settle() stops as soon as choices is not empty, so one left from the previous case would end
    // the wait before the service has answered.
    choices.clear();
    presenter->clear();
    QPointer<ZQCountryListViewController> list = open(c.opening);
    // The sign-up notice is modal over the list, so it is answered before a row is tapped.
    if (auto *notice = shownAlert(list, "signUpNoticeAlert")) press(notice, "确定");
    tapRow(list, c.row);
    if (c.asks) {
      ASSERT_TRUE(settle(list));
      // The row's name has to reach the service as its two-letter code: Germany is asked for as
      // country_code=DE.
      EXPECT_EQ(
          world->nextRequest()["query"],
          "country_code=" + ZQCountryListViewController::getCountryCodeWithCountryName(c.row));
    }
    if (c.alertButton) {
      QMessageBox *alert = shownAlert(list, "switchAlert");
      ASSERT_TRUE(alert);
      EXPECT_EQ(alert->text().toStdString(), c.message);
      EXPECT_TRUE(alert->windowTitle().isEmpty());
      press(alert, c.alertButton);
    } else if (list) {
      EXPECT_FALSE(shownAlert(list, "switchAlert"));
    }
    if (c.support) {
      // Exactly one, so a block called twice for the same tap fails here.
      ASSERT_EQ(choices.size(), 1u);
      EXPECT_EQ(choices[0].countryName, c.row);
      EXPECT_EQ(choices[0].countryCode,
                ZQCountryListViewController::getCountryCodeWithCountryName(c.row));
      EXPECT_EQ(choices[0].phoneCode,
                ZQCountryListViewController::getPhoneCodeWithCountryCode(choices[0].countryCode));
      EXPECT_FALSE(choices[0].phoneCode.empty());
      EXPECT_EQ(choices[0].isSupportForeignPhone, *c.support);
      // The block's owner closed it.
      EXPECT_EQ(host->presentedViewController(), nullptr);
    } else {
      EXPECT_TRUE(choices.empty());
      EXPECT_EQ(host->presentedViewController(), list.data());
      // After a cancel nobody has closed the list, so the test does it before the next case.
      host->dismissViewControllerAnimated(false);
    }
    // The loading indicator only while the service is asked, and gone after.
    EXPECT_EQ(hasCall("hud"), c.asks);
    if (c.asks) {
      // The last recorded call must be the hiding of the indicator, so nothing may be presented
      // after it.
      EXPECT_EQ(presenter->calls().back().kind, static_cast<int>(QMTKHudState::Hidden));
    }
  }
}

// Two rows are turned down before the strip is tapped. The block must then get China, with nothing
// left over from France or Japan.
TEST_F(CountryList, CancelledRowThenStripHandsOverTheCurrentRegion) {
  ZQCountryListViewController *list = open({.login = true, .defaultCode = "CN"});
  tapRow(list, "France");
  ASSERT_TRUE(settle(list));
  // Takes this request off the simulator, so that the check after the strip's tap reads the
  // strip's own request.
  world->nextRequest();
  press(shownAlert(list, "switchAlert"), "取消");
  EXPECT_TRUE(choices.empty());
  // The same question again for a second unsupported choice.
  QMessageBox *first = list->choicePanel().switchAlert;
  tapRow(list, "Japan");
  ASSERT_TRUE(settle(list));
  world->nextRequest();
  // Compares pointers: the second question has to reuse the first box, not stack a new one.
  ASSERT_EQ(shownAlert(list, "switchAlert"), first);
  press(first, "取消");

  QTest::mouseClick(list->regionPanel()->currentRegionView, Qt::LeftButton);
  ASSERT_TRUE(settle(list));
  EXPECT_EQ(world->nextRequest()["query"], "country_code=CN");
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0].countryName, "China");
  EXPECT_EQ(choices[0].countryCode, "CN");
  EXPECT_EQ(choices[0].phoneCode, "+86");
  EXPECT_TRUE(choices[0].isSupportForeignPhone);
}

// A failed request is not the same as a region without phone support: there is an error toast, but
// neither a choice nor the switch question.
TEST_F(CountryList, FailedCheckShowsTheErrorAndKeepsTheListOpen) {
  ZQCountryListViewController *list = open({.login = true});
  // Makes the simulator answer the next request with result 5, the number expected in brackets at
  // the end of the toast.
  world->command("next {\"Result\": 5, \"Description\": \"busy\"}", "NEXT");
  tapRow(list, "China");
  ASSERT_TRUE(settle(list));
  world->nextRequest();
  EXPECT_TRUE(choices.empty());
  EXPECT_EQ(host->presentedViewController(), list);
  bool errorToast = false;
  // Each toast overwrites the flag, so the last one decides.
  for (const auto &c : presenter->calls())
    if (c.what == "toast")
      errorToast = c.kind == static_cast<int>(QMTKToastKind::Error) &&
                   QString::fromStdString(c.text).endsWith("(5)");
  EXPECT_TRUE(errorToast);
  EXPECT_FALSE(shownAlert(list, "switchAlert"));
}

TEST_F(CountryList, SignUpWarnsOnceAndCloseButtonDismisses) {
  ZQCountryListViewController *list = open({.signUp = true});
  QMessageBox *notice = shownAlert(list, "signUpNoticeAlert");
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->text(), "请慎重选择；否则可能影响部分功能。注册完成后不可更改区域。");
  ASSERT_EQ(notice->buttons().size(), 1);
  press(notice, "确定");
  EXPECT_FALSE(shownAlert(list, "signUpNoticeAlert"));

  QTest::mouseClick(list->closeButton(), Qt::LeftButton);
  // The button dismisses with animation, yet the host must report nothing presented straight after
  // the click.
  EXPECT_EQ(host->presentedViewController(), nullptr);
  EXPECT_TRUE(choices.empty());
}

// The login type is 1, as in the first test where codes are shown, so the empty labels must come
// from the face-import mark.
TEST_F(CountryList, FaceImportShowsNoCallingCodes) {
  ZQCountryListViewController *list = open({.faceImport = true});
  auto *cell = static_cast<ZQCountryTableViewCell *>(
      list->sectionsPanel()->tableView->cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->phoneLabel->text().isEmpty());
  EXPECT_TRUE(list->regionPanel()->currentRegionPhoneLabel->text().isEmpty());
}

TEST_F(CountryList, ClassLookupsAndIdentifier) {
  // These lookups are static and need no screen or loaded table. The names depend on the English
  // language set in SetUp.
  EXPECT_EQ(ZQCountryListViewController::getPhoneCodeWithCountryCode("FR"), "+33");
  EXPECT_EQ(ZQCountryListViewController::getPhoneCodeWithCountryCode("XX"), "");
  EXPECT_EQ(ZQCountryListViewController::getCountryNameWithCountryCode("JP"), "Japan");
  EXPECT_EQ(ZQCountryListViewController::getCountryCodeWithCountryName("Germany"), "DE");
  const platform::ui::ScreenRegistry::Scoped registrations;
  registerAccountScreens();
  // The identifier has to equal the registered class name. The registry returns the base type, so
  // the cast confirms which screen was made.
  std::unique_ptr<platform::ui::ViewController> made(
      platform::ui::ScreenRegistry::make("ZQCountryListViewController"));
  EXPECT_TRUE(dynamic_cast<ZQCountryListViewController *>(made.get()));
}

TEST_F(CountryList, BarAndSearchFieldFollowTheNotchAndTheOrientation) {
  using platform::ui::Orientation;
  using platform::ui::ScreenMetrics;
  // Expected values per screen shape. The notched phone has a bar of 88 in portrait; turned
  // sideways it has 64 and an inset of 44, which moves the close button and widens the search
  // margin to 60 + 44 = 104. The phone without a notch keeps 64, 0 and 60 both ways.
  struct Case {
    QSize pixels;
    Orientation orientation;
    QSize window;
    int bar, closeLeft, searchRoom;
  } cases[] = {
      // A turn changes the window's size; so does each case.
      {{750, 1334}, Orientation::Portrait, {375, 667}, 64, 0, 60},
      {{1170, 2532}, Orientation::Portrait, {390, 844}, 88, 0, 60},
      {{1170, 2532}, Orientation::LandscapeRight, {844, 390}, 64, 44, 104},
      {{750, 1334}, Orientation::LandscapeLeft, {667, 375}, 64, 0, 60},
  };
  // The same list goes through all the cases, so the frames have to follow a change and not just
  // be right at first.
  ZQCountryListViewController *list = open({.login = true, .defaultCode = "CN"});
  for (const Case &c : cases) {
    // Packs two expected values into one number to tell cases apart: the second reads 88060.
    SCOPED_TRACE(c.bar * 1000 + c.searchRoom);
    ScreenMetrics::setModePixelSize(c.pixels);
    ScreenMetrics::setStatusBarOrientation(c.orientation);
    host->resize(c.window);
    list->resize(c.window);
    QCoreApplication::processEvents();
    EXPECT_EQ(list->navigationBar()->height(), c.bar);
    EXPECT_EQ(list->closeButton()->x(), c.closeLeft);
    const QRect search = list->searchPanel()->searchTextField->geometry();
    EXPECT_EQ(search.left(), c.searchRoom);
    // QRect::right() is the last column inside the rectangle, hence the 1. At width 375 the field
    // spans 60 to 314, and 375 - 1 - 314 = 60.
    EXPECT_EQ(c.window.width() - 1 - search.right(), c.searchRoom);
    EXPECT_EQ(list->regionPanel()->currentRegionView->y(), c.bar);
    // The list beside its index bar.
    EXPECT_EQ(list->sectionsPanel()->tableView->geometry(),
              QRect(0, c.bar + 33, c.window.width() - 20, c.window.height() - c.bar - 33));
    // The index bar takes the last 20 columns at the list's own height. In the first case that is
    // x 355, top 64 + 33 = 97 and height 667 - 97 = 570.
    EXPECT_EQ(list->sectionsPanel()->indexBar->geometry(),
              QRect(c.window.width() - 20, c.bar + 33, 20, c.window.height() - c.bar - 33));
    // Multiplied before dividing, as 50 / 568 alone is 0 in integers. For a height of 667 this is
    // 333 - 58 = 275.
    const int centre = c.window.height() / 2 - c.window.height() * 50 / 568;
    EXPECT_EQ(list->sectionsPanel()->noResultLabel->geometry().top() +
                  list->sectionsPanel()->noResultLabel->height() / 2,
              centre);
  }
  // These metrics are global, so they are reset to keep the next tests from running on the last
  // case's screen.
  ScreenMetrics::clearModePixelSize();
  ScreenMetrics::setStatusBarOrientation(std::nullopt);
}

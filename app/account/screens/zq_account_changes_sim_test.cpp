// The user-name, password and contact changes against the account service
// simulator (tools/cloud_sim_account.py): what each screen refuses before
// sending, what the service refuses, and what a success leaves in the
// stored record, in the simulator's and on the navigation stack.
#include <QLineEdit>
#include <QTest>

#include "app/account/screens/zq_account_page_test_support.h"
#include "app/account/screens/zq_cloud_account_view_controller.h"
#include "app/account/screens/zq_modify_cloud_password_view_controller.h"
#include "app/account/screens/zq_modify_contact_view_controllers.h"
#include "app/account/screens/zq_modify_user_name_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_account.h"
#include "app/account/zq_code_wait.h"
#include "app/cloud/zq_account_test_support.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/clock.h"
#include "platform/ui/side_menu_container.h"
#include "testsupport/ui_typing.h"

using account_test::AccountWorld;
using platform::ui::pumpUntil;
using platform::ui::ViewController;

namespace {

// One simulator serves the whole suite, since starting it for each test would be slow; what
// differs between tests is the store and the accounts, which SetUp() and logIn() write again.
AccountWorld *g_world = nullptr;
const std::string kOldPassword = "old-pass1";

// Passwords are stored and sent as digests, so the tests compare digests; the plain text appears
// just in the fields and in what is handed to the login screen.
std::string md5(const std::string &text) { return ZQStringExt::md5String32(text); }

// Runs the real screens against the simulator. logIn() writes the same account on both sides,
// openPage() builds the navigation stack, clickAndWait() ties a tap to its logged request and
// reply, and simUser(), codeFor() and requests() read the simulator's side back for comparison
// with the store.
class AccountChanges : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    g_world = new AccountWorld();
    // A failed start leaves g_world allocated, so a null test alone would not notice it; SetUp()
    // therefore looks at the port as well.
    if (!g_world->start()) return;
    g_world->command(R"(config {"code_pace": 0})", "CONFIG ");
  }
  static void TearDownTestSuite() {
    delete g_world;
    g_world = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(g_world && g_world->port > 0) << "simulator or certificates missing";
    g_world->freshStore();
    // Borrowed from g_world, which owns the store. It has to be fetched after freshStore(),
    // because a pointer kept from the previous test would refer to the store that was replaced.
    storage = g_world->storage.get();
    ZQPublicUtil::useStorage(storage);
    // Points the China host at this machine, so requests that go by that key reach the simulator;
    // logIn() gives the account the same address as its own server.
    storage->defaults().set(ZQPublicUtil::kChinaHostKey, platform::Value("127.0.0.1"));
    setQMTKPresenter(nullptr);
    // After the reset the presenter is expected to be the recording one; toasts() and hudIdle()
    // read their answers from its calls.
    presenter = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    account_page_test::registerPageScreensOnce();
    // The second account exists to be collided with: its user name leads to the (14) refusal and
    // its e-mail address to the (12) refusal in the tests below.
    const nlohmann::json bob = {{"UserGuid", "guid-2"},       {"UserName", "bob_taken"},
                                {"Password", md5("x")},       {"Mobile", "447700900999"},
                                {"Email", "bob@example.com"}, {"SecretTokenKey", "key-of-guid-2"}};
    g_world->command("user " + bob.dump(), "USER ");
  }
  void TearDown() override {
    // Queued work may still refer to the screens, so it runs before the container goes. The clock
    // and the storage are put back after that, as the screens may use both until they are
    // destroyed.
    platform::mainQueue()->drain();
    container.reset();
    platform::Clock::install(nullptr);
    ZQPublicUtil::useStorage(nullptr);
  }

  // The account in the simulator and in the store, logged in.
  void logIn(const std::string &mobile, const std::string &email, int64_t appModel = 3) {
    // In these tests 3 stands for the international app, where +44 numbers are used, and 1 for the
    // domestic one, which the "domestic" password case passes together with an eleven-digit
    // number.
    storage->writeAppModel(appModel);
    nlohmann::json sim = {{"UserGuid", "guid-1"},
                          {"UserName", "ann_lee"},
                          {"Password", md5(kOldPassword)},
                          {"Mobile", mobile},
                          {"Email", email},
                          {"UserType", 1},
                          {"CountryCode", "GB"},
                          {"ServerAddress", "127.0.0.1"},
                          {"SecretTokenKey", "key-of-guid-1"}};
    // Sending guid-1 again has to overwrite the earlier record. The password test calls logIn()
    // once per case and relies on the simulator holding the old password again each time.
    g_world->command("user " + sim.dump(), "USER ");
    auto u = account_page_test::user(mobile, email);
    u->password = md5(kOldPassword);
    storage->writeUserInfo(u);
  }
  // The simulator's record of the account.
  nlohmann::json simUser() {
    // Asks the simulator for its accounts and picks guid-1. Without a reply or a match the result
    // is a null json value, on which value() throws, so a missing account ends the test instead of
    // comparing as an empty string.
    g_world->sim.writeInput("users\n");
    auto line = g_world->sim.waitLine("USERS ");
    if (!line) return nullptr;
    for (const auto &u : nlohmann::json::parse(*line))
      if (u.value("UserGuid", "") == "guid-1") return u;
    return nullptr;
  }
  // The newest code sent to the pair.
  std::string codeFor(const std::string &mobile, const std::string &email) {
    g_world->sim.writeInput("codes\n");
    auto line = g_world->sim.waitLine("CODES ");
    std::string code;
    if (!line) return code;
    for (const auto &c : nlohmann::json::parse(*line))
      if (c.value("MobileNum", "") == mobile && c.value("Email", "") == email)
        code = c.value("Code", "");
    return code;
  }
  // The requests the simulator has logged so far.
  static std::vector<nlohmann::json> requests() {
    std::vector<nlohmann::json> out;
    // Parses the whole output again on each call. The log covers the whole suite and not one test,
    // so callers compare sizes from before and after an action, or take back() for the latest
    // request. The text after the four characters "REQ " is the json.
    std::istringstream lines(g_world->outputSoFar());
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("REQ ", 0) == 0) out.push_back(nlohmann::json::parse(line.substr(4)));
    return out;
  }
  // The account page as the side menu's content.
  ZQCloudAccountViewController *openPage() {
    // A second call replaces the previous container and points nav at the new stack, so screen
    // pointers taken from the earlier page must not be used afterwards.
    container = std::make_unique<platform::ui::SideMenuContainer>();
    container->resize(platform::ui::kDefaultWindowSize);
    nav = new ZQBaseNavigationController;
    auto *page = new ZQCloudAccountViewController;
    nav->pushViewController(page, false);
    container->setContentViewController(nav);
    container->show();
    return page;
  }
  template <class T>
  T *top() const {
    // Gives null when the top screen is of another class. ASSERT_TRUE on the result is thus also
    // the check that the tap led to the expected screen.
    return dynamic_cast<T *>(nav->topViewController());
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  std::string lastToast() const {
    auto all = toasts();
    return all.empty() ? "" : all.back();
  }
  bool hudIdle() const {
    auto calls = presenter->calls();
    // The newest HUD call decides, so the search runs backwards: Loading followed by a dismissal
    // counts as idle, and so does a record with no HUD call at all.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->what == "hud") return it->kind != static_cast<int>(QMTKHudState::Loading);
    return true;
  }
  // Clicks and waits for the request's answer to have been handled.
  void clickAndWait(QPushButton *button) {
    // The count is taken before the click, as the request may be logged at once. A longer log
    // shows that the request arrived, but the reply may still be on its way; the HUD leaving
    // Loading shows that the screen has handled it. Both conditions are needed. The wait ends
    // after 15 seconds, and as a failed ASSERT leaves just this helper, the calling test goes on.
    const size_t before = requests().size();
    button->click();
    ASSERT_TRUE(pumpUntil([&] { return requests().size() > before && hudIdle(); }, 15));
    // Runs what the reply's handler put on the main queue, such as a change of screen, before the
    // caller looks at the result.
    platform::mainQueue()->drain();
  }

  ZQAppStorage *storage = nullptr;
  std::shared_ptr<QMTKRecordingPresenter> presenter;
  std::unique_ptr<platform::ui::SideMenuContainer> container;
  ZQBaseNavigationController *nav = nullptr;
};

// A code's countdown just started: 60 s, or 59 once a loaded machine let
// its first second pass between the simulator's reply and the look.
bool countdownJustStarted(const QString &label) { return label == "60s" || label == "59s"; }

}  // namespace

// ------------------------------------------------------------ user name

TEST_F(AccountChanges, UserNamesRefusedBeforeSending) {
  logIn("447700900123", "");
  openPage()->userNameRow->click();
  auto *screen = top<ZQModifyUserNameViewController>();
  ASSERT_TRUE(screen);
  struct Case {
    QString name;
    const char *toast;
  };
  // Blanks alone count as empty. The other names show that at least one letter is needed and that
  // a hyphen or Chinese characters are refused: "1_2" fails here, while "ann_2" passes in the
  // renaming test below.
  const Case cases[] = {{"", "用户名不能为空"},
                        {"   ", "用户名不能为空"},
                        {"123", "用户名修改错误"},
                        {"___", "用户名修改错误"},
                        {"1_2", "用户名修改错误"},
                        {"ann-lee", "用户名修改错误"},
                        {QString("用户名"), "用户名修改错误"}};
  const size_t before = requests().size();
  for (const Case &c : cases) {
    screen->userNameTextField->setText(c.name);
    screen->okButton->click();
    EXPECT_EQ(lastToast(), c.toast) << c.name.toStdString();
  }
  EXPECT_EQ(requests().size(), before) << "nothing sent";
  screen->userNameTextField->clear();
  // Typed key by key, so that the limit is tested the way a user meets it: of the 21 letters a to
  // u, the field keeps a to t.
  QTest::keyClicks(screen->userNameTextField, "abcdefghijklmnopqrstu");
  EXPECT_EQ(screen->userNameTextField->text(), "abcdefghijklmnopqrst") << "no 21st character";
}

TEST_F(AccountChanges, UserNameTakenIsRefusedByTheService) {
  logIn("447700900123", "");
  openPage()->userNameRow->click();
  auto *screen = top<ZQModifyUserNameViewController>();
  ASSERT_TRUE(screen);
  // The name is well formed, so it passes the screen's own checks and the refusal has to come from
  // the service, whose code 14 the toast carries.
  screen->userNameTextField->setText("bob_taken");
  clickAndWait(screen->okButton);
  EXPECT_NE(lastToast().find("(14)"), std::string::npos) << lastToast();
  EXPECT_EQ(storage->readUserInfo()->username, "ann_lee");
  EXPECT_EQ(nav->topViewController(), screen) << "the screen stays";
}

TEST_F(AccountChanges, UserNameChangeRekeysTheCachedServerAddress) {
  logIn("447700900123", "ann@example.com");
  // Caches the address under the user name, the e-mail address and the phone number. After the
  // renaming the entry has moved from "ann_lee" to "ann_2", and the two contact entries are still
  // there.
  storage->writeServerAddressWithUserInfoBean(*storage->readUserInfo());
  ZQCloudAccountViewController *page = openPage();
  page->userNameRow->click();
  auto *screen = top<ZQModifyUserNameViewController>();
  ASSERT_TRUE(screen);
  screen->userNameTextField->setText("ann_2");
  clickAndWait(screen->okButton);
  EXPECT_EQ(nav->topViewController(), page) << "back on the page";
  EXPECT_EQ(page->usernameLabel->text(), "ann_2");
  EXPECT_EQ(storage->readUserInfo()->username, "ann_2");
  EXPECT_EQ(simUser().value("UserName", ""), "ann_2");
  EXPECT_FALSE(storage->readServerAddressWithKey("ann_lee")) << "the old name's entry is gone";
  EXPECT_EQ(storage->readServerAddressWithKey("ann_2"), "127.0.0.1");
  EXPECT_EQ(storage->readServerAddressWithKey("ann@example.com"), "127.0.0.1");
  EXPECT_EQ(storage->readServerAddressWithKey("447700900123"), "127.0.0.1");
}

// ------------------------------------------------------------ password

TEST_F(AccountChanges, CurrentPasswordCheckedOnThePhone) {
  logIn("447700900123", "");
  openPage()->passwordRow->click();
  auto *one = top<ZQModifyCloudPasswordStepOneViewController>();
  ASSERT_TRUE(one);
  EXPECT_FALSE(one->nextButton->isEnabled());
  const size_t before = requests().size();
  // One attempt differs from "old-pass1" in case alone and the other lacks the last character, so
  // neither a case-blind comparison nor a prefix match would pass. The comparison uses the digest
  // in the store, hence no request.
  for (const char *wrong : {"OLD-PASS1", "old-pass"}) {
    one->modifyCloudPasswdTextField->setText(wrong);
    EXPECT_TRUE(one->nextButton->isEnabled());
    one->nextButton->click();
    EXPECT_EQ(lastToast(), "用户密码错误") << wrong;
    EXPECT_EQ(nav->topViewController(), one);
    EXPECT_EQ(one->modifyCloudPasswdTextField->text(), wrong) << "the field keeps its text";
  }
  EXPECT_EQ(requests().size(), before) << "nothing sent";
  one->modifyCloudPasswdTextField->clear();
  // Of the 21 letters typed, 20 stay. The setText() that follows replaces them with the right
  // password.
  QTest::keyClicks(one->modifyCloudPasswdTextField, "abcdefghijklmnopqrstu");
  EXPECT_EQ(one->modifyCloudPasswdTextField->text().size(), 20);
  one->modifyCloudPasswdTextField->setText(QString::fromStdString(kOldPassword));
  one->nextButton->click();
  EXPECT_TRUE(top<ZQModifyCloudPasswordViewController>());
  EXPECT_TRUE(one->modifyCloudPasswdTextField->text().isEmpty()) << "not kept below";
}

TEST_F(AccountChanges, NewPasswordRefusalsSendNothing) {
  logIn("447700900123", "");
  ZQModifyCloudPasswordViewController screen;
  screen.resize(platform::ui::kDefaultWindowSize);
  // The screen stands alone here, without a navigation stack, so its view has to be loaded by hand
  // before the fields and buttons can be used.
  screen.loadViewIfNeeded();
  EXPECT_FALSE(screen.okButton->isEnabled());
  struct Case {
    const char *password, *confirmation, *toast;
  };
  // The rows follow the order of the checks. The format comes first: one kind of character alone
  // fails, "ab123" with 5 characters is too short and the row with 21 is too long. "abc123" passes
  // it and so reaches the checks for an empty and a differing confirmation. The old password,
  // typed the same twice, passes all of these and fails the last one.
  const Case cases[] = {
      {"123456", "123456", "密码校验"},
      {"abcdef", "abcdef", "密码校验"},
      {"!@#$%^", "!@#$%^", "密码校验"},
      {"ab123", "ab123", "密码校验"},
      {"abcdefghij1234567890x", "abcdefghij1234567890x", "密码校验"},
      {"abc123", "", "确认密码不能为空"},
      {"abc123", "abc124", "新密码和确认密码不一致"},
      {kOldPassword.c_str(), kOldPassword.c_str(), "新密码和旧密码一致"},
  };
  const size_t before = requests().size();
  for (const Case &c : cases) {
    screen.passwdTextField->setText(c.password);
    screen.passwdModifyTextField->setText(c.confirmation);
    // One filled field is enough to enable the button, as the row with an empty confirmation
    // shows; it takes both fields empty to disable it.
    EXPECT_TRUE(screen.okButton->isEnabled()) << c.password;
    screen.okButton->click();
    EXPECT_EQ(lastToast(), c.toast) << c.password << " / " << c.confirmation;
  }
  EXPECT_EQ(requests().size(), before) << "nothing sent";
  screen.passwdTextField->clear();
  screen.passwdModifyTextField->clear();
  EXPECT_FALSE(screen.okButton->isEnabled()) << "both empty";
  // The field holds more than the format accepts: 31 letters typed leave 30, though the
  // 21-character row above was already refused on tapping the button.
  QTest::keyClicks(screen.passwdTextField, QString(31, 'a'));
  EXPECT_EQ(screen.passwdTextField->text().size(), 30) << "no 31st character";
  EXPECT_TRUE(screen.okButton->isEnabled());
  // The confirmation shows in plain while the button is selected.
  screen.showTextButton->click();
  EXPECT_EQ(screen.passwdModifyTextField->echoMode(), QLineEdit::Normal);
  screen.showTextButton->click();
  EXPECT_EQ(screen.passwdModifyTextField->echoMode(), QLineEdit::Password);
}

TEST_F(AccountChanges, WrongOldPasswordIsRefusedByTheService) {
  logIn("447700900123", "");
  auto u = storage->readUserInfo();
  // The digest changes in the store alone, while the simulator keeps that of "old-pass1". The
  // screen sends the stored digest as the current password, so the service finds a mismatch and
  // answers with code 16.
  u->password = md5("stale-pass1");  // changed elsewhere since this login
  storage->writeUserInfo(u);
  openPage();
  // Pushed directly, without the step that asks for the current password, since that step compares
  // with the store and not with the service.
  nav->pushViewController(new ZQModifyCloudPasswordViewController, false);
  auto *screen = top<ZQModifyCloudPasswordViewController>();
  screen->passwdTextField->setText("new-pass2");
  screen->passwdModifyTextField->setText("new-pass2");
  clickAndWait(screen->okButton);
  EXPECT_NE(lastToast().find("(16)"), std::string::npos) << lastToast();
  EXPECT_EQ(storage->readUserInfo()->password, md5("stale-pass1")) << "old digest kept";
  EXPECT_EQ(nav->topViewController(), screen) << "no login screen";
  const nlohmann::json sent = requests().back()["body"];
  EXPECT_EQ(sent["Password"], md5("stale-pass1"));
  EXPECT_EQ(sent["NewPwd"], md5("new-pass2"));
}

TEST_F(AccountChanges, ChangedPasswordLogsInAgainWithTheRightAccount) {
  // In loginType 0 means e-mail and 1 phone, as the rows' names show. With both contacts bound,
  // the type picks the account handed over. With one bound, that one is used and the type is
  // corrected: "e-mail only" starts at 1 and ends at 0. A user-name login comes before both and
  // leaves the type at 1.
  struct Case {
    const char *name;
    int64_t appModel;
    std::string mobile, email;
    int64_t loginType;
    bool userNameLogin;
    const char *nextAccount;  // null: none handed over
    int64_t loginTypeAfter;
  };
  const Case cases[] = {
      {"both, e-mail login", 3, "447700900123", "ann@example.com", 0, false, "ann@example.com", 0},
      {"both, phone login", 3, "447700900123", "ann@example.com", 1, false, "447700900123", 1},
      {"e-mail only", 3, "", "ann@example.com", 1, false, "ann@example.com", 0},
      {"phone only", 3, "447700900123", "", 0, false, "447700900123", 1},
      {"user name", 3, "447700900123", "ann@example.com", 1, true, "ann_lee", 1},
      {"domestic", 1, "13912345678", "", 1, false, "13912345678", 1},
  };
  for (const Case &c : cases) {
    logIn(c.mobile, c.email, c.appModel);
    storage->writeLoginType(c.loginType);
    storage->writeIsUserWriteNameFlag(c.userNameLogin);
    openPage();
    nav->pushViewController(new ZQModifyCloudPasswordViewController, false);
    auto *screen = top<ZQModifyCloudPasswordViewController>();
    screen->passwdTextField->setText("new-pass2");
    screen->passwdModifyTextField->setText("new-pass2");
    clickAndWait(screen->okButton);
    ASSERT_EQ(nav->topViewController()->identifier(), "CloudLoginViewController") << c.name;
    // The login screen gets the account and the plain password as its input, so it can log in at
    // once; the digest in the store would not do, as the password cannot be won back from it.
    const ZQCloudLoginInput *handed = zqInputOf<ZQCloudLoginInput>(nav->topViewController());
    ASSERT_TRUE(handed && handed->atOnce) << c.name;
    EXPECT_EQ(handed->atOnce->account, c.nextAccount) << c.name;
    EXPECT_EQ(handed->atOnce->password.plain(), "new-pass2") << c.name;
    EXPECT_EQ(storage->readLoginType(), c.loginTypeAfter) << c.name;
    EXPECT_EQ(storage->readUserInfo()->password, md5("new-pass2")) << c.name;
    const nlohmann::json sent = requests().back()["body"];
    EXPECT_EQ(sent["Password"], md5(kOldPassword)) << c.name;
    EXPECT_EQ(sent["NewPwd"], md5("new-pass2")) << c.name;
    EXPECT_EQ(lastToast(), "修改密码成功") << c.name;
    EXPECT_TRUE(screen->passwdTextField->text().isEmpty()) << c.name << ": not kept below";
    EXPECT_TRUE(screen->passwdModifyTextField->text().isEmpty()) << c.name;
  }
}

// ------------------------------------------------------------ contact

TEST_F(AccountChanges, FourStepsChangeTheBoundEmail) {
  logIn("447700900123", "ann@example.com");
  openPage()->contactRow->click();
  auto *one = top<ZQModifyPhonenumberOrEmailViewController>();
  ASSERT_TRUE(one);
  EXPECT_EQ(one->emailTextField->text(), "ann@example.com");
  EXPECT_FALSE(one->emailTextField->isEnabled());
  clickAndWait(one->getbutton);
  nlohmann::json sent = requests().back();
  // Both contacts are bound, yet the request names the e-mail address and leaves the number empty.
  // IsCheckRepeat is the string "false" because this code goes to the account's own address; a
  // repeat check would find that address in use.
  EXPECT_EQ(sent["body"],
            (nlohmann::json{
                {"MobileNum", ""}, {"Email", "ann@example.com"}, {"IsCheckRepeat", "false"}}));

  auto *two = top<ZQModifyPhonenumberOrEmailStepTwoViewController>();
  ASSERT_TRUE(two);
  EXPECT_EQ(two->mobilePhoneNumber->text(), "ann@example.com");
  EXPECT_TRUE(countdownJustStarted(two->timeLable->text())) << two->timeLable->text().toStdString();
  EXPECT_FALSE(two->nextButton->isEnabled());
  QTest::keyClicks(two->codeTextFild, "12a");
  EXPECT_EQ(two->codeTextFild->text(), "12") << "letters refused";
  two->codeTextFild->clear();
  // The code is fetched after the request was handled, so it is the one just sent to this address.
  QTest::keyClicks(two->codeTextFild, QString::fromStdString(codeFor("", "ann@example.com")));
  clickAndWait(two->nextButton);

  auto *three = top<ZQModifyPhonenumberOrEmailStepThreeViewController>();
  ASSERT_TRUE(three);
  EXPECT_FALSE(three->getbutton->isEnabled());
  // A valid address that SetUp() gave to the other account: it passes the screen's check, and the
  // service refuses it with code 12.
  QTest::keyClicks(three->emailTextField, "bob@example.com");
  EXPECT_TRUE(three->getbutton->isEnabled());
  clickAndWait(three->getbutton);
  EXPECT_NE(lastToast().find("(12)"), std::string::npos) << "another account's: " << lastToast();
  EXPECT_EQ(nav->topViewController(), three);
  three->emailTextField->setText("ann.new@example.com");
  clickAndWait(three->getbutton);
  // For the new address IsCheckRepeat is "true", so that the service can refuse one that belongs
  // to another account.
  sent = requests().back();
  EXPECT_EQ(sent["body"],
            (nlohmann::json{
                {"MobileNum", ""}, {"Email", "ann.new@example.com"}, {"IsCheckRepeat", "true"}}));

  auto *four = top<ZQAddNewPhonenumberOrEmailViewController>();
  ASSERT_TRUE(four);
  EXPECT_EQ(four->mobilePhoneNumber->text(), "ann.new@example.com");
  EXPECT_TRUE(countdownJustStarted(four->timeLable->text()))
      << four->timeLable->text().toStdString();
  QTest::keyClicks(four->codeTextFild, QString::fromStdString(codeFor("", "ann.new@example.com")));
  clickAndWait(four->nextButton);
  // The last step does not pop back but puts a new navigation controller into the side menu. The
  // wait allows for no content during the switch and ends when a controller other than nav is
  // there; from then on the test goes through fresh, not nav.
  ASSERT_TRUE(pumpUntil(
      [&] {
        ViewController *c = container->contentViewController();
        return c && c->metaObject()->className() == std::string("ZQBaseNavigationController") &&
               c != nav;
      },
      5));
  EXPECT_EQ(storage->readUserInfo()->email, "ann.new@example.com");
  EXPECT_EQ(simUser().value("Email", ""), "ann.new@example.com");
  // The code screen writes false once a code is accepted, so true shows that the change was
  // completed after the last code.
  EXPECT_TRUE(storage->readIsOKWholePeocessFlag());
  auto *fresh =
      dynamic_cast<platform::ui::NavigationController *>(container->contentViewController());
  auto *page = dynamic_cast<ZQCloudAccountViewController *>(fresh->topViewController());
  ASSERT_TRUE(page) << "a fresh account page";
  EXPECT_EQ(page->mobileLabel->text(), "ann.new@example.com");
}

TEST_F(AccountChanges, InternationalPhoneBindSendsDigitsAndKeepsTheCodeShown) {
  logIn("447700900123", "");
  openPage();
  auto *one = new ZQModifyPhonenumberOrEmailViewController;
  nav->pushViewController(one, false);
  // The stored "447700900123" is split for display into "+44" and "7700900123"; the request joins
  // them again as bare digits, without plus sign or blank.
  EXPECT_EQ(one->phoneCodeLabel->text(), "+44");
  EXPECT_EQ(one->mobilePhoneNumberTextField->text(), "7700900123");
  clickAndWait(one->getbutton);
  EXPECT_EQ(requests().back()["body"]["MobileNum"], "447700900123") << "the stored number";
  auto *two = top<ZQModifyPhonenumberOrEmailStepTwoViewController>();
  ASSERT_TRUE(two);
  EXPECT_EQ(two->mobilePhoneNumber->text(), "+44 7700900123");
  QTest::keyClicks(two->codeTextFild, QString::fromStdString(codeFor("447700900123", "")));
  clickAndWait(two->nextButton);
  auto *three = top<ZQModifyPhonenumberOrEmailStepThreeViewController>();
  ASSERT_TRUE(three);
  EXPECT_EQ(three->phoneCode->text(), "+44");
  // 14 digits may be typed, but with the code they are too many.
  const size_t before = requests().size();
  // Of 15 digits typed, 14 stay. With the 44 in front that makes 16, which the screen refuses on
  // the tap. A plain click() is used because no request follows, and clickAndWait() would run into
  // its time limit.
  QTest::keyClicks(three->mobilePhoneNumberTextField, "123456789012345");
  EXPECT_EQ(three->mobilePhoneNumberTextField->text(), "12345678901234");
  EXPECT_TRUE(three->getbutton->isEnabled());
  three->getbutton->click();
  EXPECT_EQ(lastToast(), "手机号码不正确");
  EXPECT_EQ(requests().size(), before);
  three->mobilePhoneNumberTextField->setText("7700900456");
  clickAndWait(three->getbutton);
  EXPECT_EQ(requests().back()["body"]["MobileNum"], "447700900456");
  auto *four = top<ZQAddNewPhonenumberOrEmailViewController>();
  ASSERT_TRUE(four);
  EXPECT_EQ(four->mobilePhoneNumber->text(), "+44 7700900456");
  QTest::keyClicks(four->codeTextFild, QString::fromStdString(codeFor("447700900456", "")));
  clickAndWait(four->nextButton);
  // The record keeps the new number in three forms, and all of them have to change together:
  // digits with the country code, digits without it, and the form shown on screen.
  auto u = storage->readUserInfo();
  EXPECT_EQ(u->mobile, "447700900456");
  EXPECT_EQ(u->phoneForeignNoCode, "7700900456");
  EXPECT_EQ(u->phoneForeignCode, "+44 7700900456");
  EXPECT_EQ(simUser().value("Mobile", ""), "447700900456");
}

TEST_F(AccountChanges, CountdownAndRepeatRefusalOnTheTestClock) {
  auto clock = std::make_shared<platform::ManualClock>(1772888400.0);
  // Installed before the login and the page, so that the saved send time and the countdown both
  // come from this clock; TearDown() takes it out again.
  platform::Clock::install(clock);
  logIn("447700900123", "ann@example.com");
  openPage()->contactRow->click();
  auto *one = top<ZQModifyPhonenumberOrEmailViewController>();
  ASSERT_TRUE(one);
  clickAndWait(one->getbutton);
  auto *two = top<ZQModifyPhonenumberOrEmailStepTwoViewController>();
  ASSERT_TRUE(two);
  EXPECT_TRUE(countdownJustStarted(two->timeLable->text())) << two->timeLable->text().toStdString();
  // isHidden() tells whether the widget itself was hidden, whatever the state of its parents, so
  // it suits a look at one button.
  EXPECT_TRUE(two->codeButton->isHidden());
  platform::mainQueue()->advanceClock(*clock, 1.0);
  EXPECT_EQ(two->timeLable->text(), "59s");

  // Back with "是": step one refuses a second code to the same address.
  two->onBackButtonClicked();
  // onBackButtonClicked() returns while the question is still open, which lets the test find the
  // alert's button and press it.
  QPushButton *yes = account_page_test::alertButton("yesButton");
  ASSERT_TRUE(yes);
  yes->click();
  EXPECT_EQ(nav->topViewController(), one);
  // With the second before, ten seconds have passed since the send, so the wait still runs. It is
  // judged by the stored send time, which outlives step two.
  platform::mainQueue()->advanceClock(*clock, 9.0);
  const size_t before = requests().size();
  one->getbutton->click();
  EXPECT_EQ(lastToast(), zqCodeRetryText(48)) << "49 seconds to go";
  EXPECT_EQ(requests().size(), before) << "refused: nothing sent";

  // Once the wait is over the code goes again, and step two counts anew.
  platform::mainQueue()->advanceClock(*clock, 50.0);
  clickAndWait(one->getbutton);
  two = top<ZQModifyPhonenumberOrEmailStepTwoViewController>();
  ASSERT_TRUE(two);
  EXPECT_TRUE(countdownJustStarted(two->timeLable->text())) << two->timeLable->text().toStdString();
  // Counting from 60, 59 seconds leave "1s"; one second more ends the wait and swaps the label for
  // the button.
  platform::mainQueue()->advanceClock(*clock, 59.0);
  EXPECT_EQ(two->timeLable->text(), "1s");
  platform::mainQueue()->advanceClock(*clock, 1.0);
  EXPECT_FALSE(two->codeButton->isHidden()) << "the re-send button is back";
  EXPECT_TRUE(two->timeLable->isHidden());
  clickAndWait(two->codeButton);
  EXPECT_EQ(lastToast(), "验证码已发送");
  EXPECT_TRUE(countdownJustStarted(two->timeLable->text())) << two->timeLable->text().toStdString();
}

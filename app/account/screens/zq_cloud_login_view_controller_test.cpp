// The cloud login screen with its login, country list and Wi-Fi step
// replaced: the rows of each layout, what becomes of a password the screen
// holds, and where each opener's login leads and each exit goes.
#include "app/account/screens/zq_cloud_login_view_controller.h"
#include "app/account/screens/zq_cloud_forgot_password_step_one_view_controller.h"
#include "app/account/screens/zq_cloud_sign_up_step_one_view_controller.h"

#include "app/account/screens/zq_cloud_login_screen_test_support.h"
#include "app/account/zq_country_list.h"
#include "app/cloud/zq_account_test_support.h"
#include "app/cloud/zq_cloud_records.h"
#include "app/kit/screens/zq_alert_keys.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_devices.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/notification_center.h"

using namespace login_test;

namespace {

// One login request as the replaced login service received it: the account, and the password
// already as a digest.
struct Sent {
  std::string account, digest;
};

// Fixture for the screen's tests: storage of its own, and a login service that records each
// request in sent and succeeds at once. A test that needs another answer assigns its own service
// before it opens a LoginSection.
class CloudLoginScreen : public LoginScreenTest {
 protected:
  void SetUp() override {
    LoginScreenTest::SetUp();
    // The storage is passed as a pointer to the fixture's member, so what a test writes through
    // store is what the screens it opens will read.
    ZQPublicUtil::useStorage(&store);
    platform::Paths::setAppHome(scratch.folder.path());
    // The starting state is the international service (3) with the e-mail or user-name entry (0).
    // In the tables below, 1 is the China service, and login type 1 is the phone entry. Tests that
    // need another mode write it before opening the screen.
    store.writeAppModel(3);
    store.writeLoginType(0);
    store.lastIdentifier = "DevicesManagerNavigationController";
    // The reply comes inside the call, so by the time onLoginButtonClick returns the request is in
    // sent and the success handler has run. Just the screen changes that follow may need the event
    // loop to be pumped.
    ZQCloudLoginViewController::services().login =
        [this](const std::string &account, const std::string &digest, zqaccount::Handler,
               ZQLoginModel::SuccessHandler ok) {
          sent.push_back({account, digest});
          // The reply lives on the stack: the pointer given to the success handler is valid only
          // until that handler returns.
          QMTKHttpResponse reply;
          ok(&reply);
        };
  }
  // This must stay above store, because members are built in declaration order and store is
  // constructed from this object's defaults.
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  std::vector<Sent> sent;
};

}  // namespace

TEST_F(CloudLoginScreen, EachLayoutPutsItsRowsAtTheirOffsets) {
  // One starting state, an optional action on the open screen, and the expected offset of each
  // row. The rows run in this order: kind tabs, account, country, phone, password, login button,
  // try-it-now, sign-up.
  struct Case {
    const char *name;
    int64_t appModel, loginType;
    std::function<void(ZQCloudLoginViewController &)> act;
    ZQCloudLoginRows rows;  // -1: hidden
  };
  // Read "china" as: no tabs (-1), account at 24, no country or phone row, password at 83, login
  // at 142, try-it-now at 201, sign-up at 255. With the tabs at 24, the account moves to 83 and
  // what follows it moves down too. The phone layout puts two rows, 83 and 142, where the account
  // row was.
  const Case cases[] = {
      {"china", 1, 0, nullptr, {-1, 24, -1, -1, 83, 142, 201, 255}},
      {"international", 3, 0, nullptr, {24, 83, -1, -1, 142, 201, 255, 315}},
      {"e-mail tab",
       3,
       0,
       [](auto &l) { l.area->onEmailButtonClick(); },
       {24, 83, -1, -1, 142, 201, 255, 315}},
      {"phone tab",
       3,
       0,
       [](auto &l) { l.area->onPhoneButtonClick(); },
       {24, -1, 83, 142, 201, 255, 315, 366}},
      // Phone login stored: the rows the login reads.
      {"phone stored", 3, 1, nullptr, {24, -1, 83, 142, 201, 255, 315, 366}},
  };
  for (const Case &c : cases) {
    // Both values have to be stored before the section opens: the "phone stored" case has no
    // action, so its layout can come only from what the screen reads while opening.
    store.writeAppModel(c.appModel);
    store.writeLoginType(c.loginType);
    LoginSection section({"ZQWelcomViewController"});
    ZQCloudLoginViewController &l = *section.login;
    if (c.act) c.act(l);
    // Visibility is asked relative to the parent, so a row counts as hidden only when it is hidden
    // itself, not because the window around it is not on show.
    auto y = [](QWidget *w) { return w->isVisibleTo(w->parentWidget()) ? w->y() : -1; };
    const ZQCloudLoginRows got{y(l.area->chooseTypeView),   y(l.accounts->accountView),
                               y(l.area->areaView),         y(l.accounts->phoneView),
                               y(l.password->passwordView), y(l.loginButton),
                               y(l.exits->freeLoginButton), y(l.exits->singUpBtn)};
    EXPECT_EQ(got, c.rows) << c.name;
    // Password recovery has no entry of its own in the rows; it shares the sign-up link's line and
    // must move with it.
    EXPECT_EQ(l.exits->forgotPasswordBtn->y(), c.rows.signUp) << c.name;
    // The mark under the e-mail tab belongs to the layouts whose account row stands at 83, below
    // the tabs. At 24 (China) there are no tabs, and at -1 the phone tab is the chosen one.
    EXPECT_EQ(l.area->emailLineView->isVisibleTo(l.area->chooseTypeView), c.rows.account == 83)
        << c.name;
  }
}

// The account hint is a string-table key; without a table the entry
// check's own words stand in, never the key.
TEST_F(CloudLoginScreen, TheAccountHintIsWordedWithOrWithoutAStringTable) {
  for (int64_t appModel : {1, 3}) {
    store.writeAppModel(appModel);
    store.writeLoginType(0);
    LoginSection section({"ZQWelcomViewController"});
    EXPECT_EQ(section.login->accountTextField->placeholderText().toStdString(),
              appModel == 1 ? "请输入用户名/手机号码" : "请输入用户名/邮箱");
  }
  platform::Localizer::setPreferredLanguages({"en"});
  // The table is installed before the next section opens, so that the new screen looks its hint up
  // with the table in place.
  platform::Localizer::setStringTable("en", {{"登录账号国外提示信息", "User name or e-mail"}});
  {
    LoginSection section({"ZQWelcomViewController"});
    EXPECT_EQ(section.login->accountTextField->placeholderText().toStdString(),
              "User name or e-mail");
  }
  // The tables are set through static functions and outlive this test; left in place, they would
  // reword the texts that later tests compare.
  platform::Localizer::clearStringTables();
}

TEST_F(CloudLoginScreen, HandedPasswordIsHashedOnLoadAndNeverKeptPlain) {
  // A successful answer would take the screen away. Leaving the request unanswered keeps it open,
  // so the state after hashing can be examined.
  ZQCloudLoginViewController::services().login = [this](const std::string &a, const std::string &d,
                                                        auto, auto) {
    sent.push_back({a, d});  // no answer yet: the screen waits
  };
  LoginSection section({}, [](ZQCloudLoginViewController &l) {
    ZQCloudLoginInput input;
    // The password is handed over in plain together with the account, for a login that needs no
    // press of the button.
    input.atOnce = ZQCloudLoginAtOnce{"ann lee", ZQHandedPassword("secret9x"), false};
    l.openWith(input);
  });
  ZQCloudLoginViewController &l = *section.login;
  // Nothing was clicked: opening with atOnce sends the login by itself, and exactly once.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].account, "ann lee");
  EXPECT_EQ(sent[0].digest, ZQStringExt::md5String32("secret9x"));
  // The plain text must be gone as soon as its digest is in use; from here on the panel holds just
  // the digest, and the field shows a mask.
  EXPECT_TRUE(l.nextPasswd.isEmpty());
  EXPECT_EQ(l.password->usingPassword(), sent[0].digest);
  EXPECT_TRUE(l.password->isMD5());
  EXPECT_EQ(l.passwordTextField->text(), "********");

  // Shown in plain, the mask goes rather than the digest.
  l.password->onShowPasswordButtonClicked();
  // A digest cannot be turned back into the password, so there is nothing to show: the field is
  // emptied and has to be typed again.
  EXPECT_TRUE(l.passwordTextField->text().isEmpty());
}

TEST_F(CloudLoginScreen, TypedPasswordBecomesItsDigestOnceCovered) {
  LoginSection section;
  ZQCloudLoginViewController &l = *section.login;
  typeInto(l.accountTextField, "ann lee");
  typeInto(l.passwordTextField, "secret9x");
  EXPECT_FALSE(l.password->isMD5());
  // Covering the login with another screen is what turns typed text into its digest; until then
  // isMD5 is false and the panel still works with what was typed.
  section.nav->pushViewController(ZQStoryboard::ZQInstantiateViewControllerWithidentifier(
                                      "ZQCloudForgotPasswordViewController"),
                                  false);
  platform::ui::pumpFor(0.05);
  EXPECT_TRUE(l.password->isMD5());
  EXPECT_EQ(l.password->usingPassword(), ZQStringExt::md5String32("secret9x"));
  EXPECT_EQ(l.passwordTextField->text(), "********");
  section.nav->popViewControllerAnimated(false);
  l.onLoginButtonClick();
  ASSERT_EQ(sent.size(), 1u);
  // After the return the digest is sent as it stands. Hashing it again, or hashing the eight
  // asterisks in the field, would give another value and fail here.
  EXPECT_EQ(sent[0].digest, ZQStringExt::md5String32("secret9x"));
}

// A digest belongs to the account it was filled in for. Changing the area, the entry kind or the
// country must therefore drop it, or the next login would send it with a different account.
TEST_F(CloudLoginScreen, AreaTabsAndCountryChangeEmptyThePasswordInUse) {
  store.writeDefalutCountry({{"GB", platform::Value(true)}});
  const std::string digest = ZQStringExt::md5String32("secret9x");
  // Remembering the account with a digest lets the typed name alone bring a password into use,
  // which gives each case something to lose.
  ZQAccountModel().saveAccount("ann lee", {digest, "", ""});
  struct Case {
    const char *name;
    std::function<void(ZQCloudLoginViewController &)> act;
  };
  // "international area" chooses the area that is already stored (3) and "e-mail tab" the entry
  // kind already in use (0): choosing the same one again empties the password as well.
  const Case cases[] = {
      {"china area", [](auto &l) { l.area->chooseServiceArea(true); }},
      {"international area", [](auto &l) { l.area->chooseServiceArea(false); }},
      {"e-mail tab", [](auto &l) { l.area->onEmailButtonClick(); }},
      {"phone tab", [](auto &l) { l.area->onPhoneButtonClick(); }},
      {"another country",
       [](auto &l) {
         // Going to the phone tab already empties the password, so the field is filled again
         // afterwards; otherwise the country change would find nothing to clear. GB is the stored
         // country, which makes France a real change.
         l.area->onPhoneButtonClick();
         l.accounts->phoneTextField->setText("7700900123");
         l.passwordTextField->setText("x");
         l.area->didSelectCountry("France", "FR", "+33", true);
       }},
  };
  for (const Case &c : cases) {
    // Written anew for each case, since an action may store another area or login type, and that
    // would carry over into the next screen.
    store.writeAppModel(3);
    store.writeLoginType(0);
    LoginSection section;
    ZQCloudLoginViewController &l = *section.login;
    typeInto(l.accountTextField, "ann lee");  // the remembered digest fills in
    // Without a digest in use at this point, the checks after the action would pass without
    // proving anything.
    ASSERT_TRUE(l.password->isMD5()) << c.name;
    c.act(l);
    EXPECT_TRUE(l.password->usingPassword().empty()) << c.name;
    EXPECT_FALSE(l.password->isMD5()) << c.name;
    EXPECT_TRUE(l.passwordTextField->text().isEmpty()) << c.name;
    // Both entries are filled because either may be the active one after the action. setText,
    // unlike typing, emits no textEdited, and the remembered digest does not come back: the toast
    // below still finds the password empty.
    l.accountTextField->setText("ann lee");
    l.accounts->phoneTextField->setText("7700900123");
    // The toasts so far are counted before the press, so that nextToast looks for one that this
    // press caused.
    const size_t seen = toasts().size();
    l.onLoginButtonClick();
    // The entry check passes and the password check stops the login, so the empty field also means
    // that no digest is held behind it.
    EXPECT_EQ(nextToast(seen), "密码不能为空") << c.name;
  }
  EXPECT_TRUE(sent.empty());
}

TEST_F(CloudLoginScreen, CountryListGetsItsInputsAndItsChoiceFillsTheRow) {
  // The phone entry has to be stored first, as the country button belongs to a row that only the
  // phone layouts show.
  store.writeLoginType(1);
  store.writeDefalutCountry({{"GB", platform::Value(true)}});
  std::optional<ZQCloudLoginViewController::Services::CountryInputs> inputs;
  ZQCloudLoginViewController::Services::CountrySelect select;
  // Instead of showing a list, this keeps the inputs and the callback. The test then calls select
  // itself, as often as it needs, as the list would on a choice.
  ZQCloudLoginViewController::services().presentCountryList = [&](ZQCloudLoginViewController &,
                                                                  const auto &in, auto callback) {
    inputs = in;
    select = callback;
  };
  LoginSection section;
  ZQCloudLoginViewController &l = *section.login;
  l.area->countryButton->click();
  ASSERT_TRUE(inputs && select);
  EXPECT_TRUE(inputs->isLoginType);
  EXPECT_FALSE(inputs->isEmailType);
  EXPECT_EQ(inputs->defaultCountryCode, "GB");
  select("France", "FR", "+33", true);
  EXPECT_EQ(l.area->countryNameLabel->text(), "France");
  EXPECT_EQ(l.area->phoneCodeLabel->text(), "+33");
  EXPECT_EQ(l.layout(), ZQCloudLoginLayout::PhoneTab);
  // A country without phone accounts: back to the e-mail or user-name entry.
  select("Nowhere", "NW", "+999", false);
  // Refusing the country is more than a change of view: the stored login type goes back to 0, so
  // the next opening would start with the e-mail or user-name entry too.
  EXPECT_EQ(store.readLoginType(), 0);
  EXPECT_EQ(l.layout(), ZQCloudLoginLayout::EmailTab);
  // A refused country is not taken over; the label keeps the last one that supports phone
  // accounts.
  EXPECT_EQ(l.area->countryNameLabel->text(), "France");
}

// Runs one successful login per way of opening the screen and checks where it ends: the top screen
// and stack size, or the side menu's content, with the bind block's runs and the device
// notifications.
TEST_F(CloudLoginScreen, FollowUpsLeadWhereTheirOpenerAsked) {
  // The type is only declared in the screen's header. The object behind the pointer is an int, so
  // the deleter casts back before delete; the test compares the pointer and does not look inside.
  auto model = std::shared_ptr<ZQWiFiAddDevModel>(
      reinterpret_cast<ZQWiFiAddDevModel *>(new int(7)),
      [](ZQWiFiAddDevModel *p) { delete reinterpret_cast<int *>(p); });
  std::shared_ptr<ZQWiFiAddDevModel> wifiModel;
  ZQCloudLoginViewController::services().makeWiFiSetting = [&](auto m) {
    wifiModel = m;
    auto *screen = new platform::ui::ViewController;
    screen->setIdentifier("wifi-settings");
    return screen;
  };
  std::vector<std::string> retrievals;
  // Retrieving the old device password asks for a network first; a fixed answer keeps the result
  // independent of the machine the test runs on.
  ZQCloudLoginViewController::services().hasNetwork = [] { return true; };
  ZQCloudLoginViewController::services().findDevicePwd =
      [&](const std::string &date, const std::string &data, auto, zqaccount::Handler ok) {
        // Each request is noted as date|data, and the list is not emptied between cases, so the
        // check after the loop also proves that no other case asked for a password.
        retrievals.push_back(date + "|" + data);
        auto bean = std::make_shared<ZQReFindDevicePwdBean>();
        bean->devicePwd = "Dev!Pwd42";
        QMTKHttpResponse reply;
        reply.data = ZQPublicUtil::ModelResult(YYRecordPtr(bean));
        ok(reply);
      };
  int binds = 0;
  std::vector<std::string> added;
  platform::ObserverToken observer = platform::NotificationCenter::defaultCenter().addObserver(
      "ADDDEVICE", [&](const platform::Notification &n) {
        auto *dict = static_cast<platform::Value::Dict *>(n.object.get());
        const platform::Value::Dict *inner =
            dict && dict->count("sender.userInfo") ? dict->at("sender.userInfo").dict() : nullptr;
        // A notification without the expected inner dictionary is recorded as "none" rather than
        // skipped, so that it fails the comparison with the case's list.
        if (!inner || !inner->count("isLocalDevice")) {
          added.push_back("none");
          return;
        }
        added.push_back(inner->at("isLocalDevice").asBool() ? "local" : "cloud");
      });

  // below lists the screens under the login, bottom first; an empty list makes the login the
  // section's root. set prepares the screen, and record is what the settings screen left behind
  // for after the login.
  struct Case {
    const char *name;
    std::vector<std::string> below;
    std::function<void(ZQCloudLoginViewController &)> set;
    ZQScanQRCodeRecord record;
    std::string top;      // identifier on top of the stack afterwards
    int stack;            // screens in the stack afterwards
    std::string content;  // the side menu's content afterwards ("" the section)
    int binds;
    std::vector<std::string> added;
  };
  // The stack size tells what became of the login. With one screen below, 3 means that the next
  // screen was pushed over the login, 2 that it took the login's place, and 1 that the login was
  // popped. The add-device case goes from three screens to one, dropping the type choice as well.
  const Case cases[] = {
      {"wi-fi add-type choice or set-up preparation",
       {"ZQDeviceAccountViewController"},
       [&](auto &l) {
         ZQCloudLoginInput input;
         input.origin = ZQCloudLoginOrigin::WiFiCloud;
         input.addDevModel = model;
         l.openWith(input);
       },
       {},
       "wifi-settings",
       3,
       "",
       0,
       {}},
      {"LAN-found list, daylight-saving mark",
       {"ZQFindNewDeviceViewController"},
       [&](auto &l) {
         ZQCloudLoginInput input;
         input.findNewDevice = true;
         input.jumpToDaylight = true;
         l.openWith(input);
         // Here the block is set on the screen's member, while the next case passes it in the
         // input; by either way it must run exactly once.
         l.bindToCloudBlock = ZQScreenBlock{[&] { ++binds; }};
       },
       {},
       "ZQDaylightSavingTimeViewController",
       3,
       "",
       1,
       {}},
      {"LAN-found list or devices manager",
       {"ZQFindNewDeviceViewController"},
       [&](auto &l) {
         // Openers hand the block over in the input.
         ZQCloudLoginInput input;
         input.findNewDevice = true;
         input.bindToCloud = [&] { ++binds; };
         l.openWith(input);
       },
       {},
       "ZQFindNewDeviceViewController",
       1,
       "",
       1,
       {"cloud"}},
      {"settings, old device password alert",
       {"ZQDeviceAccountViewController"},
       nullptr,
       {"2026-12-30", "DATA", true, false},
       "ZQShowDevicePwdViewController",
       2,
       "",
       0,
       {}},
      {"settings, device password reset alert",
       {"ZQDeviceAccountViewController"},
       nullptr,
       {"", "", false, true},
       "ZQOtherReSetDevicePwdViewController",
       2,
       "",
       0,
       {}},
      {"sign-up, recovery or password change",
       {"ZQDeviceAccountViewController"},
       [](auto &l) { l.isNextRightNow = true; },
       {},
       "",
       0,
       "LiveNavigationController",
       0,
       {}},
      {"add-device menu entries",
       {"ZQDeviceAccountViewController", "ZQAddDeviceTypeChooseViewController"},
       nullptr,
       {},
       "ZQDeviceAccountViewController",
       1,
       "",
       0,
       {}},
      {"welcome screen",
       {"ZQWelcomViewController"},
       nullptr,
       {},
       "",
       0,
       "DevicesManagerNavigationController",
       0,
       {}},
      {"side menu, root jump or account page",
       {},
       nullptr,
       {},
       "",
       0,
       "DevicesManagerNavigationController",
       0,
       {}},
  };
  for (const Case &c : cases) {
    // The handlers above add to these two for the whole test, so each case has to start from
    // nothing.
    binds = 0;
    added.clear();
    store.lastIdentifier = "DevicesManagerNavigationController";
    // Capturing starts before the screen exists, so the log lines of its opening are searched for
    // passwords as well.
    account_test::LogCapture log;
    LoginSection section(c.below, c.set);
    // Written once the screen is open and before the login, which is when the record decides the
    // route. An empty record also replaces whatever an earlier case stored.
    ZQScanQRCodeRecord::write(c.record);
    typeInto(section.login->accountTextField, "ann lee");
    typeInto(section.login->passwordTextField, "secret9x");
    section.login->onLoginButtonClick();
    platform::ui::pumpFor(0.05);
    // An empty content means the login's own section is still shown, and its stack is examined;
    // otherwise the side menu must have switched to another main screen.
    if (c.content.empty()) {
      ASSERT_EQ(section.content(), section.nav) << c.name;
      ASSERT_NE(section.top(), nullptr) << c.name;
      EXPECT_EQ(section.top()->identifier().toStdString(), c.top) << c.name;
      EXPECT_EQ(section.nav->viewControllers().size(), c.stack) << c.name;
    } else {
      ASSERT_NE(section.content(), nullptr) << c.name;
      EXPECT_EQ(section.content()->identifier().toStdString(), c.content) << c.name;
      EXPECT_EQ(store.currentIdentifier, c.content) << c.name;
    }
    EXPECT_EQ(binds, c.binds) << c.name;
    EXPECT_EQ(added, c.added) << c.name;
    // The record serves one login: used or not, it must be gone afterwards, or a later login would
    // follow it again.
    EXPECT_EQ(ZQScanQRCodeRecord::current(), ZQScanQRCodeRecord{}) << c.name;
    EXPECT_EQ(log.all().find("Dev!Pwd42"), std::string::npos) << c.name;
    EXPECT_EQ(log.all().find("secret9x"), std::string::npos) << c.name;
  }
  // The set-up step must be given the very same model object the opener handed in, not a copy.
  EXPECT_EQ(wifiModel, model);
  EXPECT_EQ(retrievals, std::vector<std::string>{"2026-12-30|DATA"});
  // Comparing with an empty record is not enough: the settings key itself has to be removed.
  EXPECT_FALSE(store.defaults().has(ZQScanQRCodeRecord::kSettingsKey));
}

TEST_F(CloudLoginScreen, OldPasswordShownInPlaceOfTheLogin) {
  ZQCloudLoginViewController::services().hasNetwork = [] { return true; };
  ZQCloudLoginViewController::services().findDevicePwd = [](auto, auto, auto,
                                                            zqaccount::Handler ok) {
    auto bean = std::make_shared<ZQReFindDevicePwdBean>();
    bean->devicePwd = "Dev!Pwd42";
    QMTKHttpResponse reply;
    reply.data = ZQPublicUtil::ModelResult(YYRecordPtr(bean));
    ok(reply);
  };
  LoginSection section({"ZQDeviceAccountViewController"});
  // The record carries date, data, a mark for retrieving the old password and a mark for resetting
  // it; here the retrieval is marked.
  ZQScanQRCodeRecord::write({"2026-12-30", "DATA", true, false});
  typeInto(section.login->accountTextField, "ann lee");
  typeInto(section.login->passwordTextField, "secret9x");
  section.login->onLoginButtonClick();
  platform::ui::pumpFor(0.05);
  // Reads the input the top screen was opened with, which yields a value only if the password
  // screen has replaced the login.
  const auto *shown = zqInputOf<ZQShowDevicePwdInput>(section.top());
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->passwdString, "Dev!Pwd42");
  EXPECT_EQ(shown->resultString, "找回成功！");
}

TEST_F(CloudLoginScreen, BackGoesWhereTheStackSays) {
  struct Case {
    const char *name;
    std::vector<std::string> below;
    std::function<void(ZQCloudLoginViewController &)> set;
    std::string top;  // "" : the side menu shows the last main screen
    int stack;
  };
  // Shared by the first four cases; with the login on top, the stack holds four screens before
  // going back.
  const std::vector<std::string> adding = {"ZQDeviceAccountViewController",
                                           "ZQAddDeviceTypeChooseViewController",
                                           "ZQFindNewDeviceViewController"};
  // From four screens, the Wi-Fi set-up goes back one (3), a device-password or found-devices
  // login goes down to the first (1), and a login opened without input goes to the add-type choice
  // (2). Over a single screen that is none of these, the login stays on top (2); as the root, it
  // gives way to the last main screen.
  const Case cases[] = {
      {"wi-fi set-up", adding,
       [](auto &l) {
         ZQCloudLoginInput input;
         input.origin = ZQCloudLoginOrigin::WiFiCloud;
         l.openWith(input);
       },
       "ZQFindNewDeviceViewController", 3},
      {"device password", adding,
       [](auto &l) {
         ZQCloudLoginInput input;
         input.devicePassword = ZQCloudLoginDevicePassword::Retrieve;
         l.openWith(input);
       },
       "ZQDeviceAccountViewController", 1},
      {"found devices mode", adding,
       [](auto &l) {
         ZQCloudLoginInput input;
         input.findNewDevice = true;
         l.openWith(input);
       },
       "ZQDeviceAccountViewController", 1},
      {"add-device menu", adding, nullptr, "ZQAddDeviceTypeChooseViewController", 2},
      {"nothing to go back to",
       {"ZQDeviceAccountViewController"},
       nullptr,
       "CloudLoginViewController",
       2},
      {"alone", {}, nullptr, "", 0},
  };
  for (const Case &c : cases) {
    store.lastIdentifier = "DevicesManagerNavigationController";
    LoginSection section(c.below, c.set);
    // A record is left on purpose: leaving without a login must discard it too, or the next login
    // would act on it.
    ZQScanQRCodeRecord::write({"2026-12-30", "DATA", true, false});
    section.login->backButton->click();
    platform::ui::pumpFor(0.05);
    if (c.top.empty()) {
      ASSERT_NE(section.content(), nullptr);
      EXPECT_EQ(section.content()->identifier(), "DevicesManagerNavigationController") << c.name;
    } else {
      EXPECT_EQ(section.top()->identifier().toStdString(), c.top) << c.name;
      EXPECT_EQ(section.nav->viewControllers().size(), c.stack) << c.name;
    }
    EXPECT_EQ(ZQScanQRCodeRecord::current(), ZQScanQRCodeRecord{}) << c.name;
  }
}

TEST_F(CloudLoginScreen, TryItNowAboveTheWelcomeScreenEntersLiveView) {
  LoginSection section({"ZQWelcomViewController"});
  EXPECT_FALSE(section.login->backButton->isVisibleTo(section.login));
  EXPECT_TRUE(section.login->exits->freeLoginButton->isVisibleTo(section.login));
  // Above the welcome screen there is no back button, and both swipes are off too, since they
  // would be another way out past the login.
  EXPECT_FALSE(section.container.panGestureEnabled());
  EXPECT_FALSE(section.nav->interactivePopGestureRecognizer()->isEnabled());
  section.login->exits->freeLoginButton->click();
  platform::ui::pumpFor(0.05);
  ASSERT_NE(section.content(), nullptr);
  EXPECT_EQ(section.content()->identifier(), "LiveNavigationController");
  EXPECT_EQ(store.currentIdentifier, "LiveNavigationController");

  // The same checks over an ordinary screen come out reversed: back button and swipes are there,
  // and the try-it-now link is not.
  LoginSection plain({"ZQDeviceAccountViewController"});
  EXPECT_TRUE(plain.login->backButton->isVisibleTo(plain.login));
  EXPECT_FALSE(plain.login->exits->freeLoginButton->isVisibleTo(plain.login));
  EXPECT_TRUE(plain.container.panGestureEnabled());
  EXPECT_TRUE(plain.nav->interactivePopGestureRecognizer()->isEnabled());
}

TEST_F(CloudLoginScreen, SignUpAndRecoveryGetTheEntryOfEachMode) {
  store.writeDefalutCountry({{"GB", platform::Value(true)}});
  // The name is looked up rather than written out, so the expectation follows the wording of the
  // country list itself.
  const QString britain =
      QString::fromStdString(ZQCountryList::getCountryNameWithCountryCode("GB"));
  struct Case {
    const char *name;
    int64_t appModel, loginType;
    QVariantMap signUp, recovery;
  };
  // The account field holds 13912345678 and the phone field 7700900123 in each case. China hands
  // the account on as a phone number with +86, the e-mail entry hands the same text on as an
  // e-mail, and the phone entry takes the other field with the stored country and +44.
  const Case cases[] = {
      {"china",
       1,
       0,
       {{"isEmailType", false}},
       {{"phoneTextStr", "13912345678"}, {"phoneCodeStr", "+86"}}},
      {"e-mail",
       3,
       0,
       {{"isEmailType", true}},
       {{"emailTextStr", "13912345678"}, {"isEmailType", true}}},
      {"phone",
       3,
       1,
       {{"isEmailType", false}, {"countryCodeStr", "GB"}, {"phoneCodeStr", "+44"}},
       {{"phoneTextStr", "7700900123"},
        {"phoneCodeStr", "+44"},
        {"countryNameStr", britain},
        {"isEmailType", false}}},
  };
  // What the two first steps took of their inputs, by the inputs' names.
  const auto signUpValue = [](platform::ui::ViewController *screen, const QString &key) {
    auto *one = dynamic_cast<ZQcloudSignUpDomesticStepOneViewController *>(screen);
    if (!one) return QVariant();
    if (key == "isEmailType") return QVariant(one->isEmailType);
    if (key == "countryCodeStr") return QVariant(one->countryCodeStr);
    if (key == "phoneCodeStr") return QVariant(one->phoneCodeStr);
    // A key not read above gives an invalid QVariant, which matches no expected value; a key added
    // to the table therefore has to be added here too.
    return QVariant();
  };
  const auto recoveryValue = [](platform::ui::ViewController *screen, const QString &key) {
    auto *one = dynamic_cast<ZQCloudForgotPasswordStepOneViewController *>(screen);
    if (!one) return QVariant();
    if (key == "isEmailType") return QVariant(one->isEmailType);
    if (key == "phoneTextStr") return QVariant(one->phoneTextStr);
    if (key == "emailTextStr") return QVariant(one->emailTextStr);
    if (key == "phoneCodeStr") return QVariant(one->phoneCodeStr);
    if (key == "countryNameStr") return QVariant(one->countryNameStr);
    return QVariant();
  };
  // Declared outside the loop so that it outlives each section; the screens merely pass its
  // pointer on, and the sign-up must receive this same one.
  QObject next;
  for (const Case &c : cases) {
    store.writeAppModel(c.appModel);
    store.writeLoginType(c.loginType);
    LoginSection section({}, [&](ZQCloudLoginViewController &l) { l.nextViewController = &next; });
    section.login->accountTextField->setText("13912345678");
    section.login->accounts->phoneTextField->setText("7700900123");
    section.login->exits->singUpBtn->click();
    ASSERT_EQ(section.top()->identifier(), "ZQcloudSignUpDomesticStepOneViewController") << c.name;
    for (auto it = c.signUp.begin(); it != c.signUp.end(); ++it)
      EXPECT_EQ(signUpValue(section.top(), it.key()), it.value())
          << c.name << " " << it.key().toStdString();
    auto *signUp = dynamic_cast<ZQcloudSignUpDomesticStepOneViewController *>(section.top());
    ASSERT_TRUE(signUp) << c.name;
    EXPECT_EQ(signUp->nextViewController, &next);
    // The login has to be on top again before its second link is pressed, or the recovery would
    // not start from it.
    section.nav->popViewControllerAnimated(false);
    section.login->exits->forgotPasswordBtn->click();
    ASSERT_EQ(section.top()->identifier(), "ZQCloudForgotPasswordStepOneViewController") << c.name;
    for (auto it = c.recovery.begin(); it != c.recovery.end(); ++it)
      EXPECT_EQ(recoveryValue(section.top(), it.key()), it.value())
          << c.name << " " << it.key().toStdString();
  }
}

TEST_F(CloudLoginScreen, TypingLimitsAndClearButtons) {
  struct Case {
    const char *name;
    int64_t loginType;
    QLineEdit *(*field)(ZQCloudLoginViewController &);
    int typed, kept;
  };
  // Each field is given one character more than it takes: 21 for 20, 65 for 64 and 15 for 14. The
  // last one must be dropped and the rest kept.
  const Case cases[] = {
      {"password", 0, [](ZQCloudLoginViewController &l) { return l.passwordTextField; }, 21, 20},
      {"account", 0, [](ZQCloudLoginViewController &l) { return l.accountTextField; }, 65, 64},
      {"phone", 1, [](ZQCloudLoginViewController &l) { return l.accounts->phoneTextField; }, 15,
       14},
  };
  for (const Case &c : cases) {
    store.writeLoginType(c.loginType);
    LoginSection section;
    QLineEdit *edit = c.field(*section.login);
    typeInto(edit, QString(c.typed, QChar('7')));
    EXPECT_EQ(edit->text().size(), c.kept) << c.name;
  }
  LoginSection section;
  ZQCloudLoginViewController &l = *section.login;
  typeInto(l.accountTextField, "ann lee");
  typeInto(l.passwordTextField, "secret9x");
  // This is the object name Qt gives the clear action inside a QLineEdit; the action exists only
  // while the field's clear button is enabled.
  auto *clear = l.accountTextField->findChild<QAction *>("_q_qlineeditclearaction");
  ASSERT_NE(clear, nullptr);
  clear->trigger();
  EXPECT_TRUE(l.accountTextField->text().isEmpty());
  // Clearing the account clears the password as well, both the visible text and the value in use,
  // since it belonged to that account.
  EXPECT_TRUE(l.passwordTextField->text().isEmpty());
  EXPECT_TRUE(l.password->usingPassword().empty());
}

TEST_F(CloudLoginScreen, RememberedAccountsFilterFillShowAndDelete) {
  ZQAccountModel accounts;
  accounts.saveAccount("xab", {ZQStringExt::md5String32("one1aa"), "", ""});
  accounts.saveAccount("abc", {ZQStringExt::md5String32("two2bb"), "", ""});
  LoginSection section;
  ZQCloudLoginViewController &l = *section.login;
  // The filter finds the text anywhere in the name: "ab" keeps "xab" as well as "abc". Neither
  // equals what was typed, so no digest is filled in yet.
  typeInto(l.accountTextField, "ab");
  EXPECT_EQ(l.accounts->showArray, (std::vector<std::string>{"abc", "xab"}));
  EXPECT_TRUE(l.accounts->accountListTable->isVisibleTo(&l));
  EXPECT_FALSE(l.password->isMD5());
  // Typing adds to what is there, so the field now reads "abc". That equals a remembered name, and
  // its digest comes into use.
  typeInto(l.accountTextField, "c");
  EXPECT_EQ(l.accounts->showArray, std::vector<std::string>{"abc"});
  EXPECT_TRUE(l.password->isMD5());
  EXPECT_EQ(l.password->usingPassword(), ZQStringExt::md5String32("two2bb"));
  // The mask has a fixed length: the password behind this digest has six characters, and the field
  // shows eight asterisks.
  EXPECT_EQ(l.passwordTextField->text(), "********");
  // Asked to show it, the digest goes: the password must be typed.
  l.password->plainTextButton->click();
  EXPECT_TRUE(l.passwordTextField->text().isEmpty());
  EXPECT_TRUE(l.password->usingPassword().empty());

  // Deleting the account in the fields empties them; the other stays.
  l.accounts->selectAccountRow(0);
  EXPECT_EQ(l.passwordTextField->text(), "********");
  l.onShowAccountButtonClick();
  // The button lists all remembered accounts; the "abc" in the field does not filter them as
  // typing does.
  ASSERT_EQ(l.accounts->showArray, (std::vector<std::string>{"abc", "xab"}));
  l.accounts->deleteAccountRow(0);
  EXPECT_TRUE(l.accountTextField->text().isEmpty());
  EXPECT_TRUE(l.password->usingPassword().empty());
  EXPECT_EQ(ZQAccountModel().readAccounts(), std::vector<std::string>{"xab"});
  // After the first deletion row 0 is "xab", the last account. Removing it leaves nothing to list,
  // so the drop-down must close.
  l.accounts->deleteAccountRow(0);
  EXPECT_FALSE(l.accounts->accountListTable->isVisibleTo(&l));
  // The list must still be stored, but empty. Falling back to "?" makes a missing list fail here
  // instead of passing for an empty one.
  EXPECT_EQ(ZQAccountModel().readAccounts().value_or(std::vector<std::string>{"?"}),
            std::vector<std::string>{});
}

TEST_F(CloudLoginScreen, EntryChecksStopBeforeAnythingIsSent) {
  struct Case {
    const char *name;
    int64_t appModel, loginType;
    const char *account, *toast;
  };
  // This test stores no country, and the phone field is empty too, so the third case also shows
  // that the region is checked before the number.
  const Case cases[] = {
      {"china e-mail", 1, 0, "ann@example.com", "请输入用户名/手机号码"},
      {"international digits", 3, 0, "13912345678", "请输入用户名/邮箱"},
      {"phone without region", 3, 1, "", "请选择地区"},
      {"empty account", 1, 0, "", "用户名不能为空"},
  };
  for (const Case &c : cases) {
    store.writeAppModel(c.appModel);
    store.writeLoginType(c.loginType);
    LoginSection section;
    section.login->accountTextField->setText(c.account);
    // A usable password is typed in each case, so the entry check is the only thing left that can
    // stop the login.
    typeInto(section.login->passwordTextField, "secret9x");
    const size_t seen = toasts().size();
    section.login->onLoginButtonClick();
    EXPECT_EQ(nextToast(seen), c.toast) << c.name;
  }
  EXPECT_TRUE(sent.empty());
}

// The form's submit is its login button: Enter in any of its fields presses
// it (the app's window does), and a press logs in.
TEST_F(CloudLoginScreen, EnterInTheFormIsItsLoginButton) {
  LoginSection section({"ZQWelcomViewController"});
  ZQCloudLoginViewController *login = section.login;
  EXPECT_TRUE(ZQAlertKeys::isForm(login));
  for (QLineEdit *field : {login->accountTextField, login->passwordTextField})
    if (field->isVisible()) {
      // The button is found by starting from the field, as for a press of Enter in it; a field
      // that is not on show is passed over.
      EXPECT_EQ(ZQAlertKeys::submitButtonFor(field), login->loginButton);
    }
  EXPECT_EQ(ZQAlertKeys::firstTextField(login), login->accountTextField);
}

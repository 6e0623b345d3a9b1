// The older flow's add-type, Wi-Fi settings and troubleshooting pages
// without widgets: their choices, the fields' rules and the frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "app/wifi/zq_wifi_choose_add_type_page.h"
#include "app/wifi/zq_wifi_question_page.h"
#include "app/text/zq_string_ext.h"
#include "app/wifi/zq_wifi_password_cache.h"
#include "app/wifi/zq_wifi_setting_form.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/secure_store.h"

namespace {

ZQWiFiAddDevMetrics pagesMetrics(double w, double h, int mw, int mh, bool land) {
  ZQWiFiAddDevMetrics m;
  m.screen = {w, h, mw, mh, "iPhone"};
  m.isLand = land;
  return m;
}

ZQWiFiChooseAddTypeTexts pagesTexts() {
  ZQWiFiChooseAddTypeTexts t;
  t.exceptionTextWidth = 98;
  t.checkTextWidth = 140;
  t.checkTextHeight = [](double) { return 17.0; };
  return t;
}

}  // namespace

TEST(WiFiChooseAddType, AddButtonsFollowTheConfirmation) {
  ZQWiFiChooseAddTypeState s;
  const bool expected[] = {false, true, false, true};
  EXPECT_FALSE(s.addButtonsEnabled());
  for (bool e : expected) {
    s.toggleCheck();
    EXPECT_EQ(s.addButtonsEnabled(), !e) << "after toggling from " << e;
  }
}

TEST(WiFiChooseAddType, ConfirmationTextByAddMode) {
  const std::pair<int64_t, std::string> cases[] = {{1, "相机处于等待连接状态"},
                                                   {0, "相机处于等待扫描二维码状态"},
                                                   {2, "相机处于等待扫描二维码状态"},
                                                   {-1, "相机处于等待扫描二维码状态"}};
  for (const auto &[mode, text] : cases)
    EXPECT_EQ(ZQWiFiChooseAddTypeState::checkTextKey(mode), text) << mode;
}

TEST(WiFiChooseAddType, CloudWritesItsTypeBeforeTheLoginCheck) {
  ZQWiFiAddInfoBean info;
  EXPECT_EQ(ZQWiFiChooseAddTypeState::chooseCloud(info, false),
            ZQWiFiChooseAddTypeState::Next::AskLogin);
  EXPECT_EQ(info.wifiDevAddType, 1);
  // Declined, then local.
  ZQWiFiChooseAddTypeState::chooseLocal(info);
  EXPECT_EQ(info.wifiDevAddType, 0);
  EXPECT_EQ(ZQWiFiChooseAddTypeState::chooseCloud(info, true),
            ZQWiFiChooseAddTypeState::Next::OpenSettings);
  EXPECT_EQ(info.wifiDevAddType, 1);
}

TEST(WiFiChooseAddType, LowerAreaAndBarByScreen) {
  struct Case {
    double w, h;
    int mw, mh;
    bool land;
    double lower, nav, side;
  } cases[] = {
      {768, 1024, 1536, 2048, false, 345, 64, 0},  // v() capped at 1.5
      {1024, 768, 1536, 2048, true, 162, 64, 0},
      {375, 812, 1125, 2436, false, 230 * 812 / 667.0, 88, 0},
      {812, 375, 1125, 2436, true, 108 * 812 / 667.0, 64, 44},
      {375, 667, 750, 1334, false, 230, 64, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const auto f =
        zqWiFiChooseAddTypeFrames(pagesMetrics(c.w, c.h, c.mw, c.mh, c.land), pagesTexts());
    EXPECT_NEAR(f.bottomView.height, c.lower, 1e-9);
    EXPECT_DOUBLE_EQ(f.bottomView.bottom(), c.h);
    EXPECT_DOUBLE_EQ(f.bottomView.width, c.w);
    EXPECT_DOUBLE_EQ(f.navigationHeight, c.nav);
    EXPECT_DOUBLE_EQ(f.barSideInset, c.side);
    EXPECT_NEAR(f.noticeView.height, c.h - c.lower - c.nav, 1e-9);
    EXPECT_DOUBLE_EQ(f.noticeContentHeight, f.image.bottom());
    for (const auto &b : {f.cloudButton, f.localButton}) {
      EXPECT_DOUBLE_EQ(b.width, 230);
      EXPECT_DOUBLE_EQ(b.height, 40);
      EXPECT_LE(b.bottom(), f.bottomView.height + 1e-9);
    }
  }
}

TEST(WiFiChooseAddType, TheConfirmationStaysInTheLowerAreaInLandscape) {
  const std::pair<ZQWiFiAddDevMetrics, double> cases[] = {
      {pagesMetrics(812, 375, 1125, 2436, true), 108 * 812 / 667.0 - 66},
      {pagesMetrics(1366, 1024, 2048, 2732, true), 162 - 99},
      {pagesMetrics(1194, 834, 1668, 2388, true), 162 - 99}};
  for (const auto &[m, bottom] : cases) {
    SCOPED_TRACE(m.screen.width);
    const auto f = zqWiFiChooseAddTypeFrames(m, pagesTexts());
    EXPECT_NEAR(f.checkLabel.bottom(), bottom, 1e-9);
    EXPECT_GE(f.checkButton.y, 0);
    EXPECT_LT(f.checkLabel.bottom(), f.cloudButton.y);
  }
}

TEST(WiFiChooseAddType, PortraitIsOneColumnLandscapeSideBySide) {
  const auto p = zqWiFiChooseAddTypeFrames(pagesMetrics(375, 667, 750, 1334, false), pagesTexts());
  EXPECT_DOUBLE_EQ(p.checkLabel.x + p.checkLabel.width / 2, 375 / 2.0 + 14);
  EXPECT_DOUBLE_EQ(p.checkLabel.y, 8);
  EXPECT_DOUBLE_EQ(p.checkLabel.width, 150);
  EXPECT_DOUBLE_EQ(p.checkButton.right(), p.checkLabel.x - 4);
  EXPECT_DOUBLE_EQ(p.exceptionButton.y, p.checkLabel.bottom() + 10);
  EXPECT_DOUBLE_EQ(p.exceptionButton.width, 108);
  EXPECT_DOUBLE_EQ(p.cloudButton.y, p.exceptionButton.bottom() + 38);
  EXPECT_DOUBLE_EQ(p.localButton.y, p.cloudButton.bottom() + 15);
  EXPECT_DOUBLE_EQ(p.localButton.x, p.cloudButton.x);
  EXPECT_DOUBLE_EQ(p.cloudHelp.x, p.cloudButton.right() + 9);
  EXPECT_DOUBLE_EQ(p.localHelp.centerY(), p.localButton.centerY());

  const auto l = zqWiFiChooseAddTypeFrames(pagesMetrics(667, 375, 750, 1334, true), pagesTexts());
  EXPECT_DOUBLE_EQ(l.checkLabel.x, (667 - (108 + 280)) / 2.0);
  EXPECT_DOUBLE_EQ(l.checkLabel.bottom(), 108 - 66);
  EXPECT_DOUBLE_EQ(l.exceptionButton.x, l.checkLabel.right() + 20);
  EXPECT_DOUBLE_EQ(l.exceptionButton.centerY(), l.checkButton.centerY());
  EXPECT_DOUBLE_EQ(l.cloudButton.right(), 667 / 2.0 - 42);
  EXPECT_DOUBLE_EQ(l.localButton.x, 667 / 2.0 + 9);
  EXPECT_DOUBLE_EQ(l.cloudButton.y, l.localButton.y);
  EXPECT_DOUBLE_EQ(l.cloudButton.bottom(), 108 - 10);
}

// ------------------------------------------------------------ settings

namespace {

struct SettingFixture {
  int status = 2;
  std::optional<std::string> ssid = std::string("Home");
  std::map<std::string, std::string> remembered;
  std::vector<std::string> toasts;

  SettingFixture() {
    ZQVerifyInputUtil::setToastPresenter(
        [this](const std::string &text, ZQVerifyInputUtil::ToastKind) { toasts.push_back(text); });
  }
  ~SettingFixture() { ZQVerifyInputUtil::setToastPresenter(nullptr); }

  ZQWifiSettingServices services() {
    ZQWifiSettingServices s;
    s.networkStatus = [this] { return status; };
    s.wifiName = [this] { return ssid; };
    s.rememberedPassword = [this](const std::string &name) -> std::optional<std::string> {
      auto it = remembered.find(name);
      if (it == remembered.end()) return std::nullopt;
      return it->second;
    };
    s.rememberPassword = [this](const std::string &name, const std::string &pw) {
      remembered[name] = pw;
    };
    return s;
  }
};

using Field = ZQWifiSettingForm::Field;

// Types `text` at the end of the field as the screen does: vetted, then
// applied when allowed.
void typeInto(ZQWifiSettingForm &form, Field field, std::string &value, const std::string &text) {
  ZQTextInput input;
  input.text = value;
  const int64_t end = ZQStringExt::utf16Length(value);
  input.selectionLocation = end;
  if (form.shouldChange(field, input, {end, 0}, text))
    value += text;
  else
    value = input.text;
  form.textDidChange(field);
}

}  // namespace

TEST(WiFiSettingForm, LimitsPerField) {
  const std::pair<Field, int64_t> cases[] = {
      {Field::DeviceName, 64}, {Field::WifiName, 32}, {Field::Password, 63}, {Field::Other, 25}};
  for (const auto &[field, limit] : cases) EXPECT_EQ(ZQWifiSettingForm::limitFor(field), limit);
}

TEST(WiFiSettingForm, NextNeedsANameAndANetworkBlanksCount) {
  SettingFixture fx;
  ZQWifiSettingForm form(fx.services());
  EXPECT_EQ(form.updateWifiName(), ZQWifiSettingForm::Reading::Updated);
  EXPECT_FALSE(form.nextEnabled);  // no name yet
  typeInto(form, Field::DeviceName, form.deviceName, "   ");
  EXPECT_TRUE(form.nextEnabled);
  form.wifiName.clear();
  form.textDidChange(Field::WifiName);
  EXPECT_FALSE(form.nextEnabled);
}

TEST(WiFiSettingForm, AnEmptyPasswordPassesAndIsRemembered) {
  SettingFixture fx;
  ZQWifiSettingForm form(fx.services());
  form.deviceName = "Cam";
  form.updateWifiName();
  EXPECT_TRUE(form.revealVisible);
  ZQWiFiAddInfoBean info;
  info.wifiDevAddMode = 1;
  EXPECT_EQ(form.next(info), ZQWifiSettingForm::Next::OpenConnectAp);
  EXPECT_EQ(info.wifiPassword, "");
  ASSERT_EQ(fx.remembered.count("Home"), 1u);
  EXPECT_EQ(fx.remembered["Home"], "");
  // Back later: an empty secure field, the reveal button shown.
  ZQWifiSettingForm again(fx.services());
  again.updateWifiName();
  EXPECT_EQ(again.password, "");
  EXPECT_TRUE(again.secureEntry);
  EXPECT_TRUE(again.revealVisible);
}

TEST(WiFiSettingForm, ARememberedPasswordIsNeverRevealed) {
  SettingFixture fx;
  fx.remembered["Home"] = "secret-pass";
  ZQWifiSettingForm form(fx.services());
  form.updateWifiName();
  EXPECT_EQ(form.password, "secret-pass");
  EXPECT_TRUE(form.secureEntry);
  EXPECT_FALSE(form.revealVisible);
  form.toggleReveal();  // hidden: nothing
  EXPECT_TRUE(form.secureEntry);
  // The first keystroke replaces the remembered text and shows the button.
  typeInto(form, Field::Password, form.password, "x");
  EXPECT_EQ(form.password, "x");
  EXPECT_TRUE(form.revealVisible);
  typeInto(form, Field::Password, form.password, "y");
  EXPECT_EQ(form.password, "xy");
  form.toggleReveal();
  EXPECT_FALSE(form.secureEntry);
  EXPECT_TRUE(form.revealSelected);
  // A deletion of a filled-in password empties the field.
  form.updateWifiName();  // unchanged network: nothing refilled
  EXPECT_EQ(form.password, "xy");
  form.fillWifiPassword();
  EXPECT_FALSE(form.revealSelected);
  ZQTextInput input{form.password, false, 11, 0};
  EXPECT_FALSE(form.shouldChange(Field::Password, input, {10, 1}, ""));
  EXPECT_EQ(input.text, "");
}

TEST(WiFiSettingForm, EditingTheNetworkSwapsThePassword) {
  SettingFixture fx;
  fx.remembered["Home"] = "home-pass-1";
  fx.remembered["Office"] = "office-pass";
  ZQWifiSettingForm form(fx.services());
  form.updateWifiName();
  struct Case {
    std::string ssid, password;
    bool reveal;
  } cases[] = {
      {"Office", "office-pass", false}, {"Cafe", "", true}, {"Home", "home-pass-1", false}};
  for (const Case &c : cases) {
    form.wifiName = c.ssid;
    form.textDidChange(Field::WifiName);
    EXPECT_EQ(form.password, c.password) << c.ssid;
    EXPECT_EQ(form.revealVisible, c.reveal) << c.ssid;
  }
}

TEST(WiFiSettingForm, PasteIsCutToTheLimitAFullFieldTakesNothing) {
  SettingFixture fx;
  ZQWifiSettingForm form(fx.services());
  std::string ssid;
  typeInto(form, Field::WifiName, ssid, std::string(40, 'a'));
  EXPECT_EQ(ssid, std::string(32, 'a'));
  typeInto(form, Field::WifiName, ssid, "b");
  EXPECT_EQ(ssid, std::string(32, 'a'));
}

TEST(WiFiSettingForm, NextByPasswordAndAddMode) {
  struct Case {
    std::string password;
    int64_t mode;
    ZQWifiSettingForm::Next next;
    bool stored;
  } cases[] = {
      {"1234567", 1, ZQWifiSettingForm::Next::Refused, false},
      {"        ", 0, ZQWifiSettingForm::Next::Refused, false},
      {"12345678", 0, ZQWifiSettingForm::Next::OpenQRCode, true},
      {"12345678", 1, ZQWifiSettingForm::Next::OpenConnectAp, true},
      {"12345678", 5, ZQWifiSettingForm::Next::Stay, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.password << "' mode " << c.mode);
    SettingFixture fx;
    ZQWifiSettingForm form(fx.services());
    form.deviceName = " Cam ";
    form.updateWifiName();
    form.password = c.password;
    ZQWiFiAddInfoBean info;
    info.wifiDevAddMode = c.mode;
    info.wifiDevAddType = 1;
    EXPECT_EQ(form.next(info), c.next);
    EXPECT_EQ(fx.remembered.count("Home"), c.stored ? 1u : 0u);
    EXPECT_EQ(info.wifiPassword, c.stored ? c.password : "");
    EXPECT_EQ(info.deviceName, c.stored ? " Cam " : "");
    EXPECT_EQ(info.wifiDevAddType, 1);
    EXPECT_EQ(fx.toasts.size(), c.stored ? 0u : 1u);
    if (!c.stored) {
      EXPECT_EQ(fx.toasts[0], "密码不能少于8位字符");
    }
  }
}

TEST(WiFiSettingForm, ReadingTheNetwork) {
  SettingFixture fx;
  fx.remembered["Other"] = "other-pass";
  ZQWifiSettingForm form(fx.services());
  fx.status = 1;
  form.wifiName = "typed";
  EXPECT_EQ(form.updateWifiName(), ZQWifiSettingForm::Reading::NotOnWiFi);
  EXPECT_EQ(form.wifiName, "typed");
  fx.status = 2;
  EXPECT_EQ(form.updateWifiName(), ZQWifiSettingForm::Reading::Updated);
  EXPECT_EQ(form.wifiName, "Home");
  EXPECT_EQ(form.updateWifiName(), ZQWifiSettingForm::Reading::Unchanged);
  // Back from the settings on another network.
  fx.ssid = "Other";
  EXPECT_EQ(form.updateWifiName(), ZQWifiSettingForm::Reading::Updated);
  EXPECT_EQ(form.password, "other-pass");
  fx.ssid.reset();
  EXPECT_EQ(form.updateWifiName(), ZQWifiSettingForm::Reading::Updated);
  EXPECT_EQ(form.wifiName, "");
}

// ------------------------------------------------------------ troubleshooting

TEST(WiFiQuestionPage, TextAndButtonByType) {
  struct Case {
    uint64_t type;
    size_t lines;
    std::string first;
    bool button;
  } cases[] = {
      {0, 1,
       "长按复位键约10秒，松开复位键，耐心等待直到设备提示等待网络连接，表示设备恢复出厂设置并重启"
       "。",
       true},
      {1, 4, "可能原因及建议：", false},
      {2, 3, "1.检查路由器是否正常工作，输入的账号密码是否正确。", false},
      {3, 3, "可能原因及建议：", false},
      {7, 3, "可能原因及建议：", false},
  };
  for (const Case &c : cases) {
    const auto keys = ZQWifiQuestionPage::answerKeys(c.type);
    ASSERT_EQ(keys.size(), c.lines) << c.type;
    EXPECT_EQ(keys[0], c.first) << c.type;
    EXPECT_EQ(ZQWifiQuestionPage::showsRecoverButton(c.type), c.button) << c.type;
  }
  EXPECT_EQ(ZQWifiQuestionPage::answerKeys(7), ZQWifiQuestionPage::answerKeys(3));
  const std::string joined =
      ZQWifiQuestionPage::answer(3, [](const std::string &k) { return "<" + k + ">"; });
  EXPECT_EQ(joined,
            "<可能原因及建议：>\n<1.设备状态异常，请确认设备是否正常联网>\n<2."
            "电脑距离路由器太远，建议距离2米内>");
}

TEST(WiFiQuestionPage, RecoverButtonAboveTheBottomAndTheTextEndsAtIt) {
  struct Case {
    double w, h;
    int mw, mh;
    bool land;
    double fromBottom, nav, left;
  } cases[] = {
      {375, 812, 1125, 2436, false, 75 * 812 / 667.0 + 34, 88, 0},
      {812, 375, 1125, 2436, true, 10 * 812 / 667.0 + 21, 64, 44},
      {375, 667, 750, 1334, false, 75, 64, 0},
      {834, 1194, 1668, 2388, false, 75 * 1.5 + 20, 64, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const auto m = pagesMetrics(c.w, c.h, c.mw, c.mh, c.land);
    const auto f = zqWifiQuestionFrames(m);
    EXPECT_NEAR(c.h - f.recoverButton.bottom(), c.fromBottom, 1e-9);
    EXPECT_DOUBLE_EQ(f.recoverButton.x + f.recoverButton.width / 2, c.w / 2);
    EXPECT_DOUBLE_EQ(f.recoverButton.width, m.h(230));
    EXPECT_DOUBLE_EQ(f.recoverButton.height, m.v(44));
    EXPECT_DOUBLE_EQ(f.navigationHeight, c.nav);
    EXPECT_DOUBLE_EQ(f.leftBarButtonLeft, c.left);
    EXPECT_DOUBLE_EQ(f.answerView.bottom(), f.recoverButton.y);
    EXPECT_DOUBLE_EQ(f.answerView.x, m.h(16) + c.left);
    EXPECT_DOUBLE_EQ(f.answerView.right(), c.w - (m.h(16) + c.left));
    EXPECT_DOUBLE_EQ(f.answerView.y, m.h(25) + c.nav);
  }
  const auto small = zqWifiQuestionFrames(pagesMetrics(375, 667, 750, 1334, false));
  EXPECT_DOUBLE_EQ(small.recoverButton.width, 230);
  EXPECT_DOUBLE_EQ(small.recoverButton.height, 44);
}

TEST(WiFiSettingForm, ConstantsByOrientation) {
  struct Case {
    bool land, notched;
    double nav, side, bottom, next;
  } cases[] = {{false, true, 88, 0, 140, 60},
               {true, true, 64, 44, 55, 10},
               {false, false, 64, 0, 140, 60},
               {true, false, 64, 0, 55, 10}};
  for (const Case &c : cases) {
    const auto k = ZQWifiSettingConstants::forOrientation(c.land, c.notched);
    EXPECT_EQ(k.navigationHeight, c.nav);
    for (double side :
         {k.leftBarButtonLeft, k.rightBarButtonRight, k.wifiNameViewLeft, k.wifiNameViewRight})
      EXPECT_EQ(side, c.side);
    EXPECT_EQ(k.bottomViewHeight, c.bottom);
    EXPECT_EQ(k.nextButtonBottom, c.next);
  }
}

TEST(WiFiSettingForm, AChangeMadeOutsideTheTypingLimitAlsoEndsTheFilledInText) {
  SettingFixture fx;
  fx.remembered["Home"] = "secret-pass";
  ZQWifiSettingForm form(fx.services());
  form.updateWifiName();
  form.password = "pasted";
  form.textDidChange(Field::Password);
  EXPECT_FALSE(form.passwordFilledIn);
  EXPECT_TRUE(form.revealVisible);
}

TEST(WiFiSettingForm, PasswordsGoThroughTheKeychainCache) {
  foundation_test::ScratchFolder dir;
  platform::SecureStore store{dir / "keychain"};
  platform::Defaults plain{dir / "settings.json"};
  ZQWiFiPasswordCache cache{store, dir / "wifiInfoList.plist", &plain};
  // An earlier version's clear-text copy under the network's name.
  plain.set("Home", platform::Value("old-secret-1"));
  ZQWifiSettingServices s;
  s.networkStatus = [] { return 2; };
  s.wifiName = [] { return std::optional<std::string>("Home"); };
  s.rememberedPassword = [&](const std::string &n) { return cache.password(n); };
  s.rememberPassword = [&](const std::string &n, const std::string &p) { cache.save(n, p); };
  ZQWifiSettingForm form(s);
  form.deviceName = "Cam";
  form.updateWifiName();
  EXPECT_EQ(form.password, "old-secret-1");
  EXPECT_FALSE(plain.stringFor("Home"));
  form.password = "new-secret-2";
  ZQWiFiAddInfoBean info;
  EXPECT_EQ(form.next(info), ZQWifiSettingForm::Next::OpenQRCode);
  EXPECT_EQ(cache.password("Home"), "new-secret-2");
  for (const auto &e : std::filesystem::recursive_directory_iterator(dir.path())) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all.find("-secret-"), std::string::npos) << e.path();
  }
}

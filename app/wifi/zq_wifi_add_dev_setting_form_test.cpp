// The settings step without widgets: the rows written into the set-up
// model, the network and its remembered password (through the keychain
// cache, an earlier plain copy moved in), the connect buttons' state, the
// checks before going on, and the step view's frames.
#include "app/wifi/zq_wifi_add_dev_setting_form.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

#include "app/text/zq_verify_input_util.h"
#include "app/wifi/zq_wifi_password_cache.h"
#include "app/wifi/zq_wifi_layout_test_support.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/secure_store.h"

namespace {

// A form's surroundings in a scratch folder: network state, password stores, toasts and the model.
// Members are built in declaration order, so dir comes before the stores whose paths lie in it,
// and both stores come before the cache that is given them.
struct SettingStepWorld {
  int status = 2;
  std::optional<std::string> ssid = std::string("Home");
  foundation_test::ScratchFolder dir;
  platform::SecureStore keychain{dir / "keychain"};
  platform::Defaults plain{dir / "settings.json"};
  ZQWiFiPasswordCache cache{keychain, dir / "wifiInfoList.plist", &plain};
  std::vector<std::string> toasts;
  ZQWiFiAddDevModelRef model = std::make_shared<ZQWiFiAddDevModel>();

  SettingStepWorld() {
    // The presenter is shared by the whole program and captures this world, so the destructor has
    // to take it out again; a later toast would otherwise reach a destroyed object.
    ZQVerifyInputUtil::setToastPresenter(
        [this](const std::string &text, ZQVerifyInputUtil::ToastKind) { toasts.push_back(text); });
  }
  ~SettingStepWorld() { ZQVerifyInputUtil::setToastPresenter(nullptr); }

  // The callbacks capture this and read status and ssid when called, so a test can change the
  // network after the form is built. The world has to outlive its forms for the same reason.
  ZQWifiSettingServices services() {
    ZQWifiSettingServices s;
    s.networkStatus = [this] { return status; };
    s.wifiName = [this] { return ssid; };
    s.rememberedPassword = [this](const std::string &n) { return cache.password(n); };
    s.rememberPassword = [this](const std::string &n, const std::string &p) { cache.save(n, p); };
    return s;
  }
  // The form shares the world's model, so tests can look at w.model for what the form wrote.
  ZQWiFiAddDevSettingForm form() { return ZQWiFiAddDevSettingForm(model, services()); }

  // Searches the raw bytes of each regular file under the scratch folder. It finds text stored as
  // it is; a password held in some encoded form does not match.
  bool onDisk(const std::string &text) {
    for (const auto &e : std::filesystem::recursive_directory_iterator(dir.path())) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::string all((std::istreambuf_iterator<char>(in)), {});
      if (all.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

}  // namespace

// The table varies the network state, the name read and the remembered password. A password is
// remembered in the mobile data, no network and no name cases too, so their empty results come
// from the missing name and not from an empty cache.
TEST(WiFiAddDevSettingForm, TheStepStartsFromTheJoinedNetworkAndItsRememberedPassword) {
  struct Case {
    const char *what;
    int status;
    std::optional<std::string> ssid;
    std::optional<std::string> remembered;
    std::string wantSSID, wantPwd;
  } cases[] = {
      {"on Wi-Fi, remembered", 2, "Home", "home-pass-1", "Home", "home-pass-1"},
      {"on Wi-Fi, none remembered", 2, "Home", std::nullopt, "Home", ""},
      {"a blank remembered password", 2, "Home", "   ", "Home", ""},
      {"mobile data", 1, "Home", "home-pass-1", "", ""},
      {"no network", 0, "Home", "home-pass-1", "", ""},
      {"no name read", 2, std::nullopt, "home-pass-1", "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case keeps a password saved by one case out of the next.
    SettingStepWorld w;
    w.status = c.status;
    w.ssid = c.ssid;
    if (c.remembered) {
      // Saved under "Home" whatever name the case reports; the case without a name has to end up
      // with no password all the same.
      ASSERT_TRUE(w.cache.save("Home", *c.remembered));
    }
    // A code left in the model shows that the reset clears it, not merely that it starts empty.
    w.model->wifiDevActCode = "left from before";
    auto form = w.form();
    form.resetInputs("My camera");
    EXPECT_EQ(w.model->wifiDevName, "My camera");
    EXPECT_EQ(w.model->wifiSSID, c.wantSSID);
    EXPECT_EQ(w.model->wifiPwd, c.wantPwd);
    EXPECT_EQ(w.model->wifiDevActCode, "");
    // The buttons stay off even with a remembered password, because the registration code is empty
    // after a reset.
    EXPECT_FALSE(form.connectEnabled());
  }
}

TEST(WiFiAddDevSettingForm, EachRowWritesItsFieldANewNetworkNameBringsItsPassword) {
  SettingStepWorld w;
  // Saved before the form is used, while the joined network is still "Home", so the reset does not
  // bring this password in.
  ASSERT_TRUE(w.cache.save("Office", "office-pass"));
  auto form = w.form();
  form.resetInputs("cam");
  EXPECT_FALSE(form.textFieldEdited(0, "Porch"));
  EXPECT_FALSE(form.textFieldEdited(2, "typed-pass"));
  EXPECT_FALSE(form.textFieldEdited(3, "CODE"));
  // Row 4 is one past the last row: the edit is dropped and, below, its value reads as "".
  EXPECT_FALSE(form.textFieldEdited(4, "ignored"));
  EXPECT_EQ(w.model->wifiDevName, "Porch");
  EXPECT_EQ(w.model->wifiPwd, "typed-pass");
  EXPECT_EQ(w.model->wifiDevActCode, "CODE");
  EXPECT_EQ(form.rowValue(4), "");
  // A name with a remembered password brings it back, any other clears it.
  EXPECT_TRUE(form.textFieldEdited(1, "Office"));
  EXPECT_EQ(form.rowValue(2), "office-pass");
  EXPECT_TRUE(form.textFieldEdited(1, "Offic"));
  EXPECT_EQ(form.rowValue(1), "Offic");
  EXPECT_EQ(form.rowValue(2), "");
  // Back from the system settings on another network.
  w.ssid = "Office";
  // The password row was empty after "Offic"; reading the network again has to replace both
  // values, not the name alone.
  form.updateCurrentSSID();
  EXPECT_EQ(w.model->wifiSSID, "Office");
  EXPECT_EQ(w.model->wifiPwd, "office-pass");
}

TEST(WiFiAddDevSettingForm, TheButtonsNeedFourValuesBlanksCountAsEmpty) {
  struct Case {
    const char *name, *ssid, *pwd, *code;
    bool enabled;
  } cases[] = {
      {"cam", "Home", "password", "C", true}, {"", "Home", "password", "C", false},
      {"cam", " ", "password", "C", false},   {"cam", "Home", "   ", "C", false},
      {"cam", "Home", "password", "", false}, {"cam", "Home", " \t ", "C", false},
  };
  // One world serves the whole table, as each case sets all four values and nothing carries over.
  SettingStepWorld w;
  auto form = w.form();
  for (const Case &c : cases) {
    form.textFieldEdited(0, c.name);
    // Written straight into the model, because an edit of row 1 would also look up a password,
    // which this test is not about.
    w.model->wifiSSID = c.ssid;
    form.textFieldEdited(2, c.pwd);
    form.textFieldEdited(3, c.code);
    EXPECT_EQ(form.connectEnabled(), c.enabled) << c.name << "|" << c.ssid << "|" << c.pwd;
  }
}

TEST(WiFiAddDevSettingForm, ThePasswordThenTheCodeAreCheckedFirstFailureToasted) {
  // 25 characters, the length that passes. The cases cut it to 24, lengthen it to 26 and swap the
  // last character for "-", which keeps the length but is refused. With "é" it is 25 characters
  // yet 26 bytes in UTF-8.
  const std::string code25 = "A1B2C3D4E5F6G7H8J9K0LMNPQ";
  struct Case {
    std::string pwd, code;
    bool passes;
    const char *toast;
  } cases[] = {
      {"1234567", code25, false, "密码不能少于8位字符"},
      {"1234567", "short", false, "密码不能少于8位字符"},
      {"12345678", code25, true, nullptr},
      {"12345678", code25.substr(0, 24), false, "请输入有效的注册码"},
      {"12345678", code25 + "R", false, "请输入有效的注册码"},
      {"12345678", code25.substr(0, 24) + "-", false, "请输入有效的注册码"},
      {"12345678", code25.substr(0, 24) + "é", false, "请输入有效的注册码"},
  };
  for (const Case &c : cases) {
    // Toasts are collected per world, so a new one lets each case count its own.
    SettingStepWorld w;
    auto form = w.form();
    form.textFieldEdited(2, c.pwd);
    form.textFieldEdited(3, c.code);
    EXPECT_EQ(form.verifyInputs(), c.passes) << c.pwd << " " << c.code;
    if (c.toast) {
      // Exactly one toast matters most for "1234567" with "short": both values are bad, but the
      // check stops at the password.
      ASSERT_EQ(w.toasts.size(), 1u) << c.code;
      EXPECT_EQ(w.toasts[0], c.toast);
    } else {
      EXPECT_TRUE(w.toasts.empty());
    }
    // A refused value stays in the model, so the user can correct it instead of typing it again.
    EXPECT_EQ(w.model->wifiPwd, c.pwd);
    EXPECT_EQ(w.model->wifiDevActCode, c.code);
  }
}

TEST(WiFiAddDevSettingForm, PasswordsLiveInTheKeychainAPlainCopyMovesIn) {
  SettingStepWorld w;
  w.plain.set("Home", platform::Value("plain-home-pass"));
  // Writes the plain copy to its file first, so that the later search of the folder shows it was
  // removed from disk and not just from memory.
  ASSERT_TRUE(w.plain.synchronize());
  auto form = w.form();
  form.resetInputs("cam");
  // Reading the password through the form is what moves the plain copy: it is returned, then gone
  // from the defaults and from the files.
  EXPECT_EQ(w.model->wifiPwd, "plain-home-pass");
  EXPECT_FALSE(w.plain.stringFor("Home"));
  EXPECT_FALSE(w.onDisk("plain-home-pass"));
  EXPECT_EQ(w.cache.password("Home"), "plain-home-pass");
  // Going on remembers what was typed, in the keychain only.
  form.textFieldEdited(2, "typed-new-pass");
  // The edit alone changes only the model; this call replaces the password remembered for "Home".
  form.rememberPassword();
  EXPECT_EQ(w.cache.password("Home"), "typed-new-pass");
  EXPECT_FALSE(w.onDisk("typed-new-pass"));
}

TEST(WiFiAddDevSettingForm, TheViewsFramesPortraitLandscapeAndAtTheCap) {
  // The size of 12 sets the notice's measured line height, 12 * 1.2 = 14.4.
  ZQWiFiFont font;
  font.size = 12;
  const std::string notice = "若自动连接失败，将转为手动连接";  // 15 characters: 90 wide
  // A 375 x 667 phone in portrait: every factor 1.
  auto p = zqWiFiSettingViewLayout(wifi_layout_test::Metrics(375, 667, 750, 1334, false), 375, 600,
                                   notice, font, wifi_layout_test::Measure);
  // The side inset is 0 here, so the frames show the bare distances: the first reminder starts at
  // 3 and is 375 - 2 * 3 = 369 wide, and the second starts at 20 + 15 + 5 = 40.
  EXPECT_EQ(p.rowHeight, 44);
  EXPECT_EQ(p.mainRemind, (ZQWiFiRect{3, 20, 369, 15}));
  EXPECT_EQ(p.subRemind, (ZQWiFiRect{15, 40, 345, 32}));
  EXPECT_EQ(p.tableBg, (ZQWiFiRect{0, 77, 375, 176}));
  EXPECT_EQ(p.table, (ZQWiFiRect{0, 0, 375, 176}));
  EXPECT_EQ(p.findRegCode, (ZQWiFiRect{15, 265, 345, 15}));
  // Centred: (375 - 230) / 2 = 72.5.
  EXPECT_EQ(p.autoConnect, (ZQWiFiRect{72.5, 8, 230, 40}));
  // The 90 wide notice fits on one line in 345, so its height is 14.4 plus the 1 the label measure
  // adds, 15.4.
  const double noticeH = 12 * 1.2 + 1;
  EXPECT_EQ(p.notice, (ZQWiFiRect{15, 56, 345, noticeH}));
  // The notice starts at 56, so the second button's top is 56 + 15.4 + 8 = 79.4.
  EXPECT_EQ(p.manualConnect, (ZQWiFiRect{72.5, 64 + noticeH, 230, 40}));
  EXPECT_EQ(p.bottomViewsFilledH, 24 + 80 + noticeH + 40);
  EXPECT_EQ(p.bottomArea, (ZQWiFiRect{0, 600 - p.bottomViewsFilledH, 375, p.bottomViewsFilledH}));
  // 280 is the bottom edge of the find-code button, 265 + 15.
  EXPECT_EQ(p.contentHeight, 280 + 40 + p.bottomViewsFilledH);

  // Landscape on a notched phone: the buttons side by side, the insets.
  const auto lm = wifi_layout_test::Metrics(375, 812, 1125, 2436, true);
  auto l = zqWiFiSettingViewLayout(lm, 812, 300, notice, font, wifi_layout_test::Measure);
  const double side = 44;
  EXPECT_EQ(l.table.x, side);
  EXPECT_EQ(l.table.width, 812 - 2 * side);
  EXPECT_EQ(l.autoConnect.y, l.manualConnect.y);
  // The middle of 812 is 406 and 0.7 * 230 is 161, so the buttons' centres are at 245 and 567.
  // Compared as doubles with a small tolerance, since 0.7 has no exact binary form.
  EXPECT_DOUBLE_EQ(l.autoConnect.x + l.autoConnect.width / 2, 406 - 0.7 * 230);
  EXPECT_DOUBLE_EQ(l.manualConnect.x + l.manualConnect.width / 2, 406 + 0.7 * 230);
  EXPECT_DOUBLE_EQ(l.notice.y, l.autoConnect.bottom() + lm.v(8));
  // Only one button height counts, as the buttons share a line; the three gaps are above them,
  // above the notice and below it.
  EXPECT_DOUBLE_EQ(l.bottomViewsFilledH, 3 * lm.v(8) + 40 + l.notice.height + lm.homeIndicator());

  // A large tablet: both factors capped at 1.5.
  auto t = zqWiFiSettingViewLayout(wifi_layout_test::Metrics(1024, 1366, 2048, 2732, false), 1024,
                                   1200, notice, font, wifi_layout_test::Measure);
  // Portrait sizes times 1.5: rows 44 to 66, the table 4 * 66 = 264, and the buttons 230 x 40 to
  // 345 x 60.
  EXPECT_EQ(t.rowHeight, 66);
  EXPECT_EQ(t.tableBg.height, 264);
  EXPECT_EQ(t.autoConnect.width, 345);
  EXPECT_EQ(t.autoConnect.height, 60);
}

/*
 * Runs the LAN form's rules over tables of cases, each giving an input and the result expected for
 * it. Warnings from `localCheck` arrive by two routes, the input helpers' own hook and a direct
 * toast, and SetUp leads both to one recording presenter so that `lastToast` sees either.
 * `lanDevice` supplies the stored side that the form is loaded from and compared with.
 */
#include "app/devices/zq_modify_local_device_form.h"

#include <gtest/gtest.h>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/text/zq_verify_input_util.h"

namespace {

class LanEditForm : public testing::Test {
 protected:
  void SetUp() override {
    setQMTKPresenter(nullptr);
    presenter = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    // Passes the helpers' warnings on to the same toast call that the domain check uses; without
    // it their texts would not reach `presenter`.
    ZQVerifyInputUtil::setToastPresenter([](const std::string &text, ZQVerifyInputUtil::ToastKind) {
      QMTKToast::showWarnWithText(text);
    });
  }
  // The hook is static and outlives the test, so it is taken out again for whatever runs next.
  void TearDown() override { ZQVerifyInputUtil::setToastPresenter(nullptr); }
  std::string lastToast() const {
    auto calls = presenter->calls();
    // Walks backwards to find the newest toast. No toast gives empty text, which the tables use to
    // mean that the form was accepted.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->what == "toast") return it->text;
    return {};
  }
  std::shared_ptr<QMTKRecordingPresenter> presenter;
};

// Stream types and protocol are left unset, so the tests that load this device see the defaults, 4
// and 3 for the streams.
std::shared_ptr<ZQDeviceInfoBean> lanDevice(const std::string &ip, int32_t port) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->rowid = 7;
  row->deviceName = "Porch";
  row->ip = ip;
  row->port = port;
  row->deviceUserName = "admin";
  row->password = "pw1";
  d->setLocalDeviceInfo(row);
  return d;
}

// The cases move down the order of the checks: with all fields empty the name is reported, then
// address, port and user name. Blanks count as empty, and the port's limits show in 0 and 65536
// being refused while 65535 passes.
TEST_F(LanEditForm, TheAddressFormIsCheckedInItsOrderAndGivesTheRow) {
  struct Case {
    std::string name, address, port, user, toast;
  } cases[] = {
      {"", "", "", "", "设备名不能为空"},
      {"  ", "10.0.0.2", "80", "admin", "设备名不能为空"},
      {"Porch", " ", "", "", "地址不能为空"},
      {"Porch", "10.0.0.2", "", "", "端口不能为空"},
      {"Porch", "10.0.0.2", "0", "admin", "端口不正确"},
      {"Porch", "10.0.0.2", "65536", "admin", "端口不正确"},
      {"Porch", "10.0.0.2", "65535", "", "用户名不能为空"},
      {"Porch", "10.0.0.2", "65535", "admin", ""},
  };
  for (const Case &c : cases) {
    // Clears the previous case's toast, which would otherwise be read as the warning of a case
    // that shows none.
    presenter->clear();
    ZQModifyLocalDeviceForm form;
    form.name = c.name;
    form.address = c.address;
    form.port = c.port;
    form.userName = c.user;
    form.password = "";  // never checked
    form.sdkTypeProtocol = "SDK2";
    auto row = ZQModifyLocalDeviceRules::localCheck(form);
    EXPECT_EQ(lastToast(), c.toast) << c.name << "|" << c.address << "|" << c.port;
    EXPECT_EQ(row != nullptr, c.toast.empty()) << c.port;
    // Refused cases have no row to look at, so the checks below run for the accepted one only.
    if (!row) continue;
    EXPECT_EQ(row->ip, "10.0.0.2");
    EXPECT_EQ(row->port, 65535);
    EXPECT_EQ(row->sdkTypeProtocol, "SDK2");
  }
}

// The second case leaves both user name and domain empty and expects the user name's warning,
// which fixes the order. "my.cam" passes the address check but fails the stricter domain check, as
// do "abc" and 64 letters.
TEST_F(LanEditForm, TheDdnsFormNeedsALegalDomainAndStoresDomainSlashServerOnPortZero) {
  struct Case {
    std::string name, user, domain, toast;
  } cases[] = {
      {"", "admin", "mycam", "设备名不能为空"},
      {"Gate", "", "", "用户名不能为空"},
      {"Gate", "admin", "", "地址不能为空"},
      {"Gate", "admin", "abc", "域名不存在"},
      {"Gate", "admin", "my.cam", "域名不存在"},
      {"Gate", "admin", std::string(64, 'a'), "域名不存在"},
      {"Gate", "admin", "my_cam-01", ""},
  };
  for (const Case &c : cases) {
    presenter->clear();
    ZQModifyLocalDeviceForm form;
    form.isJQDDNS = true;
    form.name = c.name;
    form.userName = c.user;
    form.domain = c.domain;
    form.server = "ddns.example.test";
    // Text that is no number, so a row with port 0 proves that the DDNS form neither checks nor
    // converts it.
    form.port = "not looked at";
    auto row = ZQModifyLocalDeviceRules::localCheck(form);
    EXPECT_EQ(lastToast(), c.toast) << c.domain;
    EXPECT_EQ(row != nullptr, c.toast.empty()) << c.domain;
    if (!row) continue;
    EXPECT_EQ(row->ip, "my_cam-01/ddns.example.test");
    EXPECT_EQ(row->domain, "my_cam-01");
    EXPECT_EQ(row->port, 0);
  }
}

// The refused texts each hold one kind of stray character: colon, slash, space, non-ASCII bytes,
// underscore. The underscore is legal in a DDNS domain but not in this field.
TEST_F(LanEditForm, TheAddressFieldTakesLatinLettersDigitsHyphenAndFullStopOnly) {
  struct Case {
    std::string text;
    bool ok;
  } cases[] = {{"cam-1.example.test", true},
               {"", true},
               {"10.0.0.2:80", false},
               {"a/b", false},
               {"a b", false},
               {"\xE6\x91\x84", false},
               {"A_B", false},
               {"ZZ09", true}};
  for (const Case &c : cases)
    EXPECT_EQ(ZQModifyLocalDeviceRules::isAddressText(c.text), c.ok) << c.text;
}

TEST_F(LanEditForm, LoadingSplitsADdnsAddressAndMasksTheDemoDevice) {
  auto ddns = lanDevice("mycam/ddns.example.test", 0);
  // Emptied after the row was built, so that loading has a missing protocol to fill in.
  ddns->localDeviceInfo()->sdkTypeProtocol = "";
  ZQModifyLocalDeviceForm f = ZQModifyLocalDeviceRules::formOf(*ddns);
  EXPECT_TRUE(f.isJQDDNS);
  EXPECT_EQ(f.domain, "mycam");
  EXPECT_EQ(f.server, "ddns.example.test");
  EXPECT_EQ(f.sdkTypeProtocol, "Default");
  EXPECT_EQ(ddns->localDeviceInfo()->sdkTypeProtocol, "Default") << "written back";
  // Holds only because loading wrote "Default" to the row; against an empty protocol the fresh
  // form would look edited.
  EXPECT_FALSE(ZQModifyLocalDeviceRules::isFormChanged(f, *ddns));

  auto plain = lanDevice("10.0.0.9", 8000);
  f = ZQModifyLocalDeviceRules::formOf(*plain);
  EXPECT_FALSE(f.isJQDDNS);
  EXPECT_EQ(f.address, "10.0.0.9");
  EXPECT_EQ(f.port, "8000");
  EXPECT_EQ(f.liveStreamType, 4);
  EXPECT_EQ(f.recordingStreamType, 3);
  EXPECT_FALSE(ZQModifyLocalDeviceRules::isFormChanged(f, *plain));
  // The leading plus turns each lambda into a plain function pointer. Lambdas have distinct types,
  // and the list needs one common type.
  for (auto change : {+[](ZQModifyLocalDeviceForm &g) { g.liveStreamType = 1; },
                      +[](ZQModifyLocalDeviceForm &g) { g.port = "8001"; },
                      +[](ZQModifyLocalDeviceForm &g) { g.sdkTypeProtocol = "SDK3"; },
                      +[](ZQModifyLocalDeviceForm &g) { g.password = "pw2"; }}) {
    // Each change is made to a fresh copy, so a single edited field has to be enough to report a
    // change.
    ZQModifyLocalDeviceForm g = f;
    change(g);
    EXPECT_TRUE(ZQModifyLocalDeviceRules::isFormChanged(g, *plain));
  }

  // The stored port is 6000 and the password "pw1", so seeing 6060 and asterisks proves that the
  // row's values were covered.
  auto demo = lanDevice("demo.example.test", 6000);
  demo->localDeviceInfo()->isDemo = true;
  f = ZQModifyLocalDeviceRules::formOf(*demo);
  EXPECT_EQ(f.port, "6060");
  EXPECT_EQ(f.password, "******");
}

// Type 2 loses three rows and gets the offset, while type 6 gets the offset only. A demo device
// keeps the DDNS protocol row and is the one kind that cannot be edited; an ACS device loses both
// protocol rows but stays editable.
TEST_F(LanEditForm, RowsShownFollowTheDeviceKind) {
  struct Case {
    int32_t dvrType;
    bool demo, acs;
    bool playback, protocol, ddnsProtocol;
    int offset;
    bool editable;
  } cases[] = {
      {0, false, false, true, true, true, 0, true},
      {1, false, false, true, true, true, 0, true},
      {2, false, false, false, false, false, 1, true},
      {0, true, false, true, false, true, 0, false},
      {0, false, true, true, false, false, 0, true},
      {6, false, false, true, true, true, 1, true},
  };
  for (const Case &c : cases) {
    auto d = lanDevice("10.0.0.2", 80);
    d->localDeviceInfo()->isDemo = c.demo;
    d->setDVRType(c.dvrType);
    d->setIsACSDevice(c.acs);
    const ZQModifyLocalDeviceLayout l = ZQModifyLocalDeviceRules::layoutOf(*d);
    const std::string at =
        std::to_string(c.dvrType) + (c.demo ? " demo" : "") + (c.acs ? " acs" : "");
    EXPECT_EQ(l.playbackRowShown, c.playback) << at;
    EXPECT_EQ(l.protocolRowShown, c.protocol) << at;
    EXPECT_EQ(l.ddnsProtocolRowShown, c.ddnsProtocol) << at;
    EXPECT_EQ(l.liveRowTopOffset, c.offset) << at;
    EXPECT_EQ(l.editable, c.editable) << at;
  }
}

// The bracketed label that loading produces must lead back to "Default", not to the SDK3 named
// inside it. A stored SDK2 is shown as it is, whatever kind was probed.
TEST_F(LanEditForm, ProtocolLabelsAndWhatTheyStandFor) {
  EXPECT_EQ(ZQModifyLocalDeviceRules::protocolLabelOnLoad("Default", "SDK3"), "默认(协议3)");
  EXPECT_EQ(ZQModifyLocalDeviceRules::protocolLabelOnLoad("Default", ""), "默认");
  EXPECT_EQ(ZQModifyLocalDeviceRules::protocolLabelOnLoad("SDK2", "SDK3"), "协议2");
  struct Case {
    std::string label, protocol;
  } cases[] = {{"协议2", "SDK2"},
               {"协议3", "SDK3"},
               {"默认", "Default"},
               {"默认(协议3)", "Default"},
               {"", "Default"}};
  for (const Case &c : cases)
    EXPECT_EQ(ZQModifyLocalDeviceRules::protocolOfLabel(c.label), c.protocol) << c.label;
}

TEST_F(LanEditForm, OnlyAddressPortAccountOrProtocolNeedANewLogin) {
  ZQLocalDeviceInfoBean stored;
  stored.ip = "10.0.0.2";
  stored.port = 80;
  stored.deviceUserName = "admin";
  stored.password = "pw";
  stored.sdkTypeProtocol = "Default";
  stored.deviceName = "Porch";
  struct Case {
    const char *what;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    void (*change)(ZQLocalDeviceInfoBean &);
    bool reload;
  } cases[] = {
      {"name", [](ZQLocalDeviceInfoBean &r) { r.deviceName = "Door"; }, false},
      {"ip", [](ZQLocalDeviceInfoBean &r) { r.ip = "10.0.0.3"; }, true},
      {"port", [](ZQLocalDeviceInfoBean &r) { r.port = 81; }, true},
      {"user", [](ZQLocalDeviceInfoBean &r) { r.deviceUserName = "root"; }, true},
      {"password", [](ZQLocalDeviceInfoBean &r) { r.password = "pw2"; }, true},
      {"protocol", [](ZQLocalDeviceInfoBean &r) { r.sdkTypeProtocol = "SDK3"; }, true},
  };
  for (const Case &c : cases) {
    // Starts from an exact copy of the stored row, so the result depends on the one field that the
    // case changes.
    ZQLocalDeviceInfoBean fresh = stored;
    c.change(fresh);
    EXPECT_EQ(ZQModifyLocalDeviceRules::isNeedReload(fresh, stored), c.reload) << c.what;
  }
}

}  // namespace

#include "app/devices/zq_scan_qrcode_dispatch.h"

#include <gtest/gtest.h>

#include "app/cloud/zq_cloud_records.h"

namespace {

using namespace zqdevices;
using ScanKind = ZQScanAction::Kind;

const std::string kShare = R"({"type":"share","qrid":"AB12CD34","v":1})";
const std::string kOld = "ABCDEFGHIJ0123456789,20261231";
const std::string kOtherAddress = "http://app.talvex.com/QRcode.html";
const std::string kModel1Address = "https://app.talvex.cn/";

struct DispatchCase {
  const char *name;
  ZQScanQRCodeKind type;
  int64_t appModel;
  std::string text;
  ScanKind kind;
  std::string value;
  std::optional<std::string> stored;
  std::string toast;
};

TEST(ZQScanDispatch, TablePerScannerType) {
  const std::string shareSplit = R"({"type":"share",)"
                                 R"("qrid":"AB12CD34"})";
  const DispatchCase cases[] = {
      // Share codes: types 2 and 5 open the share-password screen.
      {"share on 2", ZQScanQRCodeKind::AddDevice, 3, shareSplit, ScanKind::SharePassword,
       "AB12CD34", std::nullopt, ""},
      {"share on 5", ZQScanQRCodeKind::RegisterCode, 3, shareSplit, ScanKind::SharePassword,
       "AB12CD34", std::nullopt, ""},
      {"share in three parts", ZQScanQRCodeKind::AddDevice, 3, kShare, ScanKind::Ignore, "",
       std::nullopt, ""},
      {"share too short", ZQScanQRCodeKind::AddDevice, 3, R"({"type":"share","qrid":"AB"})",
       ScanKind::Rescan, "", std::nullopt, "二维码格式不正确"},
      // Types 3 and 4 take a share code like any other text.
      {"share on 4", ZQScanQRCodeKind::QuickAdd, 3, shareSplit, ScanKind::QuickAdd, "", shareSplit,
       ""},
      // "?" codes: the part after the last "?" is the code.
      {"device code", ZQScanQRCodeKind::AddDevice, 3, "SN0042", ScanKind::AddDevice, "", "SN0042",
       ""},
      {"device code after ?", ZQScanQRCodeKind::AddDevice, 3, "http://x/a?b?SN0042",
       ScanKind::AddDevice, "", "SN0042", ""},
      {"quick add", ZQScanQRCodeKind::QuickAdd, 3, "http://x/?REG-7", ScanKind::QuickAdd, "",
       "REG-7", ""},
      {"quick add duplicate", ZQScanQRCodeKind::QuickAdd, 3, "http://x/?REG-1", ScanKind::Pop, "",
       "REG-1", "设备已存在"},
      {"register code", ZQScanQRCodeKind::RegisterCode, 3, "http://x/?REG-9",
       ScanKind::RegisterCode, "REG-9", "REG-9", ""},
      {"register code empty", ZQScanQRCodeKind::RegisterCode, 3, "http://x/?",
       ScanKind::RegisterCode, "", "", ""},
      {"other type", static_cast<ZQScanQRCodeKind>(7), 3, "SN1", ScanKind::Ignore, "", "SN1", ""},
      // Recovery codes.
      {"old form", ZQScanQRCodeKind::Recovery, 3, kOld, ScanKind::FindPassword, kOld, kOld, ""},
      {"old form after ?", ZQScanQRCodeKind::Recovery, 3, "x?y?" + kOld, ScanKind::FindPassword,
       kOld, kOld, ""},
      {"address form", ZQScanQRCodeKind::Recovery, 3, kOtherAddress + "?DATA1",
       ScanKind::FindPassword, "DATA1", "DATA1", ""},
      {"address form model 1", ZQScanQRCodeKind::Recovery, 1, kModel1Address + "?DATA1",
       ScanKind::FindPassword, "DATA1", "DATA1", ""},
      {"other address on model 1", ZQScanQRCodeKind::Recovery, 1, kOtherAddress + "?DATA1",
       ScanKind::PopToRoot, "", "DATA1", "二维码格式不正确"},
      {"bare form", ZQScanQRCodeKind::Recovery, 3, "https://host/DATA2", ScanKind::FindPassword,
       "host/DATA2", "https://host/DATA2", ""},
      {"bare form model 1", ZQScanQRCodeKind::Recovery, 1, "https://host/DATA2",
       ScanKind::PopToRoot, "", "https://host/DATA2", "二维码格式不正确"},
      {"nothing recognised", ZQScanQRCodeKind::Recovery, 3, "plain", ScanKind::PopToRoot, "",
       "plain", "二维码格式不正确"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ZQScanContext context;
    context.qrType = c.type;
    context.appModel = c.appModel;
    context.quickAddRegCodes = {"REG-0", "REG-1"};
    const ZQScanAction action = zqScanDispatch(c.text, context);
    EXPECT_EQ(action.kind, c.kind);
    EXPECT_EQ(action.value, c.value);
    EXPECT_EQ(action.qrCodeData, c.stored);
    EXPECT_EQ(action.toast, c.toast);
  }
}

TEST(ZQScanDispatch, RecoveryHostsAreSettings) {
  ZQScanContext context;
  context.qrType = ZQScanQRCodeKind::Recovery;
  context.recoveryHostOther = "recover.example.org";
  EXPECT_EQ(zqScanDispatch("http://recover.example.org/QRcode.html?D", context).kind,
            ScanKind::FindPassword);
  EXPECT_EQ(zqScanDispatch(kOtherAddress + "?D", context).kind, ScanKind::PopToRoot);
}

TEST(ZQScanRecovery, Plans) {
  const ZQCalendarDay newYearsEve{2026, 12, 31};
  struct Case {
    const char *name;
    std::string data;
    int64_t appModel;
    bool login;
    int network;
    std::optional<ScanKind> instead;
    std::string date, payload, backType;
  } cases[] = {
      {"old form", kOld, 3, true, 1, std::nullopt, "20261231", "ABCDEFGHIJ0123456789", "oldPWD"},
      {"old form, no login", kOld, 3, false, 1, ScanKind::LoginFirst, "", "", ""},
      // The calendar year, even in the week that belongs to the next one.
      {"new form", "QRDATA", 3, false, 2, std::nullopt, "20261231", "QRDATA", "Phone"},
      {"new form model 1", "QRDATA", 1, false, 2, std::nullopt, "20261231", "RDATA", "Phone"},
      {"empty", "", 3, true, 2, ScanKind::Rescan, "", "", ""},
      {"one sign on model 1", "Q", 1, true, 2, ScanKind::Rescan, "", "", ""},
      {"no network", "QRDATA", 3, true, 0, ScanKind::PopToRoot, "", "", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto plan = zqScanRecoveryPlan(c.data, c.appModel, c.login, c.network, newYearsEve);
    ASSERT_EQ(plan.instead.has_value(), c.instead.has_value());
    if (c.instead) {
      EXPECT_EQ(plan.instead->kind, *c.instead);
      continue;
    }
    EXPECT_EQ(plan.dateText, c.date);
    EXPECT_EQ(plan.payload, c.payload);
    EXPECT_EQ(plan.backType, c.backType);
  }
  const auto login = zqScanRecoveryPlan(kOld, 3, false, 1, newYearsEve).instead;
  EXPECT_EQ(login->dataString, "ABCDEFGHIJ0123456789");
  EXPECT_EQ(login->currentString, "20261231");
  EXPECT_EQ(zqScanRecoveryPlan("", 3, true, 2, newYearsEve).instead->toast, "二维码格式不正确");
  EXPECT_EQ(zqScanRecoveryPlan("x", 3, true, 0, newYearsEve).instead->toast,
            "网络不可用，请检查网络设置");
  EXPECT_EQ(zqScanRecoveryPlan("x", 3, true, 1, {2027, 1, 3}).dateText, "20270103");
}

TEST(ZQScanRecovery, Replies) {
  ZQScanRecoveryPlan phone;
  phone.backType = "Phone";
  phone.payload = "RDATA";
  phone.dateText = "20261231";
  EXPECT_EQ(zqScanRecoveryError("Phone", 25).toast, "输入参数非法");
  EXPECT_EQ(zqScanRecoveryError("Phone", 119).toast, "未填写手机号码或邮箱，请联系售后技术支持");
  EXPECT_EQ(zqScanRecoveryError("Phone", 5).toast, "未知错误");
  EXPECT_EQ(zqScanRecoveryError("oldPWD", 0).toast, "未知错误");
  EXPECT_NE(zqScanRecoveryError("oldPWD", 2).toast, "");
  for (int code : {0, 2, 25, 119})
    EXPECT_EQ(zqScanRecoveryError("Phone", code).kind, ScanKind::PopToRoot);

  ZQReFindDevicePwdBean reply;
  EXPECT_EQ(zqScanRecoverySuccess(phone, &reply).kind, ScanKind::PopToRoot);
  EXPECT_EQ(zqScanRecoverySuccess(phone, nullptr).toast, "未知错误");
  reply.emailAddress = "a***@x.org";
  ZQScanAction mail = zqScanRecoverySuccess(phone, &reply);
  EXPECT_EQ(mail.kind, ScanKind::ShowContact);
  EXPECT_EQ(mail.value, "a***@x.org");
  EXPECT_FALSE(mail.isPhone);
  EXPECT_EQ(mail.dataString, "RDATA");
  EXPECT_EQ(mail.currentString, "20261231");
  reply.mobileNumber = "138****0000";
  ZQScanAction sms = zqScanRecoverySuccess(phone, &reply);
  EXPECT_TRUE(sms.isPhone);
  EXPECT_EQ(sms.value, "138****0000");

  ZQScanRecoveryPlan old;
  old.backType = "oldPWD";
  EXPECT_EQ(zqScanRecoverySuccess(old, &reply).toast, "未知错误");
  reply.devicePwd = "pw";
  ZQScanAction shown = zqScanRecoverySuccess(old, &reply);
  EXPECT_EQ(shown.kind, ScanKind::ShowPassword);
  EXPECT_EQ(shown.passwdString, "pw");
  EXPECT_EQ(shown.resultString, "找回成功！");
}

}  // namespace

// The network test and the alarm-output query, each on the device's path.

#include <gtest/gtest.h>

#include "app/codes/zq_code_manager.h"
#include "app/device_manager/zq_device_list_test_support.h"

using namespace device_test;

namespace {

std::shared_ptr<ZQDeviceInfoBean> onPath(int32_t type, const std::string &sdk) {
  auto d = cloudDevice(1);
  d->cloudDeviceInfo()->DVRType = type;
  d->setSdkType(sdk);
  return d;
}

ZQAlarmOutBean out(const std::string &name, int32_t chl, bool active) {
  ZQAlarmOutBean o;
  o.szName = name;
  o.chlID = chl;
  o.isActive = active;
  return o;
}

}  // namespace

TEST(DeviceDiagnosis, NetworkTestTakesTheDevicesPathAndReportsFailures) {
  const std::string code8 = app::ZQCodeManager::errorStringByCode(8, 0);
  ASSERT_FALSE(code8.empty());
  struct Case {
    const char *name;
    int32_t type;
    std::string sdk, path;
    int32_t code;
    bool want;
    std::string wantMessage, wantToast;
  } cases[] = {
      {"SDK3 recorder", 1, "SDK3", "SDK3", 0, true, "untouched", ""},
      {"SDK3 camera", 0, "SDK3", "SDK3", 0, true, "untouched", ""},
      {"SDK2 recorder", 1, "SDK2", "SDK2", 0, true, "untouched", ""},
      {"platform", 2, "VMSSDK", "SDK2", 0, true, "untouched", ""},
      {"camera on ZEZE", 0, "SDK2", "ZEZE", 0, true, "untouched", ""},
      {"code 8", 0, "", "ZEZE", 8, false, code8, code8},
      {"other code", 1, "SDK3", "SDK3", 12, false, "untouched", "设备未响应，请重新测试"},
  };
  for (const auto &c : cases) {
    ListWorld lw;
    lw.facades->codes[c.path] = c.code;
    auto d = onPath(c.type, c.sdk);
    ZQError error;
    error.message = "untouched";
    bool ok = lw.mgr().setNetworkDiagnosisWithDeviceInfo(d, 64, 10, 5, "http://127.0.0.1/", &error);
    EXPECT_EQ(ok, c.want) << c.name;
    EXPECT_EQ(lw.facades->calls,
              std::vector<std::string>{"diag " + c.path + " 64/10/5 http://127.0.0.1/"})
        << c.name;
    EXPECT_EQ(error.code, c.want ? 0 : c.code) << c.name;
    EXPECT_EQ(error.message, c.wantMessage) << c.name;
    auto toasts = toastsShown();
    if (c.wantToast.empty())
      EXPECT_TRUE(toasts.empty()) << c.name;
    else
      EXPECT_EQ(toasts, std::vector<std::string>{c.wantToast}) << c.name;
  }
}

TEST(DeviceDiagnosis, AlarmOutputsFromTheSdkPaths) {
  struct Case {
    const char *name;
    int32_t type;
    std::string sdk, wantCall;
    size_t wantCount;
  } cases[] = {
      {"SDK3 recorder", 1, "SDK3", "outs SDK3", 2},
      {"SDK2 recorder", 1, "SDK2", "outs SDK2", 1},
      {"other kind", 4, "SDK2", "outs SDK2", 1},
  };
  for (const auto &c : cases) {
    ListWorld lw;
    lw.facades->outs["SDK3"] = {out("a", 1, true), out("b", 2, false)};
    lw.facades->outs["SDK2"] = {out("c", 3, false)};
    std::optional<std::vector<ZQAlarmOutBean>> got;
    int calls = 0;
    lw.mgr().queryAlarmOutConfigWithDeviceInfo(onPath(c.type, c.sdk), [&](auto list) {
      ++calls;
      got = std::move(list);
    });
    EXPECT_EQ(calls, 1) << c.name;
    ASSERT_TRUE(got.has_value()) << c.name;
    EXPECT_EQ(got->size(), c.wantCount) << c.name;
    EXPECT_EQ(lw.facades->calls, std::vector<std::string>{c.wantCall}) << c.name;
  }
}

// A recorder's read that failed hands over nothing and says why: a refused
// account that the password was refused and what to do (and holds the
// password back, on a LAN device), anything else its code's text.
TEST(DeviceDiagnosis, ARefusedRecorderReadHandsOverNothingAndSaysWhy) {
  const std::string refused = "密码错误，请编辑设备修改密码";
  const struct {
    const char *sdk;
    int32_t code;
    bool lan;
    std::string toast;
    bool held;
  } cases[] = {
      {"SDK3", 401, true, refused, true},
      {"SDK3", 401, false, refused, false},
      {"SDK3", 11201, true, refused, true},
      {"SDK3", 11211, true, refused, true},
      {"SDK2", 11201, true, refused, true},
      {"SDK3", 19, true, app::ZQCodeManager::errorStringByCode(19, 1), false},
      {"SDK2", 19, true, app::ZQCodeManager::errorStringByCode(19, 0), false},
      {"SDK2", 401, true, app::ZQCodeManager::errorStringByCode(401, 0), false},
  };
  int row = 20;
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.sdk) + " " + std::to_string(c.code) + (c.lan ? " LAN" : ""));
    ListWorld lw;
    lw.facades->outsRefused = true;
    lw.facades->outsCode = c.code;
    std::shared_ptr<ZQDeviceInfoBean> d = onPath(1, c.sdk);
    if (c.lan) {
      d = lanDevice(row++);
      d->localDeviceInfo()->DVRType = 1;
      d->setSdkType(c.sdk);
    }
    if (std::string(c.sdk) == "SDK3") d->settleSdkKind({.found = ZQDeviceKind::SDK3});
    std::optional<std::vector<ZQAlarmOutBean>> got = std::vector<ZQAlarmOutBean>{};
    lw.mgr().queryAlarmOutConfigWithDeviceInfo(d, [&](auto list) { got = list; });
    EXPECT_FALSE(got.has_value());
    EXPECT_EQ(toastsShown(), std::vector<std::string>{c.toast});
    EXPECT_EQ(c.toast.find("通用错误"), std::string::npos);
    EXPECT_EQ(d->loginHold().code != 0, c.held);
  }
}

TEST(DeviceDiagnosis, PlatformHasNoAlarmOutputs) {
  ListWorld lw;
  int calls = 0;
  bool empty = false;
  lw.mgr().queryAlarmOutConfigWithDeviceInfo(onPath(2, "VMSSDK"), [&](auto list) {
    ++calls;
    empty = !list.has_value();
  });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(empty);
  EXPECT_TRUE(lw.facades->calls.empty());
  EXPECT_EQ(toastsShown(), std::vector<std::string>{"设备不支持"});
  EXPECT_TRUE(lw.w->logged("[IOAlarm][queryInfo][unsupportType][2]"));
}

TEST(DeviceDiagnosis, AlarmOutputsOverZeze) {
  using J = nlohmann::json;
  const J two = J::parse(R"({"Data":{"BasicInfos":[
      {"Name":"relay 1","ID":1,"RunMode":1,"Duration":10},
      {"Name":"relay 2","ID":"2","RunMode":2,"Duration":"30"},
      "not an output"]}})");
  struct Case {
    const char *name;
    int64_t code;
    J reply;
    bool wantList;
    std::string wantToast, wantLog;
  } cases[] = {
      {"two outputs", 0, two, true, "", ""},
      {"not supported", 8, J::object(), false, "设备不支持",
       "[IOAlarm][queryInfo][Common Fail][8]"},
      {"code 1", 1, J::object(), false, "设备不支持", "[IOAlarm][queryInfo][Common Fail][1]"},
      {"other failure", 19, J::object(), false, app::ZQCodeManager::errorStringByCode(19, 1),
       "[IOAlarm][queryInfo][faild][19]"},
      {"password refused", 401, J::object(), false, "密码错误，请编辑设备修改密码",
       "[IOAlarm][queryInfo][faild][401]"},
      {"no data", 0, J::parse(R"({"Data":[]})"), false, "设备不支持",
       "[IOAlarm][queryInfo][dataNil][0]"},
      {"no outputs", 0, J::parse(R"({"Data":{"BasicInfos":[]}})"), false, "设备不支持",
       "[IOAlarm][queryInfo][basicInfosNil]"},
      {"outputs not a list", 0, J::parse(R"({"Data":{"BasicInfos":3}})"), false, "设备不支持",
       "[IOAlarm][queryInfo][basicInfosNil]"},
  };
  for (const auto &c : cases) {
    ListWorld lw;
    lw.facades->zezeCode = c.code;
    lw.facades->zezeReply = c.reply;
    lw.facades->zezeAtOnce = false;
    std::optional<std::vector<ZQAlarmOutBean>> got;
    int calls = 0;
    lw.mgr().queryAlarmOutConfigWithDeviceInfo(onPath(0, "SDK2"), [&](auto list) {
      ++calls;
      got = std::move(list);
    });
    EXPECT_EQ(calls, 0) << c.name;  // the reply has not come yet
    ASSERT_EQ(lw.facades->zezeReplies.size(), 1u);
    lw.facades->zezeReplies[0]();
    EXPECT_EQ(calls, 1) << c.name;
    EXPECT_EQ(got.has_value(), c.wantList) << c.name;
    if (!c.wantToast.empty()) {
      EXPECT_EQ(toastsShown(), std::vector<std::string>{c.wantToast}) << c.name;
    }
    if (!c.wantLog.empty()) {
      EXPECT_TRUE(lw.w->logged(c.wantLog)) << c.name;
    }
    if (!got) continue;
    ASSERT_EQ(got->size(), 2u);
    EXPECT_EQ((*got)[0].szName, "relay 1");
    EXPECT_EQ((*got)[0].chlID, 1);
    EXPECT_FALSE((*got)[0].isActive);
    EXPECT_EQ((*got)[0].durationSec, 10);
    EXPECT_EQ((*got)[1].chlID, 2);
    EXPECT_TRUE((*got)[1].isActive);
    EXPECT_EQ((*got)[1].durationSec, 30);
  }
}

TEST(DeviceDiagnosis, APathWithoutItsFacadeFailsInsteadOfReadingAStaleCode) {
  setQMTKPresenter(nullptr);
  FakeWorld w;
  auto d = onPath(1, "SDK3");
  d->setLastErrorCode(0);
  ZQError e;
  EXPECT_FALSE(w.mgr->setNetworkDiagnosisWithDeviceInfo(d, 1, 1, 1, "http://127.0.0.1/", &e));
  EXPECT_EQ(e.code, -1);
  int calls = 0;
  w.mgr->queryAlarmOutConfigWithDeviceInfo(onPath(0, "SDK2"), [&](auto list) {
    ++calls;
    EXPECT_FALSE(list.has_value());
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(toastsShown(), (std::vector<std::string>{"设备未响应，请重新测试", "通用错误"}));
}

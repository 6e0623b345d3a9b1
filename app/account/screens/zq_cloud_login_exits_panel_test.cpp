// The login's exits on the screen they belong to, for the old device
// password: fetched and shown in place of the login with the flow's texts
// used up; no network or a refusal ends the flow with a toast; an answer
// after the screen went reaches nothing.
#include "app/account/screens/zq_cloud_login_exits_panel.h"

#include "app/account/screens/zq_cloud_login_screen_test_support.h"
#include "app/cloud/zq_cloud_records.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_devices.h"

namespace zq_cloud_login_exits_panel_test {

using login_test::LoginSection;

class CloudLoginExitsPanel : public login_test::LoginScreenTest {
 protected:
  void SetUp() override {
    LoginScreenTest::SetUp();
    ZQPublicUtil::useStorage(&store);
    platform::Paths::setAppHome(scratch.folder.path());
    store.writeAppModel(3);
    store.writeLoginType(0);
    ZQCloudLoginViewController::services().hasNetwork = [this] { return online; };
    ZQCloudLoginViewController::services().findDevicePwd =
        [this](const std::string &date, const std::string &data, zqaccount::Handler refuse,
               zqaccount::Handler ok) {
          asked.push_back(date + "|" + data);
          pendingRefuse = std::move(refuse);
          pendingOk = std::move(ok);
        };
  }
  // The login screen above the device-password screen, with the texts
  // the flow hands over.
  static void open(ZQCloudLoginViewController &l) {
    ZQCloudLoginInput input;
    input.dataString = "DATA";
    input.currentString = "2026-12-30";
    l.openWith(input);
  }
  static QMTKHttpResponse found(const std::string &password) {
    auto bean = std::make_shared<ZQReFindDevicePwdBean>();
    bean->devicePwd = password;
    QMTKHttpResponse reply;
    reply.data = ZQPublicUtil::ModelResult(YYRecordPtr(bean));
    return reply;
  }
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  bool online = true;
  std::vector<std::string> asked;
  zqaccount::Handler pendingRefuse, pendingOk;
};

TEST_F(CloudLoginExitsPanel, TheOldDevicePasswordIsShownInPlaceOfTheLogin) {
  LoginSection section({"ZQDeviceAccountViewController"}, &CloudLoginExitsPanel::open);
  section.login->isNeedJumpToBackPWD = true;
  section.login->exits->findDeviceOldPwd();
  ASSERT_EQ(asked, std::vector<std::string>{"2026-12-30|DATA"});
  // The texts are used once.
  EXPECT_TRUE(section.login->dataString.isEmpty());
  EXPECT_TRUE(section.login->currentString.isEmpty());
  pendingOk(found("Dev!Pwd42"));
  platform::ui::pumpFor(0.05);
  ASSERT_NE(section.top(), nullptr);
  ASSERT_TRUE(zqInputOf<ZQShowDevicePwdInput>(section.top()));
  EXPECT_EQ(zqInputOf<ZQShowDevicePwdInput>(section.top())->passwdString, "Dev!Pwd42");
  EXPECT_EQ(section.nav->viewControllers().size(), 2);
}

TEST_F(CloudLoginExitsPanel, NoNetworkOrARefusalEndsTheFlowAndALateAnswerReachesNothing) {
  online = false;
  {
    LoginSection section({"ZQDeviceAccountViewController"}, &CloudLoginExitsPanel::open);
    const size_t seen = toasts().size();
    section.login->exits->findDeviceOldPwd();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(nextToast(seen), "网络不可用，请检查网络设置");
    EXPECT_EQ(section.top(), section.login);
  }
  online = true;
  {
    LoginSection section({"ZQDeviceAccountViewController"}, &CloudLoginExitsPanel::open);
    section.login->exits->findDeviceOldPwd();
    ASSERT_EQ(asked.size(), 1u);
    const size_t seen = toasts().size();
    QMTKHttpResponse refused;
    refused.apiErrorCode = 0;
    pendingRefuse(refused);
    EXPECT_EQ(nextToast(seen), "未知错误");
    platform::ui::pumpFor(0.05);
    EXPECT_EQ(section.nav->viewControllers().size(), 1);
    EXPECT_EQ(section.top()->identifier(), "ZQDeviceAccountViewController");
  }
  {
    auto section = std::make_unique<LoginSection>(
        std::vector<std::string>{"ZQDeviceAccountViewController"}, &CloudLoginExitsPanel::open);
    section->login->exits->findDeviceOldPwd();
    ASSERT_EQ(asked.size(), 2u);
    section.reset();
    const size_t calls = presenter->calls().size();
    pendingOk(found("Dev!Pwd42"));  // under ASan: nothing touched
    EXPECT_EQ(presenter->calls().size(), calls);
  }
}

}  // namespace zq_cloud_login_exits_panel_test

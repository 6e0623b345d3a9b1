#include "app/foundation/zq_share_beans.h"

#include <gtest/gtest.h>

#include "app/foundation/zq_device_info_bean.h"

TEST(ZQShareBeans, ReplyEntryAndPermissionEntry) {
  auto r = YYJSONHelper::toModel<ZQShareSetResultBean>(R"({"su":"alice","fr":24})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->dest, "alice");
  EXPECT_EQ(r->errorCode, 24);
  auto older = YYJSONHelper::toModel<ZQSharePermissionBean>(
      R"({"sp":"1;0;1;0;1;0","ch":3,"chn":"Gate","sdt":3600})");
  auto newer = YYJSONHelper::toModel<ZQSharePermissionBean>(
      R"({"SharePrivilege":"1;0;1;0;1;0","ChannelId":3,"ChannelName":"Gate",
          "ShareExpireDatetime":3600})");
  ASSERT_TRUE(older && newer);
  EXPECT_EQ(*older, *newer);
  EXPECT_EQ(older->expired, "3600");
  auto whole = YYJSONHelper::toModel<ZQSharePermissionBean>(R"({"sp":"1;0;0;0;0;0"})");
  EXPECT_EQ(whole->channelIndex, 0);
}

TEST(ZQSharePermission, ReadingRule) {
  const struct {
    std::optional<std::string> text;
    std::size_t position;
    bool set;
  } cases[] = {
      {"1;0;1;0;0;0", 0, true},
      {"1;0;1;0;0;0", 1, false},
      {"1;0;1;0;0;0", 2, true},
      {"1;0;1;0;0;0", 5, false},
      {"1;0;1;0;0;0", 6, false},
      {std::nullopt, 0, false},
      {" +007", 0, true},
      {"-0y", 0, true},
      {"T;t;Y", 1, true},
      {"N;0x", 1, false},
      {";1", 0, false},
      {";1", 1, true},
      {"", 0, false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ZQSharePermission::flagAt(c.text, c.position), c.set)
        << c.text.value_or("(none)") << " @" << c.position;
}

TEST(ZQSharePermission, ComposingNormalises) {
  EXPECT_FALSE(ZQSharePermission::flags("1;1;1"));
  EXPECT_FALSE(ZQSharePermission::flags(std::nullopt));
  auto f = ZQSharePermission::flags("7;0;yes;0;1;1;1");
  ASSERT_TRUE(f);
  EXPECT_EQ(ZQSharePermission::compose(*f), "1;0;1;0;1;1");
  EXPECT_EQ(ZQSharePermission::compose({}), "0;0;0;0;0;0");
  EXPECT_EQ(std::string(ZQSharePermission::kDefault), "1;0;0;0;0;0");
}

TEST(ZQShareDeviceInfoBean, ControlRecordSharesItsLogin) {
  ZQShareDeviceInfoBean control;
  control.deviceShareType = 1;
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> shown;
  for (int i = 0; i < 3; ++i) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    control.showInfoArray->addObject(d);
    shown.push_back(d);
  }
  auto &a = *shown[0], &b = *shown[1], &c = *shown[2];
  auto shareOfA = std::make_shared<ZQShareDeviceInfoBean>();
  shareOfA->deviceShareType = 2;
  a.setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
  a.setShareDeviceInfo(shareOfA);
  a.setSdkType("SDK2");

  control.updateShowInfosLoginResultWithCurrentShowInfo(a);
  EXPECT_FALSE(b.alreadyLoginFlag());

  a.setUserId(11);
  a.setDeviceIp("9.9.9.9");
  control.updateShowInfosLoginResultWithCurrentShowInfo(a);
  for (ZQDeviceInfoBean *s : {&b, &c}) {
    EXPECT_EQ(s->userId(), 11);
    EXPECT_EQ(s->deviceIp(), "9.9.9.9");
    EXPECT_TRUE(s->alreadyLoginFlag());
  }
  EXPECT_FALSE(a.alreadyLoginFlag());

  for (auto &d : shown) ASSERT_TRUE(d->loginLock.tryLock());
  control.unlockShowInfosWithCurrentShowInfo(b);
  EXPECT_FALSE(a.loginLock.isLocked());
  EXPECT_TRUE(b.loginLock.isLocked());
  EXPECT_FALSE(c.loginLock.isLocked());
}

TEST(ZQShareDeviceInfoBean, PermissionsAndTheEncodeLock) {
  ZQShareDeviceInfoBean s;
  s.permissionStr = "1;0;1;0;0;0";
  EXPECT_TRUE(s.shareInfoHasPermissType(0));
  EXPECT_FALSE(s.shareInfoHasPermissType(1));
  EXPECT_TRUE(s.shareInfoHasPermissType(2));
  EXPECT_FALSE(s.shareInfoHasPermissType(6));
  EXPECT_TRUE(s.updateEncodeFormatLock());
  EXPECT_EQ(s.updateEncodeFormatLock(), s.updateEncodeFormatLock());
}

#include "app/foundation/zq_channel_info_bean.h"

#include <gtest/gtest.h>

#include "app/foundation/zq_device_info_bean.h"

namespace {

std::shared_ptr<ZQChannelInfoBean> channel(const std::string &deviceId, int index,
                                           int32_t kind = 0) {
  auto c = std::make_shared<ZQChannelInfoBean>();
  c->setDeviceId(deviceId);
  c->channelDetailInfo()->setChannelIndex(index);
  c->channelDetailInfo()->setDVRType(kind);
  return c;
}

}  // namespace

TEST(ZQChannelInfoBean, OnlineNeedsANetworkAndOneStatus) {
  struct Case {
    int64_t network;
    int32_t s, s1;
    int64_t cloud;
    bool online;
  };
  const Case cases[] = {
      {0, 1, 1, 1, false}, {-1, 1, 0, 0, true}, {-1, 0, 0, 0, false}, {1, 0, 0, 1, true},
      {1, 0, 1, 0, true},  {1, 1, 0, 0, true},  {1, 0, 0, 0, false},
  };
  for (const auto &k : cases) {
    auto c = channel("d", 0);
    c->channelDetailInfo()->setStatusCode(k.s);
    c->channelDetailInfo()->setStatusCode1(k.s1);
    c->channelDetailInfo()->setStatusCodeCloud(k.cloud);
    EXPECT_EQ(c->isOnline(k.network), k.online) << k.network << k.s << k.s1 << k.cloud;
  }
}

TEST(ZQChannelInfoBean, PermissionTables) {
  struct Case {
    int32_t kind, permission;
    const char *funcShare;  // nullptr: not a function share
    int32_t type;
    bool allowed;
  };
  const Case cases[] = {
      {1, 5, nullptr, 1, true},      {1, 5, nullptr, 2, true},      {1, 1, nullptr, 1, true},
      {1, 1, nullptr, 2, false},     {1, -1, nullptr, 2, true},     {1, 0, nullptr, 3, true},
      {2, 0, nullptr, 3, true},      {2, 2, nullptr, 2, true},      {2, 2, nullptr, 1, false},
      {0, 0, nullptr, 1, true},      {1, 0, "1;0;0;0;1", 1, true},  {1, 0, "1;0;0;0;1", 2, true},
      {1, 0, "1;0;0;0;1", 3, false}, {1, 0, "1;0;0;0;1", 4, false}, {1, 0, "1;0;0;0;1", 5, false},
      {1, 0, "1;0;0;0;1", 0, true},  {1, 0, "1;0;0;0;1", 6, true},  {1, 0, "1;1", 2, false},
      {1, 0, "", 1, false},
  };
  for (const auto &k : cases) {
    auto c = channel("d", 1, k.kind);
    c->setPermission(k.permission);
    if (k.funcShare) {
      c->setIsFuncShareChlInfo(true);
      c->setFuncSharePermission(k.funcShare);
    }
    EXPECT_EQ(c->hasPermissonType(k.type), k.allowed)
        << k.kind << " " << k.permission << " " << (k.funcShare ? k.funcShare : "-") << " "
        << k.type;
  }
}

TEST(ZQChannelInfoBean, DistributionFollowsTheOwningDevice) {
  auto device = std::make_shared<ZQDeviceInfoBean>();
  device->setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
  device->cloudDeviceInfo()->serialNumber = "SN";
  ZQDeviceInfoBean::Environment e;
  e.deviceInfoByDeviceId = [&](const std::string &id) { return id == "SN" ? device : nullptr; };
  ZQDeviceInfoBean::setEnvironment(e);
  auto c = channel("SN", 1);
  EXPECT_FALSE(c->allowDistribution());
  device->cloudDeviceInfo()->distributeStatus = 1;
  EXPECT_TRUE(c->allowDistribution());
  device->cloudDeviceInfo()->DVRType = 1;
  EXPECT_FALSE(c->allowDistribution());
  c->setAllowDistribution(true);
  EXPECT_TRUE(c->allowDistribution());
  EXPECT_FALSE(channel("other", 1)->allowDistribution());
  ZQDeviceInfoBean::setEnvironment({});
}

TEST(ZQChannelInfoBean, SameChannelAndCopies) {
  auto a = channel("d", 2), b = channel("d", 2), c = channel("d", 3), e = channel("x", 2);
  a->channelDetailInfo()->setChannelName("one");
  b->channelDetailInfo()->setChannelName("two");
  EXPECT_TRUE(a->isSame(*b));
  EXPECT_FALSE(a->isSame(*c));
  EXPECT_FALSE(a->isSame(*e));

  a->updateWithNewChannelInfo(*b);
  EXPECT_EQ(a->channelDetailInfo(), b->channelDetailInfo());

  auto src = channel("d", 4, 1);
  src->channelDetailInfo()->setChannelName("gate");
  src->channelDetailInfo()->setStatusCode(1);
  src->channelDetailInfo()->setStatusCodeCloud(1);
  src->channelDetailInfo()->addEncodeFormat({0, 1, 1920, 1080});
  src->channelDetailInfo()->upgradeInfo()->setFirmwareVersion("v2");
  src->previewInfoBean()->setLastErrorCode(7);
  src->setMainStreamCap(9);
  src->setPermission(5);
  src->setStreamState(3);
  auto copy = ZQChannelInfoBean::channelInfoWithChannelInfo(*src);
  auto d = copy->channelDetailInfo();
  EXPECT_NE(d, src->channelDetailInfo());
  EXPECT_EQ(d->channelName(), "gate");
  EXPECT_EQ(d->channelIndex(), 4);
  EXPECT_EQ(d->statusCode(), 1);
  EXPECT_EQ(d->statusCodeCloud(), 0);
  EXPECT_EQ(d->encodeFormatInfoArray().size(), 1u);
  EXPECT_EQ(d->upgradeInfo()->firmwareVersion(), "v2");
  EXPECT_NE(d->upgradeInfo(), src->channelDetailInfo()->upgradeInfo());
  EXPECT_NE(copy->previewInfoBean(), src->previewInfoBean());
  EXPECT_EQ(copy->previewInfoBean()->lastErrorCode(), 7);
  EXPECT_EQ(copy->mainStreamCap(), 9);
  EXPECT_EQ(copy->permission(), 0);
  EXPECT_EQ(copy->streamState(), 0);
  EXPECT_EQ(copy->currentRecordListTpye(), 1);
  EXPECT_EQ(d->description(),
            "{ channelIndex=>4, isIPC=>1, channelName=>gate, statusCode=>1, streamNum=>0, "
            "cameraTypeCode=>0, ipAddress=> }");
}

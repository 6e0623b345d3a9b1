#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_favorites_bean.h"
#include "app/foundation/zq_share_beans.h"

namespace {

std::shared_ptr<ZQChannelInfoBean> filledChannel() {
  auto c = std::make_shared<ZQChannelInfoBean>();
  c->setDeviceId("dev-1");
  c->setMp4FileName("a.mp4");
  c->setFuncSharePermission("1,2");
  c->setPermission(7);
  c->setStreamState(3);
  c->setCurrentRecordListTpye(2);
  c->setTotalStreamCap(1 << 20);
  c->setIsSelectedInFavorites(true);  // the record's last field
  c->setAllowDistribution(true);
  auto d = c->channelDetailInfo();
  d->setChannelIndex(4);
  d->setChannelName("Door");
  d->setParentDeviceId("dev-1");
  d->setEncodeFormatInfoArray({{0, 5, 1920, 1080}, {1, 5, 640, 360}});
  d->setStatusCodeCloud(1);
  d->setIsHasDemoPlayingRecord(true);  // the detail's last field
  d->upgradeInfo()->setFirmwareVersion("1.2.3");
  c->previewInfoBean()->setStreamHandle(12);
  auto zone = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
  zone->deviceTimeZone = "GMT+01:00";
  zone->beginTime = std::make_shared<ZQDSTTimeConfigBean>();
  zone->beginTime->month = 3;
  c->setPreviewDstTimeBean(zone);
  auto fav = std::make_shared<ZQFavoritesBean>();
  fav->favoritesName = "Front";
  c->setFavorites(fav);
  return c;
}

TEST(CopyCurrentObj, ChannelCopyHoldsEveryValueAndSharesNoRecord) {
  auto c = filledChannel();
  auto k = c->copyCurrentObj();
  ASSERT_NE(k, c);

  struct Same {
    const char *field;
    bool equal;
  };
  const auto d = c->channelDetailInfo(), kd = k->channelDetailInfo();
  const Same values[] = {
      {"deviceId", k->deviceId() == "dev-1"},
      {"mp4FileName", k->mp4FileName() == "a.mp4"},
      {"funcSharePermission", k->funcSharePermission() == "1,2"},
      {"permission", k->permission() == 7},
      {"streamState", k->streamState() == 3},
      {"currentRecordListTpye", k->currentRecordListTpye() == 2},
      {"totalStreamCap", k->totalStreamCap() == (1 << 20)},
      {"isSelectedInFavorites", k->isSelectedInFavorites()},
      {"allowDistribution", k->storedAllowDistribution()},
      {"detail channelIndex", kd->channelIndex() == 4},
      {"detail channelName", kd->channelName() == "Door"},
      {"detail parentDeviceId", kd->parentDeviceId() == "dev-1"},
      {"detail encodeFormatInfoArray",
       kd->encodeFormatInfoArray().size() == 2 && kd->encodeFormatInfoArray()[1].width == 640},
      {"detail statusCodeCloud", kd->statusCodeCloud() == 1},
      {"detail isHasDemoPlayingRecord", kd->isHasDemoPlayingRecord()},
      {"detail firmware", kd->upgradeInfo()->firmwareVersion() == "1.2.3"},
      {"preview streamHandle", k->previewInfoBean()->streamHandle() == 12},
      {"zone", k->previewDstTimeBean()->deviceTimeZone == "GMT+01:00"},
      {"zone rule", k->previewDstTimeBean()->beginTime->month == 3},
      {"favourites", k->favorites()->favoritesName == "Front"},
  };
  for (const Same &v : values) EXPECT_TRUE(v.equal) << v.field;

  struct Apart {
    const char *record;
    const void *source, *copy;
  };
  const Apart records[] = {
      {"detail", d.get(), kd.get()},
      {"firmware", d->upgradeInfo().get(), kd->upgradeInfo().get()},
      {"preview", c->previewInfoBean().get(), k->previewInfoBean().get()},
      {"zone", c->previewDstTimeBean().get(), k->previewDstTimeBean().get()},
      {"zone rule", c->previewDstTimeBean()->beginTime.get(),
       k->previewDstTimeBean()->beginTime.get()},
      {"favourites", c->favorites().get(), k->favorites().get()},
      {"lock", &c->streamLock, &k->streamLock},
  };
  for (const Apart &r : records) EXPECT_NE(r.source, r.copy) << r.record;

  // Changing the copy leaves the source as it was.
  kd->setChannelName("Gate");
  k->previewInfoBean()->setStreamHandle(-1);
  EXPECT_EQ(d->channelName(), "Door");
  EXPECT_EQ(c->previewInfoBean()->streamHandle(), 12);
  // The copy's locks are its own: holding the source's does not block it.
  std::lock_guard<std::mutex> held(c->streamLock);
  EXPECT_TRUE(k->streamLock.try_lock());
  k->streamLock.unlock();
}

TEST(CopyCurrentObj, CompanionsNotSetStayAsTheNewRecordHasThem) {
  ZQChannelInfoBean c;
  c.setPreviewInfoBean(nullptr);
  auto k = c.copyCurrentObj();
  EXPECT_NE(k->previewInfoBean(), nullptr);  // the new record's own
  EXPECT_EQ(k->previewDstTimeBean(), nullptr);
  EXPECT_EQ(k->favorites(), nullptr);
  EXPECT_NE(k->channelDetailInfo(), c.channelDetailInfo());
}

TEST(CopyCurrentObj, CloudRecordCopiesTextsAndTheListButSharesItsEntries) {
  auto r = std::make_shared<ZQCloudDeviceInfoBean>();
  r->deviceName = "Shop";
  r->lastRunTime = 99;
  auto p = std::make_shared<ZQSharePermissionBean>();
  p->channelIndex = 2;
  r->permissionArray = {p};
  auto k = r->copyCurrentObj();
  ASSERT_NE(k, r);
  EXPECT_EQ(k->deviceName, "Shop");
  EXPECT_EQ(k->lastRunTime, 99);
  ASSERT_EQ(k->permissionArray.size(), 1u);
  EXPECT_EQ(k->permissionArray[0], p);  // entries shared
  k->permissionArray.clear();
  k->deviceName = "Other";
  EXPECT_EQ(r->permissionArray.size(), 1u);  // the list itself is the copy's own
  EXPECT_EQ(r->deviceName, "Shop");
}

}  // namespace

#include "app/live/zq_live_plain_basic.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"

namespace {

std::shared_ptr<ZQDeviceInfoBean> lanDevice(bool word) {
  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->ip = "192.168.1.10";
  row->allowPlainBasic = word;
  device->setLocalDeviceInfo(row);
  return device;
}

}  // namespace

// Only a LAN device refused for Basic in clear, without the word yet, has its
// pane ask; every other refusal keeps its 重试.
TEST(ZQLivePlainBasic, OnlyABasicRefusalOfADeviceWithoutTheWordAsks) {
  const struct {
    const char *name;
    int32_t code;
    std::shared_ptr<ZQDeviceInfoBean> device;
    bool asks;
  } cases[] = {
      {"basic refused", 11220, lanDevice(false), true},
      {"basic refused with the word (a downgrade)", 11220, lanDevice(true), false},
      {"wrong password", 11201, lanDevice(false), false},
      {"unanswerable challenge", 11221, lanDevice(false), false},
      {"no device", 11220, nullptr, false},
      {"a cloud device", 11220, std::make_shared<ZQDeviceInfoBean>(), false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(zq_live::zqLivePaneAsksPlainBasic(c.code, c.device), c.asks);
  }
}

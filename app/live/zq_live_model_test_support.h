#pragma once
// A live model over a scratch app folder: the device list, the settings
// store and the documents and caches folders all under it; devices put in
// the device list by id; the start and stop requests the pane operations
// hand to the streams side, as written down by the model.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/live/zq_live_model.h"
#include "platform/foundation/paths.h"

namespace live_model_test {

using Cell = zq_live::ZQLiveModel::Cell;
using Cells = zq_live::ZQLiveModel::Cells;
using Channel = zq_live::ZQLiveModel::Channel;
using Channels = zq_live::ZQLiveModel::Channels;
using Device = zq_live::ZQLiveModel::Device;

struct Request {
  bool start = false;
  Cells cells;
};

class LiveModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZQPublicUtil::useStorage(&store_);
    deviceEnvironment_ = ZQDeviceInfoBean::environment();
    ZQDeviceInfoBean::Environment env = deviceEnvironment_;
    env.storage = &store_;
    ZQDeviceInfoBean::setEnvironment(env);
    if (const char *home = std::getenv("APP_HOME")) appHome_ = home;
    setenv("APP_HOME", scratch_.folder.path().c_str(), 1);
    platform::Paths::setAppHome(scratch_.folder.path());
    std::filesystem::create_directories(platform::Paths::documentsPath() + "/Save");
    std::filesystem::create_directories(platform::Paths::cachesPath() + "/ThumbH265");
    // The shared database follows the home both ways: one left in an
    // earlier test's removed folder refuses every write.
    ZQDataBase::reopenSharedForTests();
    zq_live::ZQLiveModel::resetForTests();
  }
  void TearDown() override {
    model_.reset();
    zq_live::ZQLiveModel::resetForTests();
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
    platform::Paths::setAppHome("");
    if (appHome_)
      setenv("APP_HOME", appHome_->c_str(), 1);
    else
      unsetenv("APP_HOME");
    ZQDataBase::reopenSharedForTests();
    ZQDeviceInfoBean::setEnvironment(deviceEnvironment_);
    ZQPublicUtil::useStorage(nullptr);
  }

  zq_live::ZQLiveModel &makeModel(int32_t panes) {
    model_ = zq_live::ZQLiveModel::initWithScreenModel(panes);
    model_->paneStreamRequestsForTests = [this](bool start, const Cells &cells) {
      requests_.push_back({start, cells});
    };
    return *model_;
  }

  // A device in the device list: a cloud record with the id as serial.
  Device addDevice(const std::string &id, int32_t dvrType = 0, const std::string &sdk = "SDK2") {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    d->setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
    d->cloudDeviceInfo()->serialNumber = id;
    d->setDVRType(dvrType);
    d->setSdkType(sdk);
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(d);
    return d;
  }

  // A LAN device: its id is its row id.
  Device addLanDevice(int32_t rowid, bool demo = false, bool demoCdn = false) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->rowid = rowid;
    row->isDemo = demo;
    row->isDemoSuppurtCdn = demoCdn;
    d->setLocalDeviceInfo(row);
    d->setDVRType(0);
    d->setSdkType("SDK2");
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(d);
    return d;
  }

  // The device made one of the account's from the cloud under the same id:
  // only the network reaches it (one added by its address answers over a
  // LAN without a gateway too).
  static void asCloudDevice(const Device &d) {
    auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
    cloud->serialNumber = d->deviceId();
    cloud->keepLivingState = "true";
    d->setCloudDeviceInfo(cloud);
    d->setLocalDeviceInfo(nullptr);
  }

  static Channel channel(const std::string &deviceId, int32_t index) {
    auto c = std::make_shared<ZQChannelInfoBean>();
    c->setDeviceId(deviceId);
    c->channelDetailInfo()->setChannelIndex(index);
    return c;
  }

  // The channel index each pane shows, -1 for an empty pane.
  static std::vector<int32_t> shown(const Cells &cells) {
    std::vector<int32_t> out;
    for (const auto &cell : cells)
      out.push_back(cell->cellStatus.load() == 1 && cell->channelInfo
                        ? cell->channelInfo->channelDetailInfo()->channelIndex()
                        : -1);
    return out;
  }

  static bool contains(const Cells &cells, const Cell &cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
  }

  ScratchStorage scratch_;
  ZQAppStorage store_{*scratch_.defaults};
  std::optional<std::string> appHome_;
  ZQDeviceInfoBean::Environment deviceEnvironment_;
  std::shared_ptr<zq_live::ZQLiveModel> model_;
  std::vector<Request> requests_;
};

}  // namespace live_model_test

#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/devices/shots/devices_shots.h"
#include "app/devices/screens/zq_camera_list_view_controller.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/system/zq_channel_info_manger.h"
#include "app/system/zq_in_vms_managers.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"

namespace {

std::shared_ptr<ZQDeviceInfoBean> shotDevice(int64_t rowid, const std::string &name,
                                             int32_t dvrType, bool online,
                                             const std::vector<std::string> &channels) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->rowid = rowid;
  row->deviceName = name;
  d->setLocalDeviceInfo(row);
  d->setDVRType(dvrType);
  d->setSdkKind(ZQDeviceKind::SDK3);
  static int handle = 0;
  if (online) d->setUserId1(&handle);
  if (online && dvrType == 2) d->setUserId2(&handle);
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(d);
  ZQChannelInfoManger *store = ZQChannelInfoManger::shareInstance();
  store->deleteChannelInfoListByDeviceId(d->deviceId());
  for (size_t i = 0; i < channels.size(); ++i) {
    auto c = std::make_shared<ZQChannelInfoBean>();
    c->setDeviceId(d->deviceId());
    c->setPermission(-1);
    c->channelDetailInfo()->setChannelIndex(static_cast<int32_t>(i + 1));
    c->channelDetailInfo()->setChannelName(channels[i]);
    c->channelDetailInfo()->setDVRType(dvrType);
    c->channelDetailInfo()->setStatusCode(1);
    store->addOrUpdateChannelInfo(c);
  }
  return d;
}

void shotPlatform(const std::shared_ptr<ZQDeviceInfoBean> &p) {
  const std::string id = p->deviceId();
  auto &orgs = ZQInVmsOrganizationInfoBeanManager::sharedInstance();
  auto &devs = ZQInVmsDeviceInfoManager::sharedInstance();
  auto &chls = ZQInVmsChannelInfoManager::sharedInstance();
  orgs.deleteInVmsOrganizationInfoBeanListByVmsDeviceId(id);
  devs.deleteInVmsDeviceInfoBeanListByVmsDeviceId(id);
  chls.deleteInVmsChannelInfoBeanListByVmsDeviceId(id);
  const struct {
    int32_t id, parent;
    const char *name;
  } orgRows[] = {{1, 0, "总部"}, {2, 1, "一号楼"}, {3, 1, "停车场"}};
  for (const auto &o : orgRows) {
    auto r = std::make_shared<ZQInVmsOrganizationBean>();
    r->setVmsDeviceId(id);
    r->setOrgId(o.id);
    r->setParentOrgId(o.parent);
    r->setOrgName(o.name);
    orgs.addInVmsOrganization(r);
  }
  const struct {
    int32_t id, org, type;
    const char *name;
  } devRows[] = {{10, 2, 1, "一号楼录像机"}, {11, 3, 0, "入口摄像机"}};
  for (const auto &d : devRows) {
    auto r = std::make_shared<ZQInVmsDeviceInfoBean>();
    r->setVmsDeviceId(id);
    r->setDevId(d.id);
    r->setOrgId(d.org);
    r->setDevType(d.type);
    r->setDevName(d.name);
    r->setDevStat(1);
    devs.addInVmsDevice(r);
  }
  const struct {
    int32_t id, dev;
    const char *name;
  } chlRows[] = {{100, 10, "大堂"}, {101, 10, "电梯厅"}, {110, 11, "入口"}};
  for (const auto &c : chlRows) {
    auto r = std::make_shared<ZQInVmsChannelInfoBean>();
    r->setVmsDeviceId(id);
    r->setChlId(c.id);
    r->setDevId(c.dev);
    r->setChlName(c.name);
    r->setPermission(-1);
    r->setChlStat(1);
    chls.addInVmsChannel(r);
  }
}

enum class CameraListShot { Devices, Platform, SearchEmpty, Empty };

QWidget *cameraListShot(CameraListShot what) {
  ZQPublicUtil::storage().networkStatus = 2;
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
  if (what == CameraListShot::Devices || what == CameraListShot::SearchEmpty) {
    shotDevice(91, "前门摄像机", 0, true, {"前门"});
    shotDevice(92, "仓库录像机", 1, true, {"仓库大门", "装卸区", "后院"});
    shotDevice(93, "车库录像机", 1, false, {"车库"});
  } else if (what == CameraListShot::Platform) {
    shotPlatform(shotDevice(94, "园区平台", 2, true, {}));
  }
  auto *window = new QWidget;
  window->resize(platform::ui::kDefaultWindowSize);
  auto *layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *screen = new ZQCameraListViewController(window);
  screen->cameraListMode = ZQCameraPickCount::Several;
  layout->addWidget(screen);
  screen->loadViewIfNeeded();
  window->show();
  platform::ui::pumpFor(0.2);
  if (what == CameraListShot::SearchEmpty) {
    screen->constructDeviceTreesMainWithKeyWord("客厅");
    screen->updateEmptyState();
    screen->reloadTreeViewWithAnimationDisabled();
  }
  if (what == CameraListShot::Devices || what == CameraListShot::Platform) {
    for (const auto &root : screen->getTreeRootDatas()) root->expand = true;
    if (what == CameraListShot::Devices) {
      const auto &roots = screen->getTreeRootDatas();
      if (roots.size() > 1 && roots[1]->children.size() > 1)
        roots[1]->children[1]->setSelected(true);
    } else {
      std::function<void(const RADataObject::Node &)> open = [&](const RADataObject::Node &n) {
        n->expand = true;
        for (const auto &child : n->children) open(child);
      };
      for (const auto &root : screen->getTreeRootDatas()) open(root);
    }
    screen->reloadTreeViewWithAnimationDisabled();
  }
  platform::ui::pumpFor(0.1);
  return window;
}

}  // namespace

void registerCameraListShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(
      Shot{"devices.camera-list.devices", [] { return cameraListShot(CameraListShot::Devices); }});
  ShotRegistry::add(Shot{"devices.camera-list.platform",
                         [] { return cameraListShot(CameraListShot::Platform); }});
  ShotRegistry::add(Shot{"devices.camera-list.search-empty",
                         [] { return cameraListShot(CameraListShot::SearchEmpty); }});
  ShotRegistry::add(
      Shot{"devices.camera-list.empty", [] { return cameraListShot(CameraListShot::Empty); }});
}

// The tree of a video-management platform: its organisations, the recorders
// and encoders in them with their channels, its cameras' first channels
// shown directly in their organisations, and the channels placed in custom
// organisations, one copy per organisation.
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "app/devices/zq_camera_list_model.h"
#include "app/devices/zq_camera_tree.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/system/zq_in_vms_managers.h"

namespace {

using Node = RADataObject::Node;

// Drops organisations left without children, from the leaves up.
void pruneEmptyOrganizations(const Node &node, std::map<std::string, Node> &orgIndex) {
  RADataObject::Nodes kept;
  for (const Node &child : node->children) {
    if (child->cellType == RADataObject::kCellOrganization) {
      pruneEmptyOrganizations(child, orgIndex);
      if (!child->hasChild()) {
        const auto it = orgIndex.find(std::to_string(child->selfOrgId));
        if (it != orgIndex.end() && it->second == child) orgIndex.erase(it);
        continue;
      }
    }
    kept.push_back(child);
  }
  if (kept.size() != node->children.size()) node->children = std::move(kept);
}

}  // namespace

ZQCameraTreeBuilder::Node ZQCameraTreeBuilder::constructVmsDeviceTree(const Device &platform) {
  const std::string vmsId = platform->deviceId();
  const auto cloud = platform->cloudDeviceInfo();
  const bool alarm = cloud && cloud->isSupportAlarmSetting;
  const std::string keepLiving = cloud ? cloud->keepLivingState : std::string();
  const bool platformOnline = platform->isShowDeviceOnLine();
  const auto orgs = ZQInVmsOrganizationInfoBeanManager::sharedInstance()
                        .inVmsOrganizationInfoBeanListByVmsDeviceId(vmsId);
  const auto devices =
      ZQInVmsDeviceInfoManager::sharedInstance().inVmsdeviceInfoBeanListByVmsDeviceId(vmsId);
  const auto channels =
      ZQInVmsChannelInfoManager::sharedInstance().inVmsChannelInfoBeanListByVmsDeviceId(vmsId);
  auto childless = [&] {
    Node node = RADataObject::dataObjectWithName(
        platform->getDeviceName(), platform->getserialNumber(), RADataObject::kCellDevice,
        RADataObject::kDevicePlatform, vmsId, alarm, "", "");
    node->onLine = platformOnline;
    node->containKeyword = matches(node->name);
    return node;
  };

  // 1. Organisations, indexed by their id (a later one replaces an earlier).
  std::map<std::string, Node> orgIndex;
  std::vector<Node> orgNodes;
  orgNodes.reserve(orgs.size());
  for (const auto &org : orgs) {
    Node node = RADataObject::dataObjectWithName(
        org->orgName(), "", RADataObject::kCellOrganization, RADataObject::kDeviceChannel, vmsId,
        alarm, keepLiving, "");
    node->onLine = platformOnline;
    orgIndex[std::to_string(org->orgId())] = node;
    orgNodes.push_back(node);
  }
  // 2. Linking. A link that would close a loop of parents (an organisation
  // that is its own ancestor) is refused: the tree must stay a tree.
  std::unordered_map<const RADataObject *, const RADataObject *> parentOf;
  auto closesLoop = [&](const RADataObject *child, const RADataObject *parent) {
    std::unordered_set<const RADataObject *> seen;
    for (const RADataObject *p = parent; p;) {
      if (p == child || !seen.insert(p).second) return true;
      const auto it = parentOf.find(p);
      p = it == parentOf.end() ? nullptr : it->second;
    }
    return false;
  };
  for (size_t i = 0; i < orgs.size(); ++i) {
    const auto &org = orgs[i];
    const Node &node = orgNodes[i];
    const auto self = orgIndex.find(std::to_string(org->orgId()));
    const auto parent = orgIndex.find(std::to_string(org->parentOrgId()));
    if (self == orgIndex.end() || self->second != node || parent == orgIndex.end()) continue;
    if (parentOf.count(node.get()) || closesLoop(node.get(), parent->second.get())) continue;
    parent->second->addChild(node);
    parentOf[node.get()] = parent->second.get();
    node->selfOrgId = org->orgId();
    node->orgId = org->parentOrgId();
    if (matches(node->name)) node->containKeyword = true;
    if (node->containKeyword || matches(parent->second->name))
      parent->second->containKeyword = true;
  }
  // 3. Organisation 1 is the platform.
  const auto rootIt = orgIndex.find("1");
  if (rootIt == orgIndex.end()) return childless();
  Node root = rootIt->second;
  root->name = platform->getDeviceName();
  root->cellType = RADataObject::kCellDevice;
  root->deviceType = RADataObject::kDevicePlatform;
  root->onLine = platformOnline;
  root->containKeyword = matches(root->name);
  if (cameraListTypeMode == ZQCameraListPurpose::NewDevice && !hasExpand && !devices.empty()) {
    hasExpand = true;
    root->expand = true;
  }
  // 4. Devices, not attached yet.
  std::map<std::string, Node> devIndex;
  std::vector<Node> devNodes(devices.size());
  for (size_t i = 0; i < devices.size(); ++i) {
    const auto &dev = devices[i];
    if (!orgIndex.count(std::to_string(dev->orgId()))) continue;
    Node node = RADataObject::dataObjectWithName(dev->devName(), "", RADataObject::kCellVmsDevice,
                                                 getInVmsDeviceType(dev->devType()),
                                                 dev->vmsDeviceId(), alarm, keepLiving, "");
    node->onLine = root->onLine && dev->isOnline();
    node->containKeyword = matches(node->name) && dev->devType() != 0;
    node->selfDeviceId = dev->devId();
    if (ZQCameraListModel::inVmsDeviceInfoBeanInExistinginVmsDeviceInfoBeanList(
            dev, alarmFilterVmsToNvrList))
      node->setSelected(true);
    node->orgId = dev->orgId();
    devIndex[std::to_string(dev->devId())] = node;
    devNodes[i] = node;
  }
  // 5. Channels.
  const Channels &panes =
      cameraListTypeMode == ZQCameraListPurpose::AlarmFilter ? alarmFilterList : paneList();
  int prechecked = 0;
  for (const auto &chl : channels) {
    Node parent;
    Node device;
    if (chl->isCustomOrgChl()) {
      const auto it = orgIndex.find(std::to_string(chl->orgId()));
      if (it != orgIndex.end()) parent = it->second;
    } else {
      const auto it = devIndex.find(std::to_string(chl->devId()));
      if (it != devIndex.end()) {
        parent = device = it->second;
        chl->setDeviceType(device->deviceType);
      }
    }
    if (!parent) continue;
    Node node = RADataObject::dataObjectWithName(chl->chlName(), "", RADataObject::kCellChannel,
                                                 RADataObject::kDeviceChannel, vmsId, alarm,
                                                 keepLiving, chl->cameraThumFile());
    node->chlId = chl->chlId();
    node->onLine =
        chl->isCustomOrgChl() ? chl->isOnline() : root->onLine && device->onLine && chl->isOnline();
    ZQChannelInfoBean probe;
    probe.setDeviceId(vmsId);
    probe.channelDetailInfo()->setChannelIndex(chl->chlId());
    probe.channelDetailInfo()->setDVRType(2);
    probe.setPermission(chl->permission());
    for (const Channel &pane : panes) {
      if (!pane || !pane->isSame(probe)) continue;
      if (cameraListTypeMode != ZQCameraListPurpose::AlarmFilter) node->isLiving = true;
      if (!isCollectionStatus) {
        node->setSelected(true);
        ++prechecked;
      }
    }
    for (const Channel &held : existingChannelList)
      if (held && held->isSame(probe)) node->isSelectedInFavorites = true;
    node->containKeyword = matches(node->name);
    if (!isShowChannelByPermission(probe)) continue;
    parent->addChild(node);
    if (!chl->isCustomOrgChl()) continue;
    node->orgId = chl->orgId();
    node->makeCustomOrgRing();
    for (const auto &other : chl->allCustomOrgChlInfos()) {
      const auto org = orgIndex.find(std::to_string(other->orgId()));
      if (org == orgIndex.end()) continue;
      auto copy = std::make_shared<RADataObject>();
      copy->copyDataObject(*node);
      copy->children.clear();
      copy->selected = node->selected;
      copy->expand = node->expand;
      copy->favChlDevId = node->favChlDevId;
      copy->isCustomOrgRaChl = true;
      copy->orgId = other->orgId();
      node->insertIntoCustomOrgRing(copy);
      org->second->addChild(copy);
    }
  }
  // 6.
  if (!channels.empty() && prechecked == static_cast<int>(channels.size())) root->setSelected(true);
  // 7, 8. Recorders and encoders into their organisations, then each
  // camera's first channel in the camera's place.
  for (size_t i = 0; i < devices.size(); ++i) {
    const Node &node = devNodes[i];
    if (!node) continue;
    if (node->deviceType != RADataObject::kDeviceRecorder &&
        node->deviceType != RADataObject::kDeviceEncoder)
      continue;
    const auto org = orgIndex.find(std::to_string(devices[i]->orgId()));
    if (org == orgIndex.end()) continue;
    node->selfDeviceId = devices[i]->devId();
    node->deviceNetType = RADataObject::kNetInVms;
    org->second->addChild(node);
  }
  for (size_t i = 0; i < devices.size(); ++i) {
    const Node &node = devNodes[i];
    if (!node || node->deviceType != RADataObject::kDeviceCamera || !node->hasChild()) continue;
    const auto org = orgIndex.find(std::to_string(devices[i]->orgId()));
    if (org == orgIndex.end()) continue;
    Node first = node->children.front();
    node->removeChild(first);
    first->selfDeviceId = devices[i]->devId();
    first->isVmsUnderIPC = true;
    org->second->addChild(first);
  }
  // 9. Recorders without channels go again.
  for (size_t i = 0; i < devices.size(); ++i) {
    const Node &node = devNodes[i];
    if (!node || node->deviceType != RADataObject::kDeviceRecorder || node->hasChild()) continue;
    const auto org = orgIndex.find(std::to_string(devices[i]->orgId()));
    if (org != orgIndex.end()) org->second->removeChild(node);
  }
  // 10, 11.
  pruneEmptyOrganizations(root, orgIndex);
  return root->hasChild() ? root : childless();
}

#include "app/system/zq_in_vms_managers.h"

#include <algorithm>
#include <set>

ZQInVmsOrganizationInfoBeanManager &ZQInVmsOrganizationInfoBeanManager::sharedInstance() {
  static auto *store = new ZQInVmsOrganizationInfoBeanManager;
  return *store;
}

ZQInVmsChannelInfoManager &ZQInVmsChannelInfoManager::sharedInstance() {
  static auto *store = new ZQInVmsChannelInfoManager;
  return *store;
}

ZQInVmsDeviceInfoManager &ZQInVmsDeviceInfoManager::sharedInstance() {
  static auto *store = new ZQInVmsDeviceInfoManager(&ZQInVmsChannelInfoManager::sharedInstance());
  return *store;
}

void ZQInVmsDeviceInfoManager::sortInVmsdeviceInfoBeanList() {
  // The device lock, then the channel lock for the copy: never the other way.
  std::lock_guard<std::mutex> g(lock_);
  ZQInVmsChannelInfoManager &channels =
      channels_ ? *channels_ : ZQInVmsChannelInfoManager::sharedInstance();
  auto copy = channels.inVmsChannelInfoBeanList();
  for (const auto &device : list_) {
    if (device->devType() != 0) continue;
    std::string platform = device->vmsDeviceId();
    for (const auto &c : copy)
      if (c->vmsDeviceId() == platform && c->devId() == device->devId())
        device->setDevName(c->chlName());
  }
  list_ = ZQInVmsSortUtils::sortVms(list_);
}

ZQInVmsCloudDeviceInfoManager &ZQInVmsCloudDeviceInfoManager::sharedInstance() {
  static auto *store = new ZQInVmsCloudDeviceInfoManager;
  return *store;
}

std::vector<ZQInVmsCloudDeviceInfoManager::Ptr>
ZQInVmsCloudDeviceInfoManager::inVmsCloudDeviceInfoBeanListByVmsDeviceId(
    const std::string &v) const {
  std::vector<Ptr> out;
  for (const auto &r : list_)
    if (r->vmsDeviceId == v) out.push_back(r);
  return out;
}

void ZQInVmsCloudDeviceInfoManager::deleteInVmsCloudDeviceInfoBeanListByVmsDeviceId(
    const std::string &v) {
  std::erase_if(list_, [&](const Ptr &r) { return r->vmsDeviceId == v; });
}

ZQInVmsCloudDeviceInfoManager::Ptr
ZQInVmsCloudDeviceInfoManager::inVmsCloudDeviceInfoBeanByVmsDeviceId(const std::string &v,
                                                                     int32_t orgId) const {
  for (const auto &r : list_)
    if (r->vmsDeviceId == v && r->orgId == orgId) return r;
  return nullptr;
}

std::shared_ptr<ZQVmsOrganizationTreeNode> ZQVmsOrganizationTreeNode::initTreeNode(
    const std::string &name, int32_t sOrgId, int32_t pOrgId) {
  auto n = std::make_shared<ZQVmsOrganizationTreeNode>();
  n->nodeName = name;
  n->sOrgId = sOrgId;
  n->pOrgId = pOrgId;
  return n;
}

std::string ZQVmsOrganizationTreeNode::description() const {
  return "nodeName[" + nodeName + "] sOrgId[" + std::to_string(sOrgId) + "] pOrgId[" +
         std::to_string(pOrgId) + "] nodeDeep[" + std::to_string(nodeDeep) + "]";
}

void ZQVmsOrganizationTree::sortTree() {
  std::stable_sort(treeNodes.begin(), treeNodes.end(),
                   [](const auto &a, const auto &b) { return a->sOrgId < b->sOrgId; });
}

void ZQVmsOrganizationTree::calcTreeNodeDeep() {
  auto byId = [&](int32_t id) -> const ZQVmsOrganizationTreeNode * {
    for (const auto &n : treeNodes)
      if (n->sOrgId == id) return n.get();
    return nullptr;
  };
  for (const auto &node : treeNodes) {
    node->nodeDeep = 1;
    std::set<const ZQVmsOrganizationTreeNode *> passed{node.get()};
    const ZQVmsOrganizationTreeNode *at = node.get();
    while (at->pOrgId != 0) {
      const ZQVmsOrganizationTreeNode *parent = byId(at->pOrgId);
      if (!parent || !passed.insert(parent).second) break;
      ++node->nodeDeep;
      at = parent;
    }
  }
}

std::string ZQVmsOrganizationTree::description() const {
  std::string s = "(";
  for (const auto &n : treeNodes) s += "\n    " + n->description();
  return s + "\n)";
}

ZQVmsOrganizationInfoManager &ZQVmsOrganizationInfoManager::sharedInstance() {
  static auto *m = new ZQVmsOrganizationInfoManager;
  return *m;
}

void ZQVmsOrganizationInfoManager::addOrgTree(const std::shared_ptr<ZQVmsOrganizationTree> &t) {
  if (!t) return;
  std::lock_guard<std::mutex> g(lock_);
  OrgTree.push_back(t);
}

std::shared_ptr<ZQVmsOrganizationTree> ZQVmsOrganizationInfoManager::orgTreeByDeviceId(
    const std::string &deviceId) const {
  std::lock_guard<std::mutex> g(lock_);
  for (const auto &t : OrgTree)
    if (t->deviceId == deviceId) return t;
  return nullptr;
}

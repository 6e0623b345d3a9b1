#pragma once
// App-wide stores of the records of every video-management platform the user
// has: organisations, devices and channels. Each keeps one list (all
// platforms) and an index platform -> record id ("%d") -> record, both under
// one plain mutex; no operation calls another locking one of the same store.
// Lookups hand out the stored records themselves.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/system/zq_in_vms_beans.h"

template <class R>
class ZQInVmsStore {
 public:
  using Ptr = std::shared_ptr<R>;
  using List = std::vector<Ptr>;

  void add(const Ptr &r) {
    if (!r) return;
    std::lock_guard<std::mutex> g(lock_);
    addLocked(r);
  }
  void addList(const List &l) {
    std::lock_guard<std::mutex> g(lock_);
    for (const auto &r : l)
      if (r) addLocked(r);
  }
  List all() const {
    std::lock_guard<std::mutex> g(lock_);
    return list_;
  }
  void sort() {
    std::lock_guard<std::mutex> g(lock_);
    list_ = ZQInVmsSortUtils::sortVms(list_);
  }
  void removePlatform(const std::string &vmsDeviceId) {
    std::lock_guard<std::mutex> g(lock_);
    std::erase_if(list_, [&](const Ptr &r) { return r->vmsDeviceId() == vmsDeviceId; });
    index_.erase(vmsDeviceId);
  }
  List platform(const std::string &vmsDeviceId) const {
    std::lock_guard<std::mutex> g(lock_);
    List out;
    for (const auto &r : list_)
      if (r->vmsDeviceId() == vmsDeviceId) out.push_back(r);
    return out;
  }
  Ptr scan(const std::string &vmsDeviceId, int32_t id) const {
    std::lock_guard<std::mutex> g(lock_);
    for (const auto &r : list_)
      if (r->vmsDeviceId() == vmsDeviceId && r->recordId() == id) return r;
    return nullptr;
  }
  Ptr indexed(const std::string &vmsDeviceId, int32_t id) const {
    std::lock_guard<std::mutex> g(lock_);
    auto p = index_.find(vmsDeviceId);
    if (p == index_.end()) return nullptr;
    auto r = p->second.find(std::to_string(id));
    return r == p->second.end() ? nullptr : r->second;
  }

 protected:
  void addLocked(const Ptr &r) {
    list_.push_back(r);
    index_[r->vmsDeviceId()][std::to_string(r->recordId())] = r;
  }
  mutable std::mutex lock_;
  List list_;
  std::map<std::string, std::map<std::string, Ptr>> index_;
};

class ZQInVmsOrganizationInfoBeanManager : public ZQInVmsStore<ZQInVmsOrganizationBean> {
 public:
  static ZQInVmsOrganizationInfoBeanManager &sharedInstance();
  void addInVmsOrganization(const Ptr &r) { add(r); }
  void addInVmsOrganizationFromArray(const List &l) { addList(l); }
  List inVmsOrganizationInfoBeanList() const { return all(); }
  void sortInVmsOrganizationInfoBeanList() { sort(); }
  void deleteInVmsOrganizationInfoBeanListByVmsDeviceId(const std::string &v) { removePlatform(v); }
  List inVmsOrganizationInfoBeanListByVmsDeviceId(const std::string &v) const {
    return platform(v);
  }
  Ptr inVmsOrganizationInfoBeanByVmsDeviceId(const std::string &v, int32_t id) const {
    return scan(v, id);
  }
  Ptr inVmsOrganizationInfoBeanV2ByVmsDeviceId(const std::string &v, int32_t id) const {
    return indexed(v, id);
  }
};

class ZQInVmsChannelInfoManager : public ZQInVmsStore<ZQInVmsChannelInfoBean> {
 public:
  static ZQInVmsChannelInfoManager &sharedInstance();
  void addInVmsChannel(const Ptr &r) { add(r); }
  void addInVmsChannelFromArray(const List &l) { addList(l); }
  List inVmsChannelInfoBeanList() const { return all(); }
  void sortInVmsChannelInfoBeanList() { sort(); }
  void deleteInVmsChannelInfoBeanListByVmsDeviceId(const std::string &v) { removePlatform(v); }
  List inVmsChannelInfoBeanListByVmsDeviceId(const std::string &v) const { return platform(v); }
  Ptr inVmsChannelInfoBeanByVmsDeviceId(const std::string &v, int32_t id) const {
    return scan(v, id);
  }
  Ptr inVmsChannelInfoBeanV2ByVmsDeviceId(const std::string &v, int32_t id) const {
    return indexed(v, id);
  }
};

class ZQInVmsDeviceInfoManager : public ZQInVmsStore<ZQInVmsDeviceInfoBean> {
 public:
  static ZQInVmsDeviceInfoManager &sharedInstance();
  // The channel store the device sort names camera devices from.
  explicit ZQInVmsDeviceInfoManager(ZQInVmsChannelInfoManager *channels = nullptr)
      : channels_(channels) {}
  void addInVmsDevice(const Ptr &r) { add(r); }
  void addInVmsDeviceFromArray(const List &l) { addList(l); }
  List inVmsdeviceInfoBeanList() const { return all(); }
  // Devices of kind 0 first take the name of their (last) channel.
  void sortInVmsdeviceInfoBeanList();
  void deleteInVmsDeviceInfoBeanListByVmsDeviceId(const std::string &v) { removePlatform(v); }
  List inVmsdeviceInfoBeanListByVmsDeviceId(const std::string &v) const { return platform(v); }
  Ptr inVmsDeviceInfoBeanByVmsDeviceId(const std::string &v, int32_t id) const {
    return scan(v, id);
  }
  Ptr inVmsDeviceInfoBeanV2ByVmsDeviceId(const std::string &v, int32_t id) const {
    return indexed(v, id);
  }

 private:
  ZQInVmsChannelInfoManager *channels_;
};

// A platform's cloud-attached devices; its callers keep to one thread.
class ZQInVmsCloudDeviceInfoManager {
 public:
  using Ptr = std::shared_ptr<ZQInVmsCloudDeviceInfoBean>;
  static ZQInVmsCloudDeviceInfoManager &sharedInstance();
  void addInVmsCloudDevice(const Ptr &r) {
    if (r) list_.push_back(r);
  }
  void addInVmsCloudDeviceFromArray(const std::vector<Ptr> &l) {
    for (const auto &r : l) addInVmsCloudDevice(r);
  }
  std::vector<Ptr> &inVmsCloudDeviceInfoBeanList() { return list_; }
  std::vector<Ptr> inVmsCloudDeviceInfoBeanListByVmsDeviceId(const std::string &v) const;
  void deleteInVmsCloudDeviceInfoBeanListByVmsDeviceId(const std::string &v);
  Ptr inVmsCloudDeviceInfoBeanByVmsDeviceId(const std::string &v, int32_t orgId) const;

 private:
  std::vector<Ptr> list_;
};

struct ZQVmsOrganizationTreeNode {
  int32_t sOrgId = 0;
  int32_t pOrgId = 0;
  int32_t nodeDeep = 0;
  std::string nodeName;
  static std::shared_ptr<ZQVmsOrganizationTreeNode> initTreeNode(const std::string &name,
                                                                 int32_t sOrgId, int32_t pOrgId);
  std::string description() const;
};

struct ZQVmsOrganizationTree {
  std::vector<std::shared_ptr<ZQVmsOrganizationTreeNode>> treeNodes;
  std::string deviceId;
  ZQVmsOrganizationTree() = default;
  explicit ZQVmsOrganizationTree(std::vector<std::shared_ptr<ZQVmsOrganizationTreeNode>> nodes)
      : treeNodes(std::move(nodes)) {}
  void sortTree();
  // Depth 1 for a root, one more per parent step. The walk up stops at a
  // parent id no node has and at a parent already passed (a cycle).
  void calcTreeNodeDeep();
  std::string description() const;
};

class ZQVmsOrganizationInfoManager {
 public:
  static ZQVmsOrganizationInfoManager &sharedInstance();
  void addOrgTree(const std::shared_ptr<ZQVmsOrganizationTree> &t);
  std::shared_ptr<ZQVmsOrganizationTree> orgTreeByDeviceId(const std::string &deviceId) const;

 private:
  mutable std::mutex lock_;
  std::vector<std::shared_ptr<ZQVmsOrganizationTree>> OrgTree;
};

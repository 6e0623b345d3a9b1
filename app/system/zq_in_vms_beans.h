#pragma once
// What a video-management platform holds: organisations, the devices
// registered in them and their channels, each naming its platform by
// `vmsDeviceId`. Login flows fill them on background queues while screens
// read them: numbers and flags are atomics, texts and links sit behind the
// record's mutex and their getters copy.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/foundation/zq_record_props.h"

class ZQInVmsOrganizationBean {
  mutable std::mutex m_;

 public:
  ZQ_LOCKED_PROP(std::string, vmsDeviceId, setVmsDeviceId)
  ZQ_LOCKED_PROP(std::string, orgName, setOrgName)
  ZQ_ATOMIC_PROP(int32_t, parentOrgId, setParentOrgId, 0)
  ZQ_ATOMIC_PROP(int32_t, orgId, setOrgId, 0)

 public:
  int32_t recordId() const { return orgId(); }
  std::string sortName() const { return orgName(); }
  std::string description() const;
};

class ZQInVmsDeviceInfoBean {
  mutable std::mutex m_;

 public:
  ZQ_LOCKED_PROP(std::string, vmsDeviceId, setVmsDeviceId)
  ZQ_LOCKED_PROP(std::string, devName, setDevName)
  ZQ_LOCKED_PROP(std::string, devDescr, setDevDescr)
  ZQ_ATOMIC_PROP(int32_t, devId, setDevId, 0)
  ZQ_ATOMIC_PROP(int32_t, orgId, setOrgId, 0)
  ZQ_ATOMIC_PROP(int32_t, devType, setDevType, 0)
  ZQ_ATOMIC_PROP(int32_t, accessProtocol, setAccessProtocol, 0)
  ZQ_ATOMIC_PROP(int32_t, devStat, setDevStat, 0)

 public:
  // Network status as the settings store holds it (0: none).
  bool isOnline() const;
  bool isOnline(int64_t networkStatus) const { return networkStatus != 0 && devStat() == 1; }
  int32_t recordId() const { return devId(); }
  std::string sortName() const { return devName(); }
  std::string description() const;
};

class ZQInVmsChannelInfoBean : public std::enable_shared_from_this<ZQInVmsChannelInfoBean> {
  mutable std::mutex m_;

 public:
  ZQ_LOCKED_PROP(std::string, vmsDeviceId, setVmsDeviceId)
  ZQ_LOCKED_PROP(std::string, chlName, setChlName)
  ZQ_LOCKED_PROP(std::string, cameraThumFile, setCameraThumFile)
  ZQ_ATOMIC_PROP(int32_t, devId, setDevId, 0)
  ZQ_ATOMIC_PROP(int32_t, chlId, setChlId, 0)
  ZQ_ATOMIC_PROP(int32_t, chlIndex, setChlIndex, 0)
  ZQ_ATOMIC_PROP(int32_t, chlStat, setChlStat, 0)
  ZQ_ATOMIC_PROP(int32_t, orgId, setOrgId, 0)
  ZQ_ATOMIC_PROP(uint64_t, deviceType, setDeviceType, 0)
  ZQ_ATOMIC_PROP(int32_t, permission, setPermission, 0)
  ZQ_ATOMIC_PROP(bool, isSupportPTZ, setIsSupportPTZ, false)
  ZQ_ATOMIC_PROP(bool, allowDistribution, setAllowDistribution, false)
  ZQ_ATOMIC_PROP(int32_t, countURL, setCountURL, 0)
  ZQ_ATOMIC_PROP(bool, isCustomOrgChl, setIsCustomOrgChl, false)

 public:
  // Ring of the records of one channel in several custom organisations. The
  // first record (the one in the lists) owns the copies `linkIntoCustomOrg`
  // makes: each such link to the next member owns it except the one that
  // closes the ring back to the first. Links to the previous member, and
  // links set through the setters, never own.
  std::shared_ptr<ZQInVmsChannelInfoBean> customOrgChlHead() const;
  std::shared_ptr<ZQInVmsChannelInfoBean> customOrgChlNext() const;
  void setCustomOrgChlHead(const std::shared_ptr<ZQInVmsChannelInfoBean> &r);
  void setCustomOrgChlNext(const std::shared_ptr<ZQInVmsChannelInfoBean> &r);

  // The other members of the ring, in link order.
  std::vector<std::shared_ptr<ZQInVmsChannelInfoBean>> allCustomOrgChlInfos() const;
  // Places the channel in one more custom organisation: the first time it
  // becomes a ring of one and true is answered (the caller lists it); after
  // that a copy for `orgId` joins the ring right after this record.
  bool linkIntoCustomOrg(int32_t orgId);
  // Every field but the two links.
  std::shared_ptr<ZQInVmsChannelInfoBean> copyWithoutLinks() const;

  bool isOnline() const;
  bool isOnline(int64_t networkStatus) const { return networkStatus != 0 && chlStat() == 1; }
  int32_t recordId() const { return chlId(); }
  std::string sortName() const { return chlName(); }
  std::string description() const;

 private:
  std::weak_ptr<ZQInVmsChannelInfoBean> head_;
  // Owning unless it closes the ring (then only `nextWeak_` is set).
  std::shared_ptr<ZQInVmsChannelInfoBean> next_;
  std::weak_ptr<ZQInVmsChannelInfoBean> nextWeak_;
  bool placed_ = false;
};

struct ZQInVmsCloudDeviceInfoBean {
  std::string vmsDeviceId;
  std::string devIpAddr;
  std::string devUserName;
  std::string devName;
  std::string devModel;
  std::string devSerialNum;
  int32_t orgId = 0;
  int32_t devPort = 0;
  std::string description() const;
};

// The one name order of platform lists: the common ideographs U+4E00 to
// U+9FA5 by their pinyin reading, everything else by a fixed code order.
struct ZQInVmsSortUtils {
  // <0, 0, >0 for a before, equal to, after b (names as UTF-8).
  static int compareNames(const std::string &a, const std::string &b);
  // The lowercase, toneless reading of one character (ü written v).
  static std::string pinyinOf(char16_t unit);
  template <class R>
  static std::vector<std::shared_ptr<R>> sortVms(std::vector<std::shared_ptr<R>> list) {
    std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) {
      return compareNames(a->sortName(), b->sortName()) < 0;
    });
    return list;
  }
};

// ZQTalvexSDK: the platform's tree -- organisations (all, or a restricted
// user's own), the channel ids of an organisation, managed devices, cloud
// devices and video channels with their distribution entries.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/facade/zq_facade_support.h"
#include "app/facade/zq_talvex_sdk_platform.h"
#include "app/foundation/zq_shown_name.h"
#include "app/system/qmtk_file_util.h"
#include "sdk/api/talvex_config_api.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/api/talvex_sdk_api2.h"

namespace {

using zqfacade::fieldText;
using zqfacade::format;

// The SDK's answer when the caller's id array is missing or too small.
constexpr int32_t kNeedMoreRoom = 130;
// Room for at most this many channel ids of one organisation: the count
// comes from the platform and is not trusted with an allocation of any size.
constexpr int32_t kMaxOrgChannels = 65536;
// The organisation kind a restricted user's own organisations have.
constexpr int32_t kCustomOrgType = 2;
// The same id is used twice in the custom organisation query: as the parent given to top-level
// organisations and as the id of the root bean appended there. The two uses must agree, or those
// organisations would point at a parent that is not in the list.
constexpr int32_t kRootOrgId = 1;

// N is deduced from the array, so the bound passed to fieldText is the field's own size. A plain
// pointer does not compile here, which rules out a wrong length.
template <size_t N>
std::string textOf(const char (&field)[N]) {
  return fieldText(field, N);
}

// Shared by both organisation queries. Id and parent id are copied as the platform reports them;
// the custom query rewrites the parent afterwards where it has to.
std::shared_ptr<ZQInVmsOrganizationBean> orgBean(const std::string &platform,
                                                 const tagstTALVEXOrgDetailInfo &rec) {
  auto org = std::make_shared<ZQInVmsOrganizationBean>();
  org->setVmsDeviceId(platform);
  org->setOrgName(zqtext::zqShownDeviceName(textOf(rec.szName)));
  org->setOrgId(rec.dwID);
  org->setParentOrgId(rec.dwPID);
  return org;
}

// Tested against a record's dwType, so devices of type 1, 3, 6 or 7 are left out. The type shown
// to the app comes from dwSubType instead, through deviceTypeOfSubType.
bool isListedDeviceType(int32_t type) {
  return type == 0 || type == 2 || type == 4 || type == 5 || type == 8;
}

}  // namespace

// Not the identity even for small values: 0 and 1 trade places, 4 stays 4 and 5 becomes 2.
// Sub-types without a case, such as 2 and 3, end up as 6.
int32_t ZQTalvexSDK::deviceTypeOfSubType(int32_t subType) {
  switch (subType) {
    case 0: return 1;
    case 1: return 0;
    case 4: return 4;
    case 5: return 2;
    default: return 6;
  }
}

// Walks the find handle until the SDK has no further record. A null device and a find that could
// not be opened both give an empty list.
ZQTalvexSDK::Orgs ZQTalvexSDK::inVmsOrganizationListBydeviceInfo(const Device &device) {
  Orgs out;
  if (!device) return out;
  const std::string platform = device->deviceId();
  tagstTALVEXOrgFindCond cond{};
  void *find = TALVEX_FindOrgInfoList(device->userId2(), &cond);
  tagstTALVEXOrgDetailInfo rec{};
  while (find && TALVEX_FindNextOrgInfo(find, &rec)) {
    out.push_back(orgBean(platform, rec));
    // Cleared after each record, so a field the SDK leaves unwritten cannot show the previous
    // organisation's value.
    rec = {};
  }
  TALVEX_FindCloseOrgInfo(find);
  return out;
}

// Runs one find for each organisation id in the user's rights and keeps the custom ones. The empty
// list stands for several cases at once: a null device, a user name containing "admin", a failed
// rights query, or no custom organisation found.
ZQTalvexSDK::Orgs ZQTalvexSDK::inVmsCustomOrgByDeviceInfo(const Device &device) {
  if (!device) return {};
  // Administrators see the whole tree; the platform enforces the rights.
  if (device->getDeviceUserName().find("admin") != std::string::npos) return {};
  void *login = device->userId2();
  tagTALVEXUserRightList rights{};
  if (!TALVEX_GetCurrentUserRightList(login, &rights)) {
    zqfacade::log(format("[QueryVmsCustomOrg][TALVEX_GetCurrentUserRightList][error:%d]",
                         TALVEX_GetLastError()));
    return {};
  }
  const std::string platform = device->deviceId();
  // The count comes from the platform, so it is held to the length of audwOrgIDs: a negative count
  // skips the loop, and a too large one cannot read past the array.
  const int32_t orgCount = std::clamp<int32_t>(rights.dwOrgNum, 0, std::size(rights.audwOrgIDs));
  Orgs out;
  for (int32_t i = 0; i < orgCount; ++i) {
    tagstTALVEXOrgFindCond cond{};
    cond.dwQueryMode = 0;
    cond.udwRootID = rights.audwOrgIDs[i];
    void *find = TALVEX_FindOrgInfoList(login, &cond);
    tagstTALVEXOrgDetailInfo rec{};
    while (find && TALVEX_FindNextOrgInfo(find, &rec)) {
      // Records of other kinds are skipped, but the loop still clears rec for them before the next
      // read.
      if (rec.dwType == kCustomOrgType) {
        auto org = orgBean(platform, rec);
        // Top-level organisations hang under the root added below.
        if (rec.dwPID == 0) org->setParentOrgId(kRootOrgId);
        out.push_back(org);
      }
      rec = {};
    }
    TALVEX_FindCloseOrgInfo(find);
  }
  // Checked before the root is added, so a user without custom organisations gets an empty list
  // and not a lone root.
  if (out.empty()) return {};
  // This root is made here, not read from the platform, and goes last in the list. For example, an
  // organisation 7 reported with parent 0 is listed under parent 1, and the root is listed as id 1
  // with parent 0.
  auto root = std::make_shared<ZQInVmsOrganizationBean>();
  root->setVmsDeviceId(platform);
  root->setOrgName("root");
  root->setOrgId(kRootOrgId);
  root->setParentOrgId(0);
  out.push_back(root);
  return out;
}

// Asks twice: the first call has no array and only learns the count, the second fills an array of
// that size. The too-small answer to the first call is therefore expected and does not end the
// query.
std::vector<int32_t> ZQTalvexSDK::inVmscustomOrgChlIDsByDeviceInfo(const Device &device,
                                                                   int32_t orgID) {
  if (!device) return {};
  void *login = device->userId2();
  tagTALVEXOrgChnShortInfo info{};
  info.dwOrgID = orgID;
  if (!TALVEX_GetOrgChnInfo(login, orgID, &info) && TALVEX_GetLastError() != kNeedMoreRoom) {
    zqfacade::log(format("[QueryVmsCustomOrg][TALVEX_GetOrgChnInfo][Fir][orgID:%d][error:%d]",
                         orgID, TALVEX_GetLastError()));
    return {};
  }
  // A larger count than the cap gets the capped room; the SDK then refuses
  // with its too-small answer, logged below.
  const int32_t room = std::clamp(info.dwNum, 0, kMaxOrgChannels);
  // Reached when the organisation has no channels or the reported count is negative; the second
  // call is then not needed.
  if (room == 0) return {};
  // The SDK writes through a raw pointer into this vector, so it must keep its size and stay alive
  // until the second call has returned.
  std::vector<uint32_t> ids(static_cast<size_t>(room));
  info.dwOrgID = orgID;
  // dwNum carries the room in and the number of ids out, so it has to be set again before the
  // second call.
  info.dwNum = room;
  info.pudwChannelIDs = ids.data();
  if (!TALVEX_GetOrgChnInfo(login, orgID, &info)) {
    zqfacade::log(format("[QueryVmsCustomOrg][TALVEX_GetOrgChnInfo][Sec][orgID:%d][error:%d]",
                         orgID, TALVEX_GetLastError()));
    return {};
  }
  // The channel count can change between the two calls. If the first said 40 and the second says
  // 38, 38 ids are returned; an answer of 45 is cut to the 40 that ids holds.
  const int32_t n = std::clamp(info.dwNum, 0, room);
  std::vector<int32_t> out;
  out.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) out.push_back(static_cast<int32_t>(ids[i]));
  return out;
}

// The given type goes to the SDK as part of the query, and isListedDeviceType then filters what
// comes back, so both limits apply.
std::vector<std::shared_ptr<ZQInVmsDeviceInfoBean>> ZQTalvexSDK::inVmsDeviceInfoListBydeviceInfo(
    const Device &device, int32_t type) {
  std::vector<std::shared_ptr<ZQInVmsDeviceInfoBean>> out;
  if (!device) return out;
  const std::string platform = device->deviceId();
  void *find = TALVEX_FindDevList(device->userId2(), static_cast<uint32_t>(type));
  // No sub-records are asked for: the pointers stay null.
  tagstTALVEXDeviceBasicInfo rec{};
  while (find && TALVEX_FindNextDevInfo(find, &rec)) {
    if (isListedDeviceType(rec.dwType)) {
      auto d = std::make_shared<ZQInVmsDeviceInfoBean>();
      d->setVmsDeviceId(platform);
      d->setDevName(zqtext::zqShownDeviceName(textOf(rec.szName)));
      d->setDevDescr(textOf(rec.szDescription));
      d->setOrgId(rec.dwOrgID);
      d->setDevId(rec.dwDevID);
      d->setAccessProtocol(rec.dwAccessProtocol);
      d->setDevType(deviceTypeOfSubType(rec.dwSubType));
      // Status is reduced to two values: 1 stays 1, and other platform values become 0.
      d->setDevStat(rec.dwStatus == 1 ? 1 : 0);
      out.push_back(d);
    }
    // Stands outside the type check so that the PIN of a skipped record is wiped too. The PIN is
    // not copied into the bean.
    zqfacade::wipe(rec.szPIN, sizeof rec.szPIN);
    rec = {};
  }
  TALVEX_FindCloseDevInfo(find);
  return out;
}

// Turns each cloud record into a bean, with no type filter or status mapping as for the managed
// devices.
std::vector<std::shared_ptr<ZQInVmsCloudDeviceInfoBean>>
ZQTalvexSDK::inVmsCloudDeviceInfoListBydeviceInfo(const Device &device) {
  std::vector<std::shared_ptr<ZQInVmsCloudDeviceInfoBean>> out;
  if (!device) return out;
  const std::string platform = device->deviceId();
  void *find = TALVEX_FindCloudDevListEx(device->userId2());
  tagTALVEXCloudDevInfo rec{};
  while (find && TALVEX_FindNextCloudDevInfoEx(find, &rec)) {
    auto d = std::make_shared<ZQInVmsCloudDeviceInfoBean>();
    d->vmsDeviceId = platform;
    d->devIpAddr = textOf(rec.szDevIP);
    d->devUserName = textOf(rec.szDevUserName);
    d->devName = zqtext::zqShownDeviceName(textOf(rec.szDevName));
    d->devModel = textOf(rec.szDevModel);
    d->devSerialNum = textOf(rec.szDevSN);
    d->orgId = rec.dwOrgID;
    d->devPort = rec.dwDevPort;
    out.push_back(d);
    rec = {};
  }
  TALVEX_FindCloseCloudDevListEx(find);
  return out;
}

// Works in two passes: the first builds a bean for each channel, the second walks the distribution
// entries and marks the beans they belong to. The channel find stays open until both are done.
std::vector<std::shared_ptr<ZQInVmsChannelInfoBean>> ZQTalvexSDK::inVmsChannelInfoListBydeviceInfo(
    const Device &device) {
  std::vector<std::shared_ptr<ZQInVmsChannelInfoBean>> out;
  if (!device) return out;
  void *login = device->userId2();
  const std::string platform = device->deviceId();
  // Only the path is put together; nothing here checks that the picture exists. Channel 1003 of
  // platform P1 gets CameraThumb/P1/1003.jpg under the documents folder.
  const std::string thumbs = QMTKFileUtil::documentsPath() + "/CameraThumb/" + platform + "/";
  void *find = TALVEX_FindDevChnList(login, 0, 0);
  tagstTALVEXDevChnEncodeInfo rec{};
  while (find && TALVEX_FindNextDevChn(find, &rec, sizeof rec)) {
    auto c = std::make_shared<ZQInVmsChannelInfoBean>();
    c->setVmsDeviceId(platform);
    c->setChlName(zqtext::zqShownDeviceName(textOf(rec.szName)));
    c->setDevId(rec.dwDevID);
    c->setOrgId(rec.dwOrgID);
    c->setChlIndex(rec.dwChlIndex);
    c->setChlId(rec.dwChannelID);
    c->setPermission(static_cast<int32_t>(rec.udwPermission));
    c->setIsSupportPTZ(rec.bPtzSupport);
    c->setCameraThumFile(thumbs + std::to_string(rec.dwChannelID) + ".jpg");
    c->setChlStat(rec.dwStatus == 1 ? 1 : 0);
    out.push_back(c);
    rec = {};
  }
  if (!out.empty()) {
    void *cdn = TALVEX_FindCDNChlList(login);
    // Once the distribution list opens, channels start as not offered, and only one with an entry
    // can become offered. If the list cannot be opened, the beans keep the value they were created
    // with.
    if (cdn)
      for (auto &c : out) c->setAllowDistribution(false);
    tagstTALVEXCDNChnInfo entry{};
    while (cdn && TALVEX_FindNextCDNChlInfo(cdn, &entry)) {
      auto it = std::find_if(out.begin(), out.end(), [&](const auto &c) {
        return c->chlId() == static_cast<int32_t>(entry.udwID);
      });
      if (it != out.end()) {
        auto &c = *it;
        // Entries of one channel add up: from a count of 0, an entry without a stream URL leaves
        // it at 0 and the channel is offered, while one with a URL makes it 1 and the channel is
        // not. Entries whose id matches no bean are ignored.
        if (!textOf(entry.szStreamURL).empty()) c->setCountURL(c->countURL() + 1);
        // A channel the platform already distributes is not offered again.
        c->setAllowDistribution(c->countURL() == 0);
      }
      entry = {};
    }
    zqfacade::log(format("[VMSQuery][Chl][VMSName:%s][FindNextCDNChlInfo][result:%s]",
                         device->getDeviceName().c_str(), "NO"));
    TALVEX_FindCloseCDNChlInfo(cdn);
  }
  TALVEX_FindCloseDevChn(find);
  return out;
}

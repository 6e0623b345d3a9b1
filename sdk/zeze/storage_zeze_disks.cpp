// The storage family's disks: the local and RAID disk lists, the storage
// containers of every kind, the health of one disk and the RAID switch.
#include <cstddef>
#include <cstring>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_storage_records.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr ZezeField kHDDFields[] = {
    ZEZE_FIELD(tagstTALVEXHDDInfo, udwID, "ID", UInt32),
    ZEZE_FIELD(tagstTALVEXHDDInfo, udwType, "Type", UInt32),
    ZEZE_FIELD(tagstTALVEXHDDInfo, udwWorkMode, "WorkMode", UInt32),
    ZEZE_FIELD(tagstTALVEXHDDInfo, udwTotalCapacity, "TotalCapacity", UInt32),
    ZEZE_FIELD(tagstTALVEXHDDInfo, szRAIDName, "RAIDName", Text),
    ZEZE_FIELD(tagstTALVEXHDDInfo, udwStatus, "Status", UInt32),
    ZEZE_FIELD(tagstTALVEXHDDInfo, szManufacturer, "Manufacturer", Text),
};
constexpr ZezeTable kHDD{kHDDFields, sizeof(tagstTALVEXHDDInfo)};

constexpr ZezeField kContainerFields[] = {
    ZEZE_FIELD(tagstTALVEXContainerInfo, udwID, "ID", UInt32),
    ZEZE_FIELD(tagstTALVEXContainerInfo, udwRemainCapacity, "RemainCapacity", UInt32),
    ZEZE_FIELD(tagstTALVEXContainerInfo, udwTotalCapacity, "TotalCapacity", UInt32),
    ZEZE_FIELD(tagstTALVEXContainerInfo, szManufacturer, "Manufacturer", Text),
    ZEZE_FIELD(tagstTALVEXContainerInfo, udwStatus, "Status", UInt32),
    ZEZE_FIELD(tagstTALVEXContainerInfo, udwProperty, "Property", UInt32),
    ZEZE_FIELD(tagstTALVEXContainerInfo, udwFormatProgress, "FormatProgress", UInt32),
    ZEZE_FIELD(tagstTALVEXContainerInfo, udwGroupID, "GroupID", UInt32),
    ZEZE_FIELD(tagstTALVEXContainerInfo, udwTemperature, "Temperature", UInt32),
};
constexpr ZezeTable kContainer{kContainerFields, sizeof(tagstTALVEXContainerInfo)};

constexpr ZezeField kAddrContainerFields[] = {
    ZEZE_FIELD(tagstTALVEXAddrContainerInfo, udwID, "ID", UInt32),
    ZEZE_FIELD(tagstTALVEXAddrContainerInfo, udwRemainCapacity, "RemainCapacity", UInt32),
    ZEZE_FIELD(tagstTALVEXAddrContainerInfo, udwTotalCapacity, "TotalCapacity", UInt32),
    ZEZE_FIELD(tagstTALVEXAddrContainerInfo, udwAddressType, "AddressType", UInt32),
    ZEZE_FIELD(tagstTALVEXAddrContainerInfo, szIPAddress, "IPAddress", Text),
    ZEZE_FIELD(tagstTALVEXAddrContainerInfo, szPath, "Path", Text),
    ZEZE_FIELD(tagstTALVEXAddrContainerInfo, udwUsageType, "UsageType", UInt32),
    ZEZE_FIELD(tagstTALVEXAddrContainerInfo, udwStatus, "Status", UInt32),
    ZEZE_FIELD(tagstTALVEXAddrContainerInfo, udwProperty, "Property", UInt32),
    ZEZE_FIELD(tagstTALVEXAddrContainerInfo, udwFormatProgress, "FormatProgress", UInt32),
    ZEZE_FIELD(tagstTALVEXAddrContainerInfo, udwGroupID, "GroupID", UInt32),
};
constexpr ZezeTable kAddrContainer{kAddrContainerFields, sizeof(tagstTALVEXAddrContainerInfo)};

constexpr ZezeField kSmartAttrFields[] = {
    ZEZE_FIELD(tagstTALVEXHDDSmartAttrInfo, udwAttributeID, "AttributeID", UInt32),
    ZEZE_FIELD(tagstTALVEXHDDSmartAttrInfo, szAttributeName, "AttributeName", Text),
    ZEZE_FIELD(tagstTALVEXHDDSmartAttrInfo, udwStatus, "Status", UInt32),
    ZEZE_FIELD(tagstTALVEXHDDSmartAttrInfo, udwHex, "Hex", UInt32),
    ZEZE_FIELD(tagstTALVEXHDDSmartAttrInfo, udwThresh, "Thresh", UInt32),
    ZEZE_FIELD(tagstTALVEXHDDSmartAttrInfo, udwCurrentValue, "CurrentValue", UInt32),
    ZEZE_FIELD(tagstTALVEXHDDSmartAttrInfo, udwWorstValue, "WorstValue", UInt32),
    ZEZE_FIELD(tagstTALVEXHDDSmartAttrInfo, udwActualValue, "ActualValue", UInt32),
};
constexpr ZezeTable kSmartAttr{kSmartAttrFields, sizeof(tagstTALVEXHDDSmartAttrInfo)};

// The device spells "CheckPrograss" so.
constexpr ZezeField kSmartFields[] = {
    ZEZE_FIELD(tagstTALVEXHDDSmartInfo, szManufacturer, "Manufacturer", Text),
    ZEZE_FIELD(tagstTALVEXHDDSmartInfo, szDeviceModel, "DeviceModel", Text),
    ZEZE_FIELD(tagstTALVEXHDDSmartInfo, szFirmware, "Firmware", Text),
    ZEZE_FIELD(tagstTALVEXHDDSmartInfo, udwTemperature, "Temperature", UInt32),
    ZEZE_FIELD(tagstTALVEXHDDSmartInfo, udwUsedDays, "UsedDays", UInt32),
    ZEZE_FIELD(tagstTALVEXHDDSmartInfo, udwHealthAssessment, "HealthAssessment", UInt32),
    ZEZE_FIELD(tagstTALVEXHDDSmartInfo, bCheckResult, "CheckResult", Flag),
    ZEZE_FIELD(tagstTALVEXHDDSmartInfo, udwCheckProgress, "CheckPrograss", UInt32),
    ZEZE_FIELD(tagstTALVEXHDDSmartInfo, udwCheckStatus, "CheckStatus", UInt32),
    ZEZE_FIELD(tagstTALVEXHDDSmartInfo, udwCheckType, "CheckType", UInt32),
};
constexpr ZezeTable kSmart{kSmartFields, sizeof(tagstTALVEXHDDSmartInfo)};

constexpr ZezeField kCheckFields[] = {
    ZEZE_FIELD(tagstTALVEXHDDSmartCheckCfg, udwCheckType, "Type", UInt32),
};
constexpr ZezeTable kCheck{kCheckFields, sizeof(tagstTALVEXHDDSmartCheckCfg)};

constexpr ZezeField kRAIDFields[] = {
    ZEZE_FIELD(tagstTALVEXRAIDStatus, bEnabled, "Enabled", Flag),
};
constexpr ZezeTable kRAID{kRAIDFields, sizeof(tagstTALVEXRAIDStatus)};

// The count members of the container list, one per kind.
struct ContainerCounts {
  uint32_t localHDD, sd, array, cabinet1, cabinet2, nas, esata, ipsan;
};
constexpr ZezeField kContainerCountsFields[] = {
    ZEZE_FIELD(ContainerCounts, localHDD, "LocalHDDNum", UInt32),
    ZEZE_FIELD(ContainerCounts, sd, "SDNum", UInt32),
    ZEZE_FIELD(ContainerCounts, array, "ArrayNum", UInt32),
    ZEZE_FIELD(ContainerCounts, cabinet1, "ExtendCabinet1HDDNum", UInt32),
    ZEZE_FIELD(ContainerCounts, cabinet2, "ExtendCabinet2HDDNum", UInt32),
    ZEZE_FIELD(ContainerCounts, nas, "NASNum", UInt32),
    ZEZE_FIELD(ContainerCounts, esata, "eSATANum", UInt32),
    ZEZE_FIELD(ContainerCounts, ipsan, "IPSANNum", UInt32),
};
constexpr ZezeTable kContainerCounts{kContainerCountsFields, sizeof(ContainerCounts)};

// A reply's "Num".
struct Num {
  uint32_t num;
};
constexpr ZezeField kNumFields[] = {ZEZE_FIELD(Num, num, "Num", UInt32)};
constexpr ZezeTable kNum{kNumFields, sizeof(Num)};

// One container kind of the container list: where its count and entries
// live in the record and how a reply names them.
struct ContainerKind {
  size_t countMember;  // its count in ContainerCounts
  const char *arrayKey;
  size_t countOffset;
  size_t arrayOffset;
  size_t capacity;
  const ZezeTable *entry;
  const char *absentLine;  // logged with the count and the array's address
  // IP SAN: the count follows the entries the list holds, not the count
  // member, and is never left above them.
  bool countFromList;
};

#define CONTAINER_KIND(count, arr, countKey, arrayKey, table, line, fromList) \
  ContainerKind {                                                             \
    offsetof(ContainerCounts, countKey), arrayKey,                            \
        offsetof(tagstTALVEXStorageContainerInfoList, count),                 \
        offsetof(tagstTALVEXStorageContainerInfoList, arr),                   \
        sizeof(tagstTALVEXStorageContainerInfoList::arr) /                    \
            sizeof(tagstTALVEXStorageContainerInfoList::arr[0]),              \
        &table, line, fromList                                                \
  }

const ContainerKind kContainerKinds[] = {
    CONTAINER_KIND(udwLocalHDDNum, astLocalHDD, localHDD, "LocalHDDList", kContainer,
                   "Local HDD Info,udwSize: %d,pJsDataArray: %p", false),
    CONTAINER_KIND(udwSDNum, astSD, sd, "SDList", kContainer,
                   "SD Info,udwSize: %d,pJsDataArray: %p", false),
    CONTAINER_KIND(udwArrayNum, astArray, array, "ArrayList", kContainer,
                   "Array Info,udwSize: %d,pJsDataArray: %p", false),
    CONTAINER_KIND(udwExtendCabinet1HDDNum, astExtendCabinet1HDD, cabinet1, "ExtendCabinet1HDDList",
                   kContainer, "Extend Cabinet1 Info,udwSize: %d,pJsDataArray: %p", false),
    // The second cabinet's array has no digit in its name.
    CONTAINER_KIND(udwExtendCabinet2HDDNum, astExtendCabinet2HDD, cabinet2, "ExtendCabinetHDDList",
                   kContainer, "extend Cabinet2 Info,udwSize: %d,pJsDataArray: %p", false),
    CONTAINER_KIND(udwNASNum, astNAS, nas, "NASList", kAddrContainer,
                   "NAS Info,udwSize: %d,pJsDataArray: %p", false),
    CONTAINER_KIND(udweSATANum, asteSATA, esata, "eSATAList", kAddrContainer,
                   "eSATA Info,udwSize: %d,pJsDataArray: %p ", false),
    CONTAINER_KIND(udwIPSANNum, astIPSAN, ipsan, "IPSANList", kAddrContainer,
                   "IPSAN Info,udwIPSANNum: %d,pJsDataArray: %p ", true),
};

size_t smaller(size_t a, size_t b) { return a < b ? a : b; }

// Fills entries 0 to n-1 of the array at `array` from the items of `list`.
void fillEntries(const cJSON *list, const ZezeTable &entry, unsigned char *array, size_t n) {
  size_t i = 0;
  for (const cJSON *item = list->child; item != nullptr && i < n; item = item->next, ++i) {
    zezeReadFields(item, entry, array + i * entry.recordSize);
  }
}

void readContainerKind(const cJSON *data, const ContainerCounts &counts, const ContainerKind &kind,
                       tagstTALVEXStorageContainerInfoList &rec) {
  auto *base = reinterpret_cast<unsigned char *>(&rec);
  uint32_t &count = *reinterpret_cast<uint32_t *>(base + kind.countOffset);
  const uint32_t num = *reinterpret_cast<const uint32_t *>(
      reinterpret_cast<const unsigned char *>(&counts) + kind.countMember);
  const cJSON *list = zezeMember(data, kind.arrayKey);
  if (num == 0 || !cJSON_IsArray(list)) {
    SDK_LOG_AS(4, "getStorageContainerInfoList", kind.absentLine, static_cast<int>(num),
               static_cast<const void *>(list));
    if (kind.countFromList) count = 0;  // no entry of this reply stands behind any count
    return;
  }
  const size_t size = arrayLength(list);
  const size_t n = kind.countFromList ? smaller(size, kind.capacity)
                                      : smaller(smaller(num, kind.capacity), size);
  count = static_cast<uint32_t>(n);
  fillEntries(list, *kind.entry, base + kind.arrayOffset, n);
}

int readDiskList(const char *fn, const cJSON *data, const char *arrayKey,
                 tagstTALVEXHDDInfoList &rec) {
  Num count{};
  zezeRead(data, kNum, count);
  const uint32_t num = count.num;
  if (num == 0) {
    SDK_LOG_AS(4, fn, "%s Num is NULL", arrayKey);
    return kZezeNothingFound;
  }
  const cJSON *list = zezeMember(data, arrayKey);
  if (!cJSON_IsArray(list)) {
    SDK_LOG_AS(4, fn, "%s is NULL", arrayKey);
    return kZezeJsonError;
  }
  const size_t n =
      smaller(smaller(num, TALVEX_MAX_HDD_NUM), static_cast<size_t>(arrayLength(list)));
  rec.udwNum = static_cast<uint32_t>(n);
  fillEntries(list, kHDD, reinterpret_cast<unsigned char *>(rec.astHDDInfo), n);
  return kZezeOk;
}

}  // namespace

// ---- disk lists and containers ----------------------------------------------------------

int32_t CStorageZEZE::getHDDInfoList(tagstTALVEXHDDInfoList *pstHDDList) {
  if (pstHDDList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Storage/Containers/HDD"}, reply);
  if (rc != kZezeOk) return rc;
  return readDiskList(__func__, reply.data, "LocalHDDList", *pstHDDList);
}

int32_t CStorageZEZE::getRAIDHDDInfoList(tagstTALVEXHDDInfoList *pstHDDList) {
  if (pstHDDList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Storage/Containers/RAID/HDD"}, reply);
  if (rc != kZezeOk) return rc;
  return readDiskList(__func__, reply.data, "RAIDHDDList", *pstHDDList);
}

// A kind the reply lacks keeps what the caller's record held.
int32_t CStorageZEZE::getStorageContainerInfoList(
    tagstTALVEXStorageContainerInfoList *pstContainerList) {
  if (pstContainerList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Storage/Containers/DetailInfos"}, reply);
  if (rc != kZezeOk) return rc;
  ContainerCounts counts{};
  zezeRead(reply.data, kContainerCounts, counts);
  for (const ContainerKind &kind : kContainerKinds) {
    readContainerKind(reply.data, counts, kind, *pstContainerList);
  }
  return kZezeOk;
}

// ---- disk health ---------------------------------------------------------------------------

int32_t CStorageZEZE::getHDDSmartInfo(tagstTALVEXHDDSmartInfo *pstSmartInfo) {
  if (pstSmartInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get,
       formatText("/ZEZE/V1.0/Storage/Containers/%u/SmartInfo", pstSmartInfo->udwContainerID)},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kSmart, *pstSmartInfo);
  Num count{};
  zezeRead(reply.data, kNum, count);
  const uint32_t num = count.num;
  const cJSON *list = zezeMember(reply.data, "SmartDetailsInfoList");
  if (num == 0 || !cJSON_IsArray(list)) {
    SDK_LOG(4, "Smart Details Info, Num: %d,pJsDataArray: %p ", static_cast<int>(num),
            static_cast<const void *>(list));
    return kZezeOk;
  }
  const size_t n =
      smaller(smaller(num, TALVEX_MAX_SMART_ATTR_NUM), static_cast<size_t>(arrayLength(list)));
  pstSmartInfo->udwAttrNum = static_cast<uint32_t>(n);
  fillEntries(list, kSmartAttr, reinterpret_cast<unsigned char *>(pstSmartInfo->astAttr), n);
  return kZezeOk;
}

int32_t CStorageZEZE::setHDDSmartCheckInfo(tagstTALVEXHDDSmartCheckCfg *pstCheckCfg) {
  if (pstCheckCfg == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kCheck, *pstCheckCfg);
  return zezeRun(
      *this, {__func__, ZezeVerb::Put,
              formatText("/ZEZE/V1.0/Storage/Containers/%u/SmartInfo", pstCheckCfg->udwContainerID),
              zezePrint(body)});
}

// ---- RAID switch -------------------------------------------------------------------------

// A reply without "Enabled" reads as RAID off.
int32_t CStorageZEZE::getRAIDStatusV30(tagstTALVEXRAIDStatus *pstRAIDStatus) {
  if (pstRAIDStatus == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Storage/Containers/RAID/Status"}, reply);
  if (rc != kZezeOk) return rc;
  pstRAIDStatus->bEnabled = 0;
  zezeRead(reply.data, kRAID, *pstRAIDStatus);
  return kZezeOk;
}

int32_t CStorageZEZE::setRAIDStatusV30(tagstTALVEXRAIDStatus *pstRAIDStatus) {
  if (pstRAIDStatus == nullptr) return kZezeInvalidParam;
  // Only the flag's lowest bit counts.
  tagstTALVEXRAIDStatus sent{};
  sent.bEnabled = pstRAIDStatus->bEnabled & 1;
  cJSON *body = zezeWrite(kRAID, sent);
  return zezeRun(*this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/Storage/Containers/RAID/Status",
                         zezePrint(body)});
}

// A reply without "Enabled" leaves the caller's flag as it was.
int32_t CStorageZEZE::getRAIDStatus(tagstTALVEXRAIDStatus *pstRAIDStatus) {
  if (pstRAIDStatus == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Storage/RAID"}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kRAID, *pstRAIDStatus);
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfStorageZezeDisks() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kHDD", &kHDD},
      {"kContainer", &kContainer},
      {"kAddrContainer", &kAddrContainer},
      {"kSmartAttr", &kSmartAttr},
      {"kSmart", &kSmart},
      {"kCheck", &kCheck},
      {"kRAID", &kRAID},
      {"kContainerCounts", &kContainerCounts},
      {"kNum", &kNum},
  };
  return kAll;
}

}  // namespace ns_RirIRE

// The storage family's disks: the local and RAID disk lists, the storage
// containers of every kind, the health of one disk and the RAID switch.
#include <cstddef>
#include <cstring>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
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

// One container kind of the container list: where its count and entries
// live in the record and how a reply names them.
struct ContainerKind {
  const char *countKey;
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
    countKey, arrayKey, offsetof(tagstTALVEXStorageContainerInfoList, count), \
        offsetof(tagstTALVEXStorageContainerInfoList, arr),                   \
        sizeof(tagstTALVEXStorageContainerInfoList::arr) /                    \
            sizeof(tagstTALVEXStorageContainerInfoList::arr[0]),              \
        &table, line, fromList                                                \
  }

const ContainerKind kContainerKinds[] = {
    CONTAINER_KIND(udwLocalHDDNum, astLocalHDD, "LocalHDDNum", "LocalHDDList", kContainer,
                   "Local HDD Info,udwSize: %d,pJsDataArray: %p", false),
    CONTAINER_KIND(udwSDNum, astSD, "SDNum", "SDList", kContainer,
                   "SD Info,udwSize: %d,pJsDataArray: %p", false),
    CONTAINER_KIND(udwArrayNum, astArray, "ArrayNum", "ArrayList", kContainer,
                   "Array Info,udwSize: %d,pJsDataArray: %p", false),
    CONTAINER_KIND(udwExtendCabinet1HDDNum, astExtendCabinet1HDD, "ExtendCabinet1HDDNum",
                   "ExtendCabinet1HDDList", kContainer,
                   "Extend Cabinet1 Info,udwSize: %d,pJsDataArray: %p", false),
    // The second cabinet's array has no digit in its name.
    CONTAINER_KIND(udwExtendCabinet2HDDNum, astExtendCabinet2HDD, "ExtendCabinet2HDDNum",
                   "ExtendCabinetHDDList", kContainer,
                   "extend Cabinet2 Info,udwSize: %d,pJsDataArray: %p", false),
    CONTAINER_KIND(udwNASNum, astNAS, "NASNum", "NASList", kAddrContainer,
                   "NAS Info,udwSize: %d,pJsDataArray: %p", false),
    CONTAINER_KIND(udweSATANum, asteSATA, "eSATANum", "eSATAList", kAddrContainer,
                   "eSATA Info,udwSize: %d,pJsDataArray: %p ", false),
    CONTAINER_KIND(udwIPSANNum, astIPSAN, "IPSANNum", "IPSANList", kAddrContainer,
                   "IPSAN Info,udwIPSANNum: %d,pJsDataArray: %p ", true),
};

size_t smaller(size_t a, size_t b) { return a < b ? a : b; }

// Fills entries 0 to n-1 of the array at `array` from the items of `list`.
void fillEntries(const cJSON *list, const ZezeTable &entry, unsigned char *array, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const cJSON *item = cJSON_GetArrayItem(list, static_cast<int>(i));
    if (item != nullptr) zezeReadFields(item, entry, array + i * entry.recordSize);
  }
}

void readContainerKind(const cJSON *data, const ContainerKind &kind,
                       tagstTALVEXStorageContainerInfoList &rec) {
  auto *base = reinterpret_cast<unsigned char *>(&rec);
  uint32_t &count = *reinterpret_cast<uint32_t *>(base + kind.countOffset);
  uint32_t num = 0;
  GetUINT32(data, kind.countKey, num);
  const cJSON *list = cJSON_GetObjectItem(data, kind.arrayKey);
  if (num == 0 || !cJSON_IsArray(list)) {
    SDK_LOG_AS(4, "getStorageContainerInfoList", kind.absentLine, static_cast<int>(num),
               static_cast<const void *>(list));
    if (kind.countFromList) count = 0;  // no entry of this reply stands behind any count
    return;
  }
  const size_t size = static_cast<size_t>(cJSON_GetArraySize(list));
  const size_t n = kind.countFromList ? smaller(size, kind.capacity)
                                      : smaller(smaller(num, kind.capacity), size);
  count = static_cast<uint32_t>(n);
  fillEntries(list, *kind.entry, base + kind.arrayOffset, n);
}

int readDiskList(const char *fn, const cJSON *data, const char *arrayKey,
                 tagstTALVEXHDDInfoList &rec) {
  uint32_t num = 0;
  GetUINT32(data, "Num", num);
  if (num == 0) {
    SDK_LOG_AS(4, fn, "%s Num is NULL", arrayKey);
    return kZezeNothingFound;
  }
  const cJSON *list = cJSON_GetObjectItem(data, arrayKey);
  if (!cJSON_IsArray(list)) {
    SDK_LOG_AS(4, fn, "%s is NULL", arrayKey);
    return kZezeJsonError;
  }
  const size_t n =
      smaller(smaller(num, TALVEX_MAX_HDD_NUM), static_cast<size_t>(cJSON_GetArraySize(list)));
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
  for (const ContainerKind &kind : kContainerKinds) {
    readContainerKind(reply.data, kind, *pstContainerList);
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
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  const cJSON *list = cJSON_GetObjectItem(reply.data, "SmartDetailsInfoList");
  if (num == 0 || !cJSON_IsArray(list)) {
    SDK_LOG(4, "Smart Details Info, Num: %d,pJsDataArray: %p ", static_cast<int>(num),
            static_cast<const void *>(list));
    return kZezeOk;
  }
  const size_t n = smaller(smaller(num, TALVEX_MAX_SMART_ATTR_NUM),
                           static_cast<size_t>(cJSON_GetArraySize(list)));
  pstSmartInfo->udwAttrNum = static_cast<uint32_t>(n);
  fillEntries(list, kSmartAttr, reinterpret_cast<unsigned char *>(pstSmartInfo->astAttr), n);
  return kZezeOk;
}

int32_t CStorageZEZE::setHDDSmartCheckInfo(tagstTALVEXHDDSmartCheckCfg *pstCheckCfg) {
  if (pstCheckCfg == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Type", pstCheckCfg->udwCheckType);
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
  unsigned char enabled = 0;
  GetBool(reply.data, "Enabled", enabled);
  pstRAIDStatus->bEnabled = enabled;
  return kZezeOk;
}

int32_t CStorageZEZE::setRAIDStatusV30(tagstTALVEXRAIDStatus *pstRAIDStatus) {
  if (pstRAIDStatus == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Enabled", (pstRAIDStatus->bEnabled & 1) != 0 ? 1 : 0);
  return zezeRun(*this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/Storage/Containers/RAID/Status",
                         zezePrint(body)});
}

// A reply without "Enabled" leaves the caller's flag as it was.
int32_t CStorageZEZE::getRAIDStatus(tagstTALVEXRAIDStatus *pstRAIDStatus) {
  if (pstRAIDStatus == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Storage/RAID"}, reply);
  if (rc != kZezeOk) return rc;
  GetBool(reply.data, "Enabled", pstRAIDStatus->bEnabled);
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfStorageZezeDisks() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kHDD", &kHDD},
      {"kContainer", &kContainer},
      {"kAddrContainer", &kAddrContainer},
      {"kSmartAttr", &kSmartAttr},
      {"kSmart", &kSmart},
  };
  return kAll;
}

}  // namespace ns_RirIRE

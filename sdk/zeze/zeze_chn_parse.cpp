#include "sdk/zeze/zeze_chn_parse.h"

#include "sdk/base/log.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/engine/zeze_result.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

using Head = tagstTALVEXDevChnBaseInfo;

constexpr ZezeField kChnHeadFields[] = {
    ZEZE_FIELD(Head, dwChannelID, "ID", Int32),
    ZEZE_FIELD(Head, szName, "Name", Text),
    ZEZE_FIELD(Head, dwStatus, "Status", Int32),
    ZEZE_FIELD(Head, udwOfflineReason, "OfflineReason", UInt32),
};
constexpr ZezeTable kChnHeadTable{kChnHeadFields, sizeof(Head)};

constexpr ZezeField kChnVmsFields[] = {
    ZEZE_FIELD(Head, dwDevID, "DevID", Int32),
    ZEZE_FIELD(Head, dwOrgID, "OrgID", Int32),
    ZEZE_FIELD(Head, dwChlIndex, "ChlIndex", Int32),
    ZEZE_FIELD(Head, udwPermission, "Permission", UInt32),
};
constexpr ZezeTable kChnVmsTable{kChnVmsFields, sizeof(Head)};

}  // namespace

int parseChnBaseInfo(const cJSON *pJsChannel, tagstTALVEXDevChnBaseInfo *pstHead) {
  if (pJsChannel == nullptr || pstHead == nullptr) {
    SDK_LOG(4, "parseChnBaseInfo failed, device channel info is null");
    return kZezeJsonError;
  }
  zezeRead(pJsChannel, kChnHeadTable, *pstHead);
  const cJSON *pJsVMSCommon = zezeMember(pJsChannel, "VMSCommon");
  if (pJsVMSCommon == nullptr) {
    SDK_LOG(4, "pJsVMSCommon is null");
    return 0;
  }
  zezeRead(pJsVMSCommon, kChnVmsTable, *pstHead);
  return 0;
}

std::span<const ZezeNamedTable> zezeTablesOfZezeChnParse() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kChnHeadTable", &kChnHeadTable},
      {"kChnVmsTable", &kChnVmsTable},
  };
  return kAll;
}

}  // namespace ns_RirIRE

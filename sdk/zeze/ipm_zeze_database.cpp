// Outside databases whose data programs show (program database resources),
// and the tables a command run against one of them returns.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_ipm_records2.h"
#include "sdk/zeze/ipm_zeze_query.h"
#include "sdk/zeze/ipm_zeze_shared.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kDatabasePath = "/ZEZE/V1.0/IPM/Program/Block/Database";
// A name or value keeps at most this many characters of its 512-byte slot.
constexpr size_t kSlotText = 255;

using Address = tagTALVEXIPMIPAddress;
constexpr ZezeField kAddressFields[] = {
    ZEZE_FIELD(Address, dwType, "Type", Int32),
    ZEZE_FIELD(Address, szIP, "IP", Text),
    ZEZE_FIELD(Address, dwPort, "Port", Int32),
};
constexpr ZezeTable kAddressTable{kAddressFields, sizeof(Address)};

using Database = tagTALVEXIPMDatabaseInfo;
constexpr ZezeField kDatabaseFields[] = {
    ZEZE_FIELD(Database, udwID, "ID", UInt32),
    ZEZE_FIELD(Database, udwType, "Type", UInt32),
    ZEZE_OBJECT(Database, stIPAddress, "IPAddress", kAddressTable),
    ZEZE_FIELD(Database, szName, "Name", Text),
    ZEZE_FIELD(Database, szUserName, "UserName", Text),
};
constexpr ZezeTable kDatabaseTable{kDatabaseFields, sizeof(Database)};
constexpr ZezeField kDatabasePinFields[] = {ZEZE_FIELD(Database, szPIN, "PIN", Text)};
constexpr ZezeTable kDatabasePinTable{kDatabasePinFields, sizeof(Database)};

using TableData = tagTALVEXIPMTableData;
constexpr ZezeField kTableHeadFields[] = {
    ZEZE_FIELD(TableData, szTableName, "TableName", Text),
    ZEZE_FIELD(TableData, udwFieldNum, "FieldNum", UInt32),
    ZEZE_FIELD(TableData, udwRowNum, "RowNum", UInt32),
};
constexpr ZezeTable kTableHeadTable{kTableHeadFields, sizeof(TableData)};

using RowData = tagTALVEXIPMRowData;
constexpr ZezeField kRowFields[] = {ZEZE_FIELD(RowData, udwColumnNum, "ColumnNum", UInt32)};
constexpr ZezeTable kRowTable{kRowFields, sizeof(RowData)};

// The created resource's "ID", and a command reply's "DataNum".
struct Number {
  uint32_t value;
};
constexpr ZezeField kCreatedFields[] = {ZEZE_FIELD(Number, value, "ID", UInt32)};
constexpr ZezeTable kCreatedTable{kCreatedFields, sizeof(Number)};
constexpr ZezeField kDataNumFields[] = {ZEZE_FIELD(Number, value, "DataNum", UInt32)};
constexpr ZezeTable kDataNumTable{kDataNumFields, sizeof(Number)};

// The resource body with the password encoded as the device's key form
// asks. 0, or 200 with nothing built: the password never goes out empty.
int databaseBody(const CLoginInfo &info, const Database &in, std::string &out) {
  cJSON *body = zezeWrite(kDatabaseTable, in);
  const std::string pin(in.szPIN, strnlen(in.szPIN, sizeof in.szPIN));
  if (ipmAddPassword(body, info, pin.c_str()) != kZezeOk) {
    cJSON_Delete(body);
    return kIPMEncryptFailed;
  }
  out = zezePrint(body);
  return kZezeOk;
}

// Slots for the first `n` elements of `array`, each string element's first
// 255 characters in its slot; null when `n` is 0.
char (*copySlots(const cJSON *array, uint32_t n))[TALVEX_IPM_TEXT_SLOT] {
  if (n == 0) return nullptr;
  auto *slots = new char[n][TALVEX_IPM_TEXT_SLOT]();
  uint32_t k = 0;
  for (const cJSON *e = array->child; e != nullptr && k < n; e = e->next, ++k) {
    if (cJSON_IsString(e) && e->valuestring != nullptr) {
      std::strncpy(slots[k], e->valuestring, kSlotText);
    }
  }
  return slots;
}

// How many elements of the list `member` of `obj` are kept: min(`count`,
// its elements); `count` as it is when the list is missing.
uint32_t keptOf(const cJSON *obj, const char *member, uint32_t count, const cJSON *&array) {
  array = zezeMember(obj, member);
  if (!cJSON_IsArray(array)) {
    array = nullptr;
    return count;
  }
  return std::min(count, arrayLength(array));
}

// Reads one table into `table`, counting its slots into `slots`. False,
// with what was allocated for `table` released, when `slots` would pass
// `cap`.
bool readTable(const cJSON *e, tagTALVEXIPMTableData &table, size_t &slots, size_t cap) {
  zezeRead(e, kTableHeadTable, table);
  const cJSON *names = nullptr;
  table.udwFieldNum = keptOf(e, "FieldNameList", table.udwFieldNum, names);
  if (names != nullptr) {
    if (slots + table.udwFieldNum > cap) return false;
    slots += table.udwFieldNum;
    table.pszFieldNameList = copySlots(names, table.udwFieldNum);
  }
  const cJSON *rows = nullptr;
  table.udwRowNum = keptOf(e, "RowDataList", table.udwRowNum, rows);
  if (rows == nullptr || table.udwRowNum == 0) return true;
  table.pstRowDataList = new tagTALVEXIPMRowData[table.udwRowNum]();
  uint32_t l = 0;
  for (const cJSON *r = rows->child; r != nullptr && l < table.udwRowNum; r = r->next, ++l) {
    tagTALVEXIPMRowData &row = table.pstRowDataList[l];
    zezeRead(r, kRowTable, row);
    const cJSON *values = nullptr;
    row.udwColumnNum = keptOf(r, "ColumnDataList", row.udwColumnNum, values);
    if (values == nullptr) continue;
    if (slots + row.udwColumnNum > cap) {
      releaseIPMTableData(table);
      return false;
    }
    slots += row.udwColumnNum;
    row.pszColumnDataList = copySlots(values, row.udwColumnNum);
  }
  return true;
}

}  // namespace

int32_t CIPMZEZE::creatDatabaseResource(tagTALVEXIPMDatabaseInfo *pstDatabaseInfo,
                                        uint32_t *pudwResourceID) {
  if (pstDatabaseInfo == nullptr || pudwResourceID == nullptr) return kZezeInvalidParam;
  // No retry on a refused key: the key is learnt before the first request.
  int rc = ipmEnsureKey(*this, __func__);
  if (rc != kZezeOk) return rc;
  std::string body;
  if (databaseBody(getLoginInfo(), *pstDatabaseInfo, body) != kZezeOk) {
    SDK_LOG_AS(4, __func__, "Encrypt PIN failed, nothing sent");
    return kIPMEncryptFailed;
  }
  CZezeReply reply;
  rc = zezeRun(*this, {__func__, ZezeVerb::Post, kDatabasePath, body, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  zezeReadFields(reply.data, kCreatedTable, pudwResourceID);
  return kZezeOk;
}

int32_t CIPMZEZE::getDatabaseCfg(uint32_t udwResourceID,
                                 tagTALVEXIPMDatabaseInfo *pstDatabaseInfo) {
  if (pstDatabaseInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, formatText("%s/%u", kDatabasePath, udwResourceID)}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kDatabaseTable, *pstDatabaseInfo);
  zezeRead(reply.data, kDatabasePinTable, *pstDatabaseInfo);
  return kZezeOk;
}

int32_t CIPMZEZE::modifyDatabaseCfg(uint32_t udwResourceID,
                                    tagTALVEXIPMDatabaseInfo *pstDatabaseInfo) {
  if (pstDatabaseInfo == nullptr) return kZezeInvalidParam;
  int rc = ipmEnsureKey(*this, __func__);
  if (rc != kZezeOk) return rc;
  std::string body;
  if (databaseBody(getLoginInfo(), *pstDatabaseInfo, body) != kZezeOk) {
    SDK_LOG_AS(4, __func__, "Encrypt PIN failed, nothing sent");
    return kIPMEncryptFailed;
  }
  return zezeRun(
      *this, {__func__, ZezeVerb::Put, formatText("%s/%u", kDatabasePath, udwResourceID), body});
}

int32_t CIPMZEZE::deleteDatabaseResource(uint32_t udwResourceID) {
  return zezeRun(*this, {__func__, ZezeVerb::Delete,
                         formatText("%s/%u", kDatabasePath, udwResourceID), "", kZezePathShort});
}

int32_t CIPMZEZE::getTableDataList(uint32_t udwResourceID, const char *szCommand,
                                   uint32_t *pudwTableNum,
                                   std::list<tagTALVEXIPMTableData> &lstTableData) {
  if (szCommand == nullptr || pudwTableNum == nullptr) return kZezeInvalidParam;
  // The command is the caller's text, of whatever length.
  const size_t commandSize = std::strlen(szCommand) + 1;
  const ZezeField command[] = {{"Command", ZezeKind::Text, 0, commandSize}};
  cJSON *body = zezeNewObject();
  zezeWriteFields(body, ZezeTable{command, commandSize}, szCommand);
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Post, formatText("%s/%u/Data", kDatabasePath, udwResourceID),
               zezePrint(body), kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  Number dataNum{};
  zezeRead(reply.data, kDataNumTable, dataNum);
  uint32_t num = dataNum.value;
  const cJSON *items = zezeMember(reply.data, "DataInfoList");
  if (!cJSON_IsArray(items)) return kZezeOk;
  num = std::min(num, arrayLength(items));
  if (num == 0) {
    *pudwTableNum = 0;
    SDK_LOG_AS(4, __func__, "get DataInfoList Jason size is NULL");
    return kZezeNoResult;
  }
  // Every name and value takes a 512-byte slot; one reply hands out at most
  // kIPMTableSlotCap of them, else nothing at all.
  std::vector<tagTALVEXIPMTableData> tables;
  size_t slots = 0;
  uint32_t j = 0;
  for (const cJSON *e = items->child; e != nullptr && j < num; e = e->next, ++j) {
    tagTALVEXIPMTableData table{};
    if (!readTable(e, table, slots, kIPMTableSlotCap)) {
      releaseIPMTableData(table);
      for (tagTALVEXIPMTableData &t : tables) releaseIPMTableData(t);
      SDK_LOG_AS(4, __func__, "Table data of more than %zu names and values, nothing kept",
                 kIPMTableSlotCap);
      return kZezeNoMemory;
    }
    tables.push_back(table);
  }
  *pudwTableNum = num;
  for (const tagTALVEXIPMTableData &t : tables) {
    SDK_LOG_AS(4, __func__, "66666, szTableName:%s, udwFieldNum:%d,udwRowNum:%d", t.szTableName,
               static_cast<int>(t.udwFieldNum), static_cast<int>(t.udwRowNum));
    lstTableData.push_back(t);
  }
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfIpmZezeDatabase() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kAddressTable", &kAddressTable},
      {"kDatabaseTable", &kDatabaseTable},
      {"kDatabasePinTable", &kDatabasePinTable},
      {"kTableHeadTable", &kTableHeadTable},
      {"kRowTable", &kRowTable},
      {"kCreatedTable", &kCreatedTable},
      {"kDataNumTable", &kDataNumTable},
  };
  return kAll;
}

}  // namespace ns_RirIRE

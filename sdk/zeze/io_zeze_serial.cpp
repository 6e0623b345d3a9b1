// The IO family's serial ports: line settings, raw data sent out of a port
// and transparent channels carrying a port's data between two addresses.
#include <algorithm>
#include <cstring>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_io_records.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

// A write sends as many records as the count says: it must be a count of a
// real array.
bool badWriteList(int32_t num, const void *array) {
  return num < 0 || (num > 0 && array == nullptr);
}

using Address = tagstTALVEXSerialAddress;
constexpr ZezeField kAddressFields[] = {
    ZEZE_FIELD(Address, dwAddressType, "AddressType", Int32),
    ZEZE_FIELD(Address, szIPAddress, "IPAddress", Text),
    ZEZE_FIELD(Address, dwPort, "Port", Int32),
};
constexpr ZezeTable kAddress{kAddressFields, sizeof(Address)};
// The body's order puts the port before the address.
constexpr ZezeField kAddressBodyFields[] = {
    ZEZE_FIELD(Address, dwAddressType, "AddressType", Int32),
    ZEZE_FIELD(Address, dwPort, "Port", Int32),
    ZEZE_FIELD(Address, szIPAddress, "IPAddress", Text),
};
constexpr ZezeTable kAddressBody{kAddressBodyFields, sizeof(Address)};

using Port = tagstTALVEXSerialPortInfo;
constexpr ZezeField kSerialParamFields[] = {
    ZEZE_FIELD(Port, dwBaudRate, "BaudRate", Int32), ZEZE_FIELD(Port, dwDataBit, "DataBit", Int32),
    ZEZE_FIELD(Port, dwFlowCtrl, "FlowCtrl", Int32), ZEZE_FIELD(Port, dwParity, "Parity", Int32),
    ZEZE_FIELD(Port, dwStopBit, "StopBit", Int32),
};
constexpr ZezeTable kSerialParam{kSerialParamFields, sizeof(Port)};
constexpr ZezeField kPortFields[] = {
    ZEZE_FIELD(Port, dwChannelID, "ChannelID", Int32),
    ZEZE_FIELD(Port, dwMode, "Mode", Int32),
    ZEZE_INLINE(Port, "SerialParam", kSerialParam),
};
constexpr ZezeTable kPort{kPortFields, sizeof(Port)};

using Trans = tagstTALVEXSerialTransInfo;
constexpr ZezeField kTransChannelFields[] = {ZEZE_FIELD(Trans, dwChannelID, "ChannelID", Int32)};
constexpr ZezeTable kTransChannel{kTransChannelFields, sizeof(Trans)};
// "TransPortCfg" as it is read; its addresses are read apart.
constexpr ZezeField kTransCfgFields[] = {
    ZEZE_FIELD(Trans, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(Trans, dwSerialID, "SerialID", Int32),
    ZEZE_FIELD(Trans, dwTransMode, "TransMode", Int32),
};
constexpr ZezeTable kTransCfg{kTransCfgFields, sizeof(Trans)};
constexpr ZezeField kTransCfgBodyFields[] = {
    ZEZE_FIELD(Trans, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(Trans, dwSerialID, "SerialID", Int32),
    ZEZE_FIELD(Trans, dwTransMode, "TransMode", Int32),
    ZEZE_OBJECT(Trans, stLocalAddress, "LocalAddress", kAddressBody),
    ZEZE_OBJECT(Trans, stPeerAddress, "PeerAddress", kAddressBody),
};
constexpr ZezeTable kTransCfgBody{kTransCfgBodyFields, sizeof(Trans)};
constexpr ZezeField kTransBodyFields[] = {
    ZEZE_FIELD(Trans, dwChannelID, "ChannelID", Int32),
    ZEZE_INLINE(Trans, "TransPortCfg", kTransCfgBody),
};
constexpr ZezeTable kTransBody{kTransBodyFields, sizeof(Trans)};

// The data's members before the data itself, which is the caller's text of
// any length.
constexpr ZezeField kDataHeadFields[] = {
    ZEZE_FIELD(tagstTALVEXSerialData, dwChannelID, "ChannelID", Int32),
    ZEZE_FIELD(tagstTALVEXSerialData, udwDataLen, "DataLen", UInt32),
};
constexpr ZezeTable kDataHead{kDataHeadFields, sizeof(tagstTALVEXSerialData)};

struct Number {
  int32_t value;
};
constexpr ZezeField kNumFields[] = {ZEZE_FIELD(Number, value, "Num", Int32)};
constexpr ZezeTable kNum{kNumFields, sizeof(Number)};

// An address present in the reply is read whole: its text is cleared first.
void readAddress(const cJSON *item, const char *name, Address &addr) {
  const cJSON *obj = zezeMember(item, name);
  if (obj == nullptr) return;
  std::memset(addr.szIPAddress, 0, sizeof(addr.szIPAddress));
  zezeRead(obj, kAddress, addr);
}

// A list body: its count, then as many records as it says.
template <class R>
std::string listBody(int32_t num, const char *member, const ZezeTable &table, const R *items) {
  cJSON *body = zezeWrite(kNum, Number{num});
  zezeAttach(body, member, zezeWriteArray(table, items, static_cast<uint32_t>(num)));
  return zezePrint(body, false);
}

}  // namespace

int32_t CIOZEZE::getSerialPort(tagstTALVEXSerialPortList *pstList) {
  if (pstList == nullptr || pstList->pstPorts == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/IO/SerialPort"}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *list = zezeMember(reply.data, "SerialPortList");
  if (list == nullptr) {
    SDK_LOG(4, "getSerialPort. Infos Data NULL");
    return kZezeFailed;
  }
  const int n = static_cast<int>(std::min(arrayLength(list), 1u));
  if (n == 0) {
    SDK_LOG(4, "getSerialPort. pJsSerialPortList is empty");
    return kZezeNothingFound;
  }
  pstList->dwNum = n;
  zezeReadArray(list, kPort, pstList->pstPorts, static_cast<uint32_t>(n));
  return kZezeOk;
}

int32_t CIOZEZE::setSerialPort(tagstTALVEXSerialPortList *pstList) {
  if (pstList == nullptr || badWriteList(pstList->dwNum, pstList->pstPorts)) {
    return kZezeInvalidParam;
  }
  return zezeRun(*this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/IO/SerialPort",
                         listBody(pstList->dwNum, "SerialPortList", kPort, pstList->pstPorts)});
}

int32_t CIOZEZE::setSerialDataTrans(tagstTALVEXSerialData *pstData) {
  if (pstData == nullptr || pstData->pszData == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kDataHead, *pstData);
  zezeAddText(body, "Data", pstData->pszData);
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, "/ZEZE/V1.0/IO/SerialDataTrans", zezePrint(body, true)});
}

int32_t CIOZEZE::getSerialTrans(tagstTALVEXSerialTransList *pstList) {
  if (pstList == nullptr || pstList->pstTrans == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/IO/SerialTrans"}, reply);
  if (rc != kZezeOk) return rc;
  Number num{};
  zezeRead(reply.data, kNum, num);
  const int32_t n = std::clamp(num.value, 0, 1);
  if (n == 0) {
    SDK_LOG(4, "getSerialTrans Fail");
    return kZezeNothingFound;
  }
  pstList->dwNum = n;
  const cJSON *list = zezeMember(reply.data, "SerialTransList");
  if (list == nullptr) {
    SDK_LOG(4, "getSerialTrans  Data NULL");
    return kZezeFailed;
  }
  int32_t i = 0;
  for (const cJSON *item = list->child; i < n; item = item->next, ++i) {
    if (item == nullptr) {
      SDK_LOG(4, "getSerialTrans Fail, retcode: %d", rc);
      break;
    }
    tagstTALVEXSerialTransInfo &e = pstList->pstTrans[i];
    zezeRead(item, kTransChannel, e);
    const cJSON *cfg = zezeMember(item, "TransPortCfg");
    if (cfg == nullptr) continue;
    zezeRead(cfg, kTransCfg, e);
    readAddress(cfg, "LocalAddress", e.stLocalAddress);
    readAddress(cfg, "PeerAddress", e.stPeerAddress);
  }
  return kZezeOk;
}

int32_t CIOZEZE::setSerialTrans(tagstTALVEXSerialTransList *pstList) {
  if (pstList == nullptr || badWriteList(pstList->dwNum, pstList->pstTrans)) {
    return kZezeInvalidParam;
  }
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, "/ZEZE/V1.0/IO/SerialTrans",
                  listBody(pstList->dwNum, "SerialTransList", kTransBody, pstList->pstTrans)});
}

std::span<const ZezeNamedTable> zezeTablesOfIoZezeSerial() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kAddress", &kAddress},           {"kAddressBody", &kAddressBody},
      {"kSerialParam", &kSerialParam},   {"kPort", &kPort},
      {"kTransChannel", &kTransChannel}, {"kTransCfg", &kTransCfg},
      {"kTransCfgBody", &kTransCfgBody}, {"kTransBody", &kTransBody},
      {"kDataHead", &kDataHead},         {"kNum", &kNum},
  };
  return kAll;
}

}  // namespace ns_RirIRE

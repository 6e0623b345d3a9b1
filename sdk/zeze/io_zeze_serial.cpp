// The IO family's serial ports: line settings, raw data sent out of a port
// and transparent channels carrying a port's data between two addresses.
#include <algorithm>
#include <cstring>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_io_records.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

namespace {

// A write sends as many records as the count says: it must be a count of a
// real array.
bool badWriteList(int32_t num, const void *array) {
  return num < 0 || (num > 0 && array == nullptr);
}

void readAddress(const cJSON *item, const char *name, tagstTALVEXSerialAddress &addr) {
  const cJSON *obj = cJSON_GetObjectItem(item, name);
  if (obj == nullptr) return;
  GetINT32(obj, "AddressType", addr.dwAddressType);
  std::memset(addr.szIPAddress, 0, sizeof(addr.szIPAddress));
  const cJSON *ip = cJSON_GetObjectItem(obj, "IPAddress");
  if (cJSON_IsString(ip) && ip->valuestring != nullptr) {
    std::strncpy(addr.szIPAddress, ip->valuestring, sizeof(addr.szIPAddress) - 1);
  }
  GetINT32(obj, "Port", addr.dwPort);
}

void writeAddress(cJSON *parent, const char *name, const tagstTALVEXSerialAddress &addr) {
  cJSON *obj = cJSON_AddObjectToObject(parent, name);
  cJSON_AddNumberToObject(obj, "AddressType", addr.dwAddressType);
  cJSON_AddNumberToObject(obj, "Port", addr.dwPort);
  cJSON_AddStringToObject(
      obj, "IPAddress",
      std::string(addr.szIPAddress, strnlen(addr.szIPAddress, sizeof(addr.szIPAddress))).c_str());
}

}  // namespace

int32_t CIOZEZE::getSerialPort(tagstTALVEXSerialPortList *pstList) {
  if (pstList == nullptr || pstList->pstPorts == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/IO/SerialPort"}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *list = cJSON_GetObjectItem(reply.data, "SerialPortList");
  if (list == nullptr) {
    SDK_LOG(4, "getSerialPort. Infos Data NULL");
    return kZezeFailed;
  }
  const int n = std::min(cJSON_GetArraySize(list), 1);
  if (n == 0) {
    SDK_LOG(4, "getSerialPort. pJsSerialPortList is empty");
    return kZezeNothingFound;
  }
  pstList->dwNum = n;
  for (int i = 0; i < n; ++i) {
    const cJSON *item = cJSON_GetArrayItem(list, i);
    if (item == nullptr) {
      SDK_LOG(4, "getSerialPort. Enter count null");
      break;
    }
    tagstTALVEXSerialPortInfo &e = pstList->pstPorts[i];
    GetINT32(item, "ChannelID", e.dwChannelID);
    GetINT32(item, "Mode", e.dwMode);
    if (const cJSON *param = cJSON_GetObjectItem(item, "SerialParam"); param != nullptr) {
      GetINT32(param, "BaudRate", e.dwBaudRate);
      GetINT32(param, "DataBit", e.dwDataBit);
      GetINT32(param, "FlowCtrl", e.dwFlowCtrl);
      GetINT32(param, "Parity", e.dwParity);
      GetINT32(param, "StopBit", e.dwStopBit);
    }
  }
  return kZezeOk;
}

int32_t CIOZEZE::setSerialPort(tagstTALVEXSerialPortList *pstList) {
  if (pstList == nullptr || badWriteList(pstList->dwNum, pstList->pstPorts)) {
    return kZezeInvalidParam;
  }
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Num", pstList->dwNum);
  cJSON *arr = cJSON_AddArrayToObject(body, "SerialPortList");
  for (int32_t i = 0; i < pstList->dwNum; ++i) {
    const tagstTALVEXSerialPortInfo &in = pstList->pstPorts[i];
    cJSON *item = cJSON_CreateObject();
    cJSON_AddNumberToObject(item, "ChannelID", in.dwChannelID);
    cJSON_AddNumberToObject(item, "Mode", in.dwMode);
    cJSON *param = cJSON_AddObjectToObject(item, "SerialParam");
    cJSON_AddNumberToObject(param, "BaudRate", in.dwBaudRate);
    cJSON_AddNumberToObject(param, "DataBit", in.dwDataBit);
    cJSON_AddNumberToObject(param, "FlowCtrl", in.dwFlowCtrl);
    cJSON_AddNumberToObject(param, "Parity", in.dwParity);
    cJSON_AddNumberToObject(param, "StopBit", in.dwStopBit);
    cJSON_AddItemToArray(arr, item);
  }
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, "/ZEZE/V1.0/IO/SerialPort", zezePrint(body, false)});
}

int32_t CIOZEZE::setSerialDataTrans(tagstTALVEXSerialData *pstData) {
  if (pstData == nullptr || pstData->pszData == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "ChannelID", pstData->dwChannelID);
  cJSON_AddNumberToObject(body, "DataLen", pstData->udwDataLen);
  cJSON_AddStringToObject(body, "Data", pstData->pszData);
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, "/ZEZE/V1.0/IO/SerialDataTrans", zezePrint(body, true)});
}

int32_t CIOZEZE::getSerialTrans(tagstTALVEXSerialTransList *pstList) {
  if (pstList == nullptr || pstList->pstTrans == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/IO/SerialTrans"}, reply);
  if (rc != kZezeOk) return rc;
  int32_t num = 0;
  GetINT32(reply.data, "Num", num);
  const int32_t n = std::clamp(num, 0, 1);
  if (n == 0) {
    SDK_LOG(4, "getSerialTrans Fail");
    return kZezeNothingFound;
  }
  pstList->dwNum = n;
  const cJSON *list = cJSON_GetObjectItem(reply.data, "SerialTransList");
  if (list == nullptr) {
    SDK_LOG(4, "getSerialTrans  Data NULL");
    return kZezeFailed;
  }
  for (int32_t i = 0; i < n; ++i) {
    const cJSON *item = cJSON_GetArrayItem(list, i);
    if (item == nullptr) {
      SDK_LOG(4, "getSerialTrans Fail, retcode: %d", rc);
      break;
    }
    tagstTALVEXSerialTransInfo &e = pstList->pstTrans[i];
    GetINT32(item, "ChannelID", e.dwChannelID);
    const cJSON *cfg = cJSON_GetObjectItem(item, "TransPortCfg");
    if (cfg == nullptr) continue;
    GetBool(cfg, "Enabled", e.bEnabled);
    GetINT32(cfg, "SerialID", e.dwSerialID);
    GetINT32(cfg, "TransMode", e.dwTransMode);
    readAddress(cfg, "LocalAddress", e.stLocalAddress);
    readAddress(cfg, "PeerAddress", e.stPeerAddress);
  }
  return kZezeOk;
}

int32_t CIOZEZE::setSerialTrans(tagstTALVEXSerialTransList *pstList) {
  if (pstList == nullptr || badWriteList(pstList->dwNum, pstList->pstTrans)) {
    return kZezeInvalidParam;
  }
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Num", pstList->dwNum);
  cJSON *arr = cJSON_AddArrayToObject(body, "SerialTransList");
  for (int32_t i = 0; i < pstList->dwNum; ++i) {
    const tagstTALVEXSerialTransInfo &in = pstList->pstTrans[i];
    cJSON *item = cJSON_CreateObject();
    cJSON_AddNumberToObject(item, "ChannelID", in.dwChannelID);
    cJSON *cfg = cJSON_AddObjectToObject(item, "TransPortCfg");
    cJSON_AddNumberToObject(cfg, "Enabled", in.bEnabled ? 1 : 0);
    cJSON_AddNumberToObject(cfg, "SerialID", in.dwSerialID);
    cJSON_AddNumberToObject(cfg, "TransMode", in.dwTransMode);
    writeAddress(cfg, "LocalAddress", in.stLocalAddress);
    writeAddress(cfg, "PeerAddress", in.stPeerAddress);
    cJSON_AddItemToArray(arr, item);
  }
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, "/ZEZE/V1.0/IO/SerialTrans", zezePrint(body, false)});
}

}  // namespace ns_RirIRE

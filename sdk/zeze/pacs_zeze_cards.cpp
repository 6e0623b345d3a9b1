// Access-control cards: batches, one card with its holder, the password
// change under the device key, the card list and a person's cards.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_pacs_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/security_zeze.h"
#include "sdk/zeze/security_zeze_users.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kRoomShort = 130;
// A holder's pictures are read from texts of at most this length.
constexpr size_t kHolderPictureText = 128;

std::string idPath(const char *format, uint32_t id) {
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, format, id);
  return path;
}

void addTime(cJSON *parent, const tagTALVEXTimeSection &t) {
  cJSON *o = cJSON_AddObjectToObject(parent, "TimeSection");
  cJSON_AddNumberToObject(o, "StartTime", static_cast<double>(t.tStartTime));
  cJSON_AddNumberToObject(o, "EndTime", static_cast<double>(t.tEndTime));
}

void readTime(const cJSON *e, tagTALVEXTimeSection &t) {
  const cJSON *o = cJSON_GetObjectItem(e, "TimeSection");
  if (!cJSON_IsObject(o)) return;
  GetINT64(o, "StartTime", t.tStartTime);
  GetINT64(o, "EndTime", t.tEndTime);
}

cJSON *idArray(cJSON *body, const char *name, const tagTALVEXACSIDList &ids) {
  cJSON *a = cJSON_AddArrayToObject(body, name);
  for (uint32_t i = 0; i < ids.udwNum; ++i)
    cJSON_AddItemToArray(a, cJSON_CreateNumber(ids.pudwIDList[i]));
  return a;
}

bool idsOk(const tagTALVEXACSIDList *ids) {
  return ids != nullptr && (ids->udwNum == 0 || ids->pudwIDList != nullptr);
}

}  // namespace

int32_t parseACSCardInfo(const cJSON *e, tagTALVEXACSCardInfo *card) {
  if (e == nullptr || card == nullptr) return kZezeJsonError;
  GetUINT32(e, "CardID", card->udwCardID);
  GetUINT32(e, "CardType", card->udwCardType);
  GetUINT32(e, "Status", card->udwStatus);
  GetString(e, "CardNo", card->szCardNo, sizeof card->szCardNo);
  readTime(e, card->stTimeSection);
  const cJSON *holder = cJSON_GetObjectItem(e, "ACSPersonBaseInfo");
  if (!cJSON_IsObject(holder)) return 0;
  return parseACSPersonInfo(holder, kHolderPictureText, &card->stPersonInfo);
}

int32_t CPACSZEZE::addACSCardList(tagTALVEXACSCardList *pstCardList,
                                  tagTALVEXACSCardResultList *pstResultList) {
  if (pstCardList == nullptr || (pstCardList->udwNum > 0 && pstCardList->pstCardList == nullptr))
    return kRoomShort;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Num", pstCardList->udwNum);
  cJSON *list = cJSON_AddArrayToObject(body, "ACSCardList");
  for (uint32_t i = 0; i < pstCardList->udwNum; ++i) {
    const tagTALVEXACSCardInfo &c = pstCardList->pstCardList[i];
    cJSON *o = cJSON_CreateObject();
    cJSON_AddStringToObject(o, "CardNo", pacsText(c.szCardNo).c_str());
    cJSON_AddNumberToObject(o, "ReqSeq", c.udwReqSeq);
    cJSON_AddNumberToObject(o, "CardID", c.udwCardID);
    cJSON_AddNumberToObject(o, "Status", c.udwStatus);
    cJSON_AddNumberToObject(o, "CardType", c.udwCardType);
    cJSON_AddItemToArray(list, o);
  }
  CZezeReply reply;
  const int32_t rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, "/ZEZE/V1.0/PACS/Card", zezePrint(body), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  if (pstResultList != nullptr) GetUINT32(reply.data, "Status", pstResultList->udwStatus);
  const cJSON *result = cJSON_GetObjectItem(reply.data, "Result");
  if (!cJSON_IsArray(result)) {
    SDK_LOG(4, "result is NULL");
    return kZezeNothingFound;
  }
  if (pstResultList == nullptr) return kZezeOk;
  // Results stop at the cards sent and at the caller's room.
  const uint32_t room = pstResultList->pstResultList != nullptr ? pstResultList->udwNum : 0;
  num = std::min(num, pstCardList->udwNum);
  pstResultList->udwNum = boundedCount(num, arrayLength(result), room);
  uint32_t i = 0;
  for (const cJSON *e = pstResultList->udwNum > 0 ? result->child : nullptr;
       e != nullptr && i < pstResultList->udwNum; e = e->next, ++i) {
    tagTALVEXACSCardResultInfo &r = pstResultList->pstResultList[i];
    GetUINT32(e, "ReqSeq", r.udwReqSeq);
    GetUINT32(e, "ResultCode", r.udwResultCode);
    GetUINT32(e, "ID", r.udwID);
  }
  return kZezeOk;
}

int32_t CPACSZEZE::deleteACSCardList(tagTALVEXACSIDList *pstIDList,
                                     tagTALVEXACSCardDeleteResultList *pstResultList) {
  if (!idsOk(pstIDList) || pstResultList == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Num", pstIDList->udwNum);
  idArray(body, "IDList", *pstIDList);
  CZezeReply reply;
  const int32_t rc = zezeRun(
      *this, {__func__, ZezeVerb::Delete, "/ZEZE/V1.0/PACS/Card", zezePrint(body), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  const uint32_t room = pstResultList->pstResultList != nullptr
                            ? std::min(pstResultList->udwNum, pstIDList->udwNum)
                            : 0;
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  pstResultList->udwNum = std::min(num, room);
  GetUINT32(reply.data, "Status", pstResultList->udwStatus);
  const cJSON *result = cJSON_GetObjectItem(reply.data, "Result");
  if (pstResultList->udwNum == 0 || !cJSON_IsArray(result)) return kZezeOk;
  if (arrayLength(result) == 0) {
    SDK_LOG(4, "Get result size fail");
    return kZezeNoResult;
  }
  pstResultList->udwNum = std::min(pstResultList->udwNum, arrayLength(result));
  uint32_t i = 0;
  for (const cJSON *e = result->child; e != nullptr && i < pstResultList->udwNum;
       e = e->next, ++i) {
    GetUINT32(e, "ResultCode", pstResultList->pstResultList[i].udwResultCode);
    GetUINT32(e, "ID", pstResultList->pstResultList[i].udwID);
  }
  return kZezeOk;
}

int32_t CPACSZEZE::getACSCard(uint32_t udwCardID, tagTALVEXACSCardInfo *pstCardInfo) {
  if (pstCardInfo == nullptr) return kZezeInvalidParam;
  const std::string path = idPath("/ZEZE/V1.0/PACS/Card/%u", udwCardID);
  CZezeReply reply;
  int32_t rc = zezeRun(*this, {__func__, ZezeVerb::Get, path, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  rc = parseACSCardInfo(reply.data, pstCardInfo);
  if (rc != 0) {
    SDK_LOG(4, "Parse response fail, retcode : %d, url : %s", rc, path.c_str());
    return rc;
  }
  return kZezeOk;
}

int32_t CPACSZEZE::modifyACSCard(uint32_t udwCardID, tagTALVEXACSCardInfo *pstCardInfo) {
  if (pstCardInfo == nullptr) return kZezeInvalidParam;
  const tagTALVEXACSCardInfo &c = *pstCardInfo;
  const std::string path = idPath("/ZEZE/V1.0/PACS/Card/%u", udwCardID);
  const std::string password = pacsText(c.szPassword);
  auto inner = [&]() -> int32_t {
    // The key may have changed between tries: encrypt with the one held now.
    const CLoginInfo info = getLoginInfo();
    std::string cipher;
    if (encryptSecretField(info, password, cipher) != kZezeOk) {
      SDK_LOG(4, "Encrypt card password fail, nothing sent, retcode : %d", kZezeEncryptFailed);
      return kZezeEncryptFailed;
    }
    cJSON *body = cJSON_CreateObject();
    cJSON_AddStringToObject(body, "CardNo", pacsText(c.szCardNo).c_str());
    cJSON_AddNumberToObject(body, "CardID", c.udwCardID);
    cJSON_AddNumberToObject(body, "Status", c.udwStatus);
    cJSON_AddNumberToObject(body, "CardType", c.udwCardType);
    addTime(body, c.stTimeSection);
    cJSON_AddStringToObject(body, "Password", cipher.c_str());
    addRSAPublicKeyObject(body, info);
    return zezeRun(*this, {"modifyACSCard", ZezeVerb::Put, path, zezePrint(body), kZezePathShort});
  };
  return runWithDeviceKey(*this, inner, __func__);
}

int32_t CPACSZEZE::getACSCardList(tagTALVEXACSCardQuery *pstCardQuery,
                                  std::list<tagTALVEXACSCardInfo> &lstCardInfo,
                                  tagTALVEXQueryResultInfo *pstQueryResult) {
  if (pstCardQuery == nullptr || pstQueryResult == nullptr) return kZezeInvalidParam;
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/PACS/Card?Status=%u&Limit=%u&Offset=%u",
                pstCardQuery->udwStatus, pstCardQuery->udwLimit, pstCardQuery->udwOffset);
  CZezeReply reply;
  const int32_t rc = zezeRun(*this, {__func__, ZezeVerb::Get, path, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Total", pstQueryResult->udwTotal);
  GetUINT32(reply.data, "Offset", pstQueryResult->udwOffset);
  GetUINT32(reply.data, "Num", pstQueryResult->udwNum);
  if (pstQueryResult->udwTotal == 0 || pstQueryResult->udwNum == 0) {
    SDK_LOG(4, "Get total real row fail, url : %s", path);
    return kZezeNoResult;
  }
  const cJSON *array = cJSON_GetObjectItem(reply.data, "ACSCardList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "Get alarm log data fail, url : %s", path);
    return kZezeJsonError;
  }
  if (arrayLength(array) == 0) {
    SDK_LOG(4, "Get alarm log size fail, url : %s", path);
    return kZezeNoResult;
  }
  for (const cJSON *e = array->child; e != nullptr && lstCardInfo.size() < kZezeListCap;
       e = e->next) {
    auto card = std::make_unique<tagTALVEXACSCardInfo>();
    if (parseACSCardInfo(e, card.get()) == 0) lstCardInfo.push_back(*card);
  }
  return kZezeOk;
}

int32_t CPACSZEZE::getACSPersonCardList(uint32_t udwPersonID,
                                        std::list<tagTALVEXACSPersonCardInfo> &lstPersonCardInfo) {
  const std::string path = idPath("/ZEZE/V1.0/PACS/Person/%u/Card", udwPersonID);
  CZezeReply reply;
  const int32_t rc = zezeRun(*this, {__func__, ZezeVerb::Get, path, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  if (num == 0) return kZezeNoResult;
  const cJSON *array = cJSON_GetObjectItem(reply.data, "ACSPersonCardList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "ACSPersonCardList info is NULL, url : %s", path.c_str());
    return kZezeNoResult;
  }
  const uint32_t n = boundedCount(num, arrayLength(array), kZezeListCap);
  uint32_t i = 0;
  for (const cJSON *e = n > 0 ? array->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    tagTALVEXACSPersonCardInfo card{};
    GetUINT32(e, "CardID", card.udwCardID);
    GetUINT32(e, "CardType", card.udwCardType);
    GetString(e, "CardNo", card.szCardNo, sizeof card.szCardNo);
    GetUINT32(e, "CardStatus", card.udwCardStatus);
    readTime(e, card.stTimeSection);
    lstPersonCardInfo.push_back(card);
  }
  return kZezeOk;
}

int32_t CPACSZEZE::bindACSPersonCard(uint32_t udwPersonID, tagTALVEXACSPersonCardList *pstCardList,
                                     tagTALVEXACSCardResultList *pstResultList) {
  if (pstCardList == nullptr || (pstCardList->udwNum > 0 && pstCardList->pstCardList == nullptr))
    return kRoomShort;
  if (pstResultList == nullptr) return kRoomShort;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Num", pstCardList->udwNum);
  cJSON *list = cJSON_AddArrayToObject(body, "ACSPersonCardList");
  for (uint32_t i = 0; i < pstCardList->udwNum; ++i) {
    const tagTALVEXACSPersonCardInfo &c = pstCardList->pstCardList[i];
    cJSON *o = cJSON_CreateObject();
    cJSON_AddStringToObject(o, "CardNo", pacsText(c.szCardNo).c_str());
    cJSON_AddNumberToObject(o, "ReqSeq", c.udwReqSeq);
    cJSON_AddNumberToObject(o, "CardID", c.udwCardID);
    cJSON_AddNumberToObject(o, "CardStatus", c.udwCardStatus);
    cJSON_AddNumberToObject(o, "CardType", c.udwCardType);
    addTime(o, c.stTimeSection);
    cJSON_AddItemToArray(list, o);
  }
  CZezeReply reply;
  const int32_t rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Post, idPath("/ZEZE/V1.0/PACS/Person/%u/Card", udwPersonID),
               zezePrint(body), kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = pstResultList->udwNum;
  GetUINT32(reply.data, "Num", num);
  // Results stop at the cards sent and at the caller's room.
  pstResultList->udwNum = std::min({num, pstResultList->udwNum, pstCardList->udwNum});
  if (pstResultList->udwNum == 0) return kZezeNoResult;
  if (pstResultList->pstResultList == nullptr) return kRoomShort;
  GetUINT32(reply.data, "Status", pstResultList->udwStatus);
  const cJSON *result = cJSON_GetObjectItem(reply.data, "Result");
  if (!cJSON_IsArray(result)) return kZezeOk;
  if (arrayLength(result) == 0) {
    SDK_LOG(4, "Get result size fail, url : %s",
            idPath("/ZEZE/V1.0/PACS/Person/%u/Card", udwPersonID).c_str());
    return kZezeNoResult;
  }
  pstResultList->udwNum = std::min(pstResultList->udwNum, arrayLength(result));
  uint32_t i = 0;
  for (const cJSON *e = result->child; e != nullptr && i < pstResultList->udwNum;
       e = e->next, ++i) {
    tagTALVEXACSCardResultInfo &r = pstResultList->pstResultList[i];
    GetUINT32(e, "ReqSeq", r.udwReqSeq);
    GetUINT32(e, "ResultCode", r.udwResultCode);
    GetUINT32(e, "ID", r.udwID);
  }
  return kZezeOk;
}

int32_t CPACSZEZE::unBindACSPersonCard(uint32_t udwPersonID, tagTALVEXACSIDList *pstIDList) {
  if (!idsOk(pstIDList)) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Num", pstIDList->udwNum);
  idArray(body, "CardIDList", *pstIDList);
  return zezeRun(*this,
                 {__func__, ZezeVerb::Delete, idPath("/ZEZE/V1.0/PACS/Person/%u/Card", udwPersonID),
                  zezePrint(body), kZezePathShort});
}

}  // namespace ns_RirIRE

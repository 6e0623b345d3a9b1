// Access-control cards: batches, one card with its holder, the password
// change under the device key, the card list and a person's cards.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_pacs_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/security_zeze.h"
#include "sdk/zeze/security_zeze_users.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kRoomShort = 130;
// A holder's pictures are read from texts of at most this length.
constexpr size_t kHolderPictureText = 128;

using Card = tagTALVEXACSCardInfo;
constexpr ZezeField kCardFields[] = {
    ZEZE_FIELD(Card, udwCardID, "CardID", UInt32),
    ZEZE_FIELD(Card, udwCardType, "CardType", UInt32),
    ZEZE_FIELD(Card, udwStatus, "Status", UInt32),
    ZEZE_FIELD(Card, szCardNo, "CardNo", Text),
    ZEZE_OBJECT(Card, stTimeSection, "TimeSection", kPacsTime),
};
constexpr ZezeTable kCard{kCardFields, sizeof(Card)};
constexpr ZezeField kCardAddFields[] = {
    ZEZE_FIELD(Card, szCardNo, "CardNo", Text),
    ZEZE_FIELD(Card, udwReqSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(Card, udwCardID, "CardID", UInt32),
    ZEZE_FIELD(Card, udwStatus, "Status", UInt32),
    ZEZE_FIELD(Card, udwCardType, "CardType", UInt32),
};
constexpr ZezeTable kCardAdd{kCardAddFields, sizeof(Card)};
// A card's change, before its encrypted password and the key.
constexpr ZezeField kCardChangeFields[] = {
    ZEZE_FIELD(Card, szCardNo, "CardNo", Text),
    ZEZE_FIELD(Card, udwCardID, "CardID", UInt32),
    ZEZE_FIELD(Card, udwStatus, "Status", UInt32),
    ZEZE_FIELD(Card, udwCardType, "CardType", UInt32),
    ZEZE_OBJECT(Card, stTimeSection, "TimeSection", kPacsTime),
};
constexpr ZezeTable kCardChange{kCardChangeFields, sizeof(Card)};
// The Base64 text of the 128-byte cipher block.
struct CardPassword {
  char cipher[256];
};
constexpr ZezeField kCardPasswordFields[] = {
    ZEZE_FIELD(CardPassword, cipher, "Password", Text),
};
constexpr ZezeTable kCardPassword{kCardPasswordFields, sizeof(CardPassword)};

constexpr ZezeField kCardCountFields[] = {
    ZEZE_FIELD(tagTALVEXACSCardList, udwNum, "Num", UInt32),
};
constexpr ZezeTable kCardCount{kCardCountFields, sizeof(tagTALVEXACSCardList)};
constexpr ZezeField kPersonCardCountFields[] = {
    ZEZE_FIELD(tagTALVEXACSPersonCardList, udwNum, "Num", UInt32),
};
constexpr ZezeTable kPersonCardCount{kPersonCardCountFields, sizeof(tagTALVEXACSPersonCardList)};
constexpr ZezeField kIDCountFields[] = {
    ZEZE_FIELD(tagTALVEXACSIDList, udwNum, "Num", UInt32),
};
constexpr ZezeTable kIDCount{kIDCountFields, sizeof(tagTALVEXACSIDList)};

using PersonCard = tagTALVEXACSPersonCardInfo;
constexpr ZezeField kPersonCardFields[] = {
    ZEZE_FIELD(PersonCard, udwCardID, "CardID", UInt32),
    ZEZE_FIELD(PersonCard, udwCardType, "CardType", UInt32),
    ZEZE_FIELD(PersonCard, szCardNo, "CardNo", Text),
    ZEZE_FIELD(PersonCard, udwCardStatus, "CardStatus", UInt32),
    ZEZE_OBJECT(PersonCard, stTimeSection, "TimeSection", kPacsTime),
};
constexpr ZezeTable kPersonCard{kPersonCardFields, sizeof(PersonCard)};
constexpr ZezeField kPersonCardBindFields[] = {
    ZEZE_FIELD(PersonCard, szCardNo, "CardNo", Text),
    ZEZE_FIELD(PersonCard, udwReqSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(PersonCard, udwCardID, "CardID", UInt32),
    ZEZE_FIELD(PersonCard, udwCardStatus, "CardStatus", UInt32),
    ZEZE_FIELD(PersonCard, udwCardType, "CardType", UInt32),
    ZEZE_OBJECT(PersonCard, stTimeSection, "TimeSection", kPacsTime),
};
constexpr ZezeTable kPersonCardBind{kPersonCardBindFields, sizeof(PersonCard)};

using CardResult = tagTALVEXACSCardResultInfo;
constexpr ZezeField kCardResultFields[] = {
    ZEZE_FIELD(CardResult, udwReqSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(CardResult, udwResultCode, "ResultCode", UInt32),
    ZEZE_FIELD(CardResult, udwID, "ID", UInt32),
};
constexpr ZezeTable kCardResult{kCardResultFields, sizeof(CardResult)};
constexpr ZezeField kCardResultStatusFields[] = {
    ZEZE_FIELD(tagTALVEXACSCardResultList, udwStatus, "Status", UInt32),
};
constexpr ZezeTable kCardResultStatus{kCardResultStatusFields, sizeof(tagTALVEXACSCardResultList)};
using DeleteResult = tagTALVEXACSCardDeleteResultInfo;
constexpr ZezeField kDeleteResultFields[] = {
    ZEZE_FIELD(DeleteResult, udwResultCode, "ResultCode", UInt32),
    ZEZE_FIELD(DeleteResult, udwID, "ID", UInt32),
};
constexpr ZezeTable kDeleteResult{kDeleteResultFields, sizeof(DeleteResult)};
constexpr ZezeField kDeleteResultStatusFields[] = {
    ZEZE_FIELD(tagTALVEXACSCardDeleteResultList, udwStatus, "Status", UInt32),
};
constexpr ZezeTable kDeleteResultStatus{kDeleteResultStatusFields,
                                        sizeof(tagTALVEXACSCardDeleteResultList)};

// "Num" and the array `name` of the IDs.
std::string idListBody(const char *name, const tagTALVEXACSIDList &ids) {
  cJSON *body = zezeWrite(kIDCount, ids);
  zezeAttach(body, name, zezeWriteNumbers(ids.pudwIDList, ids.udwNum));
  return zezePrint(body);
}

bool idsOk(const tagTALVEXACSIDList *ids) {
  return ids != nullptr && (ids->udwNum == 0 || ids->pudwIDList != nullptr);
}

}  // namespace

int32_t parseACSCardInfo(const cJSON *e, tagTALVEXACSCardInfo *card) {
  if (e == nullptr || card == nullptr) return kZezeJsonError;
  zezeRead(e, kCard, *card);
  const cJSON *holder = zezeMember(e, "ACSPersonBaseInfo");
  if (!cJSON_IsObject(holder)) return 0;
  return parseACSPersonInfo(holder, kHolderPictureText, &card->stPersonInfo);
}

int32_t CPACSZEZE::addACSCardList(tagTALVEXACSCardList *pstCardList,
                                  tagTALVEXACSCardResultList *pstResultList) {
  if (pstCardList == nullptr || (pstCardList->udwNum > 0 && pstCardList->pstCardList == nullptr))
    return kRoomShort;
  cJSON *body = zezeWrite(kCardCount, *pstCardList);
  zezeAttach(body, "ACSCardList",
             zezeWriteArray(kCardAdd, pstCardList->pstCardList, pstCardList->udwNum));
  CZezeReply reply;
  const int32_t rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, "/ZEZE/V1.0/PACS/Card", zezePrint(body), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  PacsCount count{};
  zezeRead(reply.data, kPacsCountNum, count);
  uint32_t num = count.value;
  if (pstResultList != nullptr) zezeRead(reply.data, kCardResultStatus, *pstResultList);
  const cJSON *result = zezeMember(reply.data, "Result");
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
    zezeRead(e, kCardResult, pstResultList->pstResultList[i]);
  }
  return kZezeOk;
}

int32_t CPACSZEZE::deleteACSCardList(tagTALVEXACSIDList *pstIDList,
                                     tagTALVEXACSCardDeleteResultList *pstResultList) {
  if (!idsOk(pstIDList) || pstResultList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int32_t rc = zezeRun(*this,
                             {__func__, ZezeVerb::Delete, "/ZEZE/V1.0/PACS/Card",
                              idListBody("IDList", *pstIDList), kZezePathShort},
                             reply);
  if (rc != kZezeOk) return rc;
  const uint32_t room = pstResultList->pstResultList != nullptr
                            ? std::min(pstResultList->udwNum, pstIDList->udwNum)
                            : 0;
  PacsCount num{};
  zezeRead(reply.data, kPacsCountNum, num);
  pstResultList->udwNum = std::min(num.value, room);
  zezeRead(reply.data, kDeleteResultStatus, *pstResultList);
  const cJSON *result = zezeMember(reply.data, "Result");
  if (pstResultList->udwNum == 0 || !cJSON_IsArray(result)) return kZezeOk;
  if (arrayLength(result) == 0) {
    SDK_LOG(4, "Get result size fail");
    return kZezeNoResult;
  }
  pstResultList->udwNum = std::min(pstResultList->udwNum, arrayLength(result));
  uint32_t i = 0;
  for (const cJSON *e = result->child; e != nullptr && i < pstResultList->udwNum;
       e = e->next, ++i) {
    zezeRead(e, kDeleteResult, pstResultList->pstResultList[i]);
  }
  return kZezeOk;
}

int32_t CPACSZEZE::getACSCard(uint32_t udwCardID, tagTALVEXACSCardInfo *pstCardInfo) {
  if (pstCardInfo == nullptr) return kZezeInvalidParam;
  const std::string path = pacsIdPath("/ZEZE/V1.0/PACS/Card/%u", udwCardID);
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
  const std::string path = pacsIdPath("/ZEZE/V1.0/PACS/Card/%u", udwCardID);
  const std::string password = pacsText(c.szPassword);
  auto inner = [&]() -> int32_t {
    // The key may have changed between tries: encrypt with the one held now.
    const CLoginInfo info = getLoginInfo();
    std::string cipher;
    if (encryptSecretField(info, password, cipher) != kZezeOk) {
      SDK_LOG(4, "Encrypt card password fail, nothing sent, retcode : %d", kZezeEncryptFailed);
      return kZezeEncryptFailed;
    }
    CardPassword sent{};
    copyField(sent.cipher, cipher);
    cJSON *body = zezeWrite(kCardChange, c);
    zezeWriteFields(body, kCardPassword, &sent);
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
  zezeRead(reply.data, kPacsResultPage, *pstQueryResult);
  if (pstQueryResult->udwTotal == 0 || pstQueryResult->udwNum == 0) {
    SDK_LOG(4, "Get total real row fail, url : %s", path);
    return kZezeNoResult;
  }
  const cJSON *array = zezeMember(reply.data, "ACSCardList");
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
  const std::string path = pacsIdPath("/ZEZE/V1.0/PACS/Person/%u/Card", udwPersonID);
  CZezeReply reply;
  const int32_t rc = zezeRun(*this, {__func__, ZezeVerb::Get, path, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  PacsCount count{};
  zezeRead(reply.data, kPacsCountNum, count);
  const uint32_t num = count.value;
  if (num == 0) return kZezeNoResult;
  const cJSON *array = zezeMember(reply.data, "ACSPersonCardList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "ACSPersonCardList info is NULL, url : %s", path.c_str());
    return kZezeNoResult;
  }
  const uint32_t n = boundedCount(num, arrayLength(array), kZezeListCap);
  uint32_t i = 0;
  for (const cJSON *e = n > 0 ? array->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    PersonCard card{};
    zezeRead(e, kPersonCard, card);
    lstPersonCardInfo.push_back(card);
  }
  return kZezeOk;
}

int32_t CPACSZEZE::bindACSPersonCard(uint32_t udwPersonID, tagTALVEXACSPersonCardList *pstCardList,
                                     tagTALVEXACSCardResultList *pstResultList) {
  if (pstCardList == nullptr || (pstCardList->udwNum > 0 && pstCardList->pstCardList == nullptr))
    return kRoomShort;
  if (pstResultList == nullptr) return kRoomShort;
  cJSON *body = zezeWrite(kPersonCardCount, *pstCardList);
  zezeAttach(body, "ACSPersonCardList",
             zezeWriteArray(kPersonCardBind, pstCardList->pstCardList, pstCardList->udwNum));
  CZezeReply reply;
  const int32_t rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Post, pacsIdPath("/ZEZE/V1.0/PACS/Person/%u/Card", udwPersonID),
               zezePrint(body), kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  PacsCount num{pstResultList->udwNum};
  zezeRead(reply.data, kPacsCountNum, num);
  // Results stop at the cards sent and at the caller's room.
  pstResultList->udwNum = std::min({num.value, pstResultList->udwNum, pstCardList->udwNum});
  if (pstResultList->udwNum == 0) return kZezeNoResult;
  if (pstResultList->pstResultList == nullptr) return kRoomShort;
  zezeRead(reply.data, kCardResultStatus, *pstResultList);
  const cJSON *result = zezeMember(reply.data, "Result");
  if (!cJSON_IsArray(result)) return kZezeOk;
  if (arrayLength(result) == 0) {
    SDK_LOG(4, "Get result size fail, url : %s",
            pacsIdPath("/ZEZE/V1.0/PACS/Person/%u/Card", udwPersonID).c_str());
    return kZezeNoResult;
  }
  pstResultList->udwNum = std::min(pstResultList->udwNum, arrayLength(result));
  uint32_t i = 0;
  for (const cJSON *e = result->child; e != nullptr && i < pstResultList->udwNum;
       e = e->next, ++i) {
    zezeRead(e, kCardResult, pstResultList->pstResultList[i]);
  }
  return kZezeOk;
}

int32_t CPACSZEZE::unBindACSPersonCard(uint32_t udwPersonID, tagTALVEXACSIDList *pstIDList) {
  if (!idsOk(pstIDList)) return kZezeInvalidParam;
  return zezeRun(
      *this, {__func__, ZezeVerb::Delete, pacsIdPath("/ZEZE/V1.0/PACS/Person/%u/Card", udwPersonID),
              idListBody("CardIDList", *pstIDList), kZezePathShort});
}

std::span<const ZezeNamedTable> zezeTablesOfPacsZezeCards() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kCard", &kCard},
      {"kCardAdd", &kCardAdd},
      {"kCardChange", &kCardChange},
      {"kCardPassword", &kCardPassword},
      {"kCardCount", &kCardCount},
      {"kPersonCardCount", &kPersonCardCount},
      {"kIDCount", &kIDCount},
      {"kPersonCard", &kPersonCard},
      {"kPersonCardBind", &kPersonCardBind},
      {"kCardResult", &kCardResult},
      {"kCardResultStatus", &kCardResultStatus},
      {"kDeleteResult", &kDeleteResult},
      {"kDeleteResultStatus", &kDeleteResultStatus},
  };
  return kAll;
}

}  // namespace ns_RirIRE

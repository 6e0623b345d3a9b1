#include "sdk/zeze/display_zeze_conventions.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/address.h"
#include "sdk/base/encoding.h"
#include "sdk/base/thread.h"
#include "sdk/core/single_object.h"
#include "sdk/zeze/security_zeze.h"
#include "sdk/zeze/engine/zeze_base.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

struct XWNum {
  uint32_t num;
};
constexpr ZezeField kXWNumFields[] = {ZEZE_FIELD(XWNum, num, "Num", UInt32)};
constexpr ZezeTable kXWNum{kXWNumFields, sizeof(XWNum)};

struct XWLastChange {
  uint32_t lastChange;
};
constexpr ZezeField kXWLastChangeFields[] = {
    ZEZE_FIELD(XWLastChange, lastChange, "LastChange", UInt32)};
constexpr ZezeTable kXWLastChange{kXWLastChangeFields, sizeof(XWLastChange)};

struct XWCreated {
  uint32_t id;
};
constexpr ZezeField kXWCreatedFields[] = {ZEZE_FIELD(XWCreated, id, "CreatedID", UInt32)};
constexpr ZezeTable kXWCreated{kXWCreatedFields, sizeof(XWCreated)};

constexpr ZezeField kBatchResultFields[] = {
    ZEZE_FIELD(tagTALVEXBatchResult, udwResultCode, "ResultCode", UInt32),
    ZEZE_FIELD(tagTALVEXBatchResult, udwID, "ID", UInt32),
};
constexpr ZezeTable kBatchResult{kBatchResultFields, sizeof(tagTALVEXBatchResult)};
constexpr ZezeField kBatchResultSeqFields[] = {
    ZEZE_FIELD(tagTALVEXBatchResult, udwReqSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(tagTALVEXBatchResult, udwResultCode, "ResultCode", UInt32),
    ZEZE_FIELD(tagTALVEXBatchResult, udwID, "ID", UInt32),
};
constexpr ZezeTable kBatchResultSeq{kBatchResultSeqFields, sizeof(tagTALVEXBatchResult)};

// A source's login as it travels, with the device key beside it; the
// encodings of the longest login and key fit with room to spare.
struct XWLogin {
  uint32_t parts;  // kXWKeyBefore, kXWLoginParts, kXWKeyAfter
  char keyE[4096];
  char keyN[4096];
  char name[1024];
  char pin[4096];
};
constexpr uint32_t kXWKeyBefore = 0x1;
constexpr uint32_t kXWLoginParts = 0x2;
constexpr uint32_t kXWKeyAfter = 0x4;
constexpr ZezeField kXWKeyFields[] = {
    ZEZE_FIELD(XWLogin, keyE, "RSAPublicKeyE", Text),
    ZEZE_FIELD(XWLogin, keyN, "RSAPublicKeyN", Text),
};
constexpr ZezeTable kXWKey{kXWKeyFields, sizeof(XWLogin)};
constexpr ZezeField kXWLoginFields[] = {
    ZEZE_WHEN(XWLogin, parts, kXWKeyBefore, ZEZE_INLINE(XWLogin, "RSAPublicKey", kXWKey)),
    ZEZE_WHEN(XWLogin, parts, kXWLoginParts, ZEZE_FIELD(XWLogin, name, "LoginName", Text)),
    ZEZE_WHEN(XWLogin, parts, kXWLoginParts, ZEZE_FIELD(XWLogin, pin, "PIN", Text)),
    ZEZE_WHEN(XWLogin, parts, kXWKeyAfter, ZEZE_INLINE(XWLogin, "RSAPublicKey", kXWKey)),
};
constexpr ZezeTable kXWLogin{kXWLoginFields, sizeof(XWLogin)};

// The login of a source, still scrambled; far longer than the scrambled
// form of the longest login the record holds, and cut at a whole Base64
// group.
struct CodedLogin {
  char name[4097];
  char pin[4097];
};
constexpr ZezeField kCodedLoginFields[] = {
    ZEZE_FIELD(CodedLogin, name, "LoginName", Text),
    ZEZE_FIELD(CodedLogin, pin, "PIN", Text),
};
constexpr ZezeTable kCodedLoginTable{kCodedLoginFields, sizeof(CodedLogin)};

constexpr ZezeNamedTable kTables[] = {
    {"kXWNum", &kXWNum},
    {"kXWLastChange", &kXWLastChange},
    {"kXWCreated", &kXWCreated},
    {"kBatchResult", &kBatchResult},
    {"kBatchResultSeq", &kBatchResultSeq},
    {"kXWKey", &kXWKey},
    {"kXWLogin", &kXWLogin},
    {"kCodedLoginTable", &kCodedLoginTable},
};

}  // namespace

int xwCapacityElements(const char *name, const cJSON *data, const XWCapacitySpec &spec,
                       uint32_t room, uint32_t &count, const cJSON *&first, uint32_t &n) {
  XWNum num{0};
  zezeRead(data, kXWNum, num);
  if (room < num.num) {
    SDK_LOG_AS(4, name, "%s", spec.tooSmallLine);
    count = num.num;
    return kZezeNoRoom;
  }
  const cJSON *array = zezeMember(data, spec.array);
  if (!cJSON_IsArray(array)) {
    SDK_LOG_AS(4, name, "%s", spec.missingLine);
    return kZezeFailed;
  }
  n = std::min<uint32_t>(num.num, arrayLength(array));
  first = array->child;
  return 0;
}

void xwReadCodedLogin(const cJSON *obj, tagTALVEXXWVideoInSource &src) {
  auto coded = std::make_unique<CodedLogin>();
  *coded = {};
  zezeRead(obj, kCodedLoginTable, *coded);
  std::string plain;
  Base64DecodeToString(coded->name, plain);
  CopyText(plain.c_str(), sizeof src.szLoginName, src.szLoginName);
  plain.clear();
  Base64DecodeToString(coded->pin, plain);
  CopyText(plain.c_str(), sizeof src.szPIN, src.szPIN);
}

void xwReadLastChange(const cJSON *data, uint32_t &lastChange) {
  XWLastChange r{lastChange};
  zezeRead(data, kXWLastChange, r);
  lastChange = r.lastChange;
}

void xwReadCreatedID(const CZezeReply &reply, uint32_t &id) {
  if (reply.created == nullptr) return;
  // The envelope parser found it in "Response", where the table reads it.
  XWCreated created{id};
  zezeRead(zezeMember(reply.root, "Response"), kXWCreated, created);
  id = created.id;
}

void xwReadBatchResults(const cJSON *data, uint32_t sent, bool readSeq,
                        tagTALVEXBatchResultList &out) {
  XWNum num{0};
  zezeRead(data, kXWNum, num);
  const cJSON *result = zezeMember(data, "Result");
  if (!cJSON_IsArray(result)) {
    out.udwNum = 0;
    return;
  }
  const uint32_t n = std::min({num.num, arrayLength(result), sent});
  out.udwNum = n;
  zezeReadArray(result, readSeq ? kBatchResultSeq : kBatchResult, out.pstResultList, n);
}

std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeConventions() { return kTables; }

int encodeXWCredential(const CLoginInfo &info, const char *loginName, const char *pin,
                       std::string &nameField, std::string &pinField) {
  const std::string name = loginName != nullptr ? loginName : "";
  const std::string secret = pin != nullptr ? pin : "";
  nameField.clear();
  pinField.clear();
  switch (info.m_enAuthMode) {
    case 0:
    case 2: {
      int rc = kXWEncryptFailed;
      {
        // One RSA encryption at a time in the whole SDK.
        CSingleObject *sdk = GetSingleObject();
        if (sdk != nullptr) {
          CWriteLockGuard guard(sdk->m_rsaLock);
          rc = encryptSecretField(info, secret, pinField);
        } else {
          rc = encryptSecretField(info, secret, pinField);
        }
      }
      if (rc != 0 || pinField.empty()) {
        pinField.clear();
        return kXWEncryptFailed;
      }
      nameField = name;
      return 0;
    }
    case 1:
      Base64EncodeToString(name, nameField);
      Base64EncodeToString(secret, pinField);
      return 0;
    default: return kXWEncryptFailed;
  }
}

namespace {

bool copyText(const std::string &text, char *out, size_t size) {
  if (text.size() >= size) return false;
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  return true;
}

// The parts of a login as addXWLogin sends them; 0 or 200.
int fillXWLogin(const CLoginInfo &info, bool hasCredential, const char *loginName, const char *pin,
                XWKeyPlacement placement, XWLogin &login) {
  login.parts = 0;
  if (!hasCredential) {
    if (placement == XWKeyPlacement::Always || placement == XWKeyPlacement::AfterLogin)
      login.parts = kXWKeyBefore;
  } else {
    std::string name, secret;
    const int rc = encodeXWCredential(info, loginName, pin, name, secret);
    if (rc != 0) return rc;
    if (!copyText(name, login.name, sizeof login.name) ||
        !copyText(secret, login.pin, sizeof login.pin)) {
      return kXWEncryptFailed;
    }
    const bool rsa = info.m_enAuthMode == 0 || info.m_enAuthMode == 2;
    login.parts = kXWLoginParts;
    if (placement == XWKeyPlacement::Always || (placement == XWKeyPlacement::WithRsaLogin && rsa))
      login.parts |= kXWKeyBefore;
    if (placement == XWKeyPlacement::AfterLogin) login.parts |= kXWKeyAfter;
  }
  if ((login.parts & (kXWKeyBefore | kXWKeyAfter)) != 0 &&
      (!copyText(info.m_strRSAPublicKeyE.c_str(), login.keyE, sizeof login.keyE) ||
       !copyText(info.m_strRSAPublicKeyN.c_str(), login.keyN, sizeof login.keyN))) {
    return kXWEncryptFailed;
  }
  return 0;
}

}  // namespace

int addXWLogin(cJSON *obj, const CLoginInfo &info, bool hasCredential, const char *loginName,
               const char *pin, XWKeyPlacement placement) {
  auto login = std::make_unique<XWLogin>();
  *login = {};
  const int rc = fillXWLogin(info, hasCredential, loginName, pin, placement, *login);
  if (rc != 0) return rc;
  zezeWriteFields(obj, kXWLogin, login.get());
  return 0;
}

cJSON *xwLoginObject(const CLoginInfo &info, bool hasCredential, const char *loginName,
                     const char *pin, XWKeyPlacement placement, int &rc) {
  auto login = std::make_unique<XWLogin>();
  *login = {};
  rc = fillXWLogin(info, hasCredential, loginName, pin, placement, *login);
  return rc == 0 ? zezeWrite(kXWLogin, *login) : nullptr;
}

int xwWallSegment(const char *code, uint32_t id, std::string &segment) {
  if (code == nullptr || code[0] == '\0') {
    segment = std::to_string(id);
    return 0;
  }
  for (const char *p = code; *p != '\0'; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7f) return kZezeInvalidParam;
  }
  segment = zezeQueryText(code);
  return 0;
}

std::string xwPanePath(const tagTALVEXXWDisplayerID &pane) {
  char path[96];
  std::snprintf(path, sizeof path, "/TVWalls/%u/Scenes/Windows/%u/Panes/%u", pane.udwTVWallID,
                pane.udwWndID, pane.udwPaneID);
  return path;
}

namespace {

// The key as the device hands it out, into a copy of the module's login
// information: V1.1 first, then V1.0. 0 or the V1.0 fetch's code.
int32_t fetchXWKey(CLoginInfo &copy, const char *function, const char *exFailLine) {
  // The key requests answer their own challenge with the credentials of the
  // login information they are handed.
  CSecurityZEZE keys;
  if (keys.getRSAPublicKeyEx(copy, "", "") == kZezeOk) return kZezeOk;
  SDK_LOG_AS(4, function, "%s", exFailLine);
  const int32_t rc = keys.getRSAPublicKey(copy, "", "");
  if (rc != kZezeOk) SDK_LOG_AS(4, function, "Get RSA Public Key faild");
  return rc;
}

// Only the key goes back: a session login may have replaced the rest of the
// module's login information while the key was fetched.
void storeXWKey(CZezeBase &module, const CLoginInfo &copy) {
  CLoginInfo now = module.getLoginInfo();
  now.m_strRSAPublicKeyE = copy.m_strRSAPublicKeyE;
  now.m_strRSAPublicKeyN = copy.m_strRSAPublicKeyN;
  now.m_enAuthMode = copy.m_enAuthMode;
  module.setLoginInfo(now);
}

}  // namespace

int32_t runXWWithKeyRefresh(CZezeBase &module, const std::function<int32_t()> &inner,
                            const char *function, const char *exFailLine) {
  {
    // A login is never sent unencrypted for want of a key: the key forms
    // that need one learn it before the first request.
    CLoginInfo copy = module.getLoginInfo();
    if (copy.m_enAuthMode != 1 && copy.m_strRSAPublicKeyN.empty()) {
      const int32_t rc = fetchXWKey(copy, function, exFailLine);
      if (rc != kZezeOk) return rc;
      storeXWKey(module, copy);
    }
  }
  int32_t rc = inner();
  if (rc == kZezeOk) return kZezeOk;
  if (rc != kZezeKeyRefused) {
    SDK_LOG_AS(4, function, "Parse responce fail, retcode : %d", rc);
    return rc;
  }
  CLoginInfo copy = module.getLoginInfo();
  rc = fetchXWKey(copy, function, exFailLine);
  if (rc != kZezeOk) return rc;
  storeXWKey(module, copy);
  return inner();
}

}  // namespace ns_RirIRE

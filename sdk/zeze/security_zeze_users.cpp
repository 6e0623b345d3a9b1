// CSecurityZEZE: device users and their passwords (the V1.0 and V1.1 user
// interfaces), the rights of the logged-in user, roles, user roles and lock
// status, the current PIN and the contacts of a password reset. Every
// password, PIN and contact goes out encrypted with the device's key.
#include <algorithm>
#include <cstring>
#include <new>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_security_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/security_zeze.h"
#include "sdk/zeze/security_zeze_users.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

// The device lacks the list an operation reads.
// Names of a V1.1 delete sit in fixed fields of this many characters.
constexpr size_t kUserNameField = 512;

// ---- V1.0 users ----

using User = tagTALVEXUserDetailInfo;
constexpr ZezeField kPermissionFields[] = {
    ZEZE_FIELD(tagTALVEXChnPermissionInfo, dwID, "ID", Int32),
    ZEZE_FIELD(tagTALVEXChnPermissionInfo, dwPermission, "Permission", Int32),
};
constexpr ZezeTable kPermission{kPermissionFields, sizeof(tagTALVEXChnPermissionInfo)};

constexpr ZezeField kUserLevel = ZEZE_FIELD(User, udwLevel, "level", UInt32);
constexpr ZezeField kUserName = ZEZE_FIELD(User, szUserName, "UserName", Text);
constexpr ZezeField kUserBase = ZEZE_FIELD(User, udwBasePermission, "BasePermission", UInt32);
constexpr ZezeField kUserHeadFields[] = {kUserLevel, kUserName, kUserBase};
constexpr ZezeTable kUserHead{kUserHeadFields, sizeof(User)};
constexpr ZezeField kUserPinFields[] = {ZEZE_FIELD(User, szPassword, "PIN", Text)};
constexpr ZezeTable kUserPin{kUserPinFields, sizeof(User)};
// A user body's start: "Num" as given, at most 512 permissions after it.
constexpr ZezeField kUserBodyFields[] = {
    kUserLevel,
    kUserName,
    kUserBase,
    ZEZE_FIELD(User, udwNum, "Num", UInt32),
    ZEZE_LIST(User, astChnPermission, udwNum, "ChannelPermissionList", nullptr, kPermission),
};
constexpr ZezeTable kUserBody{kUserBodyFields, sizeof(User)};

// A count beside a list.
struct Count {
  uint32_t num;
};
constexpr ZezeField kCountNumFields[] = {ZEZE_FIELD(Count, num, "Num", UInt32)};
constexpr ZezeTable kCountNum{kCountNumFields, sizeof(Count)};
constexpr ZezeField kCountRoleNumFields[] = {ZEZE_FIELD(Count, num, "RoleNum", UInt32)};
constexpr ZezeTable kCountRoleNum{kCountRoleNumFields, sizeof(Count)};
struct SignedCount {
  int32_t num;
};
constexpr ZezeField kSignedNumFields[] = {ZEZE_FIELD(SignedCount, num, "Num", Int32)};
constexpr ZezeTable kSignedNum{kSignedNumFields, sizeof(SignedCount)};
constexpr ZezeField kSignedRoleNumFields[] = {ZEZE_FIELD(SignedCount, num, "RoleNum", Int32)};
constexpr ZezeTable kSignedRoleNum{kSignedRoleNumFields, sizeof(SignedCount)};

// An encrypted secret: the Base64 text of the 128-byte cipher block.
struct Cipher {
  char text[256];
};
constexpr ZezeField kPinFields[] = {ZEZE_FIELD(Cipher, text, "PIN", Text)};
constexpr ZezeTable kPin{kPinFields, sizeof(Cipher)};
constexpr ZezeField kNewPinFields[] = {ZEZE_FIELD(Cipher, text, "NewPIN", Text)};
constexpr ZezeTable kNewPin{kNewPinFields, sizeof(Cipher)};
constexpr ZezeField kCurrentPinFields[] = {ZEZE_FIELD(Cipher, text, "CurrentPIN", Text)};
constexpr ZezeTable kCurrentPin{kCurrentPinFields, sizeof(Cipher)};
constexpr ZezeField kOldPinFields[] = {ZEZE_FIELD(Cipher, text, "OldPIN", Text)};
constexpr ZezeTable kOldPin{kOldPinFields, sizeof(Cipher)};
constexpr ZezeField kMailFields[] = {ZEZE_FIELD(Cipher, text, "E-Mail", Text)};
constexpr ZezeTable kMail{kMailFields, sizeof(Cipher)};
constexpr ZezeField kPhoneFields[] = {ZEZE_FIELD(Cipher, text, "Phone", Text)};
constexpr ZezeTable kPhone{kPhoneFields, sizeof(Cipher)};

// Adds the member of `table` holding the encrypted `text`.
void addCipher(cJSON *body, const ZezeTable &table, const std::string &text) {
  Cipher c{};
  copyField(c.text, text);
  zezeWriteFields(body, table, &c);
}

// The reset contacts sent: only those the caller gave.
constexpr uint32_t kResetMail = 1;
constexpr uint32_t kResetPhone = 2;
struct ResetSecrets {
  uint32_t given;
  char mail[256];
  char phone[256];
};
constexpr ZezeField kResetSecretsFields[] = {
    ZEZE_WHEN(ResetSecrets, given, kResetMail, ZEZE_FIELD(ResetSecrets, mail, "E-Mail", Text)),
    ZEZE_WHEN(ResetSecrets, given, kResetPhone, ZEZE_FIELD(ResetSecrets, phone, "Phone", Text)),
};
constexpr ZezeTable kResetSecrets{kResetSecretsFields, sizeof(ResetSecrets)};

constexpr ZezeField kPasswordUserFields[] = {
    ZEZE_FIELD(tagTALVEXUserPasswordInfo, szUserName, "UserName", Text),
};
constexpr ZezeTable kPasswordUser{kPasswordUserFields, sizeof(tagTALVEXUserPasswordInfo)};

// "Num" (0 when missing, at most 512) and the permissions the array holds.
void readUserPermissions(const cJSON *obj, User &user) {
  Count num{};
  zezeRead(obj, kCountNum, num);
  user.udwNum = std::min<uint32_t>(num.num, TALVEX_MAX_USER_CHN_PERMISSION);
  const cJSON *arr = zezeMember(obj, "ChannelPermissionList");
  if (!cJSON_IsArray(arr)) return;
  user.udwNum = std::min<uint32_t>(user.udwNum, arrayLength(arr));
  zezeReadArray(arr, kPermission, user.astChnPermission, user.udwNum);
}

// A body that held a secret is wiped once sent.
int runSecretBody(CZezeBase &family, const char *name, ZezeVerb verb, const std::string &path,
                  cJSON *body) {
  std::string text = zezePrint(body);
  const int rc = zezeRun(family, {name, verb, path, text});
  std::fill(text.begin(), text.end(), '\0');
  return rc;
}

// ---- V1.1 users ----

using UserV30 = tagTALVEXUserDetailInfoV30;
constexpr ZezeField kValidTimeFields[] = {
    ZEZE_FIELD(tagTALVEXUserValidTime, dwYear, "Year", Int32),
    ZEZE_FIELD(tagTALVEXUserValidTime, dwMonth, "Month", Int32),
    ZEZE_FIELD(tagTALVEXUserValidTime, dwDay, "Day", Int32),
};
constexpr ZezeTable kValidTime{kValidTimeFields, sizeof(tagTALVEXUserValidTime)};
using Extend = tagTALVEXUserExtendInfo;
constexpr ZezeField kExtendReadFields[] = {
    ZEZE_FIELD(Extend, szCertificateCode, "CertificateCode", Text),
    ZEZE_FIELD(Extend, szEmail, "Email", Text),
    ZEZE_FIELD(Extend, szTelephone, "Telephone", Text),
    ZEZE_FIELD(Extend, szDesc, "Desc", Text),
};
// The extended name is read only by the list of one organisation.
constexpr ZezeTable kExtendRead{kExtendReadFields, sizeof(Extend)};
constexpr ZezeField kExtendFields[] = {
    kExtendReadFields[0],
    kExtendReadFields[1],
    kExtendReadFields[2],
    kExtendReadFields[3],
    ZEZE_FIELD(Extend, szName, "Name", Text),
};
constexpr ZezeTable kExtendWrite{kExtendFields, sizeof(Extend)};

// Each member of a V1.1 user once; the readers and bodies below are the
// orders devices expect them in.
constexpr ZezeField kV30ID = ZEZE_FIELD(UserV30, udwUserID, "UerID", UInt32);
constexpr ZezeField kV30Org = ZEZE_FIELD(UserV30, udwOrgID, "OrgID", UInt32);
constexpr ZezeField kV30Level = ZEZE_FIELD(UserV30, udwLevel, "Level", UInt32);
constexpr ZezeField kV30Name = ZEZE_FIELD(UserV30, szUserName, "UserName", Text);
constexpr ZezeField kV30Template = ZEZE_FIELD(UserV30, dwTimeTemplateID, "TimeTemplateID", Int32);
constexpr ZezeField kV30TemplateName =
    ZEZE_FIELD(UserV30, szTimeTemplateName, "TimeTemplateName", Text);
constexpr ZezeField kV30Begin = ZEZE_OBJECT(UserV30, stBeginTime, "BeginTime", kValidTime);
constexpr ZezeField kV30End = ZEZE_OBJECT(UserV30, stEndTime, "EndTime", kValidTime);
constexpr ZezeField kV30ExtendRead =
    ZEZE_OBJECT(UserV30, stUserExtendInfo, "UserExtendInfo", kExtendRead);
constexpr ZezeField kV30ExtendWrite =
    ZEZE_OBJECT(UserV30, stUserExtendInfo, "UserExtendInfo", kExtendWrite);

constexpr ZezeField kUserV30ReadFields[] = {
    kV30ID,           kV30Org,   kV30Level, kV30Name,       kV30Template,
    kV30TemplateName, kV30Begin, kV30End,   kV30ExtendRead,
};
constexpr ZezeTable kUserV30Read{kUserV30ReadFields, sizeof(UserV30)};
// The plain list reads no "OrgID".
constexpr ZezeField kUserV30ListFields[] = {
    kV30ID, kV30Level, kV30Name, kV30Template, kV30TemplateName, kV30Begin, kV30End, kV30ExtendRead,
};
constexpr ZezeTable kUserV30List{kUserV30ListFields, sizeof(UserV30)};
constexpr ZezeField kUserV30ByOrgFields[] = {
    kV30ID,           kV30Org,   kV30Level, kV30Name,        kV30Template,
    kV30TemplateName, kV30Begin, kV30End,   kV30ExtendWrite,
};
constexpr ZezeTable kUserV30ByOrg{kUserV30ByOrgFields, sizeof(UserV30)};

// The V1.1 bodies: their members before the secrets, and the extended
// information after the key.
constexpr ZezeField kUserV30AddFields[] = {
    kV30Org, kV30Level, kV30Name, kV30Template, kV30Begin, kV30End,
};
constexpr ZezeTable kUserV30Add{kUserV30AddFields, sizeof(UserV30)};
constexpr ZezeField kUserV30ModifyFields[] = {
    kV30ID, kV30Level, kV30Name, kV30Template, kV30Begin, kV30End,
};
constexpr ZezeTable kUserV30Modify{kUserV30ModifyFields, sizeof(UserV30)};
constexpr ZezeField kUserV30ExtendFields[] = {kV30ExtendWrite};
constexpr ZezeTable kUserV30Extend{kUserV30ExtendFields, sizeof(UserV30)};
constexpr ZezeField kBatchResultFields[] = {
    ZEZE_FIELD(tagTALVEXBatchOperateResultInfo, udwID, "ID", UInt32),
    ZEZE_FIELD(tagTALVEXBatchOperateResultInfo, udwResultCode, "ResultCode", UInt32),
};
constexpr ZezeTable kBatchResult{kBatchResultFields, sizeof(tagTALVEXBatchOperateResultInfo)};
constexpr ZezeField kResetContactsFields[] = {
    ZEZE_FIELD(tagTALVEXResetPwdVertifyInfo, szEmail, "E-Mail", Text),
    ZEZE_FIELD(tagTALVEXResetPwdVertifyInfo, szPhone, "Phone", Text),
};
constexpr ZezeTable kResetContacts{kResetContactsFields, sizeof(tagTALVEXResetPwdVertifyInfo)};

// ---- roles ----

using Role = tagTALVEXRoleInfo;
constexpr ZezeField kRoleIDField = ZEZE_FIELD(Role, udwID, "ID", UInt32);
constexpr ZezeField kRoleLevel = ZEZE_FIELD(Role, udwLevel, "Level", UInt32);
constexpr ZezeField kRoleName = ZEZE_FIELD(Role, szName, "Name", Text);
constexpr ZezeField kRoleDesc = ZEZE_FIELD(Role, szDesc, "Desc", Text);
constexpr ZezeField kRoleOrg = ZEZE_FIELD(Role, udwOrgID, "OrgID", UInt32);
// A role as read and as sent, after its ID when it has one.
constexpr ZezeField kRoleFields[] = {
    kRoleLevel, kRoleName, kRoleDesc, kRoleOrg, ZEZE_FIELD(Role, udwNum, "Num", UInt32),
};
constexpr ZezeTable kRole{kRoleFields, sizeof(Role)};
constexpr ZezeField kRoleListFields[] = {kRoleIDField, kRoleLevel, kRoleName, kRoleDesc, kRoleOrg};
constexpr ZezeTable kRoleList{kRoleListFields, sizeof(Role)};
constexpr ZezeField kRoleBaseFields[] = {
    ZEZE_FIELD(tagTALVEXRoleBaseInfo, udwID, "ID", UInt32),
    ZEZE_FIELD(tagTALVEXRoleBaseInfo, szRoleName, "RoleName", Text),
};
constexpr ZezeTable kRoleBase{kRoleBaseFields, sizeof(tagTALVEXRoleBaseInfo)};
constexpr ZezeTable kRoleBody{kRoleFields, sizeof(Role)};
constexpr ZezeField kRoleIDFields[] = {kRoleIDField};
constexpr ZezeTable kRoleID{kRoleIDFields, sizeof(Role)};
using Permission = tagTALVEXPermissionInfo;
constexpr ZezeField kRightFields[] = {
    ZEZE_FIELD(Permission, udwMajorPermission, "MajorPermission", UInt32),
    ZEZE_FIELD(Permission, udwMinorPermission, "MinorPermission", UInt32),
    ZEZE_FIELD(Permission, udwOrgNum, "OrgNum", UInt32),
};
constexpr ZezeTable kRight{kRightFields, sizeof(Permission)};
constexpr ZezeField kRightChannelsFields[] = {
    ZEZE_FIELD(Permission, udwChannelNum, "ChannelNum", UInt32),
};
constexpr ZezeTable kRightChannels{kRightChannelsFields, sizeof(Permission)};
// A role's right as read: the sent right's members and its channel count.
constexpr ZezeField kRoleRightFields[] = {
    kRightFields[0],
    kRightFields[1],
    kRightFields[2],
    kRightChannelsFields[0],
};
constexpr ZezeTable kRoleRight{kRoleRightFields, sizeof(Permission)};
constexpr ZezeField kUserRightFields[] = {
    ZEZE_FIELD(tagTALVEXUserRight, udwMajorPermission, "MajorPermission", UInt32),
    ZEZE_FIELD(tagTALVEXUserRight, udwMinorPermission, "MinorPermission", UInt32),
};
constexpr ZezeTable kUserRight{kUserRightFields, sizeof(tagTALVEXUserRight)};
struct Lock {
  bool locked;
};
constexpr ZezeField kLockFields[] = {
    ZEZE_FIELD(Lock, locked, "Locked", Flag),
};
constexpr ZezeTable kLock{kLockFields, sizeof(Lock)};

std::string roleBody(const Role &role, bool withID) {
  cJSON *body = withID ? zezeWrite(kRoleID, role) : zezeWrite(kRoleBody, role);
  if (withID) zezeWriteFields(body, kRoleBody, &role);
  if (role.udwNum != 0 && role.pstPermissions != nullptr) {
    cJSON *list = zezeWriteArray(kRight, role.pstPermissions, 0);
    for (uint32_t i = 0; i < role.udwNum; ++i) {
      const Permission &p = role.pstPermissions[i];
      cJSON *e = zezeWrite(kRight, p);
      if (p.udwOrgNum != 0 && p.pudwOrgIDs != nullptr)
        zezeAttach(e, "Orgs", zezeWriteNumbers(p.pudwOrgIDs, p.udwOrgNum));
      zezeWriteFields(e, kRightChannels, &p);
      if (p.udwChannelNum != 0 && p.pudwChannelIDs != nullptr)
        zezeAttach(e, "ChannelIDs", zezeWriteNumbers(p.pudwChannelIDs, p.udwChannelNum));
      zezeAppend(list, e);
    }
    zezeAttach(body, "Permissions", list);
  }
  return zezePrint(body);
}

// {"<count>": n, "<list>": [IDs]}, or the count 0 alone for an absent list.
std::string idListBody(const tagTALVEXRoleIDList *ids, const ZezeTable &count, const char *list) {
  const bool listed = ids != nullptr && ids->udwNum != 0 && ids->pudwIDs != nullptr;
  const Count n{listed ? ids->udwNum : 0};
  cJSON *body = zezeWrite(count, n);
  if (listed) zezeAttach(body, list, zezeWriteNumbers(ids->pudwIDs, ids->udwNum));
  return zezePrint(body);
}

// The IDs of "member" of a permission item, at most `num` (0 when the array
// is missing); null when there are none or memory is short.
uint32_t *readIDs(const cJSON *item, const char *member, uint32_t &num) {
  if (num == 0) return nullptr;
  const cJSON *arr = zezeMember(item, member);
  if (!cJSON_IsArray(arr)) {
    num = 0;
    return nullptr;
  }
  num = std::min<uint32_t>(num, arrayLength(arr));
  if (num == 0) return nullptr;
  uint32_t *ids = new (std::nothrow) uint32_t[num]();
  if (ids == nullptr) {
    num = 0;
    return nullptr;
  }
  zezeReadNumbers(arr, ids, num);
  return ids;
}

// A list whose count member is missing, or 0, appends nothing.
bool listDeclared(const cJSON *data, const ZezeTable &count) {
  SignedCount n{0};
  zezeRead(data, count, n);
  return n.num > 0;
}

}  // namespace

void releasePermissionList(std::list<tagTALVEXPermissionInfo> &lstPermission) {
  for (tagTALVEXPermissionInfo &p : lstPermission) {
    delete[] p.pudwOrgIDs;
    delete[] p.pudwChannelIDs;
    p.pudwOrgIDs = nullptr;
    p.pudwChannelIDs = nullptr;
  }
  lstPermission.clear();
}

// ---- the device key around every secret ----

int32_t ensureDeviceKey(CZezeBase &module, const char *function) {
  if (!module.getLoginInfo().m_strRSAPublicKeyN.empty()) return kZezeOk;
  // The key requests answer their own challenge with the credentials of the
  // login information they are handed.
  CSecurityZEZE keys;
  CLoginInfo copy = module.getLoginInfo();
  if (keys.getRSAPublicKeyEx(copy, "", "") != kZezeOk) {
    SDK_LOG_AS(4, function, "Get RSA Public Key Ex faild");
    const int32_t rc = keys.getRSAPublicKey(copy, "", "");
    if (rc != kZezeOk) {
      SDK_LOG_AS(4, function, "Get RSA Public Key faild");
      return rc;
    }
  }
  CLoginInfo now = module.getLoginInfo();
  now.m_strRSAPublicKeyE = copy.m_strRSAPublicKeyE;
  now.m_strRSAPublicKeyN = copy.m_strRSAPublicKeyN;
  now.m_enAuthMode = copy.m_enAuthMode;
  module.setLoginInfo(now);
  return kZezeOk;
}

int32_t runWithDeviceKey(CZezeBase &module, const std::function<int32_t()> &inner,
                         const char *function) {
  const int32_t rc = ensureDeviceKey(module, function);
  if (rc != kZezeOk) return rc;
  CSecurityZEZE keys;
  return runWithKeyRefresh(
      module, [&keys](CLoginInfo &info) { return keys.getRSAPublicKeyEx(info, "", ""); },
      [&keys](CLoginInfo &info) { return keys.getRSAPublicKey(info, "", ""); }, inner, function);
}

int32_t CSecurityZEZE::runWithUserKey(const std::function<int32_t()> &inner, const char *function) {
  return runWithDeviceKey(*this, inner, function);
}

bool CSecurityZEZE::encryptOrLog(const CLoginInfo &info, const char *secret, std::string &field,
                                 const char *function) {
  if (encryptSecretField(info, secret ? secret : "", field) == kZezeOk) return true;
  SDK_LOG_AS(4, function, "Encrypt secret field fail, nothing sent, retcode : %d",
             kZezeEncryptFailed);
  return false;
}

// ---- V1.0 users ----

int32_t CSecurityZEZE::getUserDetailInfo(tagTALVEXUserDetailInfo *pstUserInfo) {
  if (pstUserInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const std::string path =
      "/ZEZE/V1.0/System/Security/User?UserName=" + zezeQueryText(pstUserInfo->szUserName);
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kUserHead, *pstUserInfo);
  zezeRead(reply.data, kUserPin, *pstUserInfo);
  readUserPermissions(reply.data, *pstUserInfo);
  return kZezeOk;
}

int32_t CSecurityZEZE::addUser(tagTALVEXUserDetailInfo *pstUserInfo) {
  if (pstUserInfo == nullptr) return kZezeInvalidParam;
  return runWithUserKey([&] { return addUserEx(pstUserInfo); }, __func__);
}

int32_t CSecurityZEZE::addUserEx(tagTALVEXUserDetailInfo *pstUserInfo) {
  const CLoginInfo info = getLoginInfo();
  std::string pin;
  if (!encryptOrLog(info, pstUserInfo->szPassword, pin, "addUser")) return kZezeEncryptFailed;
  cJSON *body = zezeWrite(kUserBody, *pstUserInfo);
  addCipher(body, kPin, pin);
  addRSAPublicKeyObject(body, info);
  return runSecretBody(*this, "addUser", ZezeVerb::Post, "/ZEZE/V1.0/System/Security/User", body);
}

int32_t CSecurityZEZE::modifyUser(tagTALVEXUserModifyInfo *pstModifyInfo) {
  if (pstModifyInfo == nullptr) return kZezeInvalidParam;
  return runWithUserKey([&] { return modifyUserEx(pstModifyInfo); }, __func__);
}

int32_t CSecurityZEZE::modifyUserEx(tagTALVEXUserModifyInfo *pstModifyInfo) {
  const tagTALVEXUserModifyInfo &m = *pstModifyInfo;
  const CLoginInfo info = getLoginInfo();
  std::string newPin, currentPin;
  if (m.bIsModifyPassword && !encryptOrLog(info, m.szNewPassword, newPin, "modifyUser"))
    return kZezeEncryptFailed;
  if (!m.bIsModifyOtherUser && !encryptOrLog(info, m.szCurrentPassword, currentPin, "modifyUser"))
    return kZezeEncryptFailed;
  cJSON *body = zezeWrite(kUserBody, m.stUserInfo);
  if (m.bIsModifyPassword) addCipher(body, kNewPin, newPin);
  if (!m.bIsModifyOtherUser) addCipher(body, kCurrentPin, currentPin);
  addRSAPublicKeyObject(body, info);
  const std::string path =
      "/ZEZE/V1.0/System/Security/User?UserName=" + zezeQueryText(m.stUserInfo.szUserName);
  return runSecretBody(*this, "modifyUser", ZezeVerb::Put, path, body);
}

int32_t CSecurityZEZE::deleteUser(const char *szUserName) {
  if (szUserName == nullptr) return kZezeInvalidParam;
  // The caller's name goes out whole, whatever its length.
  cJSON *body = zezeNewObject();
  zezeAddText(body, "UserName", szUserName);
  return zezeRun(*this,
                 {__func__, ZezeVerb::Delete, "/ZEZE/V1.0/System/Security/User", zezePrint(body)});
}

int32_t CSecurityZEZE::modifyPassword(tagTALVEXUserPasswordInfo *pstPasswordInfo) {
  if (pstPasswordInfo == nullptr) return kZezeInvalidParam;
  return runWithUserKey([&] { return modifyPasswordEx(pstPasswordInfo); }, __func__);
}

int32_t CSecurityZEZE::modifyPasswordEx(tagTALVEXUserPasswordInfo *pstPasswordInfo) {
  const tagTALVEXUserPasswordInfo &p = *pstPasswordInfo;
  const CLoginInfo info = getLoginInfo();
  // An empty password goes out as the empty text, not encrypted.
  std::string newPin, currentPin;
  if (p.szNewPassword[0] != '\0' && !encryptOrLog(info, p.szNewPassword, newPin, "modifyPassword"))
    return kZezeEncryptFailed;
  if (p.szCurrentPassword[0] != '\0' &&
      !encryptOrLog(info, p.szCurrentPassword, currentPin, "modifyPassword"))
    return kZezeEncryptFailed;
  cJSON *body = zezeWrite(kPasswordUser, p);
  addCipher(body, kNewPin, newPin);
  addCipher(body, kCurrentPin, currentPin);
  addRSAPublicKeyObject(body, info);
  return runSecretBody(*this, "modifyPassword", ZezeVerb::Put,
                       "/ZEZE/V1.0/System/Security/User/PIN", body);
}

int32_t CSecurityZEZE::getUserDetailList(tagTALVEXUserDetailList *pstUserList) {
  if (pstUserList == nullptr) return kZezeInvalidParam;
  // The count on entry is what the caller's array holds.
  const uint32_t capacity = pstUserList->pstUserDetailList != nullptr ? pstUserList->udwNum : 0;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/System/Security/User"}, reply);
  if (rc != kZezeOk) return rc;
  Count num{};
  zezeRead(reply.data, kCountNum, num);
  if (num.num == 0) {
    SDK_LOG(4, "findUserList Num is NULL,");
    return kZezeNothingFound;
  }
  const cJSON *arr = zezeMember(reply.data, "UserDetailInfoList");
  if (!cJSON_IsArray(arr)) {
    SDK_LOG(4, "findUserList is NULL, url ");
    return kZezeFailed;
  }
  const uint32_t n = std::min({num.num, arrayLength(arr), capacity});
  pstUserList->udwNum = n;
  uint32_t i = 0;
  for (const cJSON *item = arr->child; item != nullptr && i < n; item = item->next, ++i) {
    User &u = pstUserList->pstUserDetailList[i];
    zezeRead(item, kUserHead, u);
    readUserPermissions(item, u);
  }
  return kZezeOk;
}

int32_t CSecurityZEZE::getCurrentUserRightList(tagTALVEXUserRightInfo *pstRightInfo) {
  if (pstRightInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get, "/ZEZE/V1.0/System/Private/User/CurrentUser", "", kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  const cJSON *rights = zezeMember(reply.data, "RolePermissions");
  if (!cJSON_IsArray(rights)) {
    SDK_LOG(4, "GetCurrentUserRights, Role Permissions info is NULL");
    return kZezeJsonError;
  }
  const int32_t nRights =
      std::min(static_cast<int32_t>(arrayLength(rights)), TALVEX_MAX_USER_RIGHT);
  pstRightInfo->dwRightNum = nRights;
  if (nRights == 0) {
    SDK_LOG(4, "GetCurrentUserRights, Role Rights size is empty");
    return kZezeJsonError;
  }
  zezeReadArray(rights, kUserRight, pstRightInfo->astRights, static_cast<uint32_t>(nRights));
  const cJSON *orgs = zezeMember(reply.data, "Orgs");
  if (!cJSON_IsArray(orgs)) {
    SDK_LOG(4, "GetCurrentUserRights, Orgs info is NULL");
    return kZezeJsonError;
  }
  pstRightInfo->dwOrgNum = static_cast<int32_t>(
      zezeReadNumbers(orgs, pstRightInfo->audwOrgIDs, TALVEX_MAX_USER_RIGHT_ORG));
  return kZezeOk;
}

// ---- roles ----

int32_t CSecurityZEZE::addRole(tagTALVEXRoleInfo *pstRoleInfo) {
  if (pstRoleInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(
      *this, {__func__, ZezeVerb::Post, "/ZEZE/V1.0/System/Role", roleBody(*pstRoleInfo, false)});
}

int32_t CSecurityZEZE::modifyRole(tagTALVEXRoleInfo *pstRoleInfo) {
  if (pstRoleInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(
      *this, {__func__, ZezeVerb::Put, formatText("/ZEZE/V1.0/System/Role/%u", pstRoleInfo->udwID),
              roleBody(*pstRoleInfo, true)});
}

int32_t CSecurityZEZE::getRoleInfo(tagTALVEXRoleInfo *pstRoleInfo,
                                   std::list<tagTALVEXPermissionInfo> &lstPermission) {
  if (pstRoleInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, formatText("/ZEZE/V1.0/System/Role/%u", pstRoleInfo->udwID)},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kRole, *pstRoleInfo);
  if (pstRoleInfo->udwNum == 0) return kZezeOk;
  const cJSON *arr = zezeMember(reply.data, "Permissions");
  if (!cJSON_IsArray(arr)) {
    pstRoleInfo->udwNum = 0;
    return kZezeOk;
  }
  pstRoleInfo->udwNum = std::min(pstRoleInfo->udwNum, arrayLength(arr));
  uint32_t i = 0;
  for (const cJSON *e = arr->child; e != nullptr && i < pstRoleInfo->udwNum; e = e->next, ++i) {
    Permission p{};
    zezeRead(e, kRoleRight, p);
    p.pudwOrgIDs = readIDs(e, "Orgs", p.udwOrgNum);
    p.pudwChannelIDs = readIDs(e, "ChannelIDs", p.udwChannelNum);
    lstPermission.push_back(p);
  }
  return kZezeOk;
}

int32_t CSecurityZEZE::deleteRole(uint32_t udwRoleID) {
  return zezeRun(*this,
                 {__func__, ZezeVerb::Delete, formatText("/ZEZE/V1.0/System/Role/%u", udwRoleID)});
}

int32_t CSecurityZEZE::batchDelRole(tagTALVEXRoleIDList *pstRoleIDList) {
  return zezeRun(*this, {__func__, ZezeVerb::Delete, "/ZEZE/V1.0/System/Role",
                         idListBody(pstRoleIDList, kCountNum, "IDs")});
}

int32_t CSecurityZEZE::getRoleInfoList(std::list<tagTALVEXRoleInfo> &lstRoleInfo) {
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/System/Role/RoleList"}, reply);
  if (rc != kZezeOk) return rc;
  if (!listDeclared(reply.data, kSignedNum)) return kZezeOk;
  return zezeReadList(__func__, reply.data, {"Roles", 0, nullptr, 0, nullptr, "Num"}, lstRoleInfo,
                      zezeTableFill<tagTALVEXRoleInfo>(kRoleList));
}

int32_t CSecurityZEZE::setUserLockStatus(int32_t dwUserID, bool bLocked) {
  const Lock lock{bLocked};
  cJSON *body = zezeWrite(kLock, lock);
  return zezeRun(
      *this, {__func__, ZezeVerb::Put, formatText("/ZEZE/V1.0/System/User/%d/LockStatus", dwUserID),
              zezePrint(body)});
}

int32_t CSecurityZEZE::getUserLockStatus(int32_t dwUserID, bool *pbLocked) {
  if (pbLocked == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get, formatText("/ZEZE/V1.0/System/User/%d/LockStatus", dwUserID)},
      reply);
  if (rc != kZezeOk) return rc;
  Lock lock{*pbLocked};
  zezeRead(reply.data, kLock, lock);
  *pbLocked = lock.locked;
  return kZezeOk;
}

int32_t CSecurityZEZE::modifyRoleInfoOfUser(int32_t dwUserID, tagTALVEXRoleIDList *pstRoleIDList) {
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, formatText("/ZEZE/V1.0/System/User/%d/Role", dwUserID),
                  idListBody(pstRoleIDList, kCountRoleNum, "RoleIDList")});
}

int32_t CSecurityZEZE::getRoleBaseInfoOfUserList(
    int32_t dwUserID, std::list<tagTALVEXRoleBaseInfo> &lstRoleBaseInfo) {
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, formatText("/ZEZE/V1.0/System/User/%d/Role", dwUserID)},
      reply);
  if (rc != kZezeOk) return rc;
  if (!listDeclared(reply.data, kSignedRoleNum)) return kZezeOk;
  return zezeReadList(__func__, reply.data, {"RoleInfoList", 0, nullptr, 0, nullptr, "RoleNum"},
                      lstRoleBaseInfo, zezeTableFill<tagTALVEXRoleBaseInfo>(kRoleBase));
}

// ---- V1.1 users, the current PIN and the reset contacts ----

int32_t CSecurityZEZE::modifyCurrentPin(const char *szOldPin, const char *szNewPin) {
  if (szOldPin == nullptr || szNewPin == nullptr) return kZezeInvalidParam;
  return runWithUserKey([&] { return modifyCurrentPinEx(szOldPin, szNewPin); }, __func__);
}

int32_t CSecurityZEZE::modifyCurrentPinEx(const char *szOldPin, const char *szNewPin) {
  const CLoginInfo info = getLoginInfo();
  std::string oldPin, newPin;
  if (!encryptOrLog(info, szOldPin, oldPin, "modifyCurrentPin") ||
      !encryptOrLog(info, szNewPin, newPin, "modifyCurrentPin"))
    return kZezeEncryptFailed;
  Cipher first{};
  copyField(first.text, oldPin);
  cJSON *body = zezeWrite(kOldPin, first);
  addCipher(body, kNewPin, newPin);
  addRSAPublicKeyObject(body, info);
  return runSecretBody(*this, "modifyCurrentPin", ZezeVerb::Put,
                       "/ZEZE/V1.0/System/User/CurrentPIN", body);
}

int32_t CSecurityZEZE::addUserV30(tagTALVEXUserDetailInfoV30 *pstUserInfo) {
  if (pstUserInfo == nullptr) return kZezeInvalidParam;
  return runWithUserKey([&] { return addUserV30Ex(pstUserInfo); }, __func__);
}

int32_t CSecurityZEZE::addUserV30Ex(tagTALVEXUserDetailInfoV30 *pstUserInfo) {
  const UserV30 &u = *pstUserInfo;
  const CLoginInfo info = getLoginInfo();
  std::string pin;
  if (!encryptOrLog(info, u.szPIN, pin, "addUserV30")) return kZezeEncryptFailed;
  cJSON *body = zezeWrite(kUserV30Add, u);
  addCipher(body, kPin, pin);
  addRSAPublicKeyObject(body, info);
  zezeWriteFields(body, kUserV30Extend, &u);
  return runSecretBody(*this, "addUserV30", ZezeVerb::Post, "/ZEZE/V1.1/System/Security/User",
                       body);
}

int32_t CSecurityZEZE::modifyUserV30(tagTALVEXUserDetailInfoV30 *pstUserInfo) {
  if (pstUserInfo == nullptr) return kZezeInvalidParam;
  return runWithUserKey([&] { return modifyUserV30Ex(pstUserInfo); }, __func__);
}

int32_t CSecurityZEZE::modifyUserV30Ex(tagTALVEXUserDetailInfoV30 *pstUserInfo) {
  const UserV30 &u = *pstUserInfo;
  const CLoginInfo info = getLoginInfo();
  std::string newPin, oldPin;
  if (!encryptOrLog(info, u.szPIN, newPin, "modifyUserV30") ||
      !encryptOrLog(info, u.szOldPIN, oldPin, "modifyUserV30"))
    return kZezeEncryptFailed;
  cJSON *body = zezeWrite(kUserV30Modify, u);
  addCipher(body, kNewPin, newPin);
  addCipher(body, kOldPin, oldPin);
  addRSAPublicKeyObject(body, info);
  zezeWriteFields(body, kUserV30Extend, &u);
  return runSecretBody(*this, "modifyUserV30", ZezeVerb::Put, "/ZEZE/V1.1/System/Security/User",
                       body);
}

int32_t CSecurityZEZE::deleteUserV30(uint32_t udwNum, char *szUserNameList,
                                     tagTALVEXBatchOperateResultList *pstResultList) {
  if (udwNum > 0 && szUserNameList == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kCountNum, Count{udwNum});
  if (udwNum > 0)
    zezeAttach(body, "UserNameList", zezeWriteTexts(szUserNameList, kUserNameField, udwNum));
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Delete, "/ZEZE/V1.1/System/Security/User", zezePrint(body)},
      reply);
  if (rc != kZezeOk) return rc;
  SignedCount count{0};
  zezeRead(reply.data, kSignedNum, count);
  const int32_t num = count.num;
  const cJSON *results = zezeMember(reply.data, "Result");
  if (num <= 0 || pstResultList == nullptr || pstResultList->pstResult == nullptr ||
      !cJSON_IsArray(results))
    return kZezeOk;
  // The caller's array holds one entry per name sent.
  const uint32_t n = std::min({static_cast<uint32_t>(num), arrayLength(results), udwNum});
  pstResultList->udwNum = n;
  zezeReadArray(results, kBatchResult, pstResultList->pstResult, n);
  return kZezeOk;
}

int32_t CSecurityZEZE::getUserDetailInfoV30(tagTALVEXUserDetailInfoV30 *pstUserInfo) {
  if (pstUserInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const std::string path =
      "/ZEZE/V1.1/System/Security/User?UserName=" + zezeQueryText(pstUserInfo->szUserName);
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kUserV30Read, *pstUserInfo);
  return kZezeOk;
}

int32_t CSecurityZEZE::readUserV30List(const char *function, const std::string &path, bool bByOrg,
                                       std::list<tagTALVEXUserDetailInfoV30> &lstUserInfo) {
  CZezeReply reply;
  const int rc = zezeRun(*this, {function, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  Count num{};
  zezeRead(reply.data, kCountNum, num);
  if (num.num == 0) return kZezeOk;
  return zezeReadList(
      function, reply.data, {"UserDetailInfoList", 0, nullptr, 0, nullptr, "Num"}, lstUserInfo,
      zezeTableFill<tagTALVEXUserDetailInfoV30>(bByOrg ? kUserV30ByOrg : kUserV30List));
}

int32_t CSecurityZEZE::getUserDetailInfoListV30(
    std::list<tagTALVEXUserDetailInfoV30> &lstUserInfo) {
  return readUserV30List(__func__, "/ZEZE/V1.1/System/Security/User", false, lstUserInfo);
}

int32_t CSecurityZEZE::getUserDetailInfoListByOrgV30(
    uint32_t udwOrgID, std::list<tagTALVEXUserDetailInfoV30> &lstUserInfo) {
  return readUserV30List(__func__, formatText("/ZEZE/V1.1/System/Security/User/%u", udwOrgID), true,
                         lstUserInfo);
}

int32_t CSecurityZEZE::setResetPwdVertifyInfo(tagTALVEXResetPwdVertifyInfo *pstVertifyInfo) {
  if (pstVertifyInfo == nullptr) return kZezeInvalidParam;
  return runWithUserKey([&] { return setResetPwdVertifyInfoEx(pstVertifyInfo); }, __func__);
}

int32_t CSecurityZEZE::setResetPwdVertifyInfoEx(tagTALVEXResetPwdVertifyInfo *pstVertifyInfo) {
  const tagTALVEXResetPwdVertifyInfo &v = *pstVertifyInfo;
  const CLoginInfo info = getLoginInfo();
  std::string mail, phone;
  if (v.szEmail[0] != '\0' && !encryptOrLog(info, v.szEmail, mail, "setResetPwdVertifyInfo"))
    return kZezeEncryptFailed;
  if (v.szPhone[0] != '\0' && !encryptOrLog(info, v.szPhone, phone, "setResetPwdVertifyInfo"))
    return kZezeEncryptFailed;
  ResetSecrets sent{};
  if (v.szEmail[0] != '\0') sent.given |= kResetMail;
  if (v.szPhone[0] != '\0') sent.given |= kResetPhone;
  copyField(sent.mail, mail);
  copyField(sent.phone, phone);
  cJSON *body = zezeWrite(kResetSecrets, sent);
  addRSAPublicKeyObject(body, info);
  return runSecretBody(*this, "setResetPwdVertifyInfo", ZezeVerb::Put,
                       "/ZEZE/V1.0/System/Security/User/PIN/VertifyInfo", body);
}

int32_t CSecurityZEZE::getResetPwdVertifyInfo(tagTALVEXResetPwdVertifyInfo *pstVertifyInfo) {
  if (pstVertifyInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/System/Security/User/PIN/VertifyInfo"}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kResetContacts, *pstVertifyInfo);
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfSecurityZezeUsers() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kPermission", &kPermission},
      {"kUserHead", &kUserHead},
      {"kUserPin", &kUserPin},
      {"kValidTime", &kValidTime},
      {"kExtendWrite", &kExtendWrite},
      {"kExtendRead", &kExtendRead},
      {"kUserV30Read", &kUserV30Read},
      {"kUserV30List", &kUserV30List},
      {"kUserV30ByOrg", &kUserV30ByOrg},
      {"kRole", &kRole},
      {"kRoleList", &kRoleList},
      {"kRoleBase", &kRoleBase},
      {"kUserBody", &kUserBody},
      {"kCountNum", &kCountNum},
      {"kCountRoleNum", &kCountRoleNum},
      {"kSignedNum", &kSignedNum},
      {"kSignedRoleNum", &kSignedRoleNum},
      {"kPin", &kPin},
      {"kNewPin", &kNewPin},
      {"kCurrentPin", &kCurrentPin},
      {"kOldPin", &kOldPin},
      {"kMail", &kMail},
      {"kPhone", &kPhone},
      {"kPasswordUser", &kPasswordUser},
      {"kUserV30Add", &kUserV30Add},
      {"kUserV30Modify", &kUserV30Modify},
      {"kUserV30Extend", &kUserV30Extend},
      {"kBatchResult", &kBatchResult},
      {"kResetContacts", &kResetContacts},
      {"kRoleBody", &kRoleBody},
      {"kRoleID", &kRoleID},
      {"kRight", &kRight},
      {"kRightChannels", &kRightChannels},
      {"kRoleRight", &kRoleRight},
      {"kUserRight", &kUserRight},
      {"kLock", &kLock},
      {"kResetSecrets", &kResetSecrets},
  };
  return kAll;
}

}  // namespace ns_RirIRE

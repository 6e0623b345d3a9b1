// CSecurityZEZE: device users and their passwords (the V1.0 and V1.1 user
// interfaces), the rights of the logged-in user, roles, user roles and lock
// status, the current PIN and the contacts of a password reset. Every
// password, PIN and contact goes out encrypted with the device's key.
#include <algorithm>
#include <cstring>
#include <new>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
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

constexpr ZezeField kUserHeadFields[] = {
    ZEZE_FIELD(User, udwLevel, "level", UInt32),
    ZEZE_FIELD(User, szUserName, "UserName", Text),
    ZEZE_FIELD(User, udwBasePermission, "BasePermission", UInt32),
};
constexpr ZezeTable kUserHead{kUserHeadFields, sizeof(User)};
constexpr ZezeField kUserPinFields[] = {
    ZEZE_FIELD(User, szPassword, "PIN", Text),
};
constexpr ZezeTable kUserPin{kUserPinFields, sizeof(User)};

// "Num" (0 when missing, at most 512) and the permissions the array holds.
void readUserPermissions(const cJSON *obj, User &user, const char *function,
                         const char *missingItem) {
  uint32_t num = 0;
  GetUINT32(obj, "Num", num);
  user.udwNum = std::min<uint32_t>(num, TALVEX_MAX_USER_CHN_PERMISSION);
  const cJSON *arr = cJSON_GetObjectItem(obj, "ChannelPermissionList");
  if (!cJSON_IsArray(arr)) return;
  user.udwNum = std::min<uint32_t>(user.udwNum, static_cast<uint32_t>(cJSON_GetArraySize(arr)));
  for (uint32_t i = 0; i < user.udwNum; ++i) {
    const cJSON *item = cJSON_GetArrayItem(arr, static_cast<int>(i));
    if (item == nullptr) {
      SDK_LOG_AS(4, function, "%s", missingItem);
      break;
    }
    zezeRead(item, kPermission, user.astChnPermission[i]);
  }
}

// The members a user body starts with; "Num" carries the count as given,
// the array at most 512 entries.
cJSON *userBodyHead(const User &user) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "level", user.udwLevel);
  cJSON_AddStringToObject(body, "UserName", user.szUserName);
  cJSON_AddNumberToObject(body, "BasePermission", user.udwBasePermission);
  cJSON_AddNumberToObject(body, "Num", user.udwNum);
  cJSON *list = cJSON_AddArrayToObject(body, "ChannelPermissionList");
  const uint32_t n = std::min<uint32_t>(user.udwNum, TALVEX_MAX_USER_CHN_PERMISSION);
  for (uint32_t i = 0; i < n; ++i) {
    cJSON *e = cJSON_CreateObject();
    cJSON_AddNumberToObject(e, "ID", user.astChnPermission[i].dwID);
    cJSON_AddNumberToObject(e, "Permission", user.astChnPermission[i].dwPermission);
    cJSON_AddItemToArray(list, e);
  }
  return body;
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
constexpr ZezeField kExtendFields[] = {
    ZEZE_FIELD(Extend, szCertificateCode, "CertificateCode", Text),
    ZEZE_FIELD(Extend, szEmail, "Email", Text),
    ZEZE_FIELD(Extend, szTelephone, "Telephone", Text),
    ZEZE_FIELD(Extend, szDesc, "Desc", Text),
    ZEZE_FIELD(Extend, szName, "Name", Text),
};
constexpr ZezeTable kExtendWrite{kExtendFields, sizeof(Extend)};
// The extended name is read only by the list of one organisation.
constexpr ZezeField kExtendReadFields[] = {
    ZEZE_FIELD(Extend, szCertificateCode, "CertificateCode", Text),
    ZEZE_FIELD(Extend, szEmail, "Email", Text),
    ZEZE_FIELD(Extend, szTelephone, "Telephone", Text),
    ZEZE_FIELD(Extend, szDesc, "Desc", Text),
};
constexpr ZezeTable kExtendRead{kExtendReadFields, sizeof(Extend)};

constexpr ZezeField kUserV30ReadFields[] = {
    ZEZE_FIELD(UserV30, udwUserID, "UerID", UInt32),
    ZEZE_FIELD(UserV30, udwOrgID, "OrgID", UInt32),
    ZEZE_FIELD(UserV30, udwLevel, "Level", UInt32),
    ZEZE_FIELD(UserV30, szUserName, "UserName", Text),
    ZEZE_FIELD(UserV30, dwTimeTemplateID, "TimeTemplateID", Int32),
    ZEZE_FIELD(UserV30, szTimeTemplateName, "TimeTemplateName", Text),
    ZEZE_OBJECT(UserV30, stBeginTime, "BeginTime", kValidTime),
    ZEZE_OBJECT(UserV30, stEndTime, "EndTime", kValidTime),
    ZEZE_OBJECT(UserV30, stUserExtendInfo, "UserExtendInfo", kExtendRead),
};
constexpr ZezeTable kUserV30Read{kUserV30ReadFields, sizeof(UserV30)};
// The plain list reads no "OrgID".
constexpr ZezeField kUserV30ListFields[] = {
    ZEZE_FIELD(UserV30, udwUserID, "UerID", UInt32),
    ZEZE_FIELD(UserV30, udwLevel, "Level", UInt32),
    ZEZE_FIELD(UserV30, szUserName, "UserName", Text),
    ZEZE_FIELD(UserV30, dwTimeTemplateID, "TimeTemplateID", Int32),
    ZEZE_FIELD(UserV30, szTimeTemplateName, "TimeTemplateName", Text),
    ZEZE_OBJECT(UserV30, stBeginTime, "BeginTime", kValidTime),
    ZEZE_OBJECT(UserV30, stEndTime, "EndTime", kValidTime),
    ZEZE_OBJECT(UserV30, stUserExtendInfo, "UserExtendInfo", kExtendRead),
};
constexpr ZezeTable kUserV30List{kUserV30ListFields, sizeof(UserV30)};
constexpr ZezeField kUserV30ByOrgFields[] = {
    ZEZE_FIELD(UserV30, udwUserID, "UerID", UInt32),
    ZEZE_FIELD(UserV30, udwOrgID, "OrgID", UInt32),
    ZEZE_FIELD(UserV30, udwLevel, "Level", UInt32),
    ZEZE_FIELD(UserV30, szUserName, "UserName", Text),
    ZEZE_FIELD(UserV30, dwTimeTemplateID, "TimeTemplateID", Int32),
    ZEZE_FIELD(UserV30, szTimeTemplateName, "TimeTemplateName", Text),
    ZEZE_OBJECT(UserV30, stBeginTime, "BeginTime", kValidTime),
    ZEZE_OBJECT(UserV30, stEndTime, "EndTime", kValidTime),
    ZEZE_OBJECT(UserV30, stUserExtendInfo, "UserExtendInfo", kExtendWrite),
};
constexpr ZezeTable kUserV30ByOrg{kUserV30ByOrgFields, sizeof(UserV30)};

// "TimeTemplateID", "BeginTime", "EndTime" of a V1.1 user body.
void addUserV30Times(cJSON *body, const UserV30 &u) {
  cJSON_AddNumberToObject(body, "TimeTemplateID", u.dwTimeTemplateID);
  cJSON_AddItemToObject(body, "BeginTime", zezeWrite(kValidTime, u.stBeginTime));
  cJSON_AddItemToObject(body, "EndTime", zezeWrite(kValidTime, u.stEndTime));
}

// ---- roles ----

using Role = tagTALVEXRoleInfo;
constexpr ZezeField kRoleFields[] = {
    ZEZE_FIELD(Role, udwLevel, "Level", UInt32), ZEZE_FIELD(Role, szName, "Name", Text),
    ZEZE_FIELD(Role, szDesc, "Desc", Text),      ZEZE_FIELD(Role, udwOrgID, "OrgID", UInt32),
    ZEZE_FIELD(Role, udwNum, "Num", UInt32),
};
constexpr ZezeTable kRole{kRoleFields, sizeof(Role)};
constexpr ZezeField kRoleListFields[] = {
    ZEZE_FIELD(Role, udwID, "ID", UInt32),       ZEZE_FIELD(Role, udwLevel, "Level", UInt32),
    ZEZE_FIELD(Role, szName, "Name", Text),      ZEZE_FIELD(Role, szDesc, "Desc", Text),
    ZEZE_FIELD(Role, udwOrgID, "OrgID", UInt32),
};
constexpr ZezeTable kRoleList{kRoleListFields, sizeof(Role)};
constexpr ZezeField kRoleBaseFields[] = {
    ZEZE_FIELD(tagTALVEXRoleBaseInfo, udwID, "ID", UInt32),
    ZEZE_FIELD(tagTALVEXRoleBaseInfo, szRoleName, "RoleName", Text),
};
constexpr ZezeTable kRoleBase{kRoleBaseFields, sizeof(tagTALVEXRoleBaseInfo)};

cJSON *idArray(const uint32_t *ids, uint32_t n) {
  cJSON *arr = cJSON_CreateArray();
  for (uint32_t i = 0; i < n; ++i) cJSON_AddItemToArray(arr, cJSON_CreateNumber(ids[i]));
  return arr;
}

std::string roleBody(const Role &role, bool withID) {
  cJSON *body = cJSON_CreateObject();
  if (withID) cJSON_AddNumberToObject(body, "ID", role.udwID);
  cJSON_AddNumberToObject(body, "Level", role.udwLevel);
  cJSON_AddStringToObject(body, "Name", role.szName);
  cJSON_AddStringToObject(body, "Desc", role.szDesc);
  cJSON_AddNumberToObject(body, "OrgID", role.udwOrgID);
  cJSON_AddNumberToObject(body, "Num", role.udwNum);
  if (role.udwNum != 0 && role.pstPermissions != nullptr) {
    cJSON *list = cJSON_AddArrayToObject(body, "Permissions");
    for (uint32_t i = 0; i < role.udwNum; ++i) {
      const tagTALVEXPermissionInfo &p = role.pstPermissions[i];
      cJSON *e = cJSON_CreateObject();
      cJSON_AddNumberToObject(e, "MajorPermission", p.udwMajorPermission);
      cJSON_AddNumberToObject(e, "MinorPermission", p.udwMinorPermission);
      cJSON_AddNumberToObject(e, "OrgNum", p.udwOrgNum);
      if (p.udwOrgNum != 0 && p.pudwOrgIDs != nullptr)
        cJSON_AddItemToObject(e, "Orgs", idArray(p.pudwOrgIDs, p.udwOrgNum));
      cJSON_AddNumberToObject(e, "ChannelNum", p.udwChannelNum);
      if (p.udwChannelNum != 0 && p.pudwChannelIDs != nullptr)
        cJSON_AddItemToObject(e, "ChannelIDs", idArray(p.pudwChannelIDs, p.udwChannelNum));
      cJSON_AddItemToArray(list, e);
    }
  }
  return zezePrint(body);
}

// {"<count>": n, "<list>": [IDs]}, or the count 0 alone for an absent list.
std::string idListBody(const tagTALVEXRoleIDList *ids, const char *count, const char *list) {
  cJSON *body = cJSON_CreateObject();
  if (ids == nullptr || ids->udwNum == 0 || ids->pudwIDs == nullptr) {
    cJSON_AddNumberToObject(body, count, 0);
  } else {
    cJSON_AddNumberToObject(body, count, ids->udwNum);
    cJSON_AddItemToObject(body, list, idArray(ids->pudwIDs, ids->udwNum));
  }
  return zezePrint(body);
}

// The IDs of "member" of a permission item, at most `num` (0 when the array
// is missing); null when there are none or memory is short.
uint32_t *readIDs(const cJSON *item, const char *member, uint32_t &num) {
  if (num == 0) return nullptr;
  const cJSON *arr = cJSON_GetObjectItem(item, member);
  if (!cJSON_IsArray(arr)) {
    num = 0;
    return nullptr;
  }
  num = std::min<uint32_t>(num, static_cast<uint32_t>(cJSON_GetArraySize(arr)));
  if (num == 0) return nullptr;
  uint32_t *ids = new (std::nothrow) uint32_t[num]();
  if (ids == nullptr) {
    num = 0;
    return nullptr;
  }
  uint32_t i = 0;
  for (const cJSON *e = arr->child; e != nullptr && i < num; e = e->next, ++i)
    ids[i] = GetUINT32Value(e);
  return ids;
}

// A list whose count member is missing, or 0, appends nothing.
bool listDeclared(const cJSON *data, const char *count) {
  int32_t n = 0;
  return GetINT32(data, count, n) == 0 && n > 0;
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
  readUserPermissions(reply.data, *pstUserInfo, __func__, "Get User Detail Info Item is null");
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
  cJSON *body = userBodyHead(*pstUserInfo);
  cJSON_AddStringToObject(body, "PIN", pin.c_str());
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
  cJSON *body = userBodyHead(m.stUserInfo);
  if (m.bIsModifyPassword) cJSON_AddStringToObject(body, "NewPIN", newPin.c_str());
  if (!m.bIsModifyOtherUser) cJSON_AddStringToObject(body, "CurrentPIN", currentPin.c_str());
  addRSAPublicKeyObject(body, info);
  const std::string path =
      "/ZEZE/V1.0/System/Security/User?UserName=" + zezeQueryText(m.stUserInfo.szUserName);
  return runSecretBody(*this, "modifyUser", ZezeVerb::Put, path, body);
}

int32_t CSecurityZEZE::deleteUser(const char *szUserName) {
  if (szUserName == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddStringToObject(body, "UserName", szUserName);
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
  cJSON *body = cJSON_CreateObject();
  cJSON_AddStringToObject(body, "UserName", p.szUserName);
  cJSON_AddStringToObject(body, "NewPIN", newPin.c_str());
  cJSON_AddStringToObject(body, "CurrentPIN", currentPin.c_str());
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
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  if (num == 0) {
    SDK_LOG(4, "findUserList Num is NULL,");
    return kZezeNothingFound;
  }
  const cJSON *arr = cJSON_GetObjectItem(reply.data, "UserDetailInfoList");
  if (!cJSON_IsArray(arr)) {
    SDK_LOG(4, "findUserList is NULL, url ");
    return kZezeFailed;
  }
  const uint32_t n = std::min({num, static_cast<uint32_t>(cJSON_GetArraySize(arr)), capacity});
  pstUserList->udwNum = n;
  for (uint32_t i = 0; i < n; ++i) {
    const cJSON *item = cJSON_GetArrayItem(arr, static_cast<int>(i));
    if (item == nullptr) continue;
    User &u = pstUserList->pstUserDetailList[i];
    zezeRead(item, kUserHead, u);
    readUserPermissions(item, u, __func__, "findUserList Item is null");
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
  const cJSON *rights = cJSON_GetObjectItem(reply.data, "RolePermissions");
  if (!cJSON_IsArray(rights)) {
    SDK_LOG(4, "GetCurrentUserRights, Role Permissions info is NULL");
    return kZezeJsonError;
  }
  const int32_t nRights = std::min(cJSON_GetArraySize(rights), TALVEX_MAX_USER_RIGHT);
  pstRightInfo->dwRightNum = nRights;
  if (nRights == 0) {
    SDK_LOG(4, "GetCurrentUserRights, Role Rights size is empty");
    return kZezeJsonError;
  }
  int32_t i = 0;
  for (const cJSON *e = rights->child; e != nullptr && i < nRights; e = e->next, ++i) {
    GetUINT32(e, "MajorPermission", pstRightInfo->astRights[i].udwMajorPermission);
    GetUINT32(e, "MinorPermission", pstRightInfo->astRights[i].udwMinorPermission);
  }
  const cJSON *orgs = cJSON_GetObjectItem(reply.data, "Orgs");
  if (!cJSON_IsArray(orgs)) {
    SDK_LOG(4, "GetCurrentUserRights, Orgs info is NULL");
    return kZezeJsonError;
  }
  const int32_t nOrgs = std::min(cJSON_GetArraySize(orgs), TALVEX_MAX_USER_RIGHT_ORG);
  pstRightInfo->dwOrgNum = nOrgs;
  i = 0;
  for (const cJSON *e = orgs->child; e != nullptr && i < nOrgs; e = e->next, ++i)
    pstRightInfo->audwOrgIDs[i] = GetUINT32Value(e);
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
  const cJSON *arr = cJSON_GetObjectItem(reply.data, "Permissions");
  if (!cJSON_IsArray(arr)) {
    pstRoleInfo->udwNum = 0;
    return kZezeOk;
  }
  pstRoleInfo->udwNum =
      std::min(pstRoleInfo->udwNum, static_cast<uint32_t>(cJSON_GetArraySize(arr)));
  uint32_t i = 0;
  for (const cJSON *e = arr->child; e != nullptr && i < pstRoleInfo->udwNum; e = e->next, ++i) {
    tagTALVEXPermissionInfo p{};
    GetUINT32(e, "MajorPermission", p.udwMajorPermission);
    GetUINT32(e, "MinorPermission", p.udwMinorPermission);
    GetUINT32(e, "OrgNum", p.udwOrgNum);
    GetUINT32(e, "ChannelNum", p.udwChannelNum);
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
                         idListBody(pstRoleIDList, "Num", "IDs")});
}

int32_t CSecurityZEZE::getRoleInfoList(std::list<tagTALVEXRoleInfo> &lstRoleInfo) {
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/System/Role/RoleList"}, reply);
  if (rc != kZezeOk) return rc;
  if (!listDeclared(reply.data, "Num")) return kZezeOk;
  return zezeReadList(__func__, reply.data, {"Roles", 0, nullptr, 0, nullptr, "Num"}, lstRoleInfo,
                      zezeTableFill<tagTALVEXRoleInfo>(kRoleList));
}

int32_t CSecurityZEZE::setUserLockStatus(int32_t dwUserID, bool bLocked) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Locked", bLocked ? 1 : 0);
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
  GetBool(reply.data, "Locked", *pbLocked);
  return kZezeOk;
}

int32_t CSecurityZEZE::modifyRoleInfoOfUser(int32_t dwUserID, tagTALVEXRoleIDList *pstRoleIDList) {
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, formatText("/ZEZE/V1.0/System/User/%d/Role", dwUserID),
                  idListBody(pstRoleIDList, "RoleNum", "RoleIDList")});
}

int32_t CSecurityZEZE::getRoleBaseInfoOfUserList(
    int32_t dwUserID, std::list<tagTALVEXRoleBaseInfo> &lstRoleBaseInfo) {
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, formatText("/ZEZE/V1.0/System/User/%d/Role", dwUserID)},
      reply);
  if (rc != kZezeOk) return rc;
  if (!listDeclared(reply.data, "RoleNum")) return kZezeOk;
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
  cJSON *body = cJSON_CreateObject();
  cJSON_AddStringToObject(body, "OldPIN", oldPin.c_str());
  cJSON_AddStringToObject(body, "NewPIN", newPin.c_str());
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
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "OrgID", u.udwOrgID);
  cJSON_AddNumberToObject(body, "Level", u.udwLevel);
  cJSON_AddStringToObject(body, "UserName", u.szUserName);
  addUserV30Times(body, u);
  cJSON_AddStringToObject(body, "PIN", pin.c_str());
  addRSAPublicKeyObject(body, info);
  cJSON_AddItemToObject(body, "UserExtendInfo", zezeWrite(kExtendWrite, u.stUserExtendInfo));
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
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "UerID", u.udwUserID);
  cJSON_AddNumberToObject(body, "Level", u.udwLevel);
  cJSON_AddStringToObject(body, "UserName", u.szUserName);
  addUserV30Times(body, u);
  cJSON_AddStringToObject(body, "NewPIN", newPin.c_str());
  cJSON_AddStringToObject(body, "OldPIN", oldPin.c_str());
  addRSAPublicKeyObject(body, info);
  cJSON_AddItemToObject(body, "UserExtendInfo", zezeWrite(kExtendWrite, u.stUserExtendInfo));
  return runSecretBody(*this, "modifyUserV30", ZezeVerb::Put, "/ZEZE/V1.1/System/Security/User",
                       body);
}

int32_t CSecurityZEZE::deleteUserV30(uint32_t udwNum, char *szUserNameList,
                                     tagTALVEXBatchOperateResultList *pstResultList) {
  if (udwNum > 0 && szUserNameList == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Num", udwNum);
  if (udwNum > 0) {
    cJSON *names = cJSON_AddArrayToObject(body, "UserNameList");
    for (uint32_t i = 0; i < udwNum; ++i) {
      const char *field = szUserNameList + static_cast<size_t>(i) * kUserNameField;
      const std::string name(field, strnlen(field, kUserNameField));
      cJSON_AddItemToArray(names, cJSON_CreateString(name.c_str()));
    }
  }
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Delete, "/ZEZE/V1.1/System/Security/User", zezePrint(body)},
      reply);
  if (rc != kZezeOk) return rc;
  int32_t num = 0;
  GetINT32(reply.data, "Num", num);
  const cJSON *results = cJSON_GetObjectItem(reply.data, "Result");
  if (num <= 0 || pstResultList == nullptr || pstResultList->pstResult == nullptr ||
      !cJSON_IsArray(results))
    return kZezeOk;
  // The caller's array holds one entry per name sent.
  const uint32_t n = std::min(
      {static_cast<uint32_t>(num), static_cast<uint32_t>(cJSON_GetArraySize(results)), udwNum});
  pstResultList->udwNum = n;
  uint32_t i = 0;
  for (const cJSON *e = results->child; e != nullptr && i < n; e = e->next, ++i) {
    GetUINT32(e, "ID", pstResultList->pstResult[i].udwID);
    GetUINT32(e, "ResultCode", pstResultList->pstResult[i].udwResultCode);
  }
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
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  if (num == 0) return kZezeOk;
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
  cJSON *body = cJSON_CreateObject();
  if (v.szEmail[0] != '\0') cJSON_AddStringToObject(body, "E-Mail", mail.c_str());
  if (v.szPhone[0] != '\0') cJSON_AddStringToObject(body, "Phone", phone.c_str());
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
  GetString(reply.data, "E-Mail", pstVertifyInfo->szEmail, sizeof pstVertifyInfo->szEmail);
  GetString(reply.data, "Phone", pstVertifyInfo->szPhone, sizeof pstVertifyInfo->szPhone);
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfSecurityZezeUsers() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kPermission", &kPermission},     {"kUserHead", &kUserHead},
      {"kUserPin", &kUserPin},           {"kValidTime", &kValidTime},
      {"kExtendWrite", &kExtendWrite},   {"kExtendRead", &kExtendRead},
      {"kUserV30Read", &kUserV30Read},   {"kUserV30List", &kUserV30List},
      {"kUserV30ByOrg", &kUserV30ByOrg}, {"kRole", &kRole},
      {"kRoleList", &kRoleList},         {"kRoleBase", &kRoleBase},
  };
  return kAll;
}

}  // namespace ns_RirIRE

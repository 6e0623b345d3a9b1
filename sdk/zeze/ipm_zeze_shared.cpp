#include "sdk/zeze/ipm_zeze_shared.h"

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/security_zeze.h"
#include "sdk/zeze/engine/zeze_base.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {
namespace {

// The members these bodies name at the caller's choice, each written by a
// one-field table.
void addCount(cJSON *body, const char *member, uint32_t count) {
  const ZezeField field[] = {{member, ZezeKind::UInt32, 0, sizeof count}};
  zezeWriteFields(body, ZezeTable{field, sizeof count}, &count);
}

void addText(cJSON *body, const char *member, const std::string &text) {
  const ZezeField field[] = {{member, ZezeKind::Text, 0, text.size() + 1}};
  zezeWriteFields(body, ZezeTable{field, text.size() + 1}, text.c_str());
}

}  // namespace

void ipmAddIDList(cJSON *body, const char *countMember, const char *listMember,
                  const tagTALVEXIDList &ids) {
  if (ids.udwNum == 0 || ids.pudwIDList == nullptr) {
    addCount(body, countMember, 0);
    return;
  }
  addCount(body, countMember, ids.udwNum);
  ipmAddIDArray(body, listMember, ids.udwNum, ids.pudwIDList);
}

void ipmAddIDArray(cJSON *body, const char *listMember, uint32_t n, const uint32_t *ids) {
  // The IDs go out as signed numbers.
  zezeAttach(body, listMember,
             zezeWriteNumbers(reinterpret_cast<const int32_t *>(ids), ids != nullptr ? n : 0));
}

int ipmPathText(const char *text, std::string &out) {
  if (text == nullptr) return kZezeInvalidParam;
  for (const char *p = text; *p != '\0'; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7f) return kZezeInvalidParam;
  }
  out = zezeQueryText(text);
  return kZezeOk;
}

int ipmAddPassword(cJSON *body, const CLoginInfo &info, const char *pin) {
  std::string name, secret;
  const int rc = encodeXWCredential(info, "", pin, name, secret);
  if (rc != kZezeOk || secret.empty()) return kIPMEncryptFailed;
  if (info.m_enAuthMode == 0 || info.m_enAuthMode == 2) addRSAPublicKeyObject(body, info);
  addText(body, "PIN", secret);
  return kZezeOk;
}

int32_t ipmEnsureKey(CZezeBase &module, const char *function) {
  CLoginInfo copy = module.getLoginInfo();
  if (copy.m_enAuthMode == 1 || !copy.m_strRSAPublicKeyN.empty()) return kZezeOk;
  CSecurityZEZE keys;
  int32_t rc = keys.getRSAPublicKeyEx(copy, "", "");
  if (rc != kZezeOk) {
    SDK_LOG_AS(4, function, "Get RSA Public Key EX  faild");
    rc = keys.getRSAPublicKey(copy, "", "");
    if (rc != kZezeOk) {
      SDK_LOG_AS(4, function, "Get RSA Public Key faild");
      return rc;
    }
  }
  // Only the key goes back: a new login may have replaced the rest.
  CLoginInfo now = module.getLoginInfo();
  now.m_strRSAPublicKeyE = copy.m_strRSAPublicKeyE;
  now.m_strRSAPublicKeyN = copy.m_strRSAPublicKeyN;
  now.m_enAuthMode = copy.m_enAuthMode;
  module.setLoginInfo(now);
  return kZezeOk;
}

}  // namespace ns_RirIRE

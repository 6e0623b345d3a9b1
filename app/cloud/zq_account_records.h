#pragma once
// Replies of the cloud account service beside the user record
// (app/foundation/zq_user_info_bean.h): the sign-up and verification-code
// records, the reading rules of the user record's type and area, and the
// phone fields of an international account.

#include <cstdint>
#include <functional>
#include <string>

#include "app/foundation/yy_json_helper.h"
#include "app/foundation/zq_user_info_bean.h"

struct ZQSignUpBean : YYJSONHelperProtocol {
  YY_RECORD(ZQSignUpBean)
  std::string uid;
  std::string username;
  std::string userType;
  std::string areaCode;
  std::string serverAddress;
  std::string secretTokenKey;

  static void yyDeclareFields(YYFields<ZQSignUpBean> &f) {
    f.field("uid", &ZQSignUpBean::uid, {"UserGuid"})
        .field("username", &ZQSignUpBean::username, {"UserName"})
        .field("userType", &ZQSignUpBean::userType, {"UserType"})
        .field("areaCode", &ZQSignUpBean::areaCode, {"CountryCode"})
        .field("serverAddress", &ZQSignUpBean::serverAddress, {"ServerAddress"})
        .field("secretTokenKey", &ZQSignUpBean::secretTokenKey, {"SecretTokenKey"});
  }
};

struct ZQCodeBean : YYJSONHelperProtocol {
  YY_RECORD(ZQCodeBean)
  int64_t expired = 0;
  std::string token;

  static void yyDeclareFields(YYFields<ZQCodeBean> &f) {
    f.field("expired", &ZQCodeBean::expired, {"ExpireTime"})
        .field("token", &ZQCodeBean::token, {"VertifyResultGuid"});
  }
};

// The area code as the app reads it: "VL" is "VN", and the record is
// rewritten so on first read.
std::string zqUserAreaCode(ZQUserInfoBean &user);

// The country list's lookups by two-letter region code (calling code with
// its "+", and the country name); empty when the code is unknown.
struct ZQCountryCodeLookup {
  std::function<std::string(const std::string &)> getPhoneCodeWithCountryCode;
  std::function<std::string(const std::string &)> getCountryNameWithCountryCode;
};

// `phoneCode`, `phoneForeignNoCode` and `phoneForeignCode` of an
// international phone account from its area code and `mobile`.
void zqFillForeignPhoneFields(ZQUserInfoBean &user, const ZQCountryCodeLookup &countries);

// "\nuserName:%@,userType:%@,areaCode:%@,serverAddress:%@\n" of the record;
// no secret is part of it.
std::string zqUserDescription(ZQUserInfoBean &user);

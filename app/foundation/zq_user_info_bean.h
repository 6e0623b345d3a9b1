/*
 * Two plain records of text fields, each with a static function that ties JSON keys to its
 * members. The strings in those functions, not the member names, are what must agree with text
 * already stored.
 */
#pragma once
// The cloud account's user records that the settings store keeps as JSON
// text: the logged-in user and the server-issued no-account user of quick add.

#include <string>

#include "app/foundation/yy_json_helper.h"

// All values are texts, codes included, and start out empty.
struct ZQUserInfoBean : YYJSONHelperProtocol {
  YY_RECORD(ZQUserInfoBean)
  std::string uid;
  std::string username;
  std::string mobile;
  std::string email;
  std::string userType;
  std::string areaCode;
  std::string serverAddress;
  std::string userRegisterType;
  std::string secretTokenKey;
  std::string p2pAddress;
  std::string UcsToken;
  std::string password;  // the digest the account login sends
  std::string phoneCode;
  std::string phoneForeignCode;
  std::string phoneForeignNoCode;

  // Each entry pairs a key with a member pointer, and eleven entries add a second name. That name
  // is not always the key with a capital: `areaCode` goes with "CountryCode" and
  // `userRegisterType` with "RegisterCode". The last four have their own key alone. A new member
  // needs an entry here as well as its declaration.
  static void yyDeclareFields(YYFields<ZQUserInfoBean> &f) {
    f.field("uid", &ZQUserInfoBean::uid, {"UserGuid"})
        .field("username", &ZQUserInfoBean::username, {"UserName"})
        .field("mobile", &ZQUserInfoBean::mobile, {"Mobile"})
        .field("email", &ZQUserInfoBean::email, {"Email"})
        .field("userType", &ZQUserInfoBean::userType, {"UserType"})
        .field("areaCode", &ZQUserInfoBean::areaCode, {"CountryCode"})
        .field("serverAddress", &ZQUserInfoBean::serverAddress, {"ServerAddress"})
        .field("userRegisterType", &ZQUserInfoBean::userRegisterType, {"RegisterCode"})
        .field("secretTokenKey", &ZQUserInfoBean::secretTokenKey, {"SecretTokenKey"})
        .field("p2pAddress", &ZQUserInfoBean::p2pAddress, {"P2pAddress"})
        .field("UcsToken", &ZQUserInfoBean::UcsToken, {"UcsToken"})
        .field("password", &ZQUserInfoBean::password)
        .field("phoneCode", &ZQUserInfoBean::phoneCode)
        .field("phoneForeignCode", &ZQUserInfoBean::phoneForeignCode)
        .field("phoneForeignNoCode", &ZQUserInfoBean::phoneForeignNoCode);
  }
};

struct ZQFastAddDeviceUserInfoBean : YYJSONHelperProtocol {
  YY_RECORD(ZQFastAddDeviceUserInfoBean)
  std::string username;
  std::string password;

  // The second names here are the single letters "u" and "p".
  static void yyDeclareFields(YYFields<ZQFastAddDeviceUserInfoBean> &f) {
    f.field("username", &ZQFastAddDeviceUserInfoBean::username, {"u"})
        .field("password", &ZQFastAddDeviceUserInfoBean::password, {"p"});
  }
};

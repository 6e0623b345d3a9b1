#pragma once
// The account service's answer to whether a region offers phone-number
// accounts.

#include <string>

#include "app/foundation/yy_json_helper.h"

struct ZQCountryCodeSupportBean : YYJSONHelperProtocol {
  YY_RECORD(ZQCountryCodeSupportBean)
  bool isSupport = false;
  // The region's calling code as the service reports it.
  std::string countryCode;

  static void yyDeclareFields(YYFields<ZQCountryCodeSupportBean> &f) {
    f.field("isSupport", &ZQCountryCodeSupportBean::isSupport, {"SupportFlag"})
        .field("countryCode", &ZQCountryCodeSupportBean::countryCode, {"E164"});
  }
};

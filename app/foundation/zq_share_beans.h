#pragma once
// Small records of the cloud service's share protocol, and the share
// permission string: six flags "0"/"1" joined by ";", position n granting
// right n (0 live view, 1 PTZ, 2 voice intercom, 3 alarm notification,
// 4 playback, 5 device configuration).

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/foundation/yy_json_helper.h"

// One target account a share command did not serve, and why.
struct ZQShareSetResultBean : YYJSONHelperProtocol {
  YY_RECORD(ZQShareSetResultBean)
  std::string dest;
  int32_t errorCode = 0;

  static void yyDeclareFields(YYFields<ZQShareSetResultBean> &f) {
    f.field("dest", &ZQShareSetResultBean::dest, {"su"})
        .field("errorCode", &ZQShareSetResultBean::errorCode, {"fr"});
  }
};

// One function-share grant of a device shared to this account.
struct ZQSharePermissionBean : YYJSONHelperProtocol {
  YY_RECORD(ZQSharePermissionBean)
  std::string permissionStr;
  int32_t channelIndex = 0;  // 0: the whole device
  std::string channelName;
  std::string expired;

  bool operator==(const ZQSharePermissionBean &o) const {
    return permissionStr == o.permissionStr && channelIndex == o.channelIndex &&
           channelName == o.channelName && expired == o.expired;
  }

  // Newer keys first, then the older ones; both stay bound.
  static void yyDeclareFields(YYFields<ZQSharePermissionBean> &f) {
    using B = ZQSharePermissionBean;
    f.field("permissionStr", &B::permissionStr, {"SharePrivilege", "sp"})
        .field("channelIndex", &B::channelIndex, {"ChannelId", "ch"})
        .field("channelName", &B::channelName, {"ChannelName", "chn"})
        .field("expired", &B::expired, {"ShareExpireDatetime", "sdt"});
  }
};

struct ZQSharePermission {
  static constexpr int kCount = 6;
  static constexpr const char *kDefault = "1;0;0;0;0;0";
  using Flags = std::array<bool, kCount>;

  // The flag at `position`: the field there read as a boolean (leading
  // blanks, one sign and zeros skipped; set on 1-9, Y, y, T or t). A missing
  // string or a position past the last field is clear.
  static bool flagAt(const std::optional<std::string> &text, std::size_t position);
  // Six flags of a string that holds at least six fields; nothing otherwise.
  static std::optional<Flags> flags(const std::optional<std::string> &text);
  static std::string compose(const Flags &flags);
};

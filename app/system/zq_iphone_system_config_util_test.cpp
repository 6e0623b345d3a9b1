#include "app/system/zq_iphone_system_config_util.h"

#include <gtest/gtest.h>

#include "platform/foundation/device_identity.h"

using U = ZQiPHoneSystemConfigUtil;

TEST(ZQiPHoneSystemConfigUtil, HardDecoding) {
  struct Case {
    const char *model, *version;
    bool h264, h265;
  };
  const Case cases[] = {
      {"iPhone9,1", "10.3.3", true, false}, {"iPhone8,1", "11.0", true, true},
      {"iPhone7,2", "12.0", true, false},   {"iPhone8,1", "7.1", false, false},
      {"iPad6,3", "11.4.1", true, true},    {"x86_64", "13.0", true, false},
      {"iPhone8,1", "", false, false},
  };
  for (const Case &c : cases) {
    platform::DeviceIdentity::setModelIdentifier(c.model);
    platform::DeviceIdentity::setSystemVersion(c.version);
    EXPECT_EQ(U::isSupportH264HardDecode(), c.h264) << c.model << " " << c.version;
    EXPECT_EQ(U::isSupportH265HardDecode(), c.h265) << c.model << " " << c.version;
  }
  platform::DeviceIdentity::setModelIdentifier("iPhone9,2");
  EXPECT_EQ(U::getiPhoneChipType(), "A10+M10");
  platform::DeviceIdentity::setModelIdentifier("");
  platform::DeviceIdentity::setSystemVersion("");
}

TEST(ZQiPHoneSystemConfigUtil, ChipsAndVersions) {
  struct Chip {
    const char *model, *chip;
    bool a9;
  };
  const Chip chips[] = {
      {"iPad6,3", "A9", true},           {"iPad6,2", "", false},      {"iPad5,4", "A8X", false},
      {"iPad7,1", "A10", true},          {"iPhone12,1", "", true},    {"iPhone8,4", "A9", true},
      {"iPhone7,1", "A8", false},        {"iPod5,1", "A6", false},    {"iPad2,5", "A5", false},
      {"iPad4,9", "A7", false},          {"iPhone10,6", "A12", true}, {"i386", "Simulator", false},
      {"iPhone1,1", "S5PC100", false},   {"iPod3,1", "3gs", false},   {"iPad6,11", "A9", true},
      {"iPhone9,1", "A10 Fusion", true}, {"iPhone11,8", "A13", true}, {"iPad3,5", "A6X", false},
  };
  for (const Chip &c : chips) {
    EXPECT_EQ(U::chipTypeForIdentifier(c.model), c.chip) << c.model;
    EXPECT_EQ(U::chipIsGreaterThanOrEqualA9(c.model), c.a9) << c.model;
  }
  struct Version {
    const char *current, *standard;
    bool want;
  };
  const Version versions[] = {{"11.0", "11.4.1", true},
                              {"10.9", "11.0.0", false},
                              {"", "8.0.0", false},
                              {"12", "8.0.0", true},
                              {"8.0.0", "", false}};
  for (const Version &v : versions)
    EXPECT_EQ(U::compareVesionWithCurrentversion(v.current, v.standard), v.want) << v.current;
}

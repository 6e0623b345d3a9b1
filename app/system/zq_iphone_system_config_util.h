#pragma once
// Whether the phone decodes H.264 and H.265 in hardware, judged from the
// system version and the model identifier, and the chip the model carries.

#include <string>

class ZQiPHoneSystemConfigUtil {
 public:
  static std::string getiPhonesyStemVersion();
  static std::string getiPhoneChipType();
  static std::string chipTypeForIdentifier(const std::string &identifier);
  static bool deviceChipIsGreaterThanOrEqualA9();
  static bool chipIsGreaterThanOrEqualA9(const std::string &identifier);
  static bool compareVesionWithCurrentversion(const std::string &current,
                                              const std::string &standard);
  static bool isSupportH264HardDecode();
  static bool isSupportH265HardDecode();
};

#pragma once
// Class operations shared across the app: the user's language, the cloud
// service host, the pane order of the video grids, resource paths, the phone
// model and small text helpers.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "app/foundation/yy_json_helper.h"

class ZQAppStorage;

class ZQPublicUtil {
 public:
  // The store the operations read; the shared store unless a test hands
  // another (nullptr goes back to the shared one).
  static void useStorage(ZQAppStorage *storage);

  static bool showEnglish();
  static bool isJantiLanguage();
  static bool isFantiLanguage();
  static bool isEnglishLanguage();
  static bool isLocalEnvironment() { return false; }

  static std::optional<std::string> logDic(const nlohmann::json &dict);

  // The default hosts of the two service areas: settings of the app, under
  // these keys, with the built-in values below.
  static constexpr const char *kChinaHostKey = "ZQ_DEFAULT_HOST_CHINA";
  static constexpr const char *kForeignHostKey = "ZQ_DEFAULT_HOST_FOREIGN";
  static constexpr const char *kChinaHostDefault = "cloud-cn.talvex.example";
  static constexpr const char *kForeignHostDefault = "cloud.talvex.example";
  static std::string hostName();

  static int32_t sortLiveIndexWithScreenModel(int64_t index, int32_t model);
  static int32_t sortLiveIndexWithLandScreenModel(int64_t index, int32_t model);
  static int32_t sortLiveIndexWithScreenNewModel(int64_t index, int32_t model);

  // Resource paths: `resourceRoot` is the app's resource folder and
  // `screenHeight` the main screen's height in points.
  static std::optional<std::string> fullScreenImagePathWithDirectory(
      const std::string &resourceRoot, double screenHeight, const std::string &directory,
      const std::string &name, const std::string &type);
  static std::optional<std::string> introImagePathWithName(const std::string &resourceRoot,
                                                           double screenHeight,
                                                           const std::string &name,
                                                           const std::string &type);
  static std::optional<std::string> guideImagePathWithName(const std::string &resourceRoot,
                                                           double screenHeight,
                                                           const std::string &name,
                                                           const std::string &type);

  static bool isLegalDomainName(const std::string &text);
  static std::string deviceStr();
  static std::string deviceName() { return deviceNameForIdentifier(deviceStr()); }
  static std::string deviceNameForIdentifier(const std::string &identifier);
  static std::string modifyDeviceName(const std::string &text);

  using ModelResult = std::variant<nlohmann::json, YYRecordPtr, YYRecordList>;
  static std::optional<ModelResult> toModelWithData(const nlohmann::json &data,
                                                    const YYRecordClass *cls);

  // `bottomInset` of the app window's safe area, on system `osMajor`.
  static bool isHasSafeArea(double bottomInset, int osMajor);
  static std::string getBinaryByDecimal(int64_t number);
};

#include "app/shell/zq_h5_launch_args.h"

#include <cstdio>
#include <string>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_login_info_bean.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/kit/zq_kit_palette.h"
#include "platform/foundation/application.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"

namespace {

constexpr const char *kLaunchLanguageKey = "使用语言";
constexpr const char *kLaunchDefaultLan = "2";

// A text a record does not hold leaves its key out.
void putLaunchText(platform::Value::Dict &args, const char *key, const std::string &value) {
  if (!value.empty()) args[key] = value;
}

std::string launchTextWithoutPlus(std::string text) {
  std::erase(text, '+');
  return text;
}

}  // namespace

ZQH5LaunchContext ZQH5LaunchContext::current() {
  ZQH5LaunchContext c;
  ZQAppStorage &storage = ZQAppStorage::sharedInstance();
  c.user = storage.readUserInfo();
  c.appModel = storage.readAppModel();
  c.loginType = storage.readLoginType();
  c.hostName = ZQPublicUtil::hostName();
  // The desktop window has no bottom inset.
  c.hasSafeArea = false;
  c.bundleDisplayName = platform::Application::displayName();
  c.languageText = platform::Localizer::localizedString(kLaunchLanguageKey);
  c.dynamicPassword = [](const std::shared_ptr<ZQDeviceInfoBean> &device) {
    return ZQDeviceInfoManager::sharedInstance().getDynamicPasswordWithDeviceInfo(device);
  };
  c.loginInfo = [](int32_t userId) -> std::optional<std::pair<std::string, int32_t>> {
    auto login = ZQLoginInfoBean::loginInfoWithUserID(userId);
    if (!login) return std::nullopt;
    return std::make_pair(login->address, login->port);
  };
  return c;
}

namespace zqh5 {

std::string appType(const ZQH5LaunchContext &context) {
  const std::string &name = context.bundleDisplayName;
  return name == "JQView" || name == "Keepsight" ? "0" : "5";
}

std::string getCurrentLanEnumValue(const ZQH5LaunchContext &context) {
  const std::string &text = context.languageText;
  return text.empty() || text == kLaunchLanguageKey ? kLaunchDefaultLan : text;
}

void setCommonLaunchArgs(const ZQH5LaunchContext &context, platform::Value::Dict &args) {
  args["isSupportVoiceInput"] = 1;
  // The pages draw their bar in the grey the app's bars have without a theme.
  char barColour[8];
  std::snprintf(barColour, sizeof barColour, "#%06x",
                static_cast<unsigned>(ZQKitPalette::kNavigationGrey));
  args["navigationBarColor"] = std::string(barColour);
  APP_LOG_INFO("[Args2Web]voiceInput:%@, nav backgroundcolor:%@",
               args["isSupportVoiceInput"].asString(), args["navigationBarColor"].asString());
  args["curLan"] = getCurrentLanEnumValue(context);
  args["defaultLan"] = kLaunchDefaultLan;
  APP_LOG_INFO("[Args2Web]curLan:%@, defaultLan:%@", args["curLan"].asString(),
               args["defaultLan"].asString());
}

platform::Value::Dict deviceLaunchArgs(const ZQH5LaunchContext &context,
                                       const std::shared_ptr<ZQDeviceInfoBean> &device,
                                       const std::shared_ptr<ZQChannelInfoBean> &channel,
                                       bool isNVRChannel) {
  platform::Value::Dict args;
  setCommonLaunchArgs(context, args);
  args["username"] = "admin";
  if (!device) {
    args["hasNotchInScreen"] = "0";
    args["isCorridor"] = "0";
    args["AppType"] = appType(context);
    return args;
  }
  auto detail = channel ? channel->channelDetailInfo() : nullptr;
  std::string name = device->getDeviceName();
  if (isNVRChannel) name = detail ? detail->channelName() : std::string();
  putLaunchText(args, "deviceName", name);
  if (isNVRChannel) {
    args["deviceType"] = "nvrgallery";
  } else {
    const int32_t type = device->DVRType();
    args["deviceType"] = type == 0 ? "ipc" : type == 1 ? "nvr" : "";
  }
  if (device->userId() != 0 && device->sdkKind() == ZQDeviceKind::SDK2 && context.loginInfo) {
    if (auto login = context.loginInfo(device->userId())) {
      device->setDeviceIp(login->first);
      device->setDevicePort(login->second);
    }
  }
  args["channelId"] = std::to_string(detail ? detail->channelIndex() : 0);
  args["status"] = device->isShowDeviceOnLine() ? "1" : "0";
  putLaunchText(args, "devID", device->deviceId());

  auto lan = device->localDeviceInfo();
  auto cloud = device->cloudDeviceInfo();
  if (lan) {
    putLaunchText(args, "ip", lan->port != 0 ? lan->ip : lan->deviceTranslateIp);
    args["port"] = std::to_string(lan->port != 0 ? lan->port : lan->deviceTranslateport);
    putLaunchText(args, "LocalDeviceUname", lan->deviceUserName);
    putLaunchText(args, "LocalDevicePwd", lan->password);
    putLaunchText(args, "sdkVer", lan->sdkVersion);
    args["LocalOrCloud"] = "0";
  } else {
    putLaunchText(args, "ip", device->deviceIp());
    args["port"] = std::to_string(device->devicePort());
    if (device->isQuickAddDevice()) {
      if (cloud) {
        putLaunchText(args, "LocalDeviceUname", cloud->deviceUserName);
        putLaunchText(args, "LocalDevicePwd", cloud->dynamicPassword);
      }
      args["LocalOrCloud"] = "0";
    } else {
      if (cloud) putLaunchText(args, "JQDeviceName", cloud->deviceJqName);
      if (context.user) {
        putLaunchText(args, "cloudUserName", context.user->username);
        putLaunchText(args, "cloudPassword", context.user->password);
      }
      putLaunchText(args, "serverAddress", context.hostName);
      if (context.dynamicPassword) putLaunchText(args, "devPWD", context.dynamicPassword(device));
      args["LocalOrCloud"] = "1";
    }
    if (cloud) putLaunchText(args, "sdkVer", cloud->sdkVersion);
  }
  args["hasNotchInScreen"] = "0";
  args["isCorridor"] = "0";
  args["AppType"] = appType(context);
  return args;
}

platform::Value::Dict accountCancellationLaunchArgs(const ZQH5LaunchContext &context) {
  platform::Value::Dict args;
  setCommonLaunchArgs(context, args);
  const ZQUserInfoBean empty;
  const ZQUserInfoBean &user = context.user ? *context.user : empty;
  if (context.appModel == 1) {
    putLaunchText(args, "cloudUserName", user.mobile);
    args["areaCode"] = "";
    args["accountType"] = 0;
  } else if (context.loginType != 0) {
    putLaunchText(args, "cloudUserName", user.phoneForeignNoCode);
    args["areaCode"] = launchTextWithoutPlus(user.phoneCode);
    args["accountType"] = 0;
  } else {
    putLaunchText(args, "cloudUserName", user.email);
    args["areaCode"] = "";
    args["accountType"] = 1;
  }
  putLaunchText(args, "cloudPassword", user.password);
  putLaunchText(args, "ucsToken", user.secretTokenKey);
  args["logInfo"] = "";
  args["entry"] = "3";
  if (!context.hostName.empty()) args["serverAddress"] = "https://" + context.hostName + ":8088";
  args["hasNotchInScreen"] = context.hasSafeArea ? "1" : "0";
  args["AppType"] = appType(context);
  return args;
}

}  // namespace zqh5

#include "app/shell/zq_plugin.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_notification_names.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/notification_center.h"

namespace {

constexpr const char *kPluginSuccess = "1";
constexpr const char *kPluginKeyIdentify = "identify";
constexpr const char *kPluginKeyType = "type";
constexpr const char *kPluginKeyValue = "value";
constexpr const char *kPluginKeyRotation = "rotation";
constexpr const char *kPluginKeyCallbackIdLower = "callbackId";
constexpr const char *kPluginKeyCancellationResult = "accountCancellationResult";

void pluginPost(const std::string &name, platform::UserInfo info = {}) {
  platform::NotificationCenter::defaultCenter().post(name, nullptr, std::move(info));
}

void pluginLog(const std::string &line) {
  auto &log = zqPluginServices().appLog;
  if (log) log(line);
}

void replaceAllInPluginText(std::string &text, const std::string &from, const std::string &to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

ZQPluginServices ZQPluginServices::appDefaults() {
  ZQPluginServices s;
  s.getLiveChannelScreenShot = [](const std::string &deviceId, int32_t channelIndex,
                                  std::function<void(const std::string &)> completion) {
    ZQDeviceInfoManager::sharedInstance().getLiveChannelScreenShot(deviceId, channelIndex,
                                                                   std::move(completion));
  };
  s.deviceInfoByDeviceId = [](const std::string &deviceId) {
    return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(deviceId);
  };
  s.logoutDevice = [](const std::shared_ptr<ZQDeviceInfoBean> &device) {
    ZQDeviceInfoManager::sharedInstance().logoutDevice(device, nullptr);
  };
  s.updateDeviceInfoListAndChannelList = [] {
    ZQDeviceInfoManager::sharedInstance().updateDeviceInfoListAndChannelList();
  };
  s.readUserId = [] { return ZQAppStorage::sharedInstance().readUserId(); };
  s.userDefaults = []() -> platform::Defaults & { return platform::Defaults::standard(); };
  s.appLog = [](const std::string &line) { APP_LOG_INFO("%@", line); };
  return s;
}

ZQPluginServices &zqPluginServices() {
  static ZQPluginServices services = ZQPluginServices::appDefaults();
  return services;
}

std::shared_ptr<ZQPlugin> ZQPlugin::make(std::shared_ptr<ZQH5Runtime> runtime) {
  return std::shared_ptr<ZQPlugin>(new ZQPlugin(std::move(runtime)));
}

std::shared_ptr<ZQPlugin> ZQPlugin::shareInstance() {
  // Over no runtime of its own: it reaches the one in use at each call.
  static std::once_flag once;
  static std::shared_ptr<ZQPlugin> shared;
  std::call_once(once, [] { shared = make(nullptr); });
  return shared;
}

bool ZQPlugin::perform(const ZQH5Command &command) {
  using Operation = void (ZQPlugin::*)(const ZQH5Command &);
  static const std::map<std::string, Operation> operations = {
      {"getFirstImg", &ZQPlugin::getFirstImg},
      {"backToApp", &ZQPlugin::backToApp},
      {"printH5Log", &ZQPlugin::printH5Log},
      {"webAppReady", &ZQPlugin::webAppReady},
      {"deviceOffLine", &ZQPlugin::deviceOffLine},
      {"showDate", &ZQPlugin::showDate},
      {"alreadySetTimeCfg", &ZQPlugin::alreadySetTimeCfg},
      {"updateChannelInfo", &ZQPlugin::updateChannelInfo},
      {"setScreenRotation", &ZQPlugin::setScreenRotation},
      {"setAccountLogoutResult", &ZQPlugin::setAccountLogoutResult},
      {"showAudioImportVC", &ZQPlugin::showAudioImportVC},
  };
  auto it = operations.find(command.operation);
  if (it == operations.end()) return false;
  (this->*(it->second))(command);
  return true;
}

// ------------------------------------------------------------ arguments

const platform::Value *ZQPlugin::argument(const ZQH5Command &command, size_t i) {
  return i < command.arguments.size() ? &command.arguments[i] : nullptr;
}

std::string ZQPlugin::text(const platform::Value *argument) {
  return argument ? argument->asString() : std::string();
}

std::string ZQPlugin::callbackOf(const ZQH5Command &command) {
  const platform::Value *cb = argument(command, 0);
  return cb && cb->string() ? *cb->string() : std::string();
}

bool ZQPlugin::isEmptyString(const platform::Value *argument) {
  return argument == nullptr || argument->isNull();
}

bool ZQPlugin::passesNullTest(const ZQH5Command &command, size_t last) {
  for (size_t i = 0; i <= last; ++i) {
    if (isEmptyString(argument(command, i))) {
      failCallBackForJSWithCallBackID(callbackOf(command));
      return false;
    }
  }
  return true;
}

bool ZQPlugin::passesBlankTest(const ZQH5Command &command, size_t last) {
  for (size_t i = 0; i <= last; ++i) {
    const platform::Value *a = argument(command, i);
    if (!a || ZQStringExt::isEmpty(*a)) {
      failCallBackForJSWithCallBackID(callbackOf(command));
      return false;
    }
  }
  return true;
}

// ------------------------------------------------------------ operations

void ZQPlugin::getFirstImg(const ZQH5Command &command) {
  if (!passesBlankTest(command, 2)) return;
  const std::string cb = callbackOf(command);
  const std::string deviceId = text(argument(command, 1));
  const int64_t index = argument(command, 2)->asInt();
  pluginLog("getFirstImg deviceId:" + deviceId + " channelIndex:" + std::to_string(index));
  auto &snapshot = zqPluginServices().getLiveChannelScreenShot;
  if (!snapshot) return;
  auto self = shared_from_this();
  snapshot(deviceId, static_cast<int32_t>(index), [self, cb](const std::string &address) {
    pluginLog("getFirstImg address:" + address);
    self->callBackForJSWithCallBackID(cb, address);
  });
}

void ZQPlugin::backToApp(const ZQH5Command &command) {
  if (!passesNullTest(command, 0)) return;
  pluginPost(zqnotice::kBackToApp, {{zqnotice::kKeyCallBackId, callbackOf(command)}});
}

void ZQPlugin::printH5Log(const ZQH5Command &command) {
  const platform::Value *line = argument(command, 1);
  if (!line) {
    failCallBackForJSWithCallBackID(callbackOf(command));
    return;
  }
  pluginLog(text(line));
  callBackForJSWithCallBackID(callbackOf(command), kPluginSuccess);
}

void ZQPlugin::webAppReady(const ZQH5Command &command) {
  if (!passesNullTest(command, 1)) return;
  pluginPost(zqnotice::kH5FinishLoad, {{kPluginKeyIdentify, text(argument(command, 1))}});
  callBackForJSWithCallBackID(callbackOf(command), kPluginSuccess);
}

void ZQPlugin::deviceOffLine(const ZQH5Command &command) {
  if (!passesNullTest(command, 1)) return;
  auto &services = zqPluginServices();
  auto device = services.deviceInfoByDeviceId
                    ? services.deviceInfoByDeviceId(text(argument(command, 1)))
                    : nullptr;
  if (device && services.logoutDevice) services.logoutDevice(device);
  callBackForJSWithCallBackID(callbackOf(command), kPluginSuccess);
}

void ZQPlugin::showDate(const ZQH5Command &command) {
  if (!passesNullTest(command, 2)) return;
  platform::UserInfo info{{zqnotice::kKeyCallBackId, callbackOf(command)},
                          {kPluginKeyType, text(argument(command, 1))},
                          {kPluginKeyValue, text(argument(command, 2))}};
  info.setObject(zqnotice::kKeyZQPlugin, shared_from_this());
  pluginPost(zqnotice::kShowTimePickerController, std::move(info));
}

void ZQPlugin::alreadySetTimeCfg(const ZQH5Command &command) {
  if (!passesBlankTest(command, 1)) return;
  pluginLog("H5ViewController: web delete DST Configuration Information Success");
  auto &services = zqPluginServices();
  auto device = services.deviceInfoByDeviceId
                    ? services.deviceInfoByDeviceId(text(argument(command, 1)))
                    : nullptr;
  auto cloud = device ? device->cloudDeviceInfo() : nullptr;
  if (cloud && services.userDefaults) {
    const std::string key =
        (services.readUserId ? services.readUserId() : "") + cloud->deviceJqName;
    platform::Defaults &defaults = services.userDefaults();
    if (defaults.has(key)) defaults.remove(key);
  }
  callBackForJSWithCallBackID(callbackOf(command), kPluginSuccess);
}

void ZQPlugin::updateChannelInfo(const ZQH5Command &command) {
  if (!passesNullTest(command, 2)) return;
  if (auto &refresh = zqPluginServices().updateDeviceInfoListAndChannelList) refresh();
}

void ZQPlugin::setScreenRotation(const ZQH5Command &command) {
  if (!passesNullTest(command, 1)) return;
  platform::UserInfo info{{zqnotice::kKeyCallBackId, callbackOf(command)},
                          {kPluginKeyRotation, text(argument(command, 1))}};
  info.setObject(zqnotice::kKeyZQPlugin, shared_from_this());
  pluginPost(zqnotice::kH5NeedRotation, std::move(info));
}

void ZQPlugin::setAccountLogoutResult(const ZQH5Command &command) {
  if (!passesBlankTest(command, 0)) return;
  const platform::Value *result = argument(command, 1);
  if (!result) {
    failCallBackForJSWithCallBackID(callbackOf(command));
    return;
  }
  platform::UserInfo info{{kPluginKeyCallbackIdLower, callbackOf(command)},
                          {kPluginKeyCancellationResult, result->asInt()}};
  info.setObject(zqnotice::kKeyZQPlugin, shared_from_this());
  pluginPost(zqnotice::kAccountCancellationResultNotification, std::move(info));
}

void ZQPlugin::showAudioImportVC(const ZQH5Command &) { pluginPost(zqnotice::kShowAudioExportVc); }

// ------------------------------------------------------------ the app's calls

void ZQPlugin::callJSWithMethod(const std::string &script,
                                ZQH5Runtime::ScriptCompletion completion) {
  auto runtime = runtime_ ? runtime_ : zqH5Runtime();
  if (runtime) runtime->evaluateScript(script, std::move(completion));
}

void ZQPlugin::pageTo(const std::string &identifier) {
  callJSWithMethod(scriptCall("pageTo", identifier),
                   [](const std::string &, const std::string &) {});
}

void ZQPlugin::statusChangeWithJson(const std::string &json) {
  callJSWithMethod(scriptCall("statusChange", json), nullptr);
}

void ZQPlugin::audioExportStatusCallBackWithJson(const std::string &json) {
  callJSWithMethod(scriptCall("audioExportStatusCallBack", json), nullptr);
}

std::string ZQPlugin::scriptCall(const std::string &function, const std::string &text) {
  // Text that is not UTF-8 cannot reach the page as it is; its bad bytes
  // become U+FFFD rather than failing the call.
  std::string literal =
      nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // A JSON string is a JavaScript string literal once these are escaped too.
  replaceAllInPluginText(literal, "</", "<\\/");
  replaceAllInPluginText(literal, "\xE2\x80\xA8", "\\u2028");
  replaceAllInPluginText(literal, "\xE2\x80\xA9", "\\u2029");
  return function + "(" + literal + ")";
}

std::string ZQPlugin::jsonStringWithDict(const platform::Value::Dict &dict) const {
  try {
    return platform::Value(dict).toJson().dump(-1, ' ', false,
                                               nlohmann::json::error_handler_t::strict);
  } catch (const std::exception &e) {
    APP_LOG_ERROR("jsonStringWithDict: %@", std::string(e.what()));
    return {};
  }
}

void ZQPlugin::callBackForJSWithCallBackID(const std::string &callbackId,
                                           const platform::Value &arguments) {
  std::string message;
  if (const auto *dict = arguments.dict())
    message = jsonStringWithDict(*dict);
  else
    message = arguments.asString();
  auto runtime = runtime_ ? runtime_ : zqH5Runtime();
  if (runtime) runtime->sendResult(callbackId, {true, message});
}

void ZQPlugin::failCallBackForJSWithCallBackID(const std::string &callbackId) {
  auto runtime = runtime_ ? runtime_ : zqH5Runtime();
  if (runtime) runtime->sendResult(callbackId, {false, ""});
}

#pragma once
// The bridge between the configuration web app and the app. The runtime
// makes an instance per page call and hands it the command; the operation
// tests its arguments, acts or posts a notification for the screens, and
// answers the page's callback through the runtime. The shared instance runs
// the three page functions and turns dictionaries into JSON text.
//
// Every argument the page sends is untrusted: a list shorter than the
// operation reads fails its test (error answer), and the scripts carry
// their argument as a JavaScript string literal, so the page receives the
// text as it was and no text can end the call early.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/shell/zq_h5_runtime.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/value.h"

class ZQDeviceInfoBean;

// What the operations reach outside the bridge; the defaults are the
// device manager, the settings store and the app log. Tests replace them.
struct ZQPluginServices {
  std::function<void(const std::string &deviceId, int32_t channelIndex,
                     std::function<void(const std::string &)> completion)>
      getLiveChannelScreenShot;
  std::function<std::shared_ptr<ZQDeviceInfoBean>(const std::string &deviceId)>
      deviceInfoByDeviceId;
  std::function<void(const std::shared_ptr<ZQDeviceInfoBean> &device)> logoutDevice;
  std::function<void()> updateDeviceInfoListAndChannelList;
  std::function<std::string()> readUserId;
  // The platform's user defaults.
  std::function<platform::Defaults &()> userDefaults;
  std::function<void(const std::string &line)> appLog;

  static ZQPluginServices appDefaults();
};

// The services in use; a test replaces them and puts back appDefaults().
ZQPluginServices &zqPluginServices();

class ZQPlugin : public std::enable_shared_from_this<ZQPlugin> {
 public:
  // An instance answering through `runtime` (none: answers are dropped).
  static std::shared_ptr<ZQPlugin> make(std::shared_ptr<ZQH5Runtime> runtime);
  // The one instance for the page functions, over the runtime in use.
  static std::shared_ptr<ZQPlugin> shareInstance();

  // Runs the operation the command names; false for a name that is none of
  // the page's operations (nothing done, nothing answered).
  bool perform(const ZQH5Command &command);

  // --- the page's operations (argument 0 the callback identifier)
  void getFirstImg(const ZQH5Command &command);
  void backToApp(const ZQH5Command &command);
  void printH5Log(const ZQH5Command &command);
  void webAppReady(const ZQH5Command &command);
  void deviceOffLine(const ZQH5Command &command);
  void showDate(const ZQH5Command &command);
  void alreadySetTimeCfg(const ZQH5Command &command);
  void updateChannelInfo(const ZQH5Command &command);
  void setScreenRotation(const ZQH5Command &command);
  void setAccountLogoutResult(const ZQH5Command &command);
  void showAudioImportVC(const ZQH5Command &command);

  // --- what the app calls
  void callJSWithMethod(const std::string &script, ZQH5Runtime::ScriptCompletion completion);
  void pageTo(const std::string &identifier);
  void statusChangeWithJson(const std::string &json);
  void audioExportStatusCallBackWithJson(const std::string &json);
  // Compact JSON text; the empty text (and a console line) when it fails.
  std::string jsonStringWithDict(const platform::Value::Dict &dict) const;
  // A dictionary goes as its JSON text; a text as it is.
  void callBackForJSWithCallBackID(const std::string &callbackId, const platform::Value &arguments);
  void failCallBackForJSWithCallBackID(const std::string &callbackId);
  // The null test: missing or null.
  static bool isEmptyString(const platform::Value *argument);

  // "name(<literal>)": `text` as a JavaScript string literal (a JSON string
  // with "</" and the two line separators escaped as well).
  static std::string scriptCall(const std::string &function, const std::string &text);

 private:
  explicit ZQPlugin(std::shared_ptr<ZQH5Runtime> runtime) : runtime_(std::move(runtime)) {}
  // Argument i, or nullptr past the list's end.
  static const platform::Value *argument(const ZQH5Command &command, size_t i);
  static std::string text(const platform::Value *argument);
  // The callback identifier, "" when it is missing or not a text.
  static std::string callbackOf(const ZQH5Command &command);
  // Both tests over the arguments 0..last: false (and the error answer)
  // when one fails.
  bool passesNullTest(const ZQH5Command &command, size_t last);
  bool passesBlankTest(const ZQH5Command &command, size_t last);

  std::shared_ptr<ZQH5Runtime> runtime_;
};

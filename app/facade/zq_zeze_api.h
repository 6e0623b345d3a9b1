#pragma once
// ZQZezeApi: the app's own client of ZEZE, the device's HTTP/JSON protocol,
// for the operations the device SDKs do not carry. Every operation ends in
// exactly one call of its result handler, before it returns, with (0 and
// the device's "Response"), the device's nonzero "StatusCode", 401 after a
// refused retry, or -1 for a local failure. A device exchange that no
// method name can cancel is carried by the device SDK's client (a connection
// kept per device) and its handler runs on the caller's thread; every other
// handler runs on the HTTP session's completion thread, never on the
// caller's.
//
// Two paths: the device path (a device of the list, its credentials, its
// challenge kept on the record between requests) and the access-point path
// (a camera during Wi-Fi set-up, by address, with the factory account).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/device_manager/zq_device_list_services.h"
#include "app/foundation/zq_alarm_event_bean.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_channel_ptz_info.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_file_bean.h"
#include "platform/foundation/http_session.h"

namespace ZQZezeApi {

using Device = std::shared_ptr<ZQDeviceInfoBean>;
using Channel = std::shared_ptr<ZQChannelInfoBean>;
using AuthDic = ZQDeviceInfoBean::AuthDic;
using ResultHandler = std::function<void(int64_t code, const nlohmann::json &reply)>;
// (body bytes, HTTP status, header lines) when a reply came; a transport
// failure has a nonzero `errorCode` and no body.
using RawHandler = std::function<void(const platform::HttpResponse &response)>;

// What a request carries: nothing, text (its UTF-8 bytes), a dictionary
// (pretty-printed JSON) or an audio file (a multipart form).
struct Body {
  enum Kind { None, Text, Dictionary, File };
  Kind kind = None;
  std::string text;
  nlohmann::json dictionary;
  ZQFileBean file;

  Body() = default;
  Body(const char *t) : kind(Text), text(t ? t : "") {}
  Body(std::string t) : kind(Text), text(std::move(t)) {}
  // A JSON text is a text body, an object a dictionary; anything else
  // goes without a body.
  Body(const nlohmann::json &j);
  Body(ZQFileBean f) : kind(File), file(std::move(f)) {}
};

// ---- the engine

// The device path's paths as every caller spells them.
inline constexpr const char *kIntegrationInfoPath = "/ZEZE/V1.0/System/IntegrationInfo";
inline constexpr const char *kFileStreamPath = "/ZEZE/V1.0/System/FileDownload/FileStream";
inline constexpr const char *kSnapshotURLPath = "/ZEZE/V1.0/Media/Picture/Alarm/SnapshotURL";

// One complete device exchange with the retry after a 401.
void sendResquestWithDeviceInfo(const Device &device, const std::string &methodName,
                                const std::string &zezePath, const Body &body,
                                const std::string &method, ResultHandler resultHandler);
// One attempt; the retry is the caller's.
void sendResquestWithDeviceInfoMaybeDetect(const Device &device, const std::string &methodName,
                                           const std::string &zezePath, const Body &body,
                                           const std::string &method, bool isFirstResquest,
                                           ResultHandler resultHandler);
// One complete access-point exchange with the retry; logs nothing, keeps
// nothing.
void sendResquestWithGatewayIp(const std::string &gatewayIp, const std::string &zezePath,
                               const Body &body, const std::string &method,
                               ResultHandler resultHandler);
// A streamed download: the body goes piece by piece to a writer, never held
// whole, up to a size cap. False from the writer stops the transfer (-1).
using PieceWriter = std::function<bool(const char *data, std::size_t size)>;
// The largest file a streamed download takes.
inline constexpr uint64_t kMaxDownloadBytes = uint64_t{4} << 30;
// The code of a streamed download stopped at the size cap (the platform's
// "data length exceeds maximum").
inline constexpr int64_t kDownloadTooLarge = platform::kHttpErrorDataLengthExceedsMaximum;
// The code of a device that offers only Basic where its password may not
// go as Basic (in clear without the process's leave, or after the device
// offered Digest): nothing was sent.
inline constexpr int64_t kBasicRefused = 11220;
// A lower cap for what follows (never above kMaxDownloadBytes).
void setMaxDownloadBytes(uint64_t bytes);
// One complete device GET with the retry after a 401, as
// sendResquestWithDeviceInfo, whose body is the file: a 2xx body that is
// not the device's JSON answer goes to `writer` and ends in (0,
// {"Length": bytes written}); a JSON answer is judged as any other (its
// nonzero StatusCode, or -1); an error page, a transport failure, a cancel
// or a refusing writer give -1; a body over the cap kDownloadTooLarge.
void downloadToWriterWithDeviceInfo(const Device &device, const std::string &methodName,
                                    const std::string &zezePath, PieceWriter writer,
                                    ResultHandler resultHandler);
// The HTTP primitive: one raw request on the client's own session (10 s,
// no cached replies), registered under `methodName` while it runs when one
// is given. Returns after `handler` has run.
void sendResquestWithMethodName(const std::string &methodName, const std::string &url,
                                const std::string &header, const Body &body,
                                const std::string &method, RawHandler handler);
// The audio file as a multipart form: one part "FileName" with the file's
// name and bytes.
void setMultipartHttpPostrequestWithAudioFile(const ZQFileBean &file,
                                              platform::HttpRequest &request);

// The challenge record of a reply's challenge header values (several
// headers, several challenges each): Digest preferred, its parameters
// stored under their lower-case names; else Basic; else none (false).
bool analysisAuthenticateInfo(const std::vector<std::string> &headerValues, AuthDic &out);
// The Authorization value of the device path ("" none); a Digest value
// advances the record's count.
std::string getAuthenticateStringWithDeviceInfo(const Device &device, const std::string &zezePath,
                                                const std::string &method);
// The Authorization value of the access-point path from a challenge record
// and the factory account ("" none).
std::string getAuthenticateStringApModelWithAuthorArgumentsDic(const AuthDic &dic,
                                                               const std::string &zezePath,
                                                               const std::string &method);
// `length` characters of 0-9 and A-Z from the system's random source.
std::string randomCreatString(int64_t length);
// Whether this client may reach the device at all.
bool checkZezeParameterWithDevInfo(const Device &device);
std::string transformData(const std::string &data);
// The user name the device path sends: the record's up to its first ";".
std::string getUserName(const std::string &deviceUserName);

// The requests running under a method name, for cancelling by a word of it.
class TaskRegistry {
 public:
  void add(const std::string &methodName, uint64_t taskId);
  // A task of another session than the client's usual one.
  void add(const std::string &methodName, uint64_t taskId, platform::HttpSession &owner);
  void remove(const std::string &methodName);
  // Cancels every registered request whose method name contains `word`;
  // each ends as a transport failure (-1).
  void cancelTasksContaining(const std::string &word);
  std::vector<std::string> names() const;

 private:
  struct Task {
    uint64_t id = 0;
    platform::HttpSession *session = nullptr;
  };
  mutable std::mutex mutex_;
  std::map<std::string, Task> tasks_;
};
TaskRegistry &taskDicInstance();

// The factory account of the access-point path: two settings, by default
// the account a camera leaves the factory with (the one the Wi-Fi set-up
// gives a new camera).
inline constexpr const char *kApUserNameKey = "ZEZE_AP_FACTORY_USER_NAME";
inline constexpr const char *kApPasswordKey = "ZEZE_AP_FACTORY_PASSWORD";
inline constexpr const char *kApDefaultUserName = "admin";
inline constexpr const char *kApDefaultPassword = "580294";
std::string apUserName();
std::string apPassword();

// ---- operations on a device (device path, one at a time per record)

void queryOutputSwitchBasicInfosWithDeviceInfo(const Device &device, ResultHandler handler);
void configureOutputSwitchBasicInfosWithDeviceInfo(const Device &device, int32_t outputAlarmId,
                                                   int32_t runMode, ResultHandler handler);
void queryInputSwitchLinkageActionInfosWithDeviceInfo(const Device &device, int32_t InputAlarmId,
                                                      ResultHandler handler);
void queryEncodeFormatInfoWithDeviceInfo(const Device &device, ResultHandler handler);
void queryIPCAlarmEventListWithDeviceInfo(const Device &device, ResultHandler handler);
void startUpgradeIPCWithDeviceInfo(const Device &device, ResultHandler handler);
void queryIPCUpgradeInfoWithDeviceInfo(const Device &device, ResultHandler handler);
void queryIPCUpgradeStatusWithDeviceInfo(const Device &device, ResultHandler handler);
void queryChannelUpgradeStatusWithDeviceInfo(const Device &device, bool isNew,
                                             ResultHandler handler);
void startUpgradeChannelWithDeviceInfo(const Device &device, const Channel &channel,
                                       ResultHandler handler);
void queryChannelDeviceInfosWithDeviceInfo(const Device &device, ResultHandler handler);
void queryDeviceInfoWithDeviceInfo(const Device &device, ResultHandler handler);
// No handler: the record's `lastErrorCode` gets the result (0 started).
void setNetworkDiagnosisWithDeviceInfo(const Device &device, int64_t packetSize, int64_t packetNum,
                                       int64_t duration, const std::string &urlString);
// GET "/ZEZE/V1.0/System/IntegrationInfo"; allowed before a login.
void queryDeviceIntergrationInfo(const Device &device, ResultHandler resultHandler);
// The same page asked once and without credentials, so that a wrong
// password is not spent on it: the device's answer (0), 401 after a
// challenge (it speaks ZEZE; the challenge is kept for the next request),
// 404 (the port serves no ZEZE), -1 when nothing came back, or the reply's
// status. Carried by the SDK's client, within what is left of the caller's
// deadline; what the device did instead of answering goes to the record's
// `detectionFault` (0 when it answered).
void askDeviceIntergrationInfoWithoutCredentials(const Device &device, ResultHandler resultHandler);
// The ZEZE login asked once with no credentials and no body, to learn
// whether the port speaks ZEZE when its integration page is missing: 401
// after a challenge, 404, a ZEZE envelope's status, or -1 for anything
// else. No password goes out and no challenge is kept.
void askDeviceZezeLoginWithoutCredentials(const Device &device, ResultHandler resultHandler);
// Whether the port answers ONVIF's clock request, the one request ONVIF
// serves without credentials, with the clock: true for a reply carrying it
// or a challenge to that request; false for anything else (another
// protocol's fault or page, nothing). No password goes out.
bool askDeviceOnvifClockWithoutCredentials(const Device &device);
void getPtzInfoListWithDeviceInfo(const Device &device, const Channel &channel,
                                  ResultHandler handler);
// `presetInfo` is {"ID": number, "Name": text}, sent whole.
void addPtzInfoListWithDeviceInfo(const Device &device, const Channel &channel,
                                  const nlohmann::json &presetInfo, ResultHandler handler);
void deletePtzInfoListWithDeviceInfo(const Device &device, const Channel &channel,
                                     const ZQChannelPTZInfo &presetInfo, ResultHandler handler);
void modifyPtzInfoListWithDeviceInfo(const Device &device, const Channel &channel,
                                     const nlohmann::json &presetInfo, ResultHandler handler);
void getPeopleLibrariesBasicInfo(const Device &device, ResultHandler handler);
void setPeopleLibrariesInfo(const Device &device, int32_t fileID, const nlohmann::json &personInfo,
                            ResultHandler handler);
void getCarLibrariesBasicInfo(const Device &device, ResultHandler handler);
void setCarLibrariesInfo(const Device &device, int32_t fileID, const nlohmann::json &carDetialInfo,
                         ResultHandler handler);
void searchDeviceTime(const Device &device, ResultHandler handler);
void searchDeviceTimeDst(const Device &device, ResultHandler handler);
void getThirdAutoStreamCapabilities(const Device &device, int32_t channeIndex,
                                    ResultHandler handler);
void getImageCapacity(const Device &device, int32_t channelId, ResultHandler handler);
void getOrSetImageEnhanceParments(const Device &device, int32_t channelId,
                                  const std::string &requestMethod, const nlohmann::json &params,
                                  ResultHandler handler);
void getAlarmImageListWithDeviceInfo(const Device &device, const ZQAlarmEventBean &alarm,
                                     const std::string &resIDStr, int32_t alarmEventType,
                                     ResultHandler handler);
// (0, URL, picture bytes) or (1, "", "").
using PictureHandler =
    std::function<void(int64_t code, const std::string &url, const std::string &picture)>;
void getAlarmImageListWithDeviceInfoV2(const Device &device, const std::string &imageURL,
                                       PictureHandler handler);
void exportAudioFileToChannelWithDevice(const Device &device, int32_t channelInfoID,
                                        const ZQFileBean &audioFileData, ResultHandler handler);
void getExportAudioFileToChannelCapabilitiesWithDevice(const Device &device, int32_t channelInfoID,
                                                       ResultHandler handler);
void getExportAudioFileInfoToChannelWithDevice(const Device &device, int32_t channelInfoID,
                                               ResultHandler handler);
void getWiFiLinkStatusWithDeviceInfo(const Device &device, ResultHandler handler);

// ---- diagnosis (no device lock; cancelled together by the word "diagnosis")

void getDiagnosisInfosWithDeviceInfo(const Device &device, int32_t channelId,
                                     ResultHandler handler);
void getDiagnosisFileURLWithDeviceInfo(const Device &device, int32_t channelId,
                                       const std::string &fileName, ResultHandler handler);
void getDiagnosisPackStatusWithDeviceInfo(const Device &device, const std::string &filePath,
                                          ResultHandler handler);
// `fileDownloadPath` comes from the device: only a plain absolute path is
// sent (no scheme, "@", CR or LF), else -1.
void getDiagnosisFileDownloadWithDeviceInfo(const Device &device,
                                            const std::string &fileDownloadPath,
                                            ResultHandler handler);
// The same download streamed to `writer` (see downloadToWriterWithDeviceInfo),
// under the same running-task name and the same path check.
void getDiagnosisFileDownloadToWriterWithDeviceInfo(const Device &device,
                                                    const std::string &fileDownloadPath,
                                                    PieceWriter writer, ResultHandler handler);

// ---- access point (by address, factory account, no lock)

// The Wi-Fi body to channel 0 with the given network, password and mode.
void sendWiFiConfiguration(const std::string &gatewayIp, const std::string &ssid,
                           const std::string &password, int32_t authMode, ResultHandler handler);
// From the older set-up record (`wifiName`, `wifiPassword`): "AuthMode" 2
// with a password, 0 without.
template <typename Info>
auto configIPCWiFiWithGatewayIp(const std::string &gatewayIp, const Info &wifiAddInfo,
                                ResultHandler handler) -> decltype(wifiAddInfo.wifiName, void()) {
  sendWiFiConfiguration(gatewayIp, wifiAddInfo.wifiName, wifiAddInfo.wifiPassword,
                        wifiAddInfo.wifiPassword.empty() ? 0 : 2, std::move(handler));
}
// From the set-up model (`wifiSSID`, `wifiPwd`): "AuthMode" always 2.
template <typename Model>
auto configIPCWiFiWithGatewayIp(const std::string &gatewayIp, const Model &wifiAddDevModel,
                                ResultHandler handler)
    -> decltype(wifiAddDevModel.wifiSSID, void()) {
  sendWiFiConfiguration(gatewayIp, wifiAddDevModel.wifiSSID, wifiAddDevModel.wifiPwd, 2,
                        std::move(handler));
}
void getDevCloudInfoWithDevIp(const std::string &devIp, ResultHandler handler);

}  // namespace ZQZezeApi

// The device manager's road to the client (its `zezeApi` service).
class ZQZezeApiServices : public ZQZezeApiDeviceServices {
 public:
  void setNetworkDiagnosisWithDeviceInfo(const Device &device, int64_t packetSize,
                                         int64_t packetNum, int64_t duration,
                                         const std::string &urlString) override;
  void queryOutputSwitchBasicInfosWithDeviceInfo(const Device &device,
                                                 ResultHandler resultHandler) override;
};

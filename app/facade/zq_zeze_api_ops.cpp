// The ZEZE client's operations: each builds its path and body and runs one
// exchange of the engine. Device operations take the record's `authLock`
// for the whole exchange and release it just before their caller's handler
// runs; the diagnosis, picture and access-point operations take no lock.
#include <cstdio>

#include "app/facade/zq_facade_support.h"
#include "app/facade/zq_zeze_api.h"
#include "app/net/zq_image_cache.h"
#include "wire/url.h"

namespace ZQZezeApi {

namespace {

// Both path builders put this prefix in front, so every tail handed to them has to start with its
// own slash.
constexpr const char *V = "/ZEZE/V1.0";

// A caller's dictionary as the body; anything else sends none.
Body objectBody(const nlohmann::json &j) { return Body(j.is_object() ? j : nlohmann::json()); }

// A text as a JSON string, quotes included (bytes that are not UTF-8 are
// replaced rather than refused).
std::string jsonText(const std::string &s) {
  // Writes one line, since an indent of -1 adds no line breaks, and leaves non-ASCII text
  // unescaped. The strict default handler would throw on a broken byte, and that would end the
  // operation before its handler was called. The text a"b comes out as "a\"b" with the outer
  // quotes.
  return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Returns a fresh string so that callers can go on appending an id or a query:
// path("/IO/OutputSwitches/") + "2" + "/BasicInfos".
std::string path(const char *tail) { return std::string(V) + tail; }

// Channel 3 with "/PTZ/Presets" gives /ZEZE/V1.0/Channels/3/PTZ/Presets. The number is not
// checked, and a negative one would be written with its sign, so operations where a negative
// channel means the device itself must choose path() before coming here.
std::string channelPath(int32_t channel, const char *tail) {
  return std::string(V) + "/Channels/" + std::to_string(channel) + tail;
}

// Handlers are optional. Calling an empty std::function throws, so answers made in this file go
// through this check. Without a reply argument the handler gets a null JSON value, as it does for
// failures.
void answer(const ResultHandler &handler, int64_t code, const nlohmann::json &reply = {}) {
  if (handler) handler(code, reply);
}

// The common form of the device operations.
void locked(const Device &device, const std::string &zezePath, const Body &body,
            const std::string &method, const ResultHandler &handler) {
  // A missing record is answered with -1 on the caller's own thread, before anything touches the
  // lock that lives inside the record.
  if (!device) return answer(handler, -1);
  device->authLock.lock();
  // Tells the code after the exchange whether the handler has already given the lock back. The
  // handler holds this flag, the device and the caller's handler by reference, so it has to run
  // before this function returns.
  bool released = false;
  // The empty method name leaves the exchange unregistered: a cancel by a word of the name cannot
  // reach it, and it runs on the caller's thread.
  sendResquestWithDeviceInfo(device, "", zezePath, body, method,
                             [&](int64_t code, const nlohmann::json &reply) {
                               // Set before the unlock, so that the check after the exchange never
                               // releases the lock a second time, when another caller may already
                               // hold it.
                               released = true;
                               // The unlock comes before the answer because a handler may start
                               // the next operation on the same record. With the order reversed,
                               // that operation would find the lock still held by the exchange
                               // that is calling it.
                               device->authLock.unlock();
                               answer(handler, code, reply);
                             });
  // Covers an exchange that came back without calling its handler. The lock would otherwise stay
  // held and the next operation on this device would wait for good.
  if (!released) device->authLock.unlock();
}

// The diagnosis form: no lock, registered under its method name.
void diagnosis(const Device &device, const char *methodName, const std::string &zezePath,
               const ResultHandler &handler) {
  // The names passed in here start with "diagnosis_", which is what lets one cancel for the word
  // "diagnosis" end whichever of these requests is running. A new caller has to keep that prefix
  // to be cancelled with them.
  if (!device) return answer(handler, -1);
  sendResquestWithDeviceInfo(device, methodName, zezePath, Body(), "GET", handler);
}

// A path a device hands back for us to fetch from it: plain and absolute,
// so that it can neither name another host nor split the request.
bool isPlainAbsolutePath(const std::string &p) {
  // The empty check has to come first because p[0] is read next. A path such as //host/x starts
  // with a slash too, but a URL reader takes the part after the two slashes as a host.
  if (p.empty() || p[0] != '/' || p.rfind("//", 0) == 0) return false;
  if (p.find("://") != std::string::npos) return false;
  // An @ can turn what stands before it into user information, and a line end would close the
  // request line early. The zero byte is searched for separately because it would end the C string
  // that lists the other characters.
  return p.find_first_of("@\r\n", 0) == std::string::npos && p.find('\0') == std::string::npos;
}

// True when `url` is plain HTTP to the device's own host and port: only
// there may its credentials go.
bool isDeviceUrl(const Device &device, const std::string &url) {
  // Each doubt below ends in false, which means the picture is fetched without credentials. A URL
  // that cannot be split or that carries its own user information is such a case.
  ns_RirIRE::UrlParts parts;
  if (!ns_RirIRE::SplitUrl(url, parts) || parts.hasUserInfo) return false;
  std::string scheme = parts.scheme;
  // Schemes and host names compare without regard to case. The cast to unsigned char is needed
  // because tolower is undefined for negative char values.
  for (char &c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http") return false;
  const int32_t port = parts.port == ns_RirIRE::kUrlNoPort ? 80 : parts.port;
  const std::string host = device->deviceHostName();
  // Takes the last colon, because an IPv6 address has colons of its own: [fe80::1]:80 splits into
  // [fe80::1] and 80. A host name without any colon has no port to compare and never matches.
  const size_t colon = host.rfind(':');
  if (colon == std::string::npos) return false;
  std::string deviceHost = host.substr(0, colon);
  // Takes the brackets off an IPv6 host, so [::1] is compared as ::1. The size test keeps front()
  // and back() away from an empty string.
  if (deviceHost.size() > 1 && deviceHost.front() == '[' && deviceHost.back() == ']')
    deviceHost = deviceHost.substr(1, deviceHost.size() - 2);
  std::string a = parts.host, b = deviceHost;
  for (char &c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char &c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The ports are compared as decimal text, so host and port both have to agree; the same address
  // on another port is a different place and gets no credentials.
  return a == b && std::to_string(port) == host.substr(colon + 1);
}

// One picture download with the device's Authorization when the picture
// lives on the device; true with the bytes.
bool downloadPicture(const Device &device, const std::string &url, std::string &picture) {
  // For a picture that lives elsewhere the string stays empty, and the request then goes out with
  // no Authorization header.
  const std::string auth = isDeviceUrl(device, url) ? getAuthenticateStringWithDeviceInfo(
                                                          device, kSnapshotURLPath, "GET")
                                                    : std::string();
  // The handler writes ok and picture through references, so this relies on the request being
  // finished when the call returns.
  bool ok = false;
  sendResquestWithMethodName("", url, auth, Body(), "GET", [&](const platform::HttpResponse &r) {
    // An answer of 200 with an empty body counts as a failure, since there would be no picture to
    // show. On failure the caller's string is left as it was.
    ok = r.ok() && r.statusCode >= 200 && r.statusCode <= 299 && !r.body.empty();
    if (ok) picture = r.body;
  });
  return ok;
}

}  // namespace

// ---------------------------------------------------------------- IO

void queryOutputSwitchBasicInfosWithDeviceInfo(const Device &device, ResultHandler handler) {
  locked(device, path("/IO/OutputSwitches/BasicInfos"), Body(), "GET", handler);
}

void configureOutputSwitchBasicInfosWithDeviceInfo(const Device &device, int32_t outputAlarmId,
                                                   int32_t runMode, ResultHandler handler) {
  // Output 2 with run mode 1 becomes a PUT to /ZEZE/V1.0/IO/OutputSwitches/2/BasicInfos with the
  // body {"RunMode":1}. The body is put together by hand because an integer needs no escaping.
  locked(device, path("/IO/OutputSwitches/") + std::to_string(outputAlarmId) + "/BasicInfos",
         "{\"RunMode\":" + std::to_string(runMode) + "}", "PUT", handler);
}

void queryInputSwitchLinkageActionInfosWithDeviceInfo(const Device &device, int32_t InputAlarmId,
                                                      ResultHandler handler) {
  locked(device, path("/IO/InputSwitches/") + std::to_string(InputAlarmId) + "/LinkageActions",
         Body(), "GET", handler);
}

// ---------------------------------------------------------------- media, events

void queryEncodeFormatInfoWithDeviceInfo(const Device &device, ResultHandler handler) {
  // "Channel", singular: the one path of this family devices spell so.
  locked(device, path("/Channel/0/Media/VideoEncode"), Body(), "GET", handler);
}

void queryIPCAlarmEventListWithDeviceInfo(const Device &device, ResultHandler handler) {
  locked(device, path("/Event/LocalInfo"), Body(), "GET", handler);
}

// ---------------------------------------------------------------- upgrade, info

void startUpgradeIPCWithDeviceInfo(const Device &device, ResultHandler handler) {
  locked(device, path("/System/Upgrade"), "{\"UpgradeType\":1,\"FilePath\":\"\"}", "PUT", handler);
}

void queryIPCUpgradeInfoWithDeviceInfo(const Device &device, ResultHandler handler) {
  locked(device, path("/System/UpgradeInfo"), Body(), "GET", handler);
}

void queryIPCUpgradeStatusWithDeviceInfo(const Device &device, ResultHandler handler) {
  locked(device, path("/System/UpgradeStatus"), Body(), "GET", handler);
}

void queryChannelUpgradeStatusWithDeviceInfo(const Device &device, bool isNew,
                                             ResultHandler handler) {
  // The two forms differ only in the ending of the path: isNew asks for UpgradeStatuses, the other
  // form for UpgradeStatus.
  locked(device,
         path(isNew ? "/Channels/System/UpgradeStatuses" : "/Channels/System/UpgradeStatus"),
         Body(), "GET", handler);
}

void startUpgradeChannelWithDeviceInfo(const Device &device, const Channel &channel,
                                       ResultHandler handler) {
  // The device takes a list of channels and this call fills in exactly one: channel number 3 is
  // sent as "Channels":[3].
  locked(device, path("/Channels/System/Upgrade"),
         "{\"Channels\":[" + std::to_string(zqfacade::channelNumber(channel)) +
             "],\"UpgradeType\":1,\"FilePath\":\"\"}",
         "PUT", handler);
}

void queryChannelDeviceInfosWithDeviceInfo(const Device &device, ResultHandler handler) {
  locked(device, path("/Channels/System/DeviceInfos"), Body(), "GET", handler);
}

void queryDeviceInfoWithDeviceInfo(const Device &device, ResultHandler handler) {
  locked(device, path("/System/DeviceInfo"), Body(), "GET", handler);
}

void setNetworkDiagnosisWithDeviceInfo(const Device &device, int64_t packetSize, int64_t packetNum,
                                       int64_t duration, const std::string &urlString) {
  // Returns here instead of leaving the null case to locked(), which would call the handler below
  // with -1, and that handler writes to the device.
  if (!device) return;
  // The body is not plain JSON: the device expects the text Json= and a line end before the
  // object, so it is sent as a string and not as a dictionary. The address goes through jsonText
  // because it may hold quotes or backslashes.
  const std::string body =
      "Json=\n{\"size\":" + std::to_string(packetSize) + ",\"num\":" + std::to_string(packetNum) +
      ",\"duration\":" + std::to_string(duration) + ",\"url\":" + jsonText(urlString) + "}";
  locked(device, path("/System/NetworkTomography"), body, "PUT",
         [&](int64_t code, const nlohmann::json &) {
           // The caller passes no handler, so the outcome is left on the record, narrowed to 32
           // bits; 60010, for example, arrives unchanged. This runs after the lock has been
           // released.
           device->setLastErrorCode(static_cast<int32_t>(code));
         });
}

void queryDeviceIntergrationInfo(const Device &device, ResultHandler resultHandler) {
  // This path is also used before a login: it goes out for a record whose user id is -1, where the
  // ordinary device information request is refused with -1.
  locked(device, kIntegrationInfoPath, Body(), "GET", resultHandler);
}

// ---------------------------------------------------------------- PTZ presets

void getPtzInfoListWithDeviceInfo(const Device &device, const Channel &channel,
                                  ResultHandler handler) {
  locked(device, channelPath(zqfacade::channelNumber(channel), "/PTZ/Presets"), Body(), "GET",
         handler);
}

void addPtzInfoListWithDeviceInfo(const Device &device, const Channel &channel,
                                  const nlohmann::json &presetInfo, ResultHandler handler) {
  // A presetInfo that is not an object is posted without a body; nothing is checked or refused on
  // this side.
  locked(device, channelPath(zqfacade::channelNumber(channel), "/PTZ/Presets"),
         objectBody(presetInfo), "POST", handler);
}

void deletePtzInfoListWithDeviceInfo(const Device &device, const Channel &channel,
                                     const ZQChannelPTZInfo &presetInfo, ResultHandler handler) {
  locked(device,
         channelPath(zqfacade::channelNumber(channel), "/PTZ/Presets/") +
             std::to_string(presetInfo.ID),
         Body(), "DELETE", handler);
}

void modifyPtzInfoListWithDeviceInfo(const Device &device, const Channel &channel,
                                     const nlohmann::json &presetInfo, ResultHandler handler) {
  // Stays 0 when the dictionary has no ID, or one that is neither a number nor a string, and the
  // request then goes to /PTZ/Presets/0.
  int64_t id = 0;
  // The lookup below is made on a const object, where operator[] with a missing key is undefined,
  // so contains() has to be asked first.
  if (presetInfo.is_object() && presetInfo.contains("ID")) {
    const auto &v = presetInfo["ID"];
    // A fraction is cut off, so 5.9 becomes 5. For text, atoll reads the leading digits: "7" gives
    // 7, and text without any gives 0.
    if (v.is_number()) id = v.get<int64_t>();
    if (v.is_string()) id = std::atoll(v.get<std::string>().c_str());
  }
  // The ID is used twice: {"ID":5,"Name":"gate"} goes to /PTZ/Presets/5, and the whole dictionary,
  // ID included, is the body.
  locked(device,
         channelPath(zqfacade::channelNumber(channel), "/PTZ/Presets/") + std::to_string(id),
         objectBody(presetInfo), "PUT", handler);
}

// ---------------------------------------------------------------- libraries

void getPeopleLibrariesBasicInfo(const Device &device, ResultHandler handler) {
  locked(device, path("/PeopleLibraries/BasicInfo"), Body(), "GET", handler);
}

void setPeopleLibrariesInfo(const Device &device, int32_t fileID, const nlohmann::json &personInfo,
                            ResultHandler handler) {
  // The library is chosen by the path and the person by the body: fileID 2 posts to
  // /PeopleLibraries/2/People.
  locked(device, path("/PeopleLibraries/") + std::to_string(fileID) + "/People",
         objectBody(personInfo), "POST", handler);
}

void getCarLibrariesBasicInfo(const Device &device, ResultHandler handler) {
  locked(device, path("/VehicleLibraries/BasicInfo"), Body(), "GET", handler);
}

void setCarLibrariesInfo(const Device &device, int32_t fileID, const nlohmann::json &carDetialInfo,
                         ResultHandler handler) {
  locked(device, path("/VehicleLibraries/") + std::to_string(fileID) + "/Vehicle",
         objectBody(carDetialInfo), "POST", handler);
}

// ---------------------------------------------------------------- time, capabilities, image

void searchDeviceTime(const Device &device, ResultHandler handler) {
  locked(device, path("/System/Time"), Body(), "GET", handler);
}

void searchDeviceTimeDst(const Device &device, ResultHandler handler) {
  locked(device, path("/System/Time/DST"), Body(), "GET", handler);
}

void getThirdAutoStreamCapabilities(const Device &device, int32_t channeIndex,
                                    ResultHandler handler) {
  // The index goes into the path as given, unlike the preset operations, which take a channel
  // record and ask zqfacade::channelNumber for it.
  locked(device, channelPath(channeIndex, "/Media/Video/Capabilities"), Body(), "GET", handler);
}

void getImageCapacity(const Device &device, int32_t channelId, ResultHandler handler) {
  locked(device, channelPath(channelId, "/Image/Capabilities"), Body(), "GET", handler);
}

void getOrSetImageEnhanceParments(const Device &device, int32_t channelId,
                                  const std::string &requestMethod, const nlohmann::json &params,
                                  ResultHandler handler) {
  // One path serves reading and writing, and requestMethod decides which. For a read, pass null
  // params: objectBody then gives an empty body, where an object would be sent along with the GET.
  locked(device, channelPath(channelId, "/Image/Enhance"), objectBody(params), requestMethod,
         handler);
}

// ---------------------------------------------------------------- alarm pictures

void getAlarmImageListWithDeviceInfo(const Device &device, const ZQAlarmEventBean &alarm,
                                     const std::string &resIDStr, int32_t alarmEventType,
                                     ResultHandler handler) {
  // The alarm is named by three query values: resource R1, type 410 and timestamp 1700000100 give
  // ?ID=R1&Type=410&Time=1700000100.
  locked(device,
         std::string(kSnapshotURLPath) + "?ID=" + resIDStr +
             "&Type=" + std::to_string(alarmEventType) + "&Time=" + std::to_string(alarm.timestamp),
         Body(), "GET", handler);
}

void getAlarmImageListWithDeviceInfoV2(const Device &device, const std::string &imageURL,
                                       PictureHandler handler) {
  // Every exit goes through this one function, so the caller's handler runs once at most. The code
  // is 0 for a picture and 1 for a failure, not the -1 of the other operations, and a success is
  // cached before the handler hears of it.
  auto done = [&](int64_t code, const std::string &url, const std::string &picture) {
    // The picture is kept in the app's image cache under its address, where
    // the screens find it again.
    if (code == 0)
      ZQImageCache::shared().storeImage(ZQImageCache::Bytes(picture.begin(), picture.end()), url);
    if (handler) handler(code, url, picture);
  };
  if (!device) return done(1, "", "");
  std::string picture;
  // The first try uses the challenge already stored on the record, which spares the extra requests
  // when it still holds.
  if (downloadPicture(device, imageURL, picture)) return done(0, imageURL, picture);
  // The device's nonce may have expired: one attempt without the lock and
  // without the retry lets its 401 store the current challenge.
  sendResquestWithDeviceInfoMaybeDetect(device, "", kSnapshotURLPath, Body(), "GET", true,
                                        [](int64_t, const nlohmann::json &) {});
  // The second try builds its Authorization anew and so picks up what the request above stored.
  // For a picture on another host both tries go out without credentials.
  if (downloadPicture(device, imageURL, picture)) return done(0, imageURL, picture);
  done(1, "", "");
}

// ---------------------------------------------------------------- audio files, Wi-Fi link

void exportAudioFileToChannelWithDevice(const Device &device, int32_t channelInfoID,
                                        const ZQFileBean &audioFileData, ResultHandler handler) {
  // Building the body from the file record makes the request a multipart form with the audio as a
  // file part, where dictionaries go as JSON.
  locked(device, channelPath(channelInfoID, "/System/AudioFile"), Body(audioFileData), "POST",
         handler);
}

void getExportAudioFileToChannelCapabilitiesWithDevice(const Device &device, int32_t channelInfoID,
                                                       ResultHandler handler) {
  locked(device, channelPath(channelInfoID, "/System/Capabilities"), Body(), "GET", handler);
}

void getExportAudioFileInfoToChannelWithDevice(const Device &device, int32_t channelInfoID,
                                               ResultHandler handler) {
  locked(device, channelPath(channelInfoID, "/System/AudioFile/Info"), Body(), "GET", handler);
}

void getWiFiLinkStatusWithDeviceInfo(const Device &device, ResultHandler handler) {
  locked(device, path("/NetWork/WiFi/LinkStatus"), Body(), "GET", handler);
}

// ---------------------------------------------------------------- diagnosis

void getDiagnosisInfosWithDeviceInfo(const Device &device, int32_t channelId,
                                     ResultHandler handler) {
  // A negative channel asks about the device itself: -1 gives /System/Diagnosis/Infos and 2 gives
  // /Channels/2/System/Diagnosis/Infos. Channel 0 counts as a channel.
  diagnosis(device, "diagnosis_getDiagnosisInfosWithDeviceInfo",
            channelId < 0 ? path("/System/Diagnosis/Infos")
                          : channelPath(channelId, "/System/Diagnosis/Infos"),
            handler);
}

void getDiagnosisFileURLWithDeviceInfo(const Device &device, int32_t channelId,
                                       const std::string &fileName, ResultHandler handler) {
  std::string p = channelId < 0 ? path("/System/Diagnosis/FileURL")
                                : channelPath(channelId, "/System/Diagnosis/FileURL");
  // Without a name the whole query is left out, so the device never sees an empty FileName.
  if (!fileName.empty()) p += "?FileName=" + fileName;
  diagnosis(device, "diagnosis_getDiagnosisFileURLWithDeviceInfo", p, handler);
}

void getDiagnosisPackStatusWithDeviceInfo(const Device &device, const std::string &filePath,
                                          ResultHandler handler) {
  // The text becomes the query as it stands, "ID=3" giving ?ID=3, so a line end in it would break
  // the request line. The refusal is the same -1 as for a missing device.
  if (filePath.find_first_of("\r\n", 0) != std::string::npos) return answer(handler, -1);
  diagnosis(device, "diagnosis_getDiagnosisPackStatusWithDeviceInfo",
            path("/System/Diagnosis/PackStatus") + "?" + filePath, handler);
}

void getDiagnosisFileDownloadWithDeviceInfo(const Device &device,
                                            const std::string &fileDownloadPath,
                                            ResultHandler handler) {
  // The check comes before any use of the device, so a refused path costs no request.
  if (!isPlainAbsolutePath(fileDownloadPath)) {
    zqfacade::log("[ZEZE][diagnosis] refused a download path that is not a plain path");
    return answer(handler, -1);
  }
  // The path goes out as the device named it, without the version prefix that path() would add.
  diagnosis(device, "diagnosis_getDiagnosisFileDownloadWithDeviceInfo", fileDownloadPath, handler);
}

void getDiagnosisFileDownloadToWriterWithDeviceInfo(const Device &device,
                                                    const std::string &fileDownloadPath,
                                                    PieceWriter writer, ResultHandler handler) {
  if (!isPlainAbsolutePath(fileDownloadPath)) {
    zqfacade::log("[ZEZE][diagnosis] refused a download path that is not a plain path");
    return answer(handler, -1);
  }
  // This way does not pass through diagnosis(), so it has to look for the missing record itself.
  // In both early exits the writer is never called and only the handler learns of the failure.
  if (!device) return answer(handler, -1);
  // Registers under the same name as the download that returns its bytes in the reply, so one
  // cancel reaches either form.
  downloadToWriterWithDeviceInfo(device, "diagnosis_getDiagnosisFileDownloadWithDeviceInfo",
                                 fileDownloadPath, std::move(writer), handler);
}

// ---------------------------------------------------------------- access point

void sendWiFiConfiguration(const std::string &gatewayIp, const std::string &ssid,
                           const std::string &password, int32_t authMode, ResultHandler handler) {
  // SSID and key come from the user and may hold quotes, so both pass through jsonText; ho"me is
  // sent as "ho\"me". The mode is a plain number and is written directly.
  std::string body = "{\"Enabled\":1,\"Mode\":0,\"NormalCfg\":{\"SSID\":" + jsonText(ssid) +
                     ",\"Key\":" + jsonText(password) +
                     ",\"AuthMode\":" + std::to_string(authMode) + "}}";
  // The access point is reached by its address alone. There is no device record here, so no lock
  // is taken and no challenge is kept for later.
  sendResquestWithGatewayIp(gatewayIp, channelPath(0, "/NetWork/WiFi/Configuration"), body, "PUT",
                            std::move(handler));
  // The text holds the Wi-Fi password, so its bytes are overwritten before the string gives its
  // memory back. This has to follow the request, which reads the same text.
  zqfacade::wipe(body.data(), body.size());
}

void getDevCloudInfoWithDevIp(const std::string &devIp, ResultHandler handler) {
  // This path is spelt Network while the Wi-Fi paths say NetWork; the tests expect each spelling
  // exactly as it stands.
  sendResquestWithGatewayIp(devIp, path("/Network/Cloud"), Body(), "GET", std::move(handler));
}

}  // namespace ZQZezeApi

void ZQZezeApiServices::setNetworkDiagnosisWithDeviceInfo(const Device &device, int64_t packetSize,
                                                          int64_t packetNum, int64_t duration,
                                                          const std::string &urlString) {
  // The namespace has to be written out: the bare name would find this member function first and
  // call itself without end.
  ZQZezeApi::setNetworkDiagnosisWithDeviceInfo(device, packetSize, packetNum, duration, urlString);
}

void ZQZezeApiServices::queryOutputSwitchBasicInfosWithDeviceInfo(const Device &device,
                                                                  ResultHandler resultHandler) {
  // The handler is taken by value and moved on, which spares a copy of whatever it has captured.
  ZQZezeApi::queryOutputSwitchBasicInfosWithDeviceInfo(device, std::move(resultHandler));
}

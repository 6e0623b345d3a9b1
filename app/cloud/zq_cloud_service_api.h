#pragma once
// The client of the cloud device service: class operations only. Each
// operation fills its parameters and goes out as one of four kinds of
// request - a command (POST of a body naming the command in "t"), a resource
// query (GET of a collection path and one encoded segment), a cloud ZEZE
// request (GET or PUT under "ZEZE/V1.0/") or a published file (GET) - over
// QMTKHttpUtil and the shared session. Exactly one of the two handlers runs,
// once, on the main queue; requests the client refuses itself reach the
// error handler with status 1 and a local code (ZQCloudLocalCode).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/cloud/zq_cloud_records.h"
#include "app/cloud/zq_cloud_service_paths.h"
#include "app/cloud/zq_published_files.h"
#include "app/foundation/zq_alarm_event_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_share_beans.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/net/qmtk_http_util.h"

class ZQAppStorage;

namespace zqcloud {

// A request's cancellation handle; the transport carries it and does not
// use it.
struct ZQHttpTask {};
using ZQHttpTaskPtr = std::shared_ptr<ZQHttpTask>;

class ZQHttpApi {
 public:
  using Handler = QMTKHttpUtil::Handler;
  using Params = nlohmann::json;
  using Headers = QMTKHttpUtil::Headers;

  ZQHttpApi() = delete;

  // The store the client reads the user, app model and settings from; the
  // shared store unless a test hands another (also handed to ZQPublicUtil).
  static void useStorage(ZQAppStorage *storage);
  static ZQAppStorage &storage();

  // ---- parameter sets
  static Params baseParams();
  // Base plus the stored cloud user's "u" and "p", when both are set.
  static Params commonParams();
  // {"Authorization": "Basic " + Base64("u:p")}.
  static Headers basicAuthorization(const std::string &user, const std::string &password);

  // ---- request primitives (success, then error)
  static void postRequestWithParams(const Params &params, const YYRecordClass *cls,
                                    Handler successHandler, Handler errorHandler);
  static void postRequestWithParamsV4S(const Params &params, const YYRecordClass *cls,
                                       Handler successHandler, Handler errorHandler);
  static void postRequestWithParamsSDK3(const Params &params, const YYRecordClass *cls,
                                        const std::string &host, Handler successHandler,
                                        Handler errorHandler);
  static void postRequestWithPath(const std::string &path, const Params &params,
                                  const YYRecordClass *cls, Handler successHandler,
                                  Handler errorHandler);
  static void putRequestWithPath(const std::string &path, const Params &params,
                                 const YYRecordClass *cls, Handler successHandler,
                                 Handler errorHandler);
  static void getRequestWithPath(const std::string &path, const YYRecordClass *cls,
                                 Handler successHandler, Handler errorHandler);
  static void getRequestWithPath(const std::string &path, const Params &params,
                                 const YYRecordClass *cls, const ZQHttpTaskPtr &task,
                                 Handler successHandler, Handler errorHandler);
  // The shared transport every request ends in.
  static void requestWithHostName(const std::string &host, const Headers &customHeaderFields,
                                  const std::string &path, const Params &params,
                                  const YYRecordClass *cls, const ZQHttpTaskPtr &task,
                                  Handler successHandler, Handler errorHandler,
                                  const std::string &httpMethod, bool packetsModel);

  // A payload's nested objects as records of `cls`: a list for an array
  // (null and non-object elements dropped), a record for an object, the
  // value itself otherwise, nothing for null.
  static std::optional<ZQPublicUtil::ModelResult> handleDataWithClass(const YYRecordClass *cls,
                                                                      const nlohmann::json &data);

  // A refusal of the client itself: the error handler, later on the main
  // queue, with status 1, `code` and `info`.
  static void answerLocalError(int32_t code, const std::string &info, Handler errorHandler);
  // A request to be signed with the user's pair and given none (no stored
  // user with a name and a password, so basicAuthorization gave nothing):
  // logged and answered locally with kZQCloudNoSignedInUser, true; false for
  // an `auth` that signs.
  static bool refusedUnsigned(const Headers &auth, const std::string &path, Handler &errorHandler);

  // ---- device binding, sharing, QR codes, alarm switches
  static void bindDeviceWithSerialNumber(const std::string &serialNumber,
                                         const std::string &deviceName, Handler errorHandler,
                                         Handler successHandler);
  static void modifyDeviceInfoWithSerialNumber(const std::string &serialNumber,
                                               const std::string &deviceJqName,
                                               const std::string &newDeviceName,
                                               Handler errorHandler, Handler successHandler);
  static void unbindDeviceWithSerialNumber(const std::string &serialNumber, Handler errorHandler,
                                           Handler successHandler);
  static void shareDeviceUserPermissionTypeWithDeviceJqName(
      const std::string &deviceJqName, const nlohmann::json &destList, int64_t expired,
      const std::string &deviceUser, const std::string &shareDescription, Handler errorHandler,
      Handler successHandler);
  static void shareDeviceFuncPermissionTypeWithDeviceJqName(
      const std::string &deviceJqName, const nlohmann::json &destList, int64_t expired,
      const std::string &shareDescription, const nlohmann::json &funcPermisson, int32_t chlId,
      const std::string &channelName, Handler errorHandler, Handler successHandler);
  static void cancelShareDeviceUserPermissionTypeWithOwnerFlag(
      const nlohmann::json &ownerFlag, const std::string &deviceJqName,
      const std::optional<nlohmann::json> &destCloudAccounts, Handler errorHandler,
      Handler successHandler);
  static void cancelShareDeviceFuncPermissionTypeWithOwnerFlag(
      const nlohmann::json &ownerFlag, const std::string &deviceJqName, int32_t channelId,
      const std::optional<nlohmann::json> &destCloudAccounts, Handler errorHandler,
      Handler successHandler);
  static void modifyShareDeviceUserPermissionTypeWithOldDeviceName(const std::string &oldDeviceName,
                                                                   const std::string &newDeviceName,
                                                                   Handler errorHandler,
                                                                   Handler successHandler);
  static void modifyShareDeviceFuncPermissionTypeWithOldDeviceName(const std::string &oldDeviceName,
                                                                   const std::string &newDeviceName,
                                                                   int32_t channelId,
                                                                   Handler errorHandler,
                                                                   Handler successHandler);
  static void generateQRCodeWithDeviceName(const std::string &deviceName,
                                           const std::string &permission,
                                           const std::string &expirationTime,
                                           const std::string &password,
                                           const nlohmann::json &coverFlag, Handler errorHandler,
                                           Handler successHandler);
  static void scanQRCodeWithQrid(const std::string &qrid, const std::string &password,
                                 Handler errorHandler, Handler successHandler);
  static void deleteQRCodeWithQrids(const nlohmann::json &qrids, Handler errorHandler,
                                    Handler successHandler);
  static void setDeviceAlarmWithMobileId(const std::string &mobileId,
                                         const std::string &serialNumber, bool alarmFlag,
                                         Handler errorHandler, Handler successHandler);
  static void postAlarmSettingWithSerialNumber(const std::string &serialNumber,
                                               const std::string &alarmTypeSet,
                                               const std::string &alarmChannelSet,
                                               const std::string &timeZone,
                                               const std::string &timeSlot, const std::string &week,
                                               Handler errorHandler, Handler successHandler);
  static void collectUserInfoWithMobileId(const std::string &mobileId,
                                          const ZQCollectUserInfoBean &collectUserInfoBean,
                                          Handler errorHandler, Handler successHandler);
  // `size`, `num` and `duration` are not sent: the test always runs with
  // 1440-byte packets, 3600 of them, for 5 s.
  static void netTestDeviceInfoWithSerialNumber(const std::string &serialNumber, int32_t size,
                                                int32_t num, int32_t duration,
                                                const std::string &serverAddress,
                                                Handler errorHandler, Handler successHandler);
  // `backType`: "oldPWD", "Phone" or "newPWD".
  static void reFindDevicePwdReQquestWithDateString(const std::string &dateString,
                                                    const std::string &datapc,
                                                    const std::string &backType,
                                                    Handler errorHandler, Handler successHandler);

  // ---- account queries through POST with a path
  static void getCloudDeviceCountsWithErrorHandler(Handler errorHandler, Handler successHandler);
  static void getDeviceInfoListSegmentalWithQuantity(int64_t quantity, int64_t startIndex,
                                                     Handler errorHandler, Handler successHandler);

  // ---- resource queries
  static void getDeviceInfoListWithDeviceName(const std::string &deviceName, Handler errorHandler,
                                              Handler successHandler);
  static void getSingleDeviceInfoWithDeviceName(const std::string &deviceName,
                                                const std::string &serverAddress,
                                                Handler errorHandler, Handler successHandler);
  static void getQuickDeviceInfoWithDeviceSn(const std::string &serialNumber,
                                             const std::string &serverHostName,
                                             const std::string &account, const std::string &passwd,
                                             Handler errorHandler, Handler successHandler);
  static void getQRCodeWithErrorHandler(Handler errorHandler, Handler successHandler);
  static void getShareInfoUserPermissionTypeListWithDeviceName(const std::string &deviceName,
                                                               Handler errorHandler,
                                                               Handler successHandler);
  static void getShareInfoFuncPermissionTypeListWithDeviceName(const std::string &deviceName,
                                                               Handler errorHandler,
                                                               Handler successHandler);
  static void getAlarmSettingInfoListWithDeviceName(const std::string &deviceName,
                                                    Handler errorHandler, Handler successHandler);
  static void getNetDelayInfoWithWithSerialNumber(const std::string &serialNumber,
                                                  const std::string &serverAddress,
                                                  Handler errorHandler, Handler successHandler);
  static void getNetResultInfoWithTestId(const std::string &testId,
                                         const std::string &serverAddress, Handler errorHandler,
                                         Handler successHandler);

  // ---- cloud ZEZE
  static void cloudGetAlarmListWithDeviceSN(const std::string &serialNumber, int64_t beginTime,
                                            int64_t endTime, const nlohmann::json &alarmType,
                                            const nlohmann::json &alarmSubtype, int32_t maxNum,
                                            const nlohmann::json &channelID, int32_t smartCMD,
                                            Handler errorHandler, Handler successHandler);
  static void getMediaURLInfoWithMediaID(const std::string &mediaId, const ZQHttpTaskPtr &task,
                                         Handler errorHandler, Handler successHandler);
  static void getChannelListWithDeviceSN(const std::string &serialNumber,
                                         bool enableDistributionFlag, bool channelStatusFlag,
                                         bool shareChannelFlag, Handler errorHandler,
                                         Handler successHandler);
  static void setAPNsMobileInfoBadgeWithDeviceToken(const std::string &deviceToken,
                                                    int64_t badgeNumber, Handler errorHandler,
                                                    Handler successHandler);
  static void chinaQuickAddDeviceSetAPNsMobileInfoBadgeWithDeviceToken(
      const std::string &deviceToken, int64_t badgeNumber, Handler errorHandler,
      Handler successHandler);
  static void foreignQuickAddDeviceSetAPNsMobileInfoBadgeWithDeviceToken(
      const std::string &deviceToken, int64_t badgeNumber, Handler errorHandler,
      Handler successHandler);
  static void setMobileEventNotifyWithDeviceToken(const std::string &deviceToken,
                                                  const nlohmann::json &pushStateList,
                                                  Handler errorHandler, Handler successHandler);
  static void quickAddSetMobileEventNotifyWithDeviceToken(const std::string &deviceToken,
                                                          const nlohmann::json &pushStateList,
                                                          const std::string &hostName,
                                                          Handler errorHandler,
                                                          Handler successHandler);

  // ---- phone registration and quick-add servers
  static void setMobileInfoWithMobileId(const std::string &mobileId, const std::string &hostName,
                                        const std::optional<std::string> &account,
                                        const std::optional<std::string> &password,
                                        bool noDisturbFlag, bool longLinkFlag, int64_t pushPlatfrom,
                                        Handler errorHandler, Handler successHandler);
  static void setMobileInfoWithMobileId(const std::string &mobileId, bool noDisturbFlag,
                                        bool longLinkFlag, int64_t pushPlatfrom,
                                        Handler errorHandler, Handler successHandler);
  static void updateQuickAddDeviceCloudAccountWithServerHost(const std::string &serverHost,
                                                             Handler errorHandler,
                                                             Handler successHandler);
  static void cancelBindingQuickAddDeviceWithDeviceInfo(const ZQCloudDeviceInfoBean &deviceInfo,
                                                        const std::string &serverDomain,
                                                        Handler errorHandler,
                                                        Handler successHandler);
  static void updateQuickAddDeviceWithDeviceInfo(const ZQCloudDeviceInfoBean &deviceInfo,
                                                 const std::string &deviceName,
                                                 Handler errorHandler, Handler successHandler);
  static void setFastAddDeviceAlarmWithMobileId(const std::string &mobileId,
                                                const ZQCloudDeviceInfoBean &deviceInfo,
                                                bool alarmFlag, Handler errorHandler,
                                                Handler successHandler);
  // `deviceIp`: "server/name", exactly one "/"; the server must be one of
  // the configured DDNS servers.
  static void translateDomianNameWithDeviceIp(const std::string &deviceIp, Handler errorHandler,
                                              Handler successHandler);

  // ---- published files
  static void getDemoDeviceInfoWithErrorHandler(Handler errorHandler, Handler successHandler);
  static void getNoticeInfoWithErrorHandler(Handler errorHandler, Handler successHandler);
  static void getDistributedInfoWithErrorHandler(Handler errorHandler, Handler successHandler);
  static void getThemeInfoWithErrorHandler(Handler errorHandler, Handler successHandler);
  static void getAdvertisementInfoWithErrorHandler(Handler errorHandler, Handler successHandler);
  static void getUpgradeInfoWithErrorHandler(Handler errorHandler, Handler successHandler);

  // The no-account user for a quick-add server: the international one when
  // the server is the international web host, else the China one.
  static std::shared_ptr<ZQFastAddDeviceUserInfoBean> noAccountUserForServer(
      const std::string &server);
  // "ki": the server in use when the keep-alive server is empty or equal to
  // it, else the keep-alive server.
  static std::string keepAliveServer(const ZQCloudDeviceInfoBean &deviceInfo,
                                     const std::string &serverInUse);
};

}  // namespace zqcloud

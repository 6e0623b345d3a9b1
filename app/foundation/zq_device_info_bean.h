#pragma once
// The app's one record of a device: a LAN row, or a cloud record with an
// optional share record, joined with the login state on the three device
// paths, the locks that keep logins and requests in order, and screen flags.
// Shared between the main queue, the login and reload queues, SDK callbacks
// and the alarm engine: numbers and flags are atomics, texts, stored records
// and lists sit behind the record's mutex and their getters copy.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/codes/zq_device_kind.h"
#include "app/foundation/qmtk_save_mutable_array.h"
#include "app/foundation/zq_alarm_event_bean.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_kind_rule.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_record_props.h"
#include "platform/foundation/flag_lock.h"

class ZQAppStorage;

// A cloud device's new login that a path switch waits to move to: plain
// copies of the SDK's login-callback record, so that this layer sees no SDK
// record. A zero handle means none.
struct ZQSdk3LoginCBInfo {
  void *lpUserID = nullptr;
  std::string szName;
  std::string szDevIP;
  uint32_t dwDevPort = 0;
};
struct ZQSdk2LoginCBInfo {
  int32_t lpUserID = 0;
  std::string szName;
  std::string szDevIP;
  uint32_t dwDevPort = 0;
};

// A login the device refused for its account: a wrong password, or the
// account locked. The device is not asked again on its own (the keep-alive
// round, a pane's start) with the same password before the lock ends.
struct ZQLoginHold {
  int32_t code = 0;     // the refusal's code; 0: nothing held
  std::string message;  // what the refusal said (tries left, time to unlock)
  int64_t until = 0;    // the uptime second the lock ends; 0: no end
  size_t password = 0;  // a hash of the refused password, never the text
};

class ZQDeviceInfoBean {
  mutable std::mutex m_;
  // The challenge record, behind m_, with its stamp (authDicForRequest) and
  // whether it is a Digest one.
  std::map<std::string, std::string> authDic_;
  uint64_t authDicStamp_ = 0;
  bool authDicDigest_ = false;

 public:
  // "authorisedType", "realm", "nonce", "qop" of the last 401 reply.
  using AuthDic = std::map<std::string, std::string>;
  ZQDeviceInfoBean() = default;
  ZQDeviceInfoBean(const ZQDeviceInfoBean &) = delete;
  ZQDeviceInfoBean &operator=(const ZQDeviceInfoBean &) = delete;
  // Lists remove a record by identity, never a look-alike.
  bool operator==(const ZQDeviceInfoBean &o) const { return this == &o; }

  // --- stored records
  ZQ_LOCKED_PROP(std::shared_ptr<ZQLocalDeviceInfoBean>, localDeviceInfo, setLocalDeviceInfo)
  ZQ_LOCKED_PROP(std::shared_ptr<ZQCloudDeviceInfoBean>, cloudDeviceInfo, setCloudDeviceInfo)
  ZQ_LOCKED_PROP(std::shared_ptr<ZQShareDeviceInfoBean>, shareDeviceInfo, setShareDeviceInfo)
  ZQ_LOCKED_PROP(std::vector<std::shared_ptr<ZQChannelInfoBean>>, channelList, setChannelList)
  AuthDic authDic() const {
    std::lock_guard<std::mutex> g(m_);
    return authDic_;
  }
  void setAuthDic(AuthDic v);
  // The three stored records in one read of the record's mutex, for the
  // questions that look at more than one of them.
  void storedRecords(std::shared_ptr<ZQLocalDeviceInfoBean> &local,
                     std::shared_ptr<ZQCloudDeviceInfoBean> &cloud,
                     std::shared_ptr<ZQShareDeviceInfoBean> &share) const {
    std::lock_guard<std::mutex> g(m_);
    local = localDeviceInfo_;
    cloud = cloudDeviceInfo_;
    share = shareDeviceInfo_;
  }
  // `f(local, cloud, share)` on the stored records as they are, under the
  // record's mutex: for the questions a device request asks several times
  // over, which need no copy of the records to outlive the read. `f` calls
  // nothing of this record.
  template <class F>
  decltype(auto) readStoredRecords(F &&f) const {
    std::lock_guard<std::mutex> g(m_);
    return f(localDeviceInfo_.get(), cloudDeviceInfo_.get(), shareDeviceInfo_.get());
  }

  // --- login state
  // The path the device is opened on: settled by `settleSdkKind` from the
  // detection before each login and from what the login itself learns of
  // the device.
  ZQ_ATOMIC_PROP(ZQDeviceKind, sdkKind, setSdkKind, ZQDeviceKind::None)
  // The kind `zqSettledDeviceKind` gives this step's evidence, the kind
  // held so far staying when nothing decides (and then not written again).
  void settleSdkKind(const ZQDeviceKindEvidence &evidence) {
    const ZQDeviceKind held = sdkKind();
    const ZQDeviceKind settled = zqSettledDeviceKind(evidence, held);
    if (settled != held) setSdkKind(settled);
  }
  // The path this record logs in by next for the user's `choice`: the one
  // `zqLoginPath` reads from its kind, a device behind a platform (DVR
  // type 2) being the platform's.
  ZQDeviceKind loginPath(ZQDeviceKind choice) const {
    return zqLoginPath(DVRType() == 2 ? ZQDeviceKind::VMSSDK : sdkKind(), choice);
  }
  // The same as text, for the records, log lines and peers that carry it so.
  std::string sdkType() const { return zqDeviceKindText(sdkKind()); }
  void setSdkType(const std::string &text) { setSdkKind(zqDeviceKindOf(text)); }
  ZQ_ATOMIC_PROP(int32_t, userId, setUserId, -1)
  ZQ_ATOMIC_PROP(void *, userId1, setUserId1, nullptr)
  ZQ_ATOMIC_PROP(void *, userId2, setUserId2, nullptr)
  ZQ_ATOMIC_PROP(void *, talkHandle, setTalkHandle, nullptr)
  ZQ_LOCKED_PROP(std::string, ip, setIp)
  ZQ_ATOMIC_PROP(int32_t, port, setPort, 0)
  ZQ_LOCKED_PROP(std::string, deviceIp, setDeviceIp)
  ZQ_ATOMIC_PROP(int32_t, devicePort, setDevicePort, 0)
  ZQ_ATOMIC_PROP(bool, alreadyLoginFlag, setAlreadyLoginFlag, false)
  ZQ_ATOMIC_PROP(int32_t, lastErrorCode, setLastErrorCode, 0)
  ZQ_ATOMIC_PROP(int32_t, IPChanNum, setIPChanNum, 0)
  ZQ_ATOMIC_PROP(int32_t, linkMode, setLinkMode, 1)
  ZQ_LOCKED_PROP(std::string, firmwareVersion, setFirmwareVersion)
  ZQ_ATOMIC_PROP(int32_t, SDK2byP2PType, setSDK2byP2PType, 0)
  ZQ_ATOMIC_PROP(bool, isHNVRLoginSDK2, setIsHNVRLoginSDK2, false)
  ZQ_ATOMIC_PROP(bool, isSupportZEZE, setIsSupportZEZE, false)
  ZQ_ATOMIC_PROP(bool, isSupportFastplay, setIsSupportFastplay, false)
  ZQ_ATOMIC_PROP(bool, isNeedSetProgress, setIsNeedSetProgress, false)
  ZQ_ATOMIC_PROP(bool, isDetect, setIsDetect, false)
  ZQ_ATOMIC_PROP(bool, supportNewAPI, setSupportNewAPI, false)
  ZQ_ATOMIC_PROP(int64_t, digestAuthCounts, setDigestAuthCounts, 0)
  ZQ_LOCKED_PROP(ZQSdk3LoginCBInfo, pstLoginCBInfoSDK3, setPstLoginCBInfoSDK3)
  ZQ_LOCKED_PROP(ZQSdk2LoginCBInfo, pstLoginCBInfoSDK2, setPstLoginCBInfoSDK2)
  ZQ_ATOMIC_PROP(int32_t, nvrFinalProtocolType, setNvrFinalProtocolType, 0)
  // The device's manufacturer information, as its integration reply gives it.
  ZQ_ATOMIC_PROP(int32_t, manufacturerName, setManufacturerName, 0)
  ZQ_ATOMIC_PROP(int32_t, manufacturerType, setManufacturerType, 0)
  // The device's integration page was answered only with a challenge: it
  // speaks ZEZE, and what it is is read once its login has proved the
  // password, so that a wrong one is sent once, to the login that tells the
  // tries left.
  ZQ_ATOMIC_PROP(bool, integrationInfoOwed, setIntegrationInfoOwed, false)
  // The device's port answered the ZEZE integration page with 404: another
  // maker's camera, asked nothing on a ZEZE path.
  ZQ_ATOMIC_PROP(bool, isZezeAbsent, setIsZezeAbsent, false)
  // What the detection met at the device's port instead of a reply it could
  // read: the code naming the fault (114 no reply in time, 202 bytes that
  // are no HTTP reply, 206 a reply cut short or a reset, 209 a reply larger
  // than any should be); 0 when the device answered. Every detection sets it.
  ZQ_ATOMIC_PROP(int32_t, detectionFault, setDetectionFault, 0)
  // The detection has just run: an add that ran it to learn the fault
  // above logs in on its answers without asking the device again. The
  // login clears it.
  ZQ_ATOMIC_PROP(bool, isDetectedForLogin, setIsDetectedForLogin, false)
  // What the device said of the account with its last refusal of a login:
  // tries left, seconds until it unlocks; -1 when it said nothing.
  ZQ_ATOMIC_PROP(int32_t, loginRemainTries, setLoginRemainTries, -1)
  ZQ_ATOMIC_PROP(int32_t, loginRemainUnlockSeconds, setLoginRemainUnlockSeconds, -1)
  ZQ_LOCKED_PROP(ZQLoginHold, loginHold, setLoginHold)

  // --- flags of the manager and the screens
  ZQ_ATOMIC_PROP(bool, isValid, setIsValid, false)
  ZQ_ATOMIC_PROP(bool, isUsingDevice, setIsUsingDevice, false)
  ZQ_ATOMIC_PROP(bool, isReloadChannel, setIsReloadChannel, false)
  ZQ_ATOMIC_PROP(bool, isQueryChlSuc, setIsQueryChlSuc, false)
  ZQ_ATOMIC_PROP(bool, isOpenVoiceIntercom, setIsOpenVoiceIntercom, false)
  ZQ_ATOMIC_PROP(bool, isSelected, setIsSelected, false)
  ZQ_ATOMIC_PROP(bool, isAlarmFilterDeviceSelected, setIsAlarmFilterDeviceSelected, false)
  ZQ_ATOMIC_PROP(bool, isSelectedInFavorites, setIsSelectedInFavorites, false)
  ZQ_ATOMIC_PROP(bool, isShowAlarmDevice, setIsShowAlarmDevice, false)
  ZQ_ATOMIC_PROP(bool, isHasAlarmInfo, setIsHasAlarmInfo, false)

 public:
  // Logins and path switches of this device release these on other threads.
  platform::FlagLock loginLock;
  platform::FlagLock switchLock;
  platform::FlagLock sdk2SwitchLock;
  platform::FlagLock authLock;
  QMTKSaveMutableArray<ZQAlarmEventBean> lastAlarmEventArray;

  // Created empty on the first read.
  std::shared_ptr<ZQUpgradeInfoBean> upgradeInfo();
  void setUpgradeInfo(std::shared_ptr<ZQUpgradeInfoBean> u);
  std::shared_ptr<ZQDeviceZoneAndDstTimeBean> localZoneAndDstTimeBean();
  void setLocalZoneAndDstTimeBean(std::shared_ptr<ZQDeviceZoneAndDstTimeBean> z);

  // --- origin
  bool isLocalDevice() const;
  bool isDemoDevice() const;
  bool isCloudDevice() const;
  bool isQuickAddDevice() const;
  bool isShareDevice() const;
  bool isFuncShareDevice() const;
  int32_t getDeviceType() const;

  // --- names and keys
  std::string getDeviceName() const;
  std::string getDeviceUserName() const;
  std::string getserialNumber() const;
  std::string getActiveCode() const;
  std::string deviceId() const;
  std::string deviceOnlyId() const;
  std::string getTempChannelParentDeviceId() const;
  std::string description() const;
  bool isSame(const ZQDeviceInfoBean &o) const;

  // --- kind and capabilities
  int32_t DVRType() const;
  void setDVRType(int32_t t);
  bool isACSDevice() const;
  void setIsACSDevice(bool v);
  bool isHNVRDevice() const;
  int32_t liveStreamType();
  void setLiveStreamType(int32_t t);
  int32_t recordingStreamType() const;
  void setRecordingStreamType(int32_t t);
  bool isDeviceSDKLoggedIn() const;
  bool isShowDeviceOnLine() const;
  // With the reachability given (0 none, -1 not yet known).
  bool isShowDeviceOnLine(int64_t networkStatus) const;
  // The reachability given as it bears on this device. None (0) is no
  // route beyond the LAN: a device added by its address may still answer
  // over the LAN, a recorder's LAN without a gateway, and is as its own
  // login says (-1, a network of a kind not named); cloud, shared and demo
  // devices keep 0.
  int64_t reachabilityFor(int64_t networkStatus) const;
  // Whether the device can be asked at all with the reachability given.
  bool isReachableWith(int64_t networkStatus) const { return reachabilityFor(networkStatus) != 0; }
  bool isSupportCloudNewDynamicPassword() const;
  bool isSupportCloudStroeChlInfo() const;
  bool isSupportAlarmStorage() const;
  bool isSupportFaceImport() const;
  bool isSupportCarImport() const;

  // --- cloud list
  uint64_t deviceShareType() const;
  int32_t getCloudDevListOrder() const;
  void setCloudDevListOrder(int32_t order);
  bool needSaveTemp(const ZQDeviceInfoBean &fresh) const;
  bool needKeepUsing() const;
  std::string deviceHostName() const;

  int32_t getWifiSignal() const;
  std::string getWifiName() const;
  void setWiFiSignal(int32_t signal, const std::string &name);

  void funcShareInfoUpdateLoginResultInfo(const ZQDeviceInfoBean &loggedIn);
  // Advances the Digest count and writes it as 8 lower-case hex digits.
  std::string getZEZECommunictaCountsString();
  // The challenge record and the next Digest count in one step under the
  // record's mutex, so that requests outside the exchange lock never pair
  // one challenge with a count taken around another one's store.
  AuthDic authDicWithNextZEZECount(std::string &count);
  // The same step for a request about to be answered, for a caller that
  // keeps the record it read last (one per thread, whatever the device):
  // `out` is assigned the challenge record only when `stamp` is not the
  // stamp of the value it holds now, and `stamp` becomes that one. Every
  // value stored in any record gets a stamp no other value had (the empty
  // record a device starts with: 0), so equal stamps mean equal records.
  // Only when the record is a Digest one is the count advanced, its low 32
  // bits (what the line carries) put in `count`, and true returned.
  bool authDicForRequest(AuthDic &out, uint64_t &stamp, uint32_t &count);

  // What the record asks of the world around it. Each has a default that
  // reads the settings store; the device manager and tests replace them.
  struct Environment {
    ZQAppStorage *storage = nullptr;  // nullptr: the shared store
    std::function<bool()> isPlentifulModel;
    std::function<std::shared_ptr<ZQDeviceInfoBean>(const std::string &)> deviceInfoByDeviceId;
    // Address and port the VexTal device SDK reports for a login handle.
    std::function<std::pair<std::string, int32_t>(int32_t)> loginInfoWithUserID;
  };
  static void setEnvironment(Environment e);
  static Environment environment();

 private:
  std::shared_ptr<ZQUpgradeInfoBean> upgradeInfo_;
  std::shared_ptr<ZQDeviceZoneAndDstTimeBean> localZoneAndDstTimeBean_;
  std::atomic<int32_t> liveStreamType_{4};
  std::atomic<int32_t> recordingStreamType_{3};
};

#include "sdk/onvif/onvif_alarm_dispatch.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "sdk/base/log.h"
#include "sdk/core/single_object.h"
#include "sdk/device/zev_adoice.h"
#include "sdk/onvif/onvif_event_parse.h"
#include "soapH.h"

namespace ns_RirIRE {

namespace {

// The first logged-in device (registry order) whose login address is the
// sender's and, for a message naming a subscription, whose subscription
// address is that one; referenced while the registry is still locked.
// Neither test is a substring search, and a subscription reference alone
// (which any host can write into its message) never selects a device.
CZevAdoice *FindSender(CSingleObject *sdk, const std::string &sender, const char *subscription) {
  CReadLockGuard guard(sdk->m_deviceLock);
  for (const auto &entry : sdk->m_mapDevice) {
    CZevAdoice *device = entry.second;
    if (device->getLoginInfo().m_strServerIP != sender) continue;
    if (subscription != nullptr) {
      std::string address;
      device->getSubscribeAddr(address);
      if (address != subscription) continue;
    }
    device->AddRef();
    return device;
  }
  return nullptr;
}

void Report(CSingleObject *sdk, CZevAdoice *device, const tagTALVEXAlarmInfo &alarm) {
  if (auto callBack = device->getEventCallBack2()) {
    void *user = device->getEventUserData2();
    sdk->reportAlarmEx(device, alarm, callBack, user);
    SDK_LOG(
        2,
        "V2 Report alarm info, userID : %p, chl : %d,wIndex:%d, alarm type : %d,AlarmCBUser_V2:%p",
        static_cast<void *>(device), static_cast<int>(alarm.dwChannel),
        static_cast<int>(alarm.wIndex), static_cast<int>(alarm.dwAlarmType), user);
  } else if (auto callBack1 = device->getAlarmCallBack()) {
    void *user = device->getAlarmUserData();
    sdk->reportAlarm(device, alarm, callBack1, user);
    SDK_LOG(2,
            "Report alarm info, userID : %p, chl : %d,wIndex:%d, alarm type : %d, AlarmCBUser:%p",
            static_cast<void *>(device), static_cast<int>(alarm.dwChannel),
            static_cast<int>(alarm.wIndex), static_cast<int>(alarm.dwAlarmType), user);
  } else if (auto callBack30 = device->getAlarmCBFunc_V30()) {
    void *user = device->getAlarmCBUserData_V30();
    tagTALVEXAlarmInfoV30 record{};
    record.dwReportType = 0;
    record.dwAlarmType = static_cast<int32_t>(alarm.dwAlarmType);
    record.tTimeStamp = alarm.tAlarmTime;
    record.dwChannel = static_cast<int32_t>(alarm.dwChannel);
    record.dwSrcType = 8;
    if (alarm.pszName != nullptr) {
      snprintf(record.szSrcName, sizeof(record.szSrcName), "%.*s", kOnvifEventTextSize - 1,
               alarm.pszName);
    }
    record.wIndex = alarm.wIndex;
    for (int i = 0; i < 5; ++i) record.dwOnvifDetail[i] = alarm.dwDetail[i];
    sdk->reportAlarmV30(device, &record, callBack30, user);
    SDK_LOG(
        2,
        "Report alarm info, userID : %p, chl : %d, wIndex:%d, alarm type : %d, AlarmCBUser_V30:%p",
        static_cast<void *>(device), static_cast<int>(alarm.dwChannel),
        static_cast<int>(alarm.wIndex), static_cast<int>(alarm.dwAlarmType), user);
  }
}

}  // namespace

std::string NormalisePeerAddress(const std::string &peer) {
  static constexpr char kMapped[] = "::ffff:";
  constexpr size_t kMappedLen = sizeof(kMapped) - 1;
  if (peer.size() > kMappedLen && strncasecmp(peer.c_str(), kMapped, kMappedLen) == 0 &&
      peer.find(':', kMappedLen) == std::string::npos) {
    return peer.substr(kMappedLen);
  }
  return peer;
}

void ReportPulledAlarm(CZevAdoice *device, const tagTALVEXAlarmInfo &alarm, const std::string &name,
                       const std::string &source) {
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr || device == nullptr) return;
  tagTALVEXAlarmInfo record = alarm;
  std::unique_ptr<char[]> nameText(new (std::nothrow) char[kOnvifEventTextSize]());
  if (!nameText) return;
  snprintf(nameText.get(), kOnvifEventTextSize, "%s", name.c_str());
  record.pszName = nameText.get();
  char sourceText[kOnvifEventTextSize] = {};
  snprintf(sourceText, sizeof sourceText, "%s", source.c_str());
  device->parseChnAndMode(sourceText, &record);
  Report(sdk, device, record);
}

void EventAlarmMessCallBack_PF(std::string &peer, struct _wsnt__Notify *notify) {
  if (notify == nullptr) {
    SDK_LOG(4, "Report alarm info. Msg invalid, pstNotify : %p", static_cast<void *>(notify));
    return;
  }
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr) return;
  const std::string sender = NormalisePeerAddress(peer);
  for (int i = 0; i < notify->__sizeNotificationMessage; ++i) {
    wsnt__NotificationMessageHolderType *message = &notify->NotificationMessage[i];
    const char *subscription = message->SubscriptionReference != nullptr
                                   ? message->SubscriptionReference->Address
                                   : nullptr;
    CZevAdoice *device = FindSender(sdk, sender, subscription);
    if (device == nullptr) return;
    // A fresh record and token text per message: nothing one message's
    // parse left behind reaches the next one's alarm.
    tagTALVEXAlarmInfo alarm{};
    alarm.dwDetail[kOnvifDetailUnsetWord] = kOnvifDetailUnset;
    char sourceText[kOnvifEventTextSize] = {};
    std::unique_ptr<char[]> name(new (std::nothrow) char[kOnvifEventTextSize]());
    if (!name) {
      sdk->releaseDeviceRef(device);
      return;
    }
    alarm.pszName = name.get();
    if (parseAlarmEvent(message, &alarm, sourceText) == 0) {
      device->parseChnAndMode(sourceText, &alarm);
      Report(sdk, device, alarm);
    }
    sdk->releaseDeviceRef(device);
  }
}

}  // namespace ns_RirIRE

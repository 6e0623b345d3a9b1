#pragma once
// ZQZezeApi: the app's own client of ZEZE, the device's HTTP/JSON protocol,
// for the operations the device SDKs do not carry. Every operation ends in
// exactly one call of its result handler, before it returns, with (0 and
// the device's "Response"), the device's nonzero "StatusCode", 401 after a
// refused retry, or -1 for a local failure.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/foundation/zq_alarm_event_bean.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"

namespace ZQZezeApi {

using Device = std::shared_ptr<ZQDeviceInfoBean>;
using Channel = std::shared_ptr<ZQChannelInfoBean>;
using ResultHandler = std::function<void(int64_t code, const nlohmann::json &reply)>;

// One complete device exchange with the retry after a 401.
void sendResquestWithDeviceInfo(const Device &device, const std::string &methodName,
                                const std::string &zezePath, const nlohmann::json &body,
                                const std::string &method, ResultHandler resultHandler);

// GET "/ZEZE/V1.0/System/IntegrationInfo"; allowed before a login.
void queryDeviceIntergrationInfo(const Device &device, ResultHandler resultHandler);
void queryEncodeFormatInfoWithDeviceInfo(const Device &device, ResultHandler handler);
void getPtzInfoListWithDeviceInfo(const Device &device, const Channel &channel,
                                  ResultHandler handler);
void queryIPCAlarmEventListWithDeviceInfo(const Device &device, ResultHandler handler);
void getAlarmImageListWithDeviceInfo(const Device &device, const ZQAlarmEventBean &alarm,
                                     const std::string &resIDStr, int32_t alarmEventType,
                                     ResultHandler handler);

}  // namespace ZQZezeApi

#include "app/facade/zq_zeze_api.h"

#include "app/facade/zq_facade_neighbours.h"

// Not built yet: the exchanges answer -1, the four operations the VexTal
// facade uses forward to what is installed.
void ZQZezeApi::sendResquestWithDeviceInfo(const Device &, const std::string &, const std::string &,
                                           const nlohmann::json &, const std::string &,
                                           ResultHandler resultHandler) {
  if (resultHandler) resultHandler(-1, nlohmann::json());
}

void ZQZezeApi::queryDeviceIntergrationInfo(const Device &, ResultHandler resultHandler) {
  if (resultHandler) resultHandler(-1, nlohmann::json());
}

void ZQZezeApi::queryEncodeFormatInfoWithDeviceInfo(const Device &device, ResultHandler handler) {
  if (auto f = ZQFacadeNeighbours::current().queryEncodeFormatInfo)
    f(device, std::move(handler));
  else if (handler)
    handler(-1, nlohmann::json());
}

void ZQZezeApi::getPtzInfoListWithDeviceInfo(const Device &device, const Channel &channel,
                                             ResultHandler handler) {
  if (auto f = ZQFacadeNeighbours::current().getPtzInfoList)
    f(device, channel, std::move(handler));
  else if (handler)
    handler(-1, nlohmann::json());
}

void ZQZezeApi::queryIPCAlarmEventListWithDeviceInfo(const Device &device, ResultHandler handler) {
  if (auto f = ZQFacadeNeighbours::current().queryIPCAlarmEventList)
    f(device, std::move(handler));
  else if (handler)
    handler(-1, nlohmann::json());
}

void ZQZezeApi::getAlarmImageListWithDeviceInfo(const Device &device, const ZQAlarmEventBean &alarm,
                                                const std::string &resIDStr, int32_t alarmEventType,
                                                ResultHandler handler) {
  if (auto f = ZQFacadeNeighbours::current().getAlarmImageList)
    f(device, alarm, resIDStr, alarmEventType, std::move(handler));
  else if (handler)
    handler(-1, nlohmann::json());
}

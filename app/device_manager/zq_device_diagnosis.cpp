// The network test of a device and the query of its alarm outputs, each on
// the path the device record names: the device SDK ("SDK3"), the VexTal
// SDK ("SDK2") or ZEZE spoken by the app itself.

#include <string>
#include <utility>

#include "app/codes/zq_code_manager.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"

namespace {

const char *const kNotSupported = "设备不支持";

// A ZEZE number as the device sends it: a number, or a text with a leading
// integer; anything else reads as 0.
int64_t integerValue(const nlohmann::json &v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_unsigned()) return static_cast<int64_t>(v.get<uint64_t>());
  if (v.is_number_float()) return static_cast<int64_t>(v.get<double>());
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  if (v.is_string()) {
    const std::string &s = v.get_ref<const std::string &>();
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    int64_t n = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
      if (n > (INT64_MAX - 9) / 10) break;
      n = n * 10 + (s[i] - '0');
    }
    return negative ? -n : n;
  }
  return 0;
}

int32_t int32Value(const nlohmann::json &v) {
  int64_t n = integerValue(v);
  if (n > INT32_MAX) return INT32_MAX;
  if (n < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(n);
}

std::string textValue(const nlohmann::json &v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number()) return v.dump();
  return {};
}

}  // namespace

bool ZQDeviceInfoManager::setNetworkDiagnosisWithDeviceInfo(const Device &device,
                                                            int64_t packetSize, int64_t packetNum,
                                                            int64_t duration,
                                                            const std::string &urlString,
                                                            ZQError *error) {
  if (!device) return false;
  bool called = false;
  if (device->sdkKind() == ZQDeviceKind::SDK3) {
    if (services_.talvexSDK) {
      services_.talvexSDK->setNetworkDiagnosisWithDeviceInfoSDK3(device, packetSize, packetNum,
                                                                 duration, urlString);
      called = true;
    }
  } else if (device->DVRType() != 0) {
    if (services_.vextalSDK) {
      services_.vextalSDK->setNetworkDiagnosisWithDeviceInfo(device, packetSize, packetNum,
                                                             duration, urlString);
      called = true;
    }
  } else if (services_.zezeApi) {
    services_.zezeApi->setNetworkDiagnosisWithDeviceInfo(device, packetSize, packetNum, duration,
                                                         urlString);
    called = true;
  }
  // Without the path's facade the test never ran: a stale code of 0 from
  // an earlier call must not read as a success.
  if (!called) device->setLastErrorCode(-1);
  const int32_t code = device->lastErrorCode();
  if (code == 0) return true;
  if (error) error->code = code;
  if (code == 8) {
    std::string message = app::ZQCodeManager::errorStringByCode(8, 0);
    if (error) error->message = message;
    QMTKToast::showErrorWithText(message);
  } else {
    QMTKToast::showErrorWithText("设备未响应，请重新测试");
  }
  return false;
}

void ZQDeviceInfoManager::queryAlarmOutConfigWithDeviceInfo(const Device &device,
                                                            AlarmOutHandler resultHandler) {
  auto answer = [resultHandler](std::optional<ZQAlarmOuts> list) {
    if (resultHandler) resultHandler(std::move(list));
  };
  if (!device) {
    answer(std::nullopt);
    return;
  }
  const int32_t type = device->DVRType();
  if (type == 2) {
    log("[IOAlarm][queryInfo][unsupportType][" + std::to_string(type) + "]");
    QMTKToast::showWithText(kNotSupported);
    answer(std::nullopt);
    return;
  }
  if (type != 0) {
    ZQAlarmOuts list;
    bool read = false;
    if (device->sdkKind() == ZQDeviceKind::SDK3) {
      if (services_.talvexSDK) read = services_.talvexSDK->getAlarmOutCfgWithDevSDK3(device, list);
    } else if (services_.vextalSDK) {
      read = services_.vextalSDK->getAlarmOutCfgWithDev(device, list);
    }
    // A refused read is not a recorder without outputs; it says why.
    if (!read) {
      log("[IOAlarm][queryInfo][faild][" + std::to_string(device->lastErrorCode()) + "]");
      QMTKToast::showWithText(requestFailureText(device, device->lastErrorCode()));
      answer(std::nullopt);
      return;
    }
    answer(std::move(list));
    return;
  }
  if (!services_.zezeApi) {
    log("[IOAlarm][queryInfo][faild][-1]");
    QMTKToast::showWithText("通用错误");
    answer(std::nullopt);
    return;
  }
  auto onMain = services_.runOnMain;
  services_.zezeApi->queryOutputSwitchBasicInfosWithDeviceInfo(
      device, [this, answer, onMain, device](int64_t code, const nlohmann::json &reply) {
        auto handle = [this, answer, code, reply, device] {
          auto fail = [&](const std::string &line, const char *toast) {
            log(line);
            QMTKToast::showWithText(toast);
            answer(std::nullopt);
          };
          const std::string codeText = "[" + std::to_string(code) + "]";
          if (code == 8 || code == 1)
            return fail("[IOAlarm][queryInfo][Common Fail]" + codeText, kNotSupported);
          if (code != 0) {
            log("[IOAlarm][queryInfo][faild]" + codeText);
            QMTKToast::showWithText(requestFailureText(device, static_cast<int32_t>(code), true));
            answer(std::nullopt);
            return;
          }
          auto data = reply.is_object() ? reply.find("Data") : reply.end();
          if (!reply.is_object() || data == reply.end() || !data->is_object())
            return fail("[IOAlarm][queryInfo][dataNil]" + codeText, kNotSupported);
          auto infos = data->find("BasicInfos");
          if (infos == data->end() || !infos->is_array() || infos->empty())
            return fail("[IOAlarm][queryInfo][basicInfosNil]", kNotSupported);
          ZQAlarmOuts list;
          for (const auto &e : *infos) {
            // An element that is not a dictionary describes no output.
            if (!e.is_object()) continue;
            ZQAlarmOutBean out;
            if (auto it = e.find("Name"); it != e.end()) out.szName = textValue(*it);
            if (auto it = e.find("ID"); it != e.end()) out.chlID = int32Value(*it);
            if (auto it = e.find("RunMode"); it != e.end()) out.isActive = integerValue(*it) == 2;
            if (auto it = e.find("Duration"); it != e.end()) out.durationSec = int32Value(*it);
            list.push_back(std::move(out));
          }
          answer(std::move(list));
        };
        if (onMain)
          onMain(handle);
        else
          handle();
      });
}

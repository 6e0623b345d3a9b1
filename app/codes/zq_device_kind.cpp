#include "app/codes/zq_device_kind.h"

#include <utility>

namespace {

// Each kind with its text, in the enum's order.
const std::pair<ZQDeviceKind, std::string> &kindText(size_t i) {
  static const std::pair<ZQDeviceKind, std::string> table[] = {
      {ZQDeviceKind::None, ""},
      {ZQDeviceKind::SDK2, "SDK2"},
      {ZQDeviceKind::SDK3, "SDK3"},
      {ZQDeviceKind::VMSSDK, "VMSSDK"},
  };
  return table[i];
}

constexpr size_t kKinds = 4;

}  // namespace

const std::string &zqDeviceKindText(ZQDeviceKind kind) {
  for (size_t i = 1; i < kKinds; ++i)
    if (kindText(i).first == kind) return kindText(i).second;
  return kindText(0).second;
}

ZQDeviceKind zqDeviceKindOf(const std::string &text) {
  for (size_t i = 1; i < kKinds; ++i)
    if (kindText(i).second == text) return kindText(i).first;
  return ZQDeviceKind::None;
}

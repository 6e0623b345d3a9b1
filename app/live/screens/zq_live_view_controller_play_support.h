#pragma once
// What the live screen's render loop and its notices share: texts, the
// selected state of a tool button, the demo device on the content-delivery
// path, and work for the main queue that is dropped once the screen has gone.

#include <QPushButton>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "app/foundation/zq_device_info_bean.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"

namespace zq_live_play {

inline std::string localized(const std::string &key) {
  return platform::Localizer::localizedString(key);
}

inline QString qtext(const std::string &s) { return QString::fromStdString(s); }

inline bool isSelected(const QPushButton *button) { return button && button->isChecked(); }

// The demo device on the content-delivery path: no SDK login needed.
inline bool isCdnDemo(const std::shared_ptr<ZQDeviceInfoBean> &device) {
  if (!device || !device->isDemoDevice()) return false;
  auto row = device->localDeviceInfo();
  return row && row->isDemoSuppurtCdn;
}

inline void onMain(std::weak_ptr<int> life, std::function<void()> task) {
  platform::mainQueue()->async([life = std::move(life), task = std::move(task)] {
    if (!life.expired()) task();
  });
}

}  // namespace zq_live_play

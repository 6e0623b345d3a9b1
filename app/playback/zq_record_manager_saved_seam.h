#pragma once
// The playback model's saved pane set where the layers below reach it:
// app/cloud's `ZQRecordManager` seam, which the launch's last background
// step and the sign-out use to delete the set. The composition root
// installs it.

#include <memory>

#include "app/cloud/zq_login_services.h"

namespace zq_playback {

// Forwards to `ZQRecordManager::clearRecordTempFavorites` (no model needed).
std::shared_ptr<::ZQRecordManager> zqRecordManagerSavedSeam();

}  // namespace zq_playback

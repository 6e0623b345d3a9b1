#pragma once
// The upgrade run's own state inside the manager (the status timer, the
// recorders' waits, the one-pass lock).

#include "app/config/zq_upgrade_manager.h"

struct ZQUpGardeManager::RunState {};

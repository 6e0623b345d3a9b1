#pragma once
// The live model where the layers below reach it: app/cloud's seam (the
// automatic and temporary favourites at logout), and the facades'
// neighbours (the panes the login switch looks at and the switch streams).
// The composition root installs both.

#include <memory>

#include "app/cloud/zq_login_services.h"

namespace zq_live {

// Forwards to the current live model; with none made yet it does nothing.
std::shared_ptr<::ZQLiveModel> currentLiveModelSeam();
// The current live model's panes and its switch variants as the facades'
// neighbours; the other neighbours stay as installed.
void installLiveModelNeighbours();

}  // namespace zq_live

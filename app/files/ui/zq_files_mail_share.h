#pragma once
// Sends local files as the attachments of a mail or a text message through
// the platform's composers, presented on `controller`: a list holding a
// recording, or platform 1, goes by mail; anything else by text message.
// The model keeps `controller` as the screen that presents and dismisses the
// composers.

#include <vector>

#include "app/files/ui/zq_system_share_util.h"
#include "app/files/zq_files_manager_model.h"

void zqShareFileList(ZQFilesManagerModel &model, const std::vector<ZQShareItem> &items,
                     int platform, platform::ui::ViewController *controller);

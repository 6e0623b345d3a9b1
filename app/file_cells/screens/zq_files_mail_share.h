#pragma once
// Sends local files as the attachments of a mail or a text message through
// the platform's composers, presented on `controller`: a list holding a
// recording, or platform 1, goes by mail; anything else by text message.
// `controller` presents and dismisses the composer. On the desktop the mail
// composer is platform/ui's (an account in the settings, its password in
// the keychain: else the alert "用户没有设置邮件账户"); text messages cannot
// be sent (the alert "设备不支持短信功能").

#include <vector>

#include "app/file_cells/screens/zq_system_share_util.h"
#include "app/files/zq_files_manager_model.h"

void zqShareFileList(ZQFilesManagerModel &model, const std::vector<ZQShareItem> &items,
                     int platform, platform::ui::ViewController *controller);

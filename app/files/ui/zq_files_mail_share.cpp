#include "app/files/ui/zq_files_mail_share.h"

// Placeholder until the composers land.
void zqShareFileList(ZQFilesManagerModel &, const std::vector<ZQShareItem> &, int,
                     platform::ui::ViewController *) {}

#pragma once
// What the files manager and the picture viewer reach outside themselves, as
// installed (tests) or the app's own.

#include "app/files/screens/zq_files_manager_view_controller.h"

using ZQFilesManagerServices = ZQFilesManagerViewController::Services;

void zqInstallFilesManagerServices(ZQFilesManagerServices services);
// The installed entries, the app's own for the empty ones.
ZQFilesManagerServices zqFilesManagerServices();

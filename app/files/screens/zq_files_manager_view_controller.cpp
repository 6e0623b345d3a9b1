#include "app/files/screens/zq_files_manager_view_controller.h"

// Placeholder until the screen lands.
ZQFilesManagerViewController::ZQFilesManagerViewController(QWidget *parent)
    : ZQBaseHomeViewController(parent) {}

bool ZQFilesManagerViewController::deleteFile(const ZQFileBean &) { return false; }

void ZQFilesManagerViewController::exportFile(const ZQFileBean &) {}

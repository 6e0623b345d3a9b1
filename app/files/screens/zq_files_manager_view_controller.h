#pragma once
// The files manager screen "ZQFilesManagerViewController". The picture viewer
// and the recording player find it below themselves on the navigation stack
// and ask it to delete or save the file they show.

#include "app/foundation/zq_file_bean.h"
#include "app/kit/ui/zq_base_home_view_controller.h"

class ZQFilesManagerViewController : public ZQBaseHomeViewController {
  Q_OBJECT

 public:
  explicit ZQFilesManagerViewController(QWidget *parent = nullptr);

  // YES when the file is gone.
  bool deleteFile(const ZQFileBean &file);
  // Saves the file to the photo album (asking for the album's permission).
  void exportFile(const ZQFileBean &file);
};

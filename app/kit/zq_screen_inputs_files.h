#pragma once
// The typed inputs of the local files screens (app/files/screens): the files
// manager opened from live view and playback, and the picture viewer and the
// recording player it opens. Opened with ZQOpen (app/kit/screens/zq_open.h).

#include <memory>
#include <vector>

#include "app/foundation/zq_file_bean.h"

// How the files manager was reached, and so its bar's left button.
enum class ZQFilesManagerOpening {
  Section,  // the side menu's section: the menu button
  Pushed,   // pushed over another screen: a back button
};

// The files manager.
struct ZQFilesManagerInput {
  static constexpr const char *kIdentifier = "ZQFilesManagerViewController";
  ZQFilesManagerOpening opening = ZQFilesManagerOpening::Section;
};

// The local recording player on one file.
struct ZQVideoInput {
  static constexpr const char *kIdentifier = "ZQVideoViewController";
  ZQFileBean file;
};

// The picture viewer on one of a list of pictures.
struct ZQPictureInput {
  static constexpr const char *kIdentifier = "ZQPictureViewController";
  std::shared_ptr<ZQFileBean> file;
  std::vector<std::shared_ptr<ZQFileBean>> files;
};

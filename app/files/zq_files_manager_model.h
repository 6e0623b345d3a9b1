#pragma once
// The saved pictures and recordings of the "Save" folder under the documents
// folder, as the local files screens list them: grouped by day, newest day
// first, each day's files newest first. A file's time is the one its name
// was made from ("yyyy-MM-dd-HH-mm-ss-SSS" for pictures, "yyyy-MM-dd
// HH-mm-ss-SSS" for recordings, an optional "_hnvr" after it); a file named
// otherwise takes its modification time.

#include <string>
#include <vector>

#include "app/foundation/zq_file_bean.h"

struct ZQFileDayGroup {
  std::string day;  // "yyyy-MM-dd"
  std::vector<ZQFileBean> list;
};

class ZQFilesManagerModel {
 public:
  // Reads the folder anew (".jpg" and ".mp4" files only).
  std::vector<ZQFileDayGroup> fileListByDateOrderWithArray() const;
  // The newest saved file; empty path when there is none.
  ZQFileBean newestFile() const;
};

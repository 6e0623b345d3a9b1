#pragma once
// Where the alarm picture screens hand pictures to share or to save. The
// share sheet is the desktop's, which the screens above this library
// present while `sharePictures` is unset (tests set it to see what was
// asked); the album is the desktop album folder ("<documents>/Album") the
// gallery saves to as well.

#include <functional>
#include <string>
#include <vector>

#include "app/alarm/zq_alarm_picture_pager_model.h"

namespace zqalarm {

struct ZQAlarmShareHooks {
  // In place of the share sheet over `items` (never empty); unset: the sheet.
  std::function<void(const ZQPagerItems &items)> sharePictures;
  // Add-only album access; the answer may come on any thread.
  std::function<void(std::function<void(bool granted)>)> requestPhotoAccess;
  // Saves `items` to the album; exactly one of the two runs.
  std::function<void(const ZQPagerItems &items, std::function<void()> success,
                     std::function<void(const std::string &message)> failed)>
      exportFileList;
};
// The hooks in use.
ZQAlarmShareHooks &zqAlarmShareHooks();
// The album folder of the stand-in.
std::string zqAlarmAlbumFolder();

}  // namespace zqalarm

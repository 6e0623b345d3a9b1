#pragma once
// The pictures of one alarm as a device search found them.

#include <cstdint>
#include <string>
#include <vector>

#include "app/foundation/zq_file_bean.h"

struct ZQAlarmPicInfo {
  // 1 the request failed or the alarm has none, 2 none found, 3 found.
  int32_t queryPicInfoStatus = 0;
  bool isShow = false;
  // The "SDK3" login handle the pictures are fetched with.
  void *loginInfoSdk3 = nullptr;
  std::vector<ZQFileBean> alarmPicList;
  std::string fileName;
};

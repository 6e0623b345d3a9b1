#pragma once
// The app's documents and caches folders and the channel thumbnails kept in
// "CameraThumb" under the documents folder, one folder per device id. A
// device id names a folder only when it is a plain name (device ids come
// from cloud serial numbers): no "/", not "." or "..", no control
// characters; otherwise nothing is made or removed and the paths are "".

#include <string>

#include "app/foundation/zq_device_info_bean.h"

class QMTKFileUtil {
 public:
  static std::string documentsPath();
  static std::string cachesPath();
  // "<documents>/CameraThumb", the folder of every device's thumbnails.
  static std::string cameraThumbPath();
  static bool isPlainFolderName(const std::string &deviceId);
  // The device's thumbnail folder, made when missing.
  static std::string creatChannelThumFilePath(const std::string &deviceId);
  static std::string channelThumFilePathWithDeviceId(const std::string &deviceId, int channelIndex);
  // Whether a channel's stored thumbnail path, resolved (links and ".."
  // followed), names something strictly inside "CameraThumb". The path comes
  // from the channel tables, which an edited database fills with any text,
  // so nothing else is ever read as a thumbnail.
  static bool isCameraThumbFile(const std::string &path);
  // Removes the device's thumbnail folder.
  static void deleteFilePath(const ZQDeviceInfoBean &device);
  // Removes the thumbnails of channels the device no longer has.
  static void delteNotIncloudDeviceChannelFile(const ZQDeviceInfoBean &device);
};

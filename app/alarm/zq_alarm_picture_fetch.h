#pragma once
// The picture fetch of one pager page: cloud pictures from the picture
// loader's cache, else downloaded (their address renewed first when it ends
// within 180 s), or the device snapshots of a cloud event without cloud
// pictures. One batch counts its outstanding downloads and answers once, on
// the main queue, with its pictures in list order.
//
// Everything it reaches is one replaceable table; the app's pieces fill
// `zqAlarmPictureFetchDefaultCalls()`, tests fill fakes.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/alarm/zq_alarm_picture_pager_model.h"

namespace zqalarm {

struct ZQAlarmPictureFetchCalls {
  using Bytes = std::vector<uint8_t>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Task = std::function<void()>;

  // What the loader already holds for the address; never the network.
  std::function<std::optional<Bytes>(const std::string &url)> cachedPicture;
  // The loader's download (kept in its cache); nothing on failure.
  std::function<void(const std::string &url, std::function<void(std::optional<Bytes>)>)> download;
  // The cloud's "URLInfo" of a picture: (true, new address, new expiry) for
  // a reply of status 0, else (false, "", 0).
  std::function<void(const std::string &picID,
                     std::function<void(bool ok, const std::string &url, int32_t expire)>)>
      renewURL;
  std::function<bool(const ZQAlarmEventBean &)> updateAlarmEvent;
  // Fills the event's `picInfo` with its device snapshots (blocks).
  std::function<void(const ZQPagerEvent &, const Device &)> getCatchImageURL;
  // Saves every snapshot of the event's `picInfo`; `done` on the main queue.
  std::function<void(const ZQPagerEvent &, Task done)> downloadAllImages;
  std::function<std::optional<Bytes>(const std::string &path)> readFile;
  std::function<Device(const std::string &deviceId)> deviceByDeviceId;
  std::function<bool()> isNetworkConnected;
  std::function<void(Task)> runInBackground;
  std::function<void(Task)> runOnMain;
  std::function<double()> now;  // seconds since 1970
  std::function<void(const std::string &line)> log;
};
ZQAlarmPictureFetchCalls zqAlarmPictureFetchDefaultCalls();

// Starts the batch of `event`'s page; `done` runs on the main queue with
// the sorted pictures (empty: nothing found, the page is fetched again next
// time). Answers false when nothing was started (no network, no event).
bool zqFetchPagePictures(const ZQAlarmPictureFetchCalls &calls, const ZQPagerEvent &event,
                         std::function<void(ZQPagerItems)> done);

}  // namespace zqalarm

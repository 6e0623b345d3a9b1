#pragma once
// The three device paths a playback stream runs on, and what the engine and
// the playback model call on each: open and close a stream, close its sound,
// search a window's recordings and the playback controls. `ZQRecordPathCalls`
// defaults to the facades, the stream opened with the engine's callbacks;
// tests install calls of their own to watch windows, handles and order
// without a device SDK. A member left empty is the facade's.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/foundation/vextal_time.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_find_data.h"

namespace zq_playback {

enum class ZQRecordPath {
  Platform,  // DVR type 2: behind a video-management platform
  SDK3,      // TalVEX
  SDK2,      // VexTal, any other device
};

const char *recordPathName(ZQRecordPath path);
// The device's path: DVR type first, then the SDK kind.
ZQRecordPath recordPathOfDevice(const ZQDeviceInfoBean &device);

struct ZQRecordPathCalls {
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  // Opens the channel's playback of [start, end] from `toTime`; the outcome
  // is left on its preview record (the path's handle and
  // `lastRecordErrorCode` 0, or the SDK's code). `fileType` is the current
  // segment's (the platform and "SDK3" paths use it).
  std::function<void(ZQRecordPath, const Channel &, const Device &, const tagVEXTALTime &start,
                     const tagVEXTALTime &end, const tagVEXTALTime &toTime, int32_t fileType)>
      start;
  // Closes the path's playback of the channel; the facade clears the handle.
  std::function<void(ZQRecordPath, const Channel &)> stop;
  // Closes the sound of a platform or "SDK3" play handle.
  std::function<void(void *playHandle)> closeSound;
  // Appends the channel's recordings of [start, stop] (phone clock).
  std::function<void(ZQRecordPath, ZQFindData::List &, const Channel &, const Device &,
                     const tagVEXTALTime &start, const tagVEXTALTime &stop)>
      query;
  std::function<void(ZQRecordPath, const Channel &, int64_t speed)> setSpeed;
  // `stream` is the handle the path's facade takes (see below).
  struct Stream;
  std::function<void(ZQRecordPath, const Channel &, const Stream &stream)> pause;
  std::function<void(ZQRecordPath, const Channel &)> resume;
  std::function<bool(ZQRecordPath, const Channel &, const Device &, const tagVEXTALTime &)>
      setProgress;
  std::function<tagVEXTALTime(ZQRecordPath, const Channel &, const Device &,
                              const std::function<void(bool)> &)>
      getProgress;

  // streams: the single frame and the paths' last errors.
  // The stream a pause or a single frame goes to on the "SDK3" and VexTal
  // paths; the platform's controls take the channel.
  struct Stream {
    void *handleSDK3 = nullptr;
    int32_t handleSDK2 = 0;
  };
  // One frame at the time, at the speed argument (not sent on the VexTal
  // path).
  std::function<bool(ZQRecordPath, const Channel &, const Stream &, int64_t speed,
                     const tagVEXTALTime &)>
      playSingleFrame;
  // The last error of the path's SDK: the TalVEX SDK's on the platform and
  // "SDK3" paths, the VexTal SDK's on the other.
  std::function<int32_t(ZQRecordPath)> lastError;

  // The facades' calls.
  static ZQRecordPathCalls facades();
  static void install(ZQRecordPathCalls calls);
  // What is installed, the facades' in the empty members.
  static ZQRecordPathCalls current();

  // -- record-list query: one search of the device's recordings, by kind,
  // so that a test sees every slice and which search ran. Left empty while
  // `query` is installed, it runs through that `query` on the kind's path.
  enum class Search {
    Platform,    // the platform's one request
    SDK2,        // VexTal
    SDK3Typed,   // "SDK3", the search whose records carry a type word
    SDK3Event,   // "SDK3", by event type
    SDK3Camera,  // "SDK3", the plain camera search
  };
  std::function<void(Search, ZQFindData::List &, const Channel &, const Device &,
                     const tagVEXTALTime &start, const tagVEXTALTime &stop)>
      search;
};

// -- record-list query
// "VMS", "SDK2", "LNewApi", "SDK3", "IPC".
const char *recordSearchName(ZQRecordPathCalls::Search search);
ZQRecordPath recordPathOfSearch(ZQRecordPathCalls::Search search);
// The search an "SDK3" device's recordings are found with: a recorder's
// typed one when it speaks ZEZE, else its event search; a camera's typed
// one when it speaks ZEZE and searches by type, the event search when it
// only searches by type, else the plain one; none for other kinds.
std::optional<ZQRecordPathCalls::Search> recordSearchOfSDK3Device(const ZQDeviceInfoBean &device);

}  // namespace zq_playback

/*
 * Sends each playback control to the call set of the path that the channel's device uses, and
 * records the outcome in the channel's preview bean. A control first looks up its route from the
 * pane list; without a device it changes no stream and reports failure where it has a result to
 * give. Jumps and single frames also store an error code, 0 on success, while speed, pause and
 * resume store none. The codes kept there steer later calls: resume reads one before it starts the
 * play time count, and a jump does not overwrite the code of an unplayable stream.
 */
#include "app/playback/zq_record_manager.h"
#include "app/playback/zq_record_manager_support.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "app/codes/zq_kept_record_errors.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_public_util.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_month_search.h"
#include "app/playback/zq_record_paths.h"
#include "app/playback/zq_record_player.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace zq_playback {

using namespace record_manager_detail;

namespace {

// Every control goes by the path of the channel's device.
struct RecordControlRoute {
  ZQRecordPath path;
  ZQPlaybackModel::Device device;
};

// Callers pass the whole pane list, not just the page on screen, so a control also reaches a
// channel on another page.
std::optional<RecordControlRoute> recordControlRoute(const ZQPlaybackModel::Panes &panes,
                                                     const ZQPlaybackModel::Channel &channel) {
  const auto device = deviceOfChannel(panes, channel);
  if (!device) return std::nullopt;
  return RecordControlRoute{recordPathOfDevice(*device), device};
}

// The code a stream keeps while the device cannot play it ("SDK3": an
// exception of the stream; VexTal: a scrambled stream); no jump counts then.
bool keepsUnplayableCode(ZQRecordPath path, const ZQPreviewInfoBean &preview) {
  if (path == ZQRecordPath::SDK3)
    return preview.lastRecordErrorCode() == app::codes::kKeptRecordErrorSdk3;
  // The engine keeps the VexTal code with the playback's codes, the live
  // view with its own.
  return preview.lastRecordErrorCode() == app::codes::kKeptRecordErrorVexTal ||
         preview.lastErrorCode() == app::codes::kKeptRecordErrorVexTal;
}

// The handle a pause or a single frame goes to: the "SDK3" stream's, or
// the VexTal number given; the platform's take the channel.
ZQRecordPathCalls::Stream recordControlStream(ZQRecordPath path, const ZQPreviewInfoBean &preview,
                                              int32_t vextalHandle) {
  // At most one half of the result is filled: the pointer for SDK3, the number for SDK2, neither
  // for the platform.
  if (path == ZQRecordPath::SDK3) return {preview.recordStreamHandleSDK3(), 0};
  if (path == ZQRecordPath::SDK2) return {nullptr, vextalHandle};
  return {};
}

}  // namespace

void ZQRecordManager::playbackControl_SetSpeed(const Channel &channel, int64_t speed) {
  if (const auto route = recordControlRoute(getRecordCellList(), channel))
    ZQRecordPathCalls::current().setSpeed(route->path, channel, speed);
}

void ZQRecordManager::playbackControl_Pause(const Channel &channel) {
  const auto route = recordControlRoute(getRecordCellList(), channel);
  if (!route) return;
  const auto preview = channel->previewInfoBean();
  ZQRecordPathCalls::current().pause(
      route->path, channel,
      recordControlStream(route->path, *preview, preview->recordStreamHandleSDK2()));
}

void ZQRecordManager::playbackControl_Resume(const Channel &channel) {
  // A null channel or a limitTime of 0 ends the call before anything changes, the no-touch mark
  // included.
  if (!channel || ZQPlayTimeAlertTool::shareInstance().limitTime.load() == 0) return;
  // Compares channel pointers, so a pane bound to another copy of the same channel keeps its mark.
  for (const Pane &pane : getCurrentPageCellList())
    if (pane->channelInfo == channel) pane->isLongTimeNoTouch = false;
  const auto route = recordControlRoute(getRecordCellList(), channel);
  if (!route) return;
  const auto preview = channel->previewInfoBean();
  // The platform path has no handle to test here and counts as open; the other two need the handle
  // of a started stream.
  const bool open = route->path == ZQRecordPath::Platform ||
                    (route->path == ZQRecordPath::SDK3 && preview->recordStreamHandleSDK3()) ||
                    (route->path == ZQRecordPath::SDK2 && preview->recordStreamHandleSDK2() != 0);
  if (open) ZQRecordPathCalls::current().resume(route->path, channel);
  // Depends on the stored code alone, so the count is also posted when there was no open stream to
  // resume.
  if (preview->lastRecordErrorCode() == 0) postStartCountPlayTime();
}

bool ZQRecordManager::playbackControl_SetProgress(const Channel &channel,
                                                  const tagVEXTALTime &time) {
  const auto route = recordControlRoute(getRecordCellList(), channel);
  if (!route) return false;
  // One copy of the call set serves the whole method, so the jump and the lastError that explains
  // it come from the same set.
  const ZQRecordPathCalls calls = ZQRecordPathCalls::current();
  const bool moved = calls.setProgress(route->path, channel, route->device, time);
  // The platform's result is passed on as it is and no code is stored for it.
  if (route->path == ZQRecordPath::Platform) return moved;
  const auto preview = channel->previewInfoBean();
  // Has to come before the setters: a jump that succeeds would store 0 and wipe the code that
  // marks the stream as unplayable. The jump has been sent by now, but it is reported as failed.
  if (keepsUnplayableCode(route->path, *preview)) return false;
  const int32_t code = moved ? 0 : calls.lastError(route->path);
  preview->setLastSectionErrorCode(code);
  // Each path writes to a field that keepsUnplayableCode reads for it. For SDK2 that is
  // lastErrorCode, and lastRecordErrorCode stays untouched.
  if (route->path == ZQRecordPath::SDK3)
    preview->setLastRecordErrorCode(code);
  else
    preview->setLastErrorCode(code);
  return moved;
}

bool ZQRecordManager::playbackControl_PlaySingleFrame(const Channel &channel,
                                                      const tagVEXTALTime &time) {
  const auto route = recordControlRoute(getRecordCellList(), channel);
  if (!route) return false;
  const ZQRecordPathCalls calls = ZQRecordPathCalls::current();
  const auto preview = channel->previewInfoBean();
  // The VexTal player steps on the handle its start left in `streamHandle`.
  const bool stepped = calls.playSingleFrame(
      route->path, channel, recordControlStream(route->path, *preview, preview->streamHandle()),
      kSingleFrameSpeed, time);
  const int32_t code = stepped ? 0 : calls.lastError(route->path);
  // Stored for all three paths, the platform included, unlike a jump. lastRecordErrorCode is not
  // changed, so a step does not affect the test in playbackControl_Resume.
  preview->setLastSectionErrorCode(code);
  preview->setLastErrorCode(code);
  return stepped;
}

tagVEXTALTime ZQRecordManager::playbackControl_GetProgess(
    const Channel &channel, const std::function<void(bool)> &compBlock) {
  const auto route = recordControlRoute(getRecordCellList(), channel);
  if (!route) {
    // The returned time is an empty one in this case, so the callback's false is what tells the
    // caller that there was no device to ask. Otherwise the callback is handed on to the path's
    // own call.
    if (compBlock) compBlock(false);
    return {};
  }
  return ZQRecordPathCalls::current().getProgress(route->path, channel, route->device, compBlock);
}

}  // namespace zq_playback

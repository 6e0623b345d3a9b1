#include "app/panes/zq_pane_ptz_control.h"

#include "app/facade/zq_sdk_device.h"
#include "app/facade/zq_talvex_sdk_config.h"
#include "app/foundation/zq_app_storage.h"

namespace zq_live {

namespace {

// 0, 1 or 2 for a coordinate in (0, 2f], (2f, 3f] or (3f, 5f]; -1 outside.
int ptzGridBand(double v, int32_t fifth) {
  if (v <= 0 || v > 5.0 * fifth) return -1;
  if (v <= 2.0 * fifth) return 0;
  if (v <= 3.0 * fifth) return 1;
  return 2;
}

}  // namespace

int32_t ptzCommandForPoint(double width, double height, double x, double y) {
  using namespace ZQPtzCommand;
  if (!(width > 0) || !(height > 0)) return 0;
  const auto a = static_cast<int32_t>(width / 5);
  const auto b = static_cast<int32_t>(height / 5);
  const int column = ptzGridBand(x, a), row = ptzGridBand(y, b);
  if (column < 0 || row < 0) return 0;
  static constexpr int32_t kGrid[3][3] = {
      {kUpLeft, kUp, kUpRight}, {kLeft, 0, kRight}, {kDownLeft, kDown, kDownRight}};
  return kGrid[row][column];
}

void sendPtzThroughFacades(const ZQPtzSend &send) {
  if (!send.channel || !send.device) return;
  if (send.device->DVRType() == 2) {
    ZQTalvexSDK::ptzControl(ZQTalvexSDK::Login::Platform, send.channel, send.device, send.command,
                            send.speed);
  } else if (send.device->sdkKind() == ZQDeviceKind::SDK3) {
    ZQTalvexSDK::ptzControlSDK3(send.channel, send.device, send.command, send.optionTag,
                                send.speed);
  } else {
    ZQSDK::ptzControl(send.channel, send.device, send.command, send.optionTag, send.speed);
  }
}

ZQPanePtzControl::ZQPanePtzControl(ZQPanePtzHost *host)
    : readPlayStyle([] { return ZQAppStorage::sharedInstance().readPlayStyle(); }),
      readPTZRevolutions([] { return ZQAppStorage::sharedInstance().readPTZRevolutions(); }),
      sender(sendPtzThroughFacades),
      host_(host) {}

void ZQPanePtzControl::setFrameSize(double width, double height) {
  width_ = width;
  height_ = height;
}

bool ZQPanePtzControl::hasChannel() const { return cell_ && cell_->cellStatus.load() != 0; }

void ZQPanePtzControl::startPtzWithLocation(double x, double y) {
  if (!hasChannel() || PTZControlStyle != kZQPtzStyleDirection || readPlayStyle() != 1) return;
  PtzControl(x, y);
}

void ZQPanePtzControl::stopPtz() {
  if (!hasChannel() || PTZControlStyle != kZQPtzStyleDirection || hasEnterLongPtz) return;
  ptzStopWithCommand(ZQPtzCommand::kStop);
}

void ZQPanePtzControl::handleLongPressPtz(ZQPtzGestureState state, double x, double y) {
  if (host_) host_->stopBowlAutoRotation();
  if (!hasChannel() || readPlayStyle() != 1) return;
  switch (state) {
    case ZQPtzGestureState::Began:
      hasEnterLongPtz = true;
      PtzControl(x, y);
      break;
    case ZQPtzGestureState::Ended:
    case ZQPtzGestureState::Cancelled:
      ptzStopWithCommand(ZQPtzCommand::kStop);
      hasEnterLongPtz = false;
      break;
    case ZQPtzGestureState::Changed: break;
  }
}

void ZQPanePtzControl::PtzControl(double x, double y) {
  if (!hasChannel()) return;
  const int32_t command = ptzCommandForPoint(width_, height_, x, y);
  if (command != 0) ptzStartWithCommand(command);
}

void ZQPanePtzControl::hand(int32_t command, int32_t optionTag) {
  if (!hasChannel()) return;
  auto channel = cell_->channelInfo;
  auto device = cell_->deviceInfo();
  if (!channel || !device) return;
  // The facades record a failure but never clear it after a success, so a
  // code read now may belong to an earlier command: it is cleared here and
  // the pane goes by what it handed over. A start whose failure is still
  // counted as moving only costs a stop later; the other way round a camera
  // would be left turning with nothing to stop it.
  if (auto preview = channel->previewInfoBean()) preview->setLastPtzErrorCode(0);
  sender(
      ZQPtzSend{channel, device, command, optionTag, static_cast<int32_t>(readPTZRevolutions())});
  bPtzMoving = optionTag == 0;
}

void ZQPanePtzControl::ptzStartWithCommand(int32_t command) { hand(command, 0); }

void ZQPanePtzControl::ptzStopWithCommand(int32_t command) { hand(command, 1); }

void ZQPanePtzControl::setPtzArrowHidden(bool hidden) {
  ptzArrowHidden_ = hidden;
  if (host_) {
    host_->setArrowButtonsHidden(hidden);
    host_->attachPinchToTouchView(hidden);
    host_->attachPtzLongPress(!hidden);
  }
  // Leaving direction mode stops whatever may still be moving: the flag
  // cannot tell a start that failed from one that the device took.
  if (hidden) ptzStopWithCommand(ZQPtzCommand::kStop);
}

void ZQPanePtzControl::setPTZZoomScaleWithScale(double scale, int32_t, int32_t ptzCmd) {
  int32_t command = 0;
  if (PTZControlStyle == kZQPtzStyleZoom)
    command = scale > 1 ? ZQPtzCommand::kZoomIn : ZQPtzCommand::kZoomOut;
  else if (PTZControlStyle == kZQPtzStyleFocus)
    command = scale > 1 ? ZQPtzCommand::kFocusNear : ZQPtzCommand::kFocusFar;
  else
    return;
  if (command == ptzCmd) return;
  ptzStopWithCommand(ZQPtzCommand::kStop);
  ptzStartWithCommand(command);
}

void ZQPanePtzControl::ptzStopDelegate() { ptzStopWithCommand(ZQPtzCommand::kStop); }

}  // namespace zq_live

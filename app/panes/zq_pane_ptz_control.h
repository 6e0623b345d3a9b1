#pragma once
// A live pane's pan-tilt-zoom steering without drawing: touches on the
// pane's touch view and its long press turned into the device SDKs' PTZ
// commands, the arrows' mode switch, and the pinch that zooms or focuses.
// The pane view owns one and forwards its touches; what the widgets do when
// the arrows come and go is asked of a `ZQPanePtzHost`.
//
// Threads: main thread only. The facades send each command on a background
// queue, so a command's failure shows up in the channel's preview record
// some time after the hand-over; the pane does not wait for it.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/panes/zq_live_cell_bean.h"

namespace zq_live {

// The device SDKs' PTZ command codes.
namespace ZQPtzCommand {
constexpr int32_t kUp = 0x0402;
constexpr int32_t kDown = 0x0404;
constexpr int32_t kRight = 0x0502;
constexpr int32_t kLeft = 0x0504;
constexpr int32_t kUpLeft = 0x0702;
constexpr int32_t kDownLeft = 0x0704;
constexpr int32_t kUpRight = 0x0802;
constexpr int32_t kDownRight = 0x0804;
constexpr int32_t kZoomIn = 0x0302;
constexpr int32_t kZoomOut = 0x0304;
constexpr int32_t kFocusNear = 0x0202;
constexpr int32_t kFocusFar = 0x0204;
constexpr int32_t kStop = 0x0901;
}  // namespace ZQPtzCommand

// The pane's PTZ modes (`PTZControlStyle`).
enum ZQPtzControlStyle : int32_t {
  kZQPtzStyleDirection = 0,
  kZQPtzStyleZoom = 1,
  kZQPtzStyleFocus = 2,
  kZQPtzStylePresets = 3,
};

// Recogniser states as the pane's handlers take them.
enum class ZQPtzGestureState { Began, Changed, Ended, Cancelled };

// The move a touch at (x, y) asks of a pane `width` × `height` points large:
// the pane cut into 2 : 1 : 2 columns and rows of whole fifths, each band
// open below and closed above. 0 for the centre, for x or y at or below 0
// and for the strip the truncated fifths leave at the right and bottom.
int32_t ptzCommandForPoint(double width, double height, double x, double y);

// One command handed to the device side.
struct ZQPtzSend {
  std::shared_ptr<ZQChannelInfoBean> channel;
  std::shared_ptr<ZQDeviceInfoBean> device;
  int32_t command = 0;
  int32_t optionTag = 0;  // 0 start, 1 stop
  int32_t speed = 6;
};
// Hands the command to the facade of the device's path: the platform's for
// DVR type 2, else the device SDK's for "SDK3" and the VexTal SDK's for any
// other kind. Returns at once; the facades send in the background.
void sendPtzThroughFacades(const ZQPtzSend &send);

// What the pane's widgets do when the arrows are shown or hidden.
class ZQPanePtzHost {
 public:
  virtual ~ZQPanePtzHost() = default;
  virtual void setArrowButtonsHidden(bool hidden) = 0;
  // true: the player view's pinch goes to the touch view (zoom and focus
  // over the picture); false: back on the player view.
  virtual void attachPinchToTouchView(bool toTouchView) = 0;
  virtual void attachPtzLongPress(bool attached) = 0;
  // A long press steers the camera, not the fisheye bowl.
  virtual void stopBowlAutoRotation() = 0;
};

class ZQPanePtzControl {
 public:
  using Cell = std::shared_ptr<ZQLiveCellBean>;

  explicit ZQPanePtzControl(ZQPanePtzHost *host = nullptr);

  // The pane shown and its frame size in points (the touch grid's base).
  void setCell(Cell cell) { cell_ = std::move(cell); }
  Cell cell() const { return cell_; }
  void setFrameSize(double width, double height);

  int32_t PTZControlStyle = kZQPtzStyleDirection;
  bool ptzArrowHidden() const { return ptzArrowHidden_; }
  // A start was handed over and no stop since.
  bool bPtzMoving = false;
  // A long-press move is running: the touch view's own stop is ignored.
  bool hasEnterLongPtz = false;

  // From the touch view.
  void startPtzWithLocation(double x, double y);
  void stopPtz();
  // The PTZ long press, position in the pane's coordinates.
  void handleLongPressPtz(ZQPtzGestureState state, double x, double y);
  void PtzControl(double x, double y);
  void ptzStartWithCommand(int32_t command);
  void ptzStopWithCommand(int32_t command);
  void setPtzArrowHidden(bool hidden);
  // From the player view while a pinch runs in PTZ mode.
  void setPTZZoomScaleWithScale(double scale, int32_t currentPtzCmd, int32_t ptzCmd);
  void ptzStopDelegate();

  // Settings: the play style (1: touches steer the camera) and the speed of
  // every command; the app's settings store unless replaced (tests).
  std::function<int64_t()> readPlayStyle;
  std::function<int64_t()> readPTZRevolutions;
  // Where commands go; sendPtzThroughFacades unless replaced (tests).
  std::function<void(const ZQPtzSend &)> sender;

 private:
  bool hasChannel() const;
  void hand(int32_t command, int32_t optionTag);

  ZQPanePtzHost *host_;
  Cell cell_;
  double width_ = 0, height_ = 0;
  bool ptzArrowHidden_ = false;
};

}  // namespace zq_live

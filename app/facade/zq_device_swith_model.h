#pragma once
// ZQDeviceSwithModel: a cloud device that is logged in gains a second login
// over another P2P path; the SDK callbacks hand the new login here. The
// model keeps it pending on the controlling record while the old login still
// carries what the user watches, moves the record to the new login once
// nothing uses the device, and logs the old login out. Live streams of the
// device move first, pane by pane, on the switch thread: the same channel is
// opened on the new login, the pane's handle swapped, the old stream stopped;
// when every pane of the device runs on its new stream the device moves.
// Progress shows only in "[QPLLOGIN]" log lines.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/facade/zq_facade_neighbours.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"

class ZQDeviceSwithModel {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Pane = ZQFacadeNeighbours::Pane;
  using Panes = ZQFacadeNeighbours::Panes;

  // --- the login switch

  // A new login of `deviceInfo` (the controlling record the callback names)
  // from one of the two SDKs. YES when the record moved to it at once; else
  // it was refused (and logged out) or is pending and the switch thread runs.
  // `lpCloudUserID` is not used.
  static bool tryTurnTotryStunWithSDK3LoginCBInfo(const ZQSdk3LoginCBInfo &SDK3LoginCBInfo,
                                                  const ZQSdk2LoginCBInfo &SDK2LoginCBInfo,
                                                  void *lpCloudUserID, const Device &deviceInfo);
  // Moves a pending login now when no pane, playback or talk uses the
  // device; YES when it moved.
  static bool switchCopyIDToUserID(const Device &deviceInfo);
  // The same, minding only playback panes that hold a stream, and talk.
  static bool switchRecordCopyUserID(const Device &deviceInfo);
  // The move for a kind (platform, newer or older SDK). NO when another move of
  // the same controlling record holds its `switchLock` (the pending login
  // stays for a later attempt) or the kind has nothing pending.
  static bool switchDeviceIDwithSDKTpye(ZQDeviceKind sdkTpye, const Device &deviceInfo);
  // Logs the old login out and clears what the switch left on the
  // controlling record and on the device's panes.
  static void switchEndAndLogOutWithDeviceInfo(const Device &deviceInfo, void *SDK3handle,
                                               int32_t SDK2handle, ZQDeviceKind sdkTpye);
  static void deviceInfoLoginCallBackErrorAndLogOutWithDeviceInfo(
      const Device &deviceInfo, const ZQSdk3LoginCBInfo &SDK3LoginCBInfo,
      const ZQSdk2LoginCBInfo &SDK2LoginCBInfo);
  // YES = free: no pane shows the device and no talk runs on it.
  static bool deviceInfoisLivingOrRecordingWithliveCellList(const Panes &liveCellList,
                                                            const Panes &recordCellList,
                                                            const Device &deviceInfo);
  // YES = free: no playback pane holds a stream of the device, no talk.
  static bool deviceInfoisRcordingWithRecordCellList(const Panes &recordCellList,
                                                     const Device &deviceInfo);
  // YES = no talk in progress on the device's login.
  static bool voiceintercomIsCanSwitch(const Device &deviceInfo);
  // Counts the P2P way (UPnP, STUN, TURN) of each login the device holds.
  static void saveCloudDevConnModeWithDeviceInfo(const Device &deviceInfo);

  // A new login waits on the record.
  static bool hasPendingSwitch(const ZQDeviceInfoBean &deviceInfo);

  // --- the live stream switch thread

  // Starts the switch thread unless one runs.
  static void startLiveSwitchManage();
  // The thread's body: one pass over the live panes, one second apart,
  // while any cloud device has a pending login.
  static void liveSwitchThreadMethod();
  // One pass over the live panes; always YES.
  static bool ListenLiveAndRecordisSwitchWithLiveArray();
  // The pane's live handle is its new-stream handle (none of either counts).
  static bool streamLiveisHasSwitchEndWithChannelInfo(const Channel &channelInfo,
                                                      const Device &deviceInfo);
  // The channel may finish its switch: same stream type, no local recording,
  // no playback or record search of the channel. When not, a new stream
  // opened beside the live one is stopped.
  static bool switchLiveHandleWithchannelInfo(const Channel &channelInfo, const Device &deviceInfo);
  // Swaps the pane's live handle to its new stream and stops the old one.
  static bool switchChannelHandleWithDeviceInfo(const Device &deviceInfo,
                                                const Channel &channelInfo);
  // Moves the pane's device once all its panes are switched.
  static void switchLiveEndSwitchDeviceUserIDWithLiveCell(const Pane &liveCell);
  // Every pane of the device has ended its switch and none is starting.
  static bool streamLivingisAllswitch(const Device &deviceInfo);

  // The thread's one pause (1, 2, 3 or 10 s); tests make it instant. An
  // empty one restores the plain sleep.
  static void setPause(std::function<void(double seconds)> pause);
  // Tests: waits until no switch thread runs; NO after `seconds`.
  static bool waitUntilLiveSwitchThreadEnds(double seconds);
};

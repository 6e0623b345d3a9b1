#pragma once
// The one running two-way talk between the phone and a device or one of its
// channels: it opens and closes the talk through the device facades, starts
// and stops the audio unit, plays the device's audio as it comes, counts it
// as traffic, and shows the floating talk button while the talk runs.
//
// app/cloud knows the talk only through its seam (`::ZQVoiceIntercomManager`
// of zq_login_services.h); this is the class behind it. The button's widget
// and the talk bar are drawn later: the manager reaches them through
// `ZQTalkButtonHost`, which the screens install.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "app/cloud/zq_login_services.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/live/zq_suspend_button_placement.h"
#include "sdk/records/talvex_media_records.h"

class ZQLiveCellBean;

// The floating button's widget (`ZQCustomSuspendButton`) and the talk bar
// (`ZQHangUpView`), on the main queue.
class ZQTalkButtonHost {
 public:
  virtual ~ZQTalkButtonHost() = default;
  // Adds the button to the key window with its frame (x, y, width, height).
  virtual void showSuspendButton(double x, double y, double width, double height) = 0;
  virtual void removeSuspendButtonFromWindow() = 0;
  // `ZQHangUpView showHangUpView`: the button was tapped.
  virtual void showHangUpView() = 0;
  // The main screen's current mode in pixels, for the screen class.
  virtual ZQSuspendScreen screen() const = 0;
};

namespace zq_live {

class ZQVoiceIntercomManager : public ::ZQVoiceIntercomManager {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;

  // What the manager calls out to; the defaults are the app's facades,
  // device manager, settings store and audio unit.
  struct Services {
    std::function<void(const Device &)> localLoginSDK3;
    std::function<void(const Device &, const std::string &user, const std::string &password)>
        cloudLoginSDK3;
    std::function<void(const Device &, const Channel &, fParseVoiceCallBack)> startTalk;
    std::function<void(const Device &, const Channel &, fParseVoiceCallBack)> startVmsTalk;
    std::function<void(const Device &)> stopTalk;
    std::function<void(const Device &)> stopVmsTalk;
    std::function<bool(const Device &)> switchCopyIDToUserID;
    std::function<bool()> isPlentifulModel;
    std::function<void(const Device &)> reloadDeviceAndChannelList;  // without a notice
    std::function<Device(const std::string &)> deviceInfoByDeviceId;
    // The stored cloud account's name and password (kept in the keychain).
    std::function<std::pair<std::string, std::string>()> cloudAccount;
    std::function<void()> startRecordAndPlay;
    std::function<void()> stopRecordAndPlay;
    std::function<void(const uint8_t *, uint32_t, int32_t)> playAudio;
    // Sends one block of microphone audio on a talk handle.
    std::function<void(void *handle, const uint8_t *, uint32_t)> inputVoiceData;
    std::function<void *()> talkHandle;     // the SDK3 path's last talk
    std::function<void *()> vmsTalkHandle;  // the platform path's last talk
    std::function<void(int64_t)> addTrafficBytes;
    static Services facades();
  };

  static ZQVoiceIntercomManager &sharedInstance();
  explicit ZQVoiceIntercomManager(Services services = Services::facades());
  ~ZQVoiceIntercomManager() override;

  // app/cloud's seam.
  bool hasOpenVoiceIntercome() const override;
  void closeCurrentVoiceIntercomState() override;
  // The same, telling whether the talk is closed (or none ran).
  bool closeCurrentVoiceIntercomStateClosed();

  bool startVoiceIntercomWithDeviceInfo(const Device &device,
                                        const std::shared_ptr<ZQLiveCellBean> &selectLiveCell);
  bool closeCurrentVoiceIntercom();
  bool stopVoiceIntercom(const Device &device);
  // The party is the channel when one is given, else the device.
  void showSuspendButtonWithChannelInfoOrDeviceInfo(const Channel &channel, const Device &device);
  void dismissSuspendButton();
  void showSuspendButton();
  void removeSuspendButtonFromWindow();
  void onbuttonClicked();
  void modifyVoiceIntercomFrameDeviceNameWithDeviceInfo(const Device &device,
                                                        const std::string &deviceName);

  void setButtonHost(std::shared_ptr<ZQTalkButtonHost> host);

  // The talk's party: a channel or a device; neither without talk.
  Channel intercomingChannelInfo() const;
  Device intercomingDeviceInfo() const;
  bool isChannel() const { return isChannel_; }
  Device cloudDeviceInfo() const;
  bool isVMS() const { return isVMS_; }
  std::shared_ptr<ZQLiveCellBean> selectLiveCell() const;
  std::string titleInfo() const;
  bool buttonShown() const;

  // The voice callback of the talk sessions (the SDK's thread).
  static void onVoiceData(void *handle, tagTALVEXWaveData *data, void *user, int32_t reserved);

 private:
  void sendVoice(const uint8_t *data, uint32_t length);
  void onMain(std::function<void()> work);

  Services services_;
  mutable std::mutex mutex_;
  Channel partyChannel_;
  Device partyDevice_;
  std::atomic<bool> isChannel_{false};
  std::atomic<bool> isVMS_{false};
  Device cloudDeviceInfo_;
  std::shared_ptr<ZQLiveCellBean> selectLiveCell_;
  std::string titleInfo_;
  std::shared_ptr<ZQTalkButtonHost> host_;
  bool buttonShown_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zq_live

/*
 * Runs one talk from login to hang-up. A start checks that the device is online, logs it in if
 * needed, opens the talk, reads the outcome from the device's lastErrorCode, then turns the audio
 * on and shows the button; a stop undoes this in a similar order. Device audio enters through a
 * static callback that finds the manager through a global pointer, and microphone blocks leave
 * through sendVoice. The party and the button change on the main queue, so off the main thread
 * they lag behind the call. mutex_ guards the shared fields and is released before services or the
 * button host are called.
 */
#include "app/live/zq_voice_intercom_manager.h"

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_device_swith_model.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_live.h"
#include "app/files/zq_audio_unit_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/panes/zq_live_cell_bean.h"
#include "app/system/zq_network_traffic_counter.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "sdk/api/talvex_media_api.h"

namespace zq_live {

namespace {

constexpr int32_t kVoiceDvrTypeVms = 2;
constexpr int32_t kVoiceDvrTypeCamera = 0;
// The floating button: 55 × 60 at x 10, lower on screens with a sensor
// housing.
constexpr double kVoiceButtonX = 10, kVoiceButtonWidth = 55, kVoiceButtonHeight = 60;

// Set by each constructor, and cleared by a destructor only if it still points to that manager.
// The mutex also covers the use of the pointer in onVoiceData, not just its reading.
ZQVoiceIntercomManager *gVoiceIntercomCurrent = nullptr;
std::mutex gVoiceIntercomCurrentMutex;

}  // namespace

ZQVoiceIntercomManager::Services ZQVoiceIntercomManager::Services::facades() {
  Services s;
  s.localLoginSDK3 = [](const Device &d) { ZQTalvexSDK::localLoginSDK3(d); };
  s.cloudLoginSDK3 = [](const Device &d, const std::string &user, const std::string &password) {
    ZQTalvexSDK::cloudLoginSDK3(d, user, password);
  };
  s.startTalk = [](const Device &d, const Channel &c, fParseVoiceCallBack cb) {
    ZQTalvexSDK::startVoiceIntercomWithDeviceInfo(d, c, cb);
  };
  s.startVmsTalk = [](const Device &d, const Channel &c, fParseVoiceCallBack cb) {
    ZQTalvexSDK::startVoiceIntercomWithDeviceInfo(d, c, cb, ZQTalvexSDK::Login::Platform);
  };
  s.stopTalk = [](const Device &d) { ZQTalvexSDK::stopVoiceIntercom(d); };
  s.stopVmsTalk = [](const Device &d) { ZQTalvexSDK::stopVoiceIntercom(d); };
  s.switchCopyIDToUserID = [](const Device &d) {
    return ZQDeviceSwithModel::switchCopyIDToUserID(d);
  };
  s.isPlentifulModel = [] { return ZQDeviceInfoManager::sharedInstance().isPlentifulModel(); };
  s.reloadDeviceAndChannelList = [](const Device &d) {
    ZQDeviceInfoManager::sharedInstance().reloadDeviceAndChannelList(d, false);
  };
  s.deviceInfoByDeviceId = [](const std::string &id) {
    return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(id);
  };
  // The account as the settings store keeps it: in the keychain.
  s.cloudAccount = []() -> std::pair<std::string, std::string> {
    auto user = ZQAppStorage::sharedInstance().readUserInfo();
    if (!user) return {};
    return {user->username, user->password};
  };
  s.startRecordAndPlay = [] { ZQAudioUnitManager::sharedInstance()->startRecordAndPlay(); };
  s.stopRecordAndPlay = [] { ZQAudioUnitManager::sharedInstance()->stopRecordAndPlay(); };
  s.playAudio = [](const uint8_t *data, uint32_t length, int32_t type) {
    ZQAudioUnitManager::sharedInstance()->play(data, length, type);
  };
  s.inputVoiceData = [](void *handle, const uint8_t *data, uint32_t length) {
    // The rate comes from the audio unit's own constant, so the description sent with a block
    // matches how it was captured.
    tagTALVEXVoiceParam param{{1, ZQAudioUnitManager::kCaptureRate, 1}};
    TALVEX_InputVoiceData(handle, const_cast<uint8_t *>(data), static_cast<int32_t>(length),
                          &param);
  };
  s.talkHandle = [] { return ZQTalvexSDK::sharedtalkHandle(); };
  s.vmsTalkHandle = [] { return ZQTalvexSDK::sharedtalkHandle(ZQTalvexSDK::Login::Platform); };
  s.addTrafficBytes = [](int64_t bytes) { ZQNetworkTrafficCounter::add(bytes); };
  return s;
}

ZQVoiceIntercomManager &ZQVoiceIntercomManager::sharedInstance() {
  // Never deleted, so the callbacks that point to it stay valid while the process exits.
  static auto *shared = new ZQVoiceIntercomManager();
  return *shared;
}

// The audio unit sends its blocks and its interruptions to the manager made
// last.
ZQVoiceIntercomManager::ZQVoiceIntercomManager(Services services) : services_(std::move(services)) {
  std::lock_guard<std::mutex> lock(gVoiceIntercomCurrentMutex);
  gVoiceIntercomCurrent = this;
  // Both hooks capture this; the destructor has to take them out again.
  ZQAudioUnitManager::setVoiceSender(
      [this](const uint8_t *data, uint32_t length) { sendVoice(data, length); });
  ZQAudioUnitManager::setInterruptionHandler([this] { closeCurrentVoiceIntercomState(); });
}

ZQVoiceIntercomManager::~ZQVoiceIntercomManager() {
  std::lock_guard<std::mutex> lock(gVoiceIntercomCurrentMutex);
  // A newer manager has installed its own hooks by then, and clearing them here would silence its
  // talk.
  if (gVoiceIntercomCurrent != this) return;
  gVoiceIntercomCurrent = nullptr;
  ZQAudioUnitManager::setVoiceSender(nullptr);
  ZQAudioUnitManager::setInterruptionHandler(nullptr);
}

void ZQVoiceIntercomManager::setButtonHost(std::shared_ptr<ZQTalkButtonHost> host) {
  std::lock_guard<std::mutex> lock(mutex_);
  host_ = std::move(host);
}

bool ZQVoiceIntercomManager::hasOpenVoiceIntercome() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return partyChannel_ || partyDevice_;
}

ZQVoiceIntercomManager::Channel ZQVoiceIntercomManager::intercomingChannelInfo() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return partyChannel_;
}

ZQVoiceIntercomManager::Device ZQVoiceIntercomManager::intercomingDeviceInfo() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return partyDevice_;
}

ZQVoiceIntercomManager::Device ZQVoiceIntercomManager::cloudDeviceInfo() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return cloudDeviceInfo_;
}

std::shared_ptr<ZQLiveCellBean> ZQVoiceIntercomManager::selectLiveCell() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return selectLiveCell_;
}

std::string ZQVoiceIntercomManager::titleInfo() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return titleInfo_;
}

bool ZQVoiceIntercomManager::buttonShown() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return buttonShown_;
}

// The callback holds the global lock while it plays, so the current manager's destructor waits
// until the block is done. playAudio must therefore not create or destroy a manager: the mutex is
// not recursive and would deadlock.
void ZQVoiceIntercomManager::onVoiceData(void *, tagTALVEXWaveData *data, void *, int32_t) {
  if (data == nullptr || data->pucData == nullptr || data->dwDataLen <= 0) return;
  std::lock_guard<std::mutex> lock(gVoiceIntercomCurrentMutex);
  ZQVoiceIntercomManager *self = gVoiceIntercomCurrent;
  if (self == nullptr) return;
  if (self->services_.addTrafficBytes) self->services_.addTrafficBytes(data->dwDataLen);
  if (self->services_.playAudio)
    self->services_.playAudio(data->pucData, static_cast<uint32_t>(data->dwDataLen),
                              data->dwSampleRate);
}

// The microphone's blocks go to the talk of the path the talk runs on.
void ZQVoiceIntercomManager::sendVoice(const uint8_t *data, uint32_t length) {
  // Without a talk handle on the chosen path the block is dropped.
  void *handle = isVMS_ ? services_.vmsTalkHandle() : services_.talkHandle();
  if (handle != nullptr) services_.inputVoiceData(handle, data, length);
}

bool ZQVoiceIntercomManager::startVoiceIntercomWithDeviceInfo(
    const Device &device, const std::shared_ptr<ZQLiveCellBean> &cell) {
  if (!device) return false;
  const bool vms = device->DVRType() == kVoiceDvrTypeVms;
  if (!vms) {
    const bool sdk2 = device->sdkKind() == ZQDeviceKind::SDK2;
    // Online means a userId other than -1 for SDK2, and a non-null userId1 for the other kinds.
    // Platform devices skip this test.
    if ((sdk2 && device->userId() == -1) || (!sdk2 && device->userId1() == nullptr)) {
      APP_LOG_ERROR("device is not online");
      return false;
    }
  }
  // Talk runs on the SDK3 or the platform path: a device logged in only
  // on the SDK2 path is logged in on SDK3 first.
  if (device->userId1() == nullptr && device->userId2() == nullptr) {
    // Past the check above, only an SDK2 or a platform device can still have both handles null.
    if (device->isCloudDevice()) {
      const auto [user, password] = services_.cloudAccount();
      services_.cloudLoginSDK3(device, user, password);
    } else {
      services_.localLoginSDK3(device);
    }
  }
  const Channel channel = cell ? cell->channelInfo : nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    selectLiveCell_ = cell;
  }
  // Set before the audio starts, because sendVoice chooses its handle by it.
  isVMS_ = vms;
  if (vms)
    services_.startVmsTalk(device, channel, &ZQVoiceIntercomManager::onVoiceData);
  else
    services_.startTalk(device, channel, &ZQVoiceIntercomManager::onVoiceData);
  // The start calls return nothing, so the device's last error is the result. -1 leaves at once;
  // another failure, such as 316, still goes through the list reload and the channel fields below
  // before it returns false.
  const int32_t code = device->lastErrorCode();
  if (code == -1) return false;
  if (services_.isPlentifulModel() && !device->isUsingDevice())
    services_.reloadDeviceAndChannelList(device);
  isChannel_ = channel != nullptr;
  if (channel) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Remembers the device behind the channel, since the party will hold the channel alone; a
    // rename is compared with it.
    cloudDeviceInfo_ = device;
  }
  if (code != 0) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    titleInfo_ = channel ? channel->channelDetailInfo()->channelName() : device->getDeviceName();
  }
  // Reached only with code 0, so a failed start leaves the audio unit and the button untouched.
  services_.startRecordAndPlay();
  showSuspendButtonWithChannelInfoOrDeviceInfo(channel, channel ? nullptr : device);
  return true;
}

bool ZQVoiceIntercomManager::stopVoiceIntercom(const Device &device) {
  if (!device) return false;
  if (device->DVRType() == kVoiceDvrTypeVms)
    services_.stopVmsTalk(device);
  else
    services_.stopTalk(device);
  // Runs even when the stop failed, and its own result is ignored.
  services_.switchCopyIDToUserID(device);
  // After a failed stop the audio, the button and the party stay, so the talk still counts as open
  // and can be closed again.
  if (device->lastErrorCode() != 0) return false;
  services_.stopRecordAndPlay();
  dismissSuspendButton();
  return true;
}

bool ZQVoiceIntercomManager::closeCurrentVoiceIntercom() {
  Channel channel;
  Device device;
  {
    // Copies the party and lets go of the lock, because the stop below may take the same mutex
    // again through dismissSuspendButton.
    std::lock_guard<std::mutex> lock(mutex_);
    channel = partyChannel_;
    device = partyDevice_;
  }
  // No party counts as closed, which lets the caller post its notice even without a talk.
  if (!channel && !device) return true;
  // A channel names its device only by id. If the lookup gives null, the stop returns false and
  // the close fails.
  if (channel) device = services_.deviceInfoByDeviceId(channel->deviceId());
  return stopVoiceIntercom(device);
}

// The notice goes out on the main queue, where its observers (screens)
// work, whatever thread closed the talk.
void ZQVoiceIntercomManager::closeCurrentVoiceIntercomState() {
  closeCurrentVoiceIntercomStateClosed();
}

bool ZQVoiceIntercomManager::closeCurrentVoiceIntercomStateClosed() {
  if (!closeCurrentVoiceIntercom()) return false;
  // Needed when no party was set: the close then returned true without touching the button. After
  // a real stop it merely repeats the removal.
  dismissSuspendButton();
  platform::NotificationCenter::defaultCenter().postOnMain(
      zqnotice::kEventCloseVoiceIntercomCallBack);
  return true;
}

void ZQVoiceIntercomManager::onMain(std::function<void()> work) {
  auto queue = platform::mainQueue();
  // On the main thread the work runs before onMain returns, so callers must not hold mutex_: the
  // work takes it.
  if (queue->isMainThread()) {
    work();
    return;
  }
  // Work posted by a manager that is gone by its turn is dropped.
  queue->async([alive = std::weak_ptr<bool>(alive_), work = std::move(work)] {
    if (alive.lock()) work();
  });
}

void ZQVoiceIntercomManager::showSuspendButtonWithChannelInfoOrDeviceInfo(const Channel &channel,
                                                                          const Device &device) {
  // The pointers are captured by value and keep the channel and the device alive until the work
  // has run. showSuspendButton locks mutex_ itself, so it must come before the lock here.
  onMain([this, channel, device] {
    showSuspendButton();
    std::lock_guard<std::mutex> lock(mutex_);
    partyChannel_ = channel;
    partyDevice_ = channel ? nullptr : device;
  });
}

void ZQVoiceIntercomManager::dismissSuspendButton() {
  onMain([this] {
    removeSuspendButtonFromWindow();
    std::lock_guard<std::mutex> lock(mutex_);
    partyChannel_.reset();
    partyDevice_.reset();
  });
}

void ZQVoiceIntercomManager::showSuspendButton() {
  std::shared_ptr<ZQTalkButtonHost> host;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The host is called through this copy after the lock is released, so it may ask the manager
    // for its state. buttonShown_ is set even when no host is installed.
    host = host_;
    buttonShown_ = true;
  }
  if (!host) return;
  const ZQSuspendScreen screen = host->screen();
  // A 1170 × 2532 mode gives 84, a 750 × 1334 one gives 60.
  const double y = zqIsNotchScreenMode(screen.modeWidth, screen.modeHeight) ? 84 : 60;
  host->showSuspendButton(kVoiceButtonX, y, kVoiceButtonWidth, kVoiceButtonHeight);
}

void ZQVoiceIntercomManager::removeSuspendButtonFromWindow() {
  std::shared_ptr<ZQTalkButtonHost> host;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    host = host_;
    buttonShown_ = false;
  }
  if (host) host->removeSuspendButtonFromWindow();
}

void ZQVoiceIntercomManager::onbuttonClicked() {
  std::shared_ptr<ZQTalkButtonHost> host;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    host = host_;
  }
  if (host) host->showHangUpView();
}

void ZQVoiceIntercomManager::modifyVoiceIntercomFrameDeviceNameWithDeviceInfo(
    const Device &device, const std::string &deviceName) {
  if (!device) return;
  std::lock_guard<std::mutex> lock(mutex_);
  // Without a talk the last title stays as it was.
  if (!partyChannel_ && !partyDevice_) return;
  Device compared;
  if (partyChannel_) {
    // A recorder's channel keeps its own name.
    if (device->DVRType() != kVoiceDvrTypeCamera) return;
    compared = cloudDeviceInfo_;
  } else {
    compared = partyDevice_;
  }
  // Beans are matched by deviceOnlyId, not by pointer, so another object for the same device also
  // renames the title.
  if (compared && compared->deviceOnlyId() == device->deviceOnlyId()) titleInfo_ = deviceName;
}

}  // namespace zq_live

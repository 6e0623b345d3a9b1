#include "app/foundation/zq_channel_info_bean.h"

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_share_beans.h"

int64_t ZQEncodeFormatBean::needMemmory() const {
  if (encodeType != 1) return 0;
  return static_cast<int32_t>(ZQAppStorage::memorySizeMBWithHeigh(height, width));
}

std::string ZQEncodeFormatBean::description() const {
  return "{ hight=>" + std::to_string(height) + ", width=>" + std::to_string(width) +
         ", encodeType=>" + std::to_string(encodeType) + "}";
}

std::string ZQPreviewInfoBean::description() const {
  return "{ streamHandle=>" + std::to_string(streamHandle()) + ", lastErrorCode=>" +
         std::to_string(lastErrorCode()) + ", liveStreamType=>" + std::to_string(liveStreamType()) +
         ", recordingStreamType=>" + std::to_string(recordingStreamType()) + ", linkMode=>" +
         std::to_string(linkMode()) + " }";
}

std::shared_ptr<ZQUpgradeInfoBean> ZQChannelDetailInfoBean::upgradeInfo() {
  std::lock_guard<std::mutex> g(m_);
  if (!upgradeInfo_) upgradeInfo_ = std::make_shared<ZQUpgradeInfoBean>();
  return upgradeInfo_;
}

void ZQChannelDetailInfoBean::setUpgradeInfo(std::shared_ptr<ZQUpgradeInfoBean> u) {
  std::lock_guard<std::mutex> g(m_);
  upgradeInfo_ = std::move(u);
}

void ZQChannelDetailInfoBean::addEncodeFormat(const ZQEncodeFormatBean &f) {
  std::lock_guard<std::mutex> g(m_);
  encodeFormatInfoArray_.push_back(f);
}

std::string ZQChannelDetailInfoBean::description() const {
  return "{ channelIndex=>" + std::to_string(channelIndex()) + ", isIPC=>" +
         std::to_string(isIPC() ? 1 : 0) + ", channelName=>" + channelName() + ", statusCode=>" +
         std::to_string(statusCode()) + ", streamNum=>" + std::to_string(streamNum()) +
         ", cameraTypeCode=>" + std::to_string(cameraTypeCode()) + ", ipAddress=>" + ipAddress() +
         " }";
}

bool ZQChannelInfoBean::isOnline(int64_t networkStatus) const {
  // -1 is a connection of a kind the platform does not name (a desktop's
  // wired link): a network, as for the platform's devices and channels.
  if (networkStatus == 0) return false;
  auto d = channelDetailInfo();
  return d && d->isChannelOnline();
}

bool ZQChannelInfoBean::isSame(const ZQChannelInfoBean &o) const {
  if (deviceId() != o.deviceId()) return false;
  auto mine = channelDetailInfo(), theirs = o.channelDetailInfo();
  std::lock_guard<std::mutex> g(mine->lock);
  return mine->channelIndex() == theirs->channelIndex();
}

bool ZQChannelInfoBean::allowDistribution() const {
  auto lookup = ZQDeviceInfoBean::environment().deviceInfoByDeviceId;
  auto device = lookup ? lookup(deviceId()) : nullptr;
  if (!device) return false;
  auto cloud = device->cloudDeviceInfo();
  if (!cloud || cloud->distributeStatus == 0) return false;
  if (device->DVRType() == 0) return true;
  return storedAllowDistribution();
}

std::shared_ptr<ZQChannelInfoBean> ZQChannelInfoBean::channelInfoWithChannelInfo(
    const ZQChannelInfoBean &c) {
  auto k = std::make_shared<ZQChannelInfoBean>();
  k->setDeviceId(c.deviceId());
  k->setIsStartCameraThumCap(c.isStartCameraThumCap());
  k->setIsStartCameraThumCaping(c.isStartCameraThumCaping());
  k->setIsSelected(c.isSelected());
  k->setIsSelectedInFavorites(c.isSelectedInFavorites());
  k->setIsNvrStreamCapSupport(c.isNvrStreamCapSupport());
  k->setIsIpcStreamCapSupport(c.isIpcStreamCapSupport());
  k->setTotalStreamCap(c.totalStreamCap());
  k->setMainStreamCap(c.mainStreamCap());
  k->setSecondStreamCap(c.secondStreamCap());
  k->setRemainStreamCap(c.remainStreamCap());
  k->setIsThirdStreamSupport(c.isThirdStreamSupport());
  k->setAllowDistribution(c.allowDistribution());

  auto s = c.channelDetailInfo();
  auto t = std::make_shared<ZQChannelDetailInfoBean>();
  t->setEncodeFormatInfoArray(s->encodeFormatInfoArray());
  t->setChannelName(s->channelName());
  t->setIpAddress(s->ipAddress());
  t->setParentDeviceId(s->parentDeviceId());
  t->setCameraThumFile(s->cameraThumFile());
  t->setChannelIndex(s->channelIndex());
  t->setIsIPC(s->isIPC());
  t->setDVRType(s->DVRType());
  t->setStatusCode(s->statusCode());
  t->setStatusCode1(s->statusCode1());
  t->setStreamNum(s->streamNum());
  t->setCameraTypeCode(s->cameraTypeCode());
  t->setIsCacheInfo(s->isCacheInfo());
  t->setAllowDistribution(s->allowDistribution());
  t->setIsSupportPTZ(s->isSupportPTZ());
  auto up = std::make_shared<ZQUpgradeInfoBean>();
  up->setFirmwareVersion(s->upgradeInfo()->firmwareVersion());
  t->setUpgradeInfo(up);
  k->setChannelDetailInfo(t);

  auto p = c.previewInfoBean();
  // The preview state is one value: a copy of it is the copy of each field.
  k->setPreviewInfoBean(std::make_shared<ZQPreviewInfoBean>(p ? *p : ZQPreviewInfoBean()));
  return k;
}

bool ZQChannelInfoBean::hasPermissonType(int32_t type) const {
  if (isFuncShareChlInfo()) return funcShareChannelHasPermissonType(type);
  if (permission() == -1) return true;
  int32_t kind = channelDetailInfo()->DVRType();
  if (kind == 2) return vmsChannelHasPermissonType(type);
  if (kind == 1) return nvrChannelHasPermissonType(type);
  return true;
}

bool ZQChannelInfoBean::vmsChannelHasPermissonType(int32_t type) const {
  if (type == 1) return (permission() & 1) != 0;
  if (type == 2) return (permission() & 2) != 0;
  return true;
}

bool ZQChannelInfoBean::nvrChannelHasPermissonType(int32_t type) const {
  if (type == 1) return (permission() & 1) != 0;
  if (type == 2) return (permission() & 4) != 0;
  return true;
}

bool ZQChannelInfoBean::funcShareChannelHasPermissonType(int32_t type) const {
  // Operation type -> position of the share permission string.
  static const std::size_t kPosition[] = {0, 0, 4, 2, 1, 3};
  if (type < 1 || type > 5) return true;
  // A string too short for the position refuses the operation.
  return ZQSharePermission::flagAt(funcSharePermission(), kPosition[type]);
}

std::string ZQChannelInfoBean::description() const {
  auto d = channelDetailInfo();
  return "{ deviceId=>" + deviceId() + ", channelDetailInfo=>" + (d ? d->description() : "") +
         ", previewInfoBean=>" + (previewInfoBean() ? "preview" : "") + " }";
}

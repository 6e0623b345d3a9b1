#include "app/foundation/zq_temp_info_bean.h"

void ZQTempDeviceInfoBean::yyDeclareFields(YYFields<ZQTempDeviceInfoBean> &f) {
  using B = ZQTempDeviceInfoBean;
  f.field("rowid", &B::rowid)
      .field("uid", &B::uid)
      .field("deviceJqName", &B::deviceJqName)
      .field("deviceId", &B::deviceId)
      .field("deviceName", &B::deviceName)
      .field("DVRType", &B::DVRType)
      .field("isACSDevice", &B::isACSDevice)
      .field("isShowCloudDeviceOnLine", &B::isShowCloudDeviceOnLine)
      .field("deviceType", &B::deviceType)
      .field("sdkTypeProtocolAll", &B::sdkTypeProtocolAll)
      .field("sdkVersion", &B::sdkVersion)
      .field("sdkType", &B::sdkType)
      .field("distributeStatus", &B::distributeStatus)
      .field("listOrder", &B::listOrder)
      .field("deviceShareType", &B::deviceShareType)
      .field("shareSourceShowName", &B::shareSourceShowName)
      .field("shareChlId", &B::shareChlId)
      .field("permissionStr", &B::permissionStr)
      .field("isFuncShareChlOffline", &B::isFuncShareChlOffline)
      .field("keepLiveServerAddress", &B::keepLiveServerAddress)
      .field("cloudStorageCapacity", &B::cloudStorageCapacity)
      .field("deviceUserName", &B::deviceUserName)
      .field("firmwareVersion", &B::firmwareVersion)
      .field("sdkTypeProtocol", &B::sdkTypeProtocol)
      .field("connectModel", &B::connectModel)
      .field("isSupportZEZE", &B::isSupportZEZE)
      .field("serialNumber", &B::serialNumber)
      .field("dynamicPassword", &B::dynamicPassword);
}

void ZQTempChannelInfoBean::yyDeclareFields(YYFields<ZQTempChannelInfoBean> &f) {
  using B = ZQTempChannelInfoBean;
  f.field("rowid", &B::rowid)
      .field("parentDeviceId", &B::parentDeviceId)
      .field("deviceId", &B::deviceId)
      .field("channelName", &B::channelName)
      .field("statusCode", &B::statusCode)
      .field("statusCode1", &B::statusCode1)
      .field("statusCodeCloud", &B::statusCodeCloud)
      .field("channelIndex", &B::channelIndex)
      .field("cameraThumFile", &B::cameraThumFile)
      .field("isPtzSupport", &B::isPtzSupport)
      .field("allowDistribution", &B::allowDistribution)
      .field("permission", &B::permission);
}

std::shared_ptr<ZQTempDeviceInfoBean> ZQTempDeviceInfoBean::tempDeviceWithDeviceInfo(
    const ZQDeviceInfoBean &d, int64_t networkStatus) {
  if (!d.cloudDeviceInfo()) return nullptr;
  auto row = std::make_shared<ZQTempDeviceInfoBean>();
  row->setValuesWithDeviceInfo(d, networkStatus);
  return row;
}

void ZQTempDeviceInfoBean::setValuesWithDeviceInfo(const ZQDeviceInfoBean &d,
                                                   int64_t networkStatus) {
  const ZQCloudDeviceInfoBean &c = *d.cloudDeviceInfo();
  uid = c.uid;
  deviceJqName = c.deviceJqName;
  deviceName = d.getDeviceName();
  DVRType = d.DVRType();
  isACSDevice = d.isACSDevice();
  sdkType = zqDeviceKindText(d.isACSDevice() ? ZQDeviceKind::SDK3 : d.sdkKind());
  isShowCloudDeviceOnLine = d.isShowDeviceOnLine(networkStatus);
  keepLiveServerAddress = c.keepLiveServerAddress;
  deviceType = d.getDeviceType();
  if (d.isShareDevice()) {
    const ZQShareDeviceInfoBean &s = *d.shareDeviceInfo();
    deviceShareType = static_cast<int32_t>(s.deviceShareType);
    shareSourceShowName = s.shareSourceShowName;
    if (s.deviceShareType != 0) {
      shareChlId = s.shareChlId;
      permissionStr = s.permissionStr;
      isFuncShareChlOffline = s.isFuncShareChlOffline;
    }
  }
  deviceId = d.deviceId();
  distributeStatus = c.distributeStatus;
  listOrder = d.getCloudDevListOrder();
  cloudStorageCapacity = c.cloudStorageCapacity;
  deviceUserName = c.deviceUserName;
  dynamicPassword = c.dynamicPassword;
  sdkTypeProtocolAll = c.sdkTypeProtocolAll;
  firmwareVersion = c.firmwareVersion;
  sdkVersion = c.sdkVersion;
  sdkTypeProtocol = c.sdkTypeProtocol;
  connectModel = c.connectModel;
  isSupportZEZE = d.isSupportZEZE();
  serialNumber = c.serialNumber;
}

std::shared_ptr<ZQDeviceInfoBean> ZQTempDeviceInfoBean::deviceInfoWithTempDeviceInfo(
    const ZQTempDeviceInfoBean &r) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  // The kind the cache kept, unless the device is one always opened one way.
  d->setSdkKind(zqSettledDeviceKind({.accessControl = r.isACSDevice}, zqDeviceKindOf(r.sdkType)));
  auto c = std::make_shared<ZQCloudDeviceInfoBean>();
  c->uid = r.uid;
  c->deviceJqName = r.deviceJqName;
  c->deviceName = r.deviceName;
  c->serialNumber = r.serialNumber;
  c->DVRType = r.isACSDevice ? 10 : r.DVRType;
  c->isCacheInfo = true;
  c->keepLivingState = r.isShowCloudDeviceOnLine ? "true" : "false";
  c->keepLiveServerAddress = r.keepLiveServerAddress;
  c->distributeStatus = r.distributeStatus;
  c->shareDeviceFlagString = r.deviceType == 1 ? "true" : "false";
  c->listOrder = r.listOrder;
  c->deviceUserName = r.deviceUserName;
  c->dynamicPassword = r.dynamicPassword;
  c->sdkTypeProtocolAll = r.sdkTypeProtocolAll;
  c->firmwareVersion = r.firmwareVersion;
  c->sdkVersion = r.sdkVersion;
  c->sdkTypeProtocol = r.sdkTypeProtocol;
  c->connectModel = r.connectModel;
  c->cloudStorageCapacity = r.cloudStorageCapacity;
  d->setCloudDeviceInfo(c);
  if (r.deviceType == 1) {
    auto s = std::make_shared<ZQShareDeviceInfoBean>();
    s->deviceShareType = static_cast<uint64_t>(r.deviceShareType);
    s->shareSourceShowName = r.shareSourceShowName;
    if (r.deviceShareType != 0) {
      s->shareChlId = r.shareChlId;
      s->permissionStr = r.permissionStr;
      s->isFuncShareChlOffline = r.isFuncShareChlOffline;
    } else {
      s->deviceUserName = r.deviceUserName;
    }
    d->setShareDeviceInfo(s);
  }
  d->setCloudDevListOrder(r.listOrder);
  d->setIsSupportZEZE(r.isSupportZEZE);
  return d;
}

std::shared_ptr<ZQTempChannelInfoBean> ZQTempChannelInfoBean::tempChannelWithChannelInfo(
    const ZQChannelInfoBean &c) {
  auto row = std::make_shared<ZQTempChannelInfoBean>();
  row->setValuesWithChannelInfo(c);
  return row;
}

void ZQTempChannelInfoBean::setValuesWithChannelInfo(const ZQChannelInfoBean &k) {
  const ZQChannelDetailInfoBean &t = *k.channelDetailInfo();
  channelName = t.channelName();
  parentDeviceId = t.parentDeviceId();
  statusCode = static_cast<int32_t>(t.statusCode());
  statusCode1 = static_cast<int32_t>(t.statusCode1());
  statusCodeCloud = static_cast<int32_t>(t.statusCodeCloud());
  channelIndex = t.channelIndex();
  deviceId = k.deviceId();
  cameraThumFile = t.cameraThumFile();
  isPtzSupport = t.isSupportPTZ();
  allowDistribution = k.allowDistribution();
  permission = k.permission();
}

std::shared_ptr<ZQChannelInfoBean> ZQTempChannelInfoBean::channelInfoWithTempChannelInfo(
    const ZQTempChannelInfoBean &r) {
  auto t = std::make_shared<ZQChannelDetailInfoBean>();
  t->setChannelIndex(r.channelIndex);
  t->setChannelName(r.channelName);
  t->setParentDeviceId(r.parentDeviceId);
  t->setStatusCode(r.statusCode);
  t->setStatusCode1(r.statusCode1);
  t->setStatusCodeCloud(r.statusCodeCloud);
  t->setCameraThumFile(r.cameraThumFile);
  t->setIsSupportPTZ(r.isPtzSupport);
  t->setAllowDistribution(r.allowDistribution);
  t->setIsCacheInfo(true);
  auto k = std::make_shared<ZQChannelInfoBean>();
  k->setChannelDetailInfo(t);
  k->setDeviceId(r.deviceId);
  k->setAllowDistribution(r.allowDistribution);
  k->setPermission(r.permission);
  return k;
}

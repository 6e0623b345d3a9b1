/*
 * Points the process-wide paths, channel list and screen services at this object's own members,
 * and takes them away again when it goes. addDevice fills the device and channel lists and
 * addGroup looks its channels up there, so devices must be added before the groups that name them.
 * As that state is shared by the whole process, only one such home can be in use at a time.
 */
#include "app/favorites/screens/zq_favorites_scratch_home.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/favorites/screens/zq_favorites_screen_services.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/live/zq_favorites_presenter.h"
#include "app/system/qmtk_file_util.h"
#include "platform/foundation/paths.h"

ZQFavoritesScratchHome::ZQFavoritesScratchHome(ZQAppStorage &settings, double screenRatio)
    : ratio(screenRatio) {
  // The app's resources stay where they were; only its files move.
  platform::Paths::setResourcePath(platform::Paths::resourcePath());
  platform::Paths::setAppHome(folder.path());
  ZQChannelInfoManger::setShareInstance(&channelList);
  // The channel store finds the device name for its rows through this lookup; without it they
  // would have none.
  channels.deviceInfoByDeviceId = [](const std::string &id) {
    return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(id);
  };
  // These functions hold this object's address and a reference to the caller's settings, so both
  // must outlive their use. canReachAny is left as it was.
  ZQFavoritesScreenServices &s = ZQFavoritesScreenServices::current();
  s.groups = [this]() -> ZQFavoritesDao & { return groups; };
  s.channels = [this]() -> ZQFavoritesChannelDao & { return channels; };
  s.settings = [&settings]() -> ZQAppStorage & { return settings; };
  s.channelList = [this]() -> const ZQChannelInfoManger & { return channelList; };
  s.isShowAlertIfNotWifi = [this] { return mobileData; };
  s.screenRatio = [this] { return ratio; };
}

ZQFavoritesScratchHome::~ZQFavoritesScratchHome() {
  // Goes first, because the services point at members that are destroyed once this body ends.
  ZQFavoritesScreenServices::reset();
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
  ZQChannelInfoManger::setShareInstance(nullptr);
  platform::Paths::setAppHome("");
  platform::Paths::setResourcePath("");
}

ZQFavoritesScratchHome::Device ZQFavoritesScratchHome::addDevice(
    int64_t rowid, const std::string &name, int32_t dvrType,
    const std::vector<std::string> &channelNames) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->rowid = rowid;
  row->deviceName = name;
  d->setLocalDeviceInfo(row);
  d->setDVRType(dvrType);
  d->setSdkKind(ZQDeviceKind::SDK3);
  // Static, so that the address handed over stays good after the return; the devices made here
  // share it.
  static int handle = 0;
  d->setUserId1(&handle);
  for (size_t i = 0; i < channelNames.size(); ++i) {
    auto c = std::make_shared<ZQChannelInfoBean>();
    c->setDeviceId(d->deviceId());
    c->setPermission(-1);
    c->channelDetailInfo()->setChannelIndex(static_cast<int32_t>(i + 1));
    c->channelDetailInfo()->setChannelName(channelNames[i]);
    c->channelDetailInfo()->setDVRType(dvrType);
    c->channelDetailInfo()->setStatusCode(1);
    c->previewInfoBean()->setLiveStreamType(2);
    channelList.addOrUpdateChannelInfo(c);
  }
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(d);
  return d;
}

ZQFavoritesScratchHome::Group ZQFavoritesScratchHome::addGroup(
    const std::string &name, const std::vector<std::pair<Device, int32_t>> &picked) {
  auto group = std::make_shared<ZQFavoritesBean>();
  group->favoritesName = name;
  if (!groups.insertFavorites(group)) return nullptr;
  std::vector<ZQFavoritesPresenter::Channel> list;
  // A pair whose channel is not in the list is skipped, so the group can end up with fewer rows
  // than pairs.
  for (const auto &[device, index] : picked)
    if (auto c = channelList.channelInfoWithDeviceId(device->deviceId(), index)) list.push_back(c);
  // The rows go in through the app's own presenter and not straight into the store; with no
  // channels the group is stored empty.
  if (!list.empty())
    ZQFavoritesPresenter::addFavoritesChannelList(groups, channels, list, list.size(), ratio, group,
                                                  {});
  return group;
}

void ZQFavoritesScratchHome::writeThumbnail(const std::string &deviceId, int32_t channelIndex) {
  const QString path =
      QString::fromStdString(QMTKFileUtil::channelThumFilePathWithDeviceId(deviceId, channelIndex));
  // A new home may lack this folder, and saving an image does not make one.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QImage picture(160, 90, QImage::Format_RGB32);
  QLinearGradient sky(0, 0, 0, 90);
  sky.setColorAt(0, ZQKitStyle::colour(ZQKitPalette::kThumbSkyTop));
  sky.setColorAt(1, ZQKitStyle::colour(ZQKitPalette::kThumbSkyFoot));
  QPainter p(&picture);
  // The image starts with undefined pixels, so the first fill covers all of it. The block spans
  // rows 35 to 64 and is drawn last, in front of the field that starts at row 60.
  p.fillRect(picture.rect(), sky);
  p.fillRect(QRect(0, 60, 160, 30), ZQKitStyle::colour(ZQKitPalette::kThumbField));
  p.fillRect(QRect(30, 35, 40, 30), ZQKitStyle::colour(ZQKitPalette::kThumbBlock));
  p.end();
  picture.save(path, "JPG", 90);
}

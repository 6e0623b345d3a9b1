// Time of one rebuild of the camera-list tree against making the same
// number of nodes alone: 500 recorders of 16 channels each and a platform
// of 5000 channels (10 organisations, 50 recorders), rebuilt over the
// previous tree so that expansion and checks are carried over.
//
//   camera_tree_bench [--devices 500] [--channels 16] [--vms-channels 5000] [--runs 5]
//
// Prints "tree_rebuild nodes=<n> ms=<t>", "node_construction nodes=<n> ms=<t>"
// and "ratio rebuild/nodes=<r>".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/devices/zq_camera_tree.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/system/zq_channel_info_manger.h"
#include "app/system/zq_in_vms_managers.h"

namespace {

using Device = std::shared_ptr<ZQDeviceInfoBean>;

Device makeDevice(int64_t rowid, int32_t dvrType) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->rowid = rowid;
  row->deviceName = "device " + std::to_string(rowid);
  d->setLocalDeviceInfo(row);
  d->setDVRType(dvrType);
  d->setSdkType("SDK3");
  static int handle = 0;
  d->setUserId1(&handle);
  if (dvrType == 2) d->setUserId2(&handle);
  return d;
}

void fillPlatform(const Device &p, int channels) {
  const std::string id = p->deviceId();
  constexpr int kOrgs = 10, kRecorders = 50;
  for (int o = 1; o <= kOrgs; ++o) {
    auto r = std::make_shared<ZQInVmsOrganizationBean>();
    r->setVmsDeviceId(id);
    r->setOrgId(o);
    r->setParentOrgId(o == 1 ? 0 : 1);
    r->setOrgName("org " + std::to_string(o));
    ZQInVmsOrganizationInfoBeanManager::sharedInstance().addInVmsOrganization(r);
  }
  for (int d = 1; d <= kRecorders; ++d) {
    auto r = std::make_shared<ZQInVmsDeviceInfoBean>();
    r->setVmsDeviceId(id);
    r->setDevId(d);
    r->setOrgId(1 + d % kOrgs);
    r->setDevType(1);
    r->setDevName("nvr " + std::to_string(d));
    r->setDevStat(1);
    ZQInVmsDeviceInfoManager::sharedInstance().addInVmsDevice(r);
  }
  for (int c = 1; c <= channels; ++c) {
    auto r = std::make_shared<ZQInVmsChannelInfoBean>();
    r->setVmsDeviceId(id);
    r->setChlId(c);
    r->setDevId(1 + c % kRecorders);
    r->setChlName("channel " + std::to_string(c));
    r->setPermission(-1);
    r->setChlStat(1);
    ZQInVmsChannelInfoManager::sharedInstance().addInVmsChannel(r);
  }
}

size_t countNodes(const RADataObject::Nodes &nodes) {
  size_t n = nodes.size();
  for (const auto &node : nodes) n += countNodes(node->children);
  return n;
}

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main(int argc, char **argv) {
  int devices = 500, channels = 16, vmsChannels = 5000, runs = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    const int v = std::atoi(argv[i + 1]);
    if (a == "--devices") devices = v;
    if (a == "--channels") channels = v;
    if (a == "--vms-channels") vmsChannels = v;
    if (a == "--runs") runs = v;
  }
  if (devices < 0 || channels < 0 || vmsChannels < 0 || runs <= 0) {
    std::fprintf(stderr,
                 "usage: camera_tree_bench [--devices N] [--channels N] "
                 "[--vms-channels N] [--runs N]\n");
    return 2;
  }
  ZQPublicUtil::storage().networkStatus = 2;
  ZQChannelInfoManger store;
  ZQChannelInfoManger::setShareInstance(&store);
  std::vector<Device> list;
  for (int d = 0; d < devices; ++d) {
    Device device = makeDevice(d + 1, 1);
    for (int c = 1; c <= channels; ++c) {
      auto ch = std::make_shared<ZQChannelInfoBean>();
      ch->setDeviceId(device->deviceId());
      ch->channelDetailInfo()->setChannelIndex(c);
      ch->channelDetailInfo()->setChannelName("channel " + std::to_string(c));
      ch->channelDetailInfo()->setDVRType(1);
      ch->channelDetailInfo()->setStatusCode(1);
      ch->setPermission(-1);
      store.addOrUpdateChannelInfo(ch);
    }
    list.push_back(device);
  }
  Device platform = makeDevice(devices + 1, 2);
  fillPlatform(platform, vmsChannels);
  list.push_back(platform);

  ZQCameraTreeSources sources;
  sources.devices = [&] { return list; };
  ZQCameraTree tree(sources);
  tree.cameraListMode = ZQCameraPickCount::Several;
  tree.constructDeviceTreesMainWithKeyWord("");  // the tree the rebuilds replace
  for (const auto &root : tree.allRootDatasArray) root->expand = true;
  const size_t nodes = countNodes(tree.allRootDatasArray);

  double rebuild = 0, plain = 0;
  for (int r = 0; r < runs; ++r) {
    auto start = std::chrono::steady_clock::now();
    tree.constructDeviceTreesMainWithKeyWord("");
    tree.reselectedTreeViewCellButton();
    rebuild += msSince(start);
    start = std::chrono::steady_clock::now();
    RADataObject::Nodes roots;
    size_t made = 0;
    while (made < nodes) {
      auto root =
          RADataObject::dataObjectWithName("device", "", RADataObject::kCellDevice,
                                           RADataObject::kDeviceRecorder, "id", false, "", "");
      ++made;
      for (int c = 0; c < channels && made < nodes; ++c, ++made)
        root->addChild(RADataObject::dataObjectWithName("channel", "", RADataObject::kCellChannel,
                                                        RADataObject::kDeviceChannel, "id", false,
                                                        "", ""));
      roots.push_back(root);
    }
    plain += msSince(start);
  }
  rebuild /= runs;
  plain /= runs;
  std::printf("tree_rebuild nodes=%zu ms=%.2f\n", nodes, rebuild);
  std::printf("node_construction nodes=%zu ms=%.2f\n", nodes, plain);
  std::printf("ratio rebuild/nodes=%.2f\n", plain > 0 ? rebuild / plain : 0.0);
  ZQChannelInfoManger::setShareInstance(nullptr);
  return 0;
}

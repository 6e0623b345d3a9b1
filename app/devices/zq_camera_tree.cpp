/*
 * Keeps two sets of roots, one for the full tree and one for keyword results, and lets
 * searchKeyWord decide which set the accessors use. A rebuild goes from a builder through
 * installDeviceTrees, which carries expansion and checks over from the earlier roots before it
 * filters. Taps change the nodes, and then the check lists are collected again for the root
 * concerned. The refresh class at the end only decides when a rebuild may run.
 */
#include "app/devices/zq_camera_tree.h"

#include <algorithm>

#include "app/device_manager/zq_device_info_manager.h"
#include "platform/foundation/main_queue.h"

namespace {

void expandSubtree(const RADataObject::Node &node) {
  node->expand = true;
  for (const auto &child : node->children) expandSubtree(child);
}

}  // namespace

ZQCameraTree::ZQCameraTree(ZQCameraTreeSources s) : sources(std::move(s)) {}

const ZQCameraTree::Nodes &ZQCameraTree::getTreeRootDatas() const {
  return isSearchModel() ? searchResultRootDatasArray : allRootDatasArray;
}

ZQCameraTree::Dict &ZQCameraTree::getTreeRootDatasDict() {
  return isSearchModel() ? searchResultRootDatasDict : allRootDatasDict;
}

// Looks in the set that belongs to the current mode and returns null for an unknown id, without
// adding an entry.
ZQCameraTree::Node ZQCameraTree::getDataObjWithDeviceId(const std::string &deviceId) {
  Dict &dict = getTreeRootDatasDict();
  const auto it = dict.find(deviceId);
  return it == dict.end() ? nullptr : it->second;
}

ZQCameraTreeBuilder ZQCameraTree::builder(const std::string &keyword) const {
  // Copies just the fields part of the tree, so a build on another thread does not read the live
  // object.
  ZQCameraTreeFields fields = *this;
  fields.searchKeyWord = keyword;
  return ZQCameraTreeBuilder(fields, sources);
}

void ZQCameraTree::constructDeviceTreesMainWithKeyWord(const std::string &keyword) {
  ZQCameraTreeBuilder b = builder(keyword);
  Nodes roots = b.constructDeviceTrees();
  installDeviceTrees(std::move(roots), b, keyword);
}

void ZQCameraTree::installDeviceTrees(Nodes roots, const ZQCameraTreeBuilder &built,
                                      const std::string &keyword) {
  // The keyword has to be stored first, because isSearchModel and the choice of dictionary below
  // depend on it.
  searchKeyWord = keyword;
  hasDevice = built.hasDevice;
  hasVmsDevice = built.hasVmsDevice;
  // Once set, the flag survives later rebuilds whose builder did not set it.
  hasExpand = hasExpand || built.hasExpand;
  // Runs before the filter, which opens roots with matching children. The other way round, the old
  // expansion state would overwrite that.
  saveSelectedAndExpendStatusForDeviceTrees(roots);
  if (isSearchModel())
    searchResultRootDatasArray = filiterSearchKeyWordData(roots);
  else
    allRootDatasArray = std::move(roots);
}

// ------------------------------------------------------------ carry-over

void ZQCameraTree::saveSelectedAndExpendStatusForDeviceTrees(const Nodes &roots) {
  // Entries are replaced but not removed here, so a root missing from one rebuild finds its
  // earlier state when it returns.
  Dict &dict = getTreeRootDatasDict();
  for (const Node &root : roots) {
    const auto it = dict.find(root->deviceId);
    if (it != dict.end() && it->second) {
      const Node &old = it->second;
      root->expand = old->expand;
      root->setSelected(old->selected);
      // A root built without children takes over the old ones, so the subtree does not vanish
      // while its channels are not available.
      if (!root->hasChild()) root->children = old->children;
      setAllChilrenExpandAndSelected(root, old);
    } else if (expandsNewRoots) {
      expandSubtree(root);
    }
    // Replaced last, since `old` above refers to this very map entry.
    dict[root->deviceId] = root;
  }
}

void ZQCameraTree::setAllChilrenExpandAndSelected(const Node &fresh, const Node &old) {
  // Equal pointers occur where a childless node has just taken over the old children; those
  // already carry their state.
  if (!fresh || !old || !old->hasChild() || fresh == old) return;
  // An index by identity keeps this linear in the children.
  std::map<std::pair<uint64_t, int32_t>, std::vector<Node>> byId;
  // The kind keeps id ranges apart: organization 7 becomes (1, 7) and channel 7 becomes (0, 7), so
  // they never share a bucket.
  auto key = [](const RADataObject &n) {
    const int32_t id = n.cellType == RADataObject::kCellOrganization ? n.selfOrgId
                       : n.cellType == RADataObject::kCellVmsDevice  ? n.selfDeviceId
                                                                     : n.chlId;
    const uint64_t kind = n.cellType == RADataObject::kCellOrganization ? 1
                          : n.cellType == RADataObject::kCellVmsDevice  ? 2
                                                                        : 0;
    return std::make_pair(kind, id);
  };
  for (const Node &child : fresh->children) byId[key(*child)].push_back(child);
  for (const Node &oldChild : old->children) {
    const auto it = byId.find(key(*oldChild));
    if (it == byId.end()) continue;
    for (const Node &child : it->second) {
      // The key only narrows the candidates. Both nodes must accept each other before any state is
      // copied.
      if (!child->isSameObject(*oldChild) || !oldChild->isSameObject(*child)) continue;
      child->expand = oldChild->expand;
      child->setSelected(oldChild->selected);
      if (!child->hasChild()) child->children = oldChild->children;
      setAllChilrenExpandAndSelected(child, oldChild);
    }
  }
}

ZQCameraTree::Nodes ZQCameraTree::filiterSearchKeyWordData(const Nodes &roots) const {
  if (!isSearchModel()) return roots;
  Nodes kept;
  for (const Node &root : roots) {
    // A root that matches keeps its whole subtree; filiterChildren is asked only for the others,
    // and those are opened so that the matches show.
    if (root->containKeyword) {
      kept.push_back(root);
    } else if (root->filiterChildren()) {
      root->expand = true;
      kept.push_back(root);
    }
  }
  return kept;
}

// ------------------------------------------------------------ check lists

void ZQCameraTree::replaceCheckEntries(const Node &root) {
  if (!root) return;
  const bool favorites = root->cellType == RADataObject::kCellFavorites ||
                         root->cellType == RADataObject::kCellFavoriteChannel;
  Nodes &list = favorites ? checkFavoritesArray : checkBoxArray;
  // Works because the nodes below a root carry the root's deviceId, favourite channels included,
  // whose id is the group name. Erasing before appending prevents duplicates and moves the root's
  // entries to the end.
  std::erase_if(list, [&](const Node &n) { return n->deviceId == root->deviceId; });
  const Nodes found = root->querySubDatasWithType(favorites ? RADataObject::kQuerySelFavChls
                                                            : RADataObject::kQuerySelChls);
  list.insert(list.end(), found.begin(), found.end());
}

void ZQCameraTree::reselectedTreeViewCellButton() {
  // Only the roots on display are collected again. Entries of roots outside a search result stay
  // in the lists.
  for (const Node &root : getTreeRootDatas()) {
    root->calcChildrenSelectedStutas();
    replaceCheckEntries(root);
  }
}

ZQCameraTree::TapOutcome ZQCameraTree::buttonSelected(const Node &node, bool buttonState) {
  TapOutcome out;
  if (!node) return out;
  out.handled = true;
  ZQDeviceInfoManager &manager = ZQDeviceInfoManager::sharedInstance();
  if (const Device device = manager.deviceInfoByDeviceId(node->deviceId);
      device && !device->isDeviceSDKLoggedIn())
    manager.reloadDeviceAndChannelList(device, false);
  // Each tap on a device root flips its membership: the first adds it, the second takes it out
  // again.
  if (node->cellType == RADataObject::kCellDevice && !node->isSelectedInFavorites) {
    const auto it = std::find(selectDeviceList.begin(), selectDeviceList.end(), node);
    if (it != selectDeviceList.end())
      selectDeviceList.erase(it);
    else
      selectDeviceList.push_back(node);
  }
  const Nodes channels = node->querySubDatasWithType(RADataObject::kQueryChls);
  size_t online = 0, onlineChecked = 0, offlineChecked = 0;
  for (const Node &c : channels) {
    if (c->onLine) {
      ++online;
      if (c->selected) ++onlineChecked;
    } else if (c->selected) {
      ++offlineChecked;
    }
  }
  // With 3 channels online and 1 of them checked, the tap checks the online ones whatever the
  // button shows. Once all 3 are checked, or an offline one is, the button state applies to the
  // whole subtree.
  if (!channels.empty() && offlineChecked == 0 && onlineChecked != online)
    node->selectOnlineRADataTree(true);
  else
    node->selectRADataTree(buttonState);
  if (node->cellType == RADataObject::kCellFavorites ||
      node->cellType == RADataObject::kCellFavoriteChannel) {
    if (const Node root = getDataObjWithDeviceId(node->deviceId)) {
      root->calcChildrenSelectedStutas();
      replaceCheckEntries(root);
    }
    // Favourite taps end here, so the playback limit below does not apply to them.
    return out;
  }
  // A node without channels has nothing to play and does not stay checked.
  if (channels.empty()) node->selectRADataTree(false);
  const Node root = getDataObjWithDeviceId(node->deviceId);
  if (root) {
    root->calcChildrenSelectedStutas();
    replaceCheckEntries(root);
  }
  // Tested after the tap has taken effect: 3 channels checked elsewhere plus 2 under this node
  // make 5, so this node's channels are unchecked and the list returns to 3.
  if (cameraListTypeMode == ZQCameraListPurpose::Playback &&
      checkBoxArray.size() > kMaxPlaybackChannels) {
    out.playbackLimitExceeded = true;
    node->selectRADataTree(false);
    node->calcChildrenSelectedStutas();
    if (root) root->calcChildrenSelectedStutas();
    const Nodes undone = node->querySubDatasWithType(RADataObject::kQueryUnSelChls);
    std::erase_if(checkBoxArray, [&](const Node &n) {
      return std::find(undone.begin(), undone.end(), n) != undone.end();
    });
  }
  return out;
}

ZQCameraTree::EmptyState ZQCameraTree::emptyState() const {
  EmptyState s;
  // The alarm filter shows neither hint, even when its tree is empty.
  if (cameraListTypeMode == ZQCameraListPurpose::AlarmFilter || !getTreeRootDatas().empty())
    return s;
  if (isSearchModel())
    s.noDataLabel = true;
  else
    s.picture = true;
  return s;
}

const char *ZQCameraTree::emptyListText() const {
  return cameraListTypeMode == ZQCameraListPurpose::RemoteConfig ? "当前无设备" : "您还未添加设备";
}

// ---------------------------------------------------------------- refresh

ZQCameraTreeRefresh::ZQCameraTreeRefresh() = default;
ZQCameraTreeRefresh::~ZQCameraTreeRefresh() = default;

void ZQCameraTreeRefresh::handleReloadNotification() {
  // The first event starts the delay, and later ones are dropped until the reload is over, since
  // that rebuild covers them too.
  if (isReloading) return;
  isReloading = true;
  // The timer can fire after this object is destroyed. The weak pointer to life_ expires with it
  // and keeps the call from touching `this`.
  platform::mainQueue()->after(kDelaySeconds, [this, life = std::weak_ptr<int>(life_)] {
    if (life.lock()) fire();
  });
}

void ZQCameraTreeRefresh::fire() {
  if (isDragging) {
    // isReloading stays set, so events during the drag add nothing; the one noted here is made
    // good when the tree comes to rest.
    hasReloadNotification = true;
    return;
  }
  if (searching && searching()) {
    isReloading = false;
    return;
  }
  // After reload() the flag stays set until reloadDone(), without which no later event would get
  // through.
  if (reload)
    reload();
  else
    isReloading = false;
}

void ZQCameraTreeRefresh::scrollViewWillBeginDragging() { isDragging = true; }

void ZQCameraTreeRefresh::scrollViewDidEndDragging(bool willDecelerate) {
  // With momentum left the tree is still moving, so the drag counts as going on until the
  // deceleration ends.
  if (!willDecelerate) cameToRest();
}

void ZQCameraTreeRefresh::scrollViewDidEndDecelerating() { cameToRest(); }

void ZQCameraTreeRefresh::cameToRest() {
  isDragging = false;
  if (!hasReloadNotification) return;
  hasReloadNotification = false;
  if (reload)
    reload();
  else
    isReloading = false;
}

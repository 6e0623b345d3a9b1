#include "app/devices/ra_data_object.h"

#include <algorithm>
#include <unordered_set>

RADataObject::Node RADataObject::dataObjectWithName(
    const std::string &name, const std::string &serialNumber, uint64_t cellType,
    uint64_t deviceType, const std::string &deviceId, bool isSupportAlarmSetting,
    const std::string &keepLivingState, const std::string &camerThumbImageFile) {
  auto node = std::make_shared<RADataObject>();
  node->name = name;
  node->serialNumber = serialNumber;
  node->cellType = cellType;
  node->deviceType = deviceType;
  node->deviceId = deviceId;
  node->isSupportAlarmSetting = isSupportAlarmSetting;
  node->keepLivingState = keepLivingState;
  node->camerThumbImageFile = camerThumbImageFile;
  return node;
}

// Children are a value: whoever copied the list keeps the old one, so the
// list changes in place.
void RADataObject::addChild(const Node &child) {
  if (child) children.push_back(child);
}

void RADataObject::removeChild(const Node &child) { std::erase(children, child); }

// ----------------------------------------------------------------- checks

void RADataObject::setSelected(bool value) {
  if (selected == value) return;
  selected = value;
  if (!isCustomOrgRaChl) return;
  for (const Node &copy : allCustomOrgRaChls()) copy->selected = value;
}

void RADataObject::selectRADataTree(bool value) {
  setSelected(value);
  for (const Node &child : children) child->selectRADataTree(value);
}

void RADataObject::selectOnlineRADataTree(bool value) {
  setSelected(value);
  for (const Node &child : children)
    if (child->onLine) child->selectOnlineRADataTree(value);
}

void RADataObject::selectSomeRADataTree() {
  for (const Node &child : children) child->selectRADataTree(child->selected);
}

uint64_t RADataObject::calcChildrenSelectedStutas() {
  if (children.empty()) {
    childSelected = selected ? kSelectedAll : kSelectedNone;
    return childSelected;
  }
  uint64_t all = 0;
  for (const Node &child : children) all |= child->calcChildrenSelectedStutas();
  if (all == kSelectedAll) {
    setSelected(true);
    childSelected = kSelectedAll;
  } else {
    setSelected(false);
    childSelected = all == kSelectedNone ? kSelectedNone : kSelectedSome;
  }
  return childSelected;
}

void RADataObject::cameraListModeSingle(bool value) {
  single = value;
  for (const Node &child : children) child->cameraListModeSingle(value);
}

void RADataObject::cameraListModeFavorite(bool value) {
  isFavoriteListMode = value;
  for (const Node &child : children) child->cameraListModeFavorite(value);
}

void RADataObject::cameraListModeRemoteConfig(bool value) {
  isRemoteConfigListMode = value;
  for (const Node &child : children) child->cameraListModeRemoteConfig(value);
}

void RADataObject::cameraListModeAlarmFilter(bool value) {
  isAlarmFilterListMode = value;
  for (const Node &child : children) child->cameraListModeAlarmFilter(value);
}

// ---------------------------------------------------------------- queries

// `take` answers 0 (not of the kind: descend), 1 (of the kind, taken) or 2
// (of the kind, not taken); nothing below a node of the kind is visited.
template <class Take>
void RADataObject::collect(Nodes &out, const Take &take) {
  const int verdict = take(*this);
  if (verdict == 1) out.push_back(shared_from_this());
  if (verdict != 0) return;
  for (const Node &child : children) child->collect(out, take);
}

RADataObject::Nodes RADataObject::dedupeCustomOrgCopies(Nodes found) {
  std::vector<RADataObject *> marked;
  for (;;) {
    auto first = std::find_if(found.begin(), found.end(), [](const Node &n) {
      return n->isCustomOrgRaChl && !n->isFilitedDuplicate;
    });
    if (first == found.end()) break;
    RADataObject &keep = **first;
    const Nodes copies = keep.allCustomOrgRaChls();
    std::unordered_set<const RADataObject *> drop;
    for (const Node &c : copies) drop.insert(c.get());
    std::erase_if(found, [&](const Node &n) { return drop.count(n.get()) != 0; });
    keep.isFilitedDuplicate = true;
    marked.push_back(&keep);
  }
  for (RADataObject *n : marked) n->isFilitedDuplicate = false;
  return found;
}

RADataObject::Nodes RADataObject::querySubDatasWithType(uint64_t type) {
  Nodes found;
  switch (type) {
    case kQueryChls: found = queryChls(); break;
    case kQueryUnSelChls: found = queryUnSelChls(); break;
    case kQuerySelChls: found = querySelChls(); break;
    case kQuerySelFavChls: found = querySelFavChls(); break;
    case kQueryNvrDevsInVms: found = queryNvrDevsInVms(); break;
    case kQuerySelNvrDevsInVms: found = querySelNvrDevsInVms(); break;
    case kQueryIpcDevsInVms: found = queryIpcDevsInVms(); break;
    default: return {};
  }
  return dedupeCustomOrgCopies(std::move(found));
}

RADataObject::Nodes RADataObject::queryChls() {
  Nodes out;
  collect(out, [](const RADataObject &n) {
    if (n.cellType != kCellChannel) return 0;
    return n.isFavoriteListMode && n.isSelectedInFavorites ? 2 : 1;
  });
  return out;
}

RADataObject::Nodes RADataObject::queryUnSelChls() {
  Nodes out;
  collect(out, [](const RADataObject &n) {
    if (n.cellType != kCellChannel) return 0;
    return n.selected ? 2 : 1;
  });
  return out;
}

RADataObject::Nodes RADataObject::querySelChls() {
  Nodes out;
  collect(out, [](const RADataObject &n) {
    if (n.cellType != kCellChannel) return 0;
    return n.selected && !(n.isFavoriteListMode && n.isSelectedInFavorites) ? 1 : 2;
  });
  return out;
}

RADataObject::Nodes RADataObject::querySelFavChls() {
  Nodes out;
  collect(out, [](const RADataObject &n) {
    if (n.cellType != kCellFavoriteChannel) return 0;
    return n.selected ? 1 : 2;
  });
  return out;
}

RADataObject::Nodes RADataObject::queryNvrDevsInVms() {
  Nodes out;
  collect(out, [](const RADataObject &n) { return n.cellType == kCellVmsDevice ? 1 : 0; });
  return out;
}

RADataObject::Nodes RADataObject::querySelNvrDevsInVms() {
  Nodes out;
  collect(out, [](const RADataObject &n) {
    if (n.cellType != kCellVmsDevice) return 0;
    return n.selected ? 1 : 2;
  });
  return out;
}

RADataObject::Nodes RADataObject::queryIpcDevsInVms() {
  Nodes out;
  collect(out, [](const RADataObject &n) { return n.isVmsUnderIPC ? 1 : 0; });
  return out;
}

// -------------------------------------------------------------- identity

bool RADataObject::isSameObject(const RADataObject &other) const {
  if (deviceId != other.deviceId) return false;
  switch (cellType) {
    case kCellOrganization: return selfOrgId == other.selfOrgId;
    case kCellVmsDevice: return selfDeviceId == other.selfDeviceId;
    default: return chlId == other.chlId;
  }
}

void RADataObject::copyDataObject(const RADataObject &o) {
  name = o.name;
  serialNumber = o.serialNumber;
  children = o.children;
  deviceId = o.deviceId;
  orgId = o.orgId;
  selfDeviceId = o.selfDeviceId;
  selfOrgId = o.selfOrgId;
  chlId = o.chlId;
  cellType = o.cellType;
  deviceType = o.deviceType;
  deviceNetType = o.deviceNetType;
  childSelected = o.childSelected;
  level = o.level;
  onLine = o.onLine;
  single = o.single;
  isSelectedInFavorites = o.isSelectedInFavorites;
  isFavoriteListMode = o.isFavoriteListMode;
  isRemoteConfigListMode = o.isRemoteConfigListMode;
  isAlarmFilterListMode = o.isAlarmFilterListMode;
  isAcceptPush = o.isAcceptPush;
  isSupportAlarmSetting = o.isSupportAlarmSetting;
  keepLivingState = o.keepLivingState;
  camerThumbImageFile = o.camerThumbImageFile;
  containKeyword = o.containKeyword;
  favortiesChannelName = o.favortiesChannelName;
  isLiving = o.isLiving;
  isVmsUnderIPC = o.isVmsUnderIPC;
  isDemoData = o.isDemoData;
}

bool RADataObject::filiterChildren() {
  if (containKeyword) return true;
  Nodes kept;
  for (const Node &child : children) {
    if (child->containKeyword) {
      kept.push_back(child);
    } else if (child->hasChild() && child->filiterChildren()) {
      child->expand = true;
      kept.push_back(child);
    }
  }
  children = std::move(kept);
  return !children.empty();
}

// ------------------------------------------------------------------ ring

RADataObject::Nodes RADataObject::allCustomOrgRaChls() const {
  Nodes out;
  Node n = customOrgRaChlNext.lock();
  // A broken ring (a copy gone) ends the walk instead of looping.
  std::unordered_set<const RADataObject *> seen{this};
  while (n && seen.insert(n.get()).second) {
    out.push_back(n);
    n = n->customOrgRaChlNext.lock();
  }
  return out;
}

void RADataObject::makeCustomOrgRing() {
  isCustomOrgRaChl = true;
  customOrgRaChlNext = weak_from_this();
  customOrgRaChlHead = weak_from_this();
}

void RADataObject::insertIntoCustomOrgRing(const Node &copy) {
  if (!copy) return;
  Node next = customOrgRaChlNext.lock();
  if (!next) next = shared_from_this();
  copy->isCustomOrgRaChl = true;
  copy->customOrgRaChlHead = weak_from_this();
  copy->customOrgRaChlNext = next;
  next->customOrgRaChlHead = copy;
  customOrgRaChlNext = copy;
}

/*
 * Turns ticks in the device tree into reports to `delegate`, and marks device and channel records
 * to match. Loading the view copies the two handed-in lists into its own lists and then builds the
 * tree. After that each tick goes through buttonSelected(), which updates the nodes first,
 * recomputes the parents and only then reports, so the delegate sees settled states. The bulk
 * methods work on the same tree and device records but start from outside the tree, not from a
 * tapped button.
 */
#include "app/alarm/screens/zq_alarm_filter_device_view_controller.h"

#include <QResizeEvent>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/system/zq_channel_info_manger.h"
#include "app/system/zq_in_vms_managers.h"

ZQAlarmFilterDeviceViewController::ZQAlarmFilterDeviceViewController(QWidget *parent)
    : ZQCameraListViewController(parent) {
  setObjectName("ZQAlarmFilterDeviceViewController");
  cameraListMode = ZQCameraPickCount::Several;
}

std::vector<ZQAlarmFilterDeviceViewController::Channel>
ZQAlarmFilterDeviceViewController::getAlarmFilterSelectArrayWithChannel(const List *items) {
  // A null list gives an empty result. The loop runs over a snapshot, so it doesn't walk the live
  // list. One entry can both add its channel and mark its device.
  std::vector<Channel> out;
  if (!items) return out;
  for (const auto &i : items->snapshot()) {
    if (i->channelSelectInfo) out.push_back(i->channelSelectInfo);
    if (i->deviceSelectInfo && i->deviceSelectTpye == ZQAlarmFilterSelectInfo::kWholeDevice)
      i->deviceSelectInfo->setIsAlarmFilterDeviceSelected(true);
  }
  return out;
}

std::vector<std::shared_ptr<ZQInVmsDeviceInfoBean>>
ZQAlarmFilterDeviceViewController::getAlarmFilterSelectArrayWithVmsInNvr(const List *items) {
  std::vector<std::shared_ptr<ZQInVmsDeviceInfoBean>> out;
  if (!items) return out;
  for (const auto &i : items->snapshot())
    if (i->vmsDeviceInfoBean && i->deviceSelectTpye == ZQAlarmFilterSelectInfo::kVmsRecorder)
      out.push_back(i->vmsDeviceInfoBean);
  return out;
}

// The lists are read once, here, so changing `electedArray` later has no effect on the loaded
// panel. The mode and both lists are set before constructDeviceTreesMainWithKeyWord() builds the
// tree, and the tree is placed and shown before it is reloaded.
void ZQAlarmFilterDeviceViewController::viewDidLoad() {
  ZQCameraListViewController::viewDidLoad();
  cameraListTypeMode = ZQCameraListPurpose::AlarmFilter;
  alarmFilterList = getAlarmFilterSelectArrayWithChannel(electedArray);
  alarmFilterVmsToNvrList = getAlarmFilterSelectArrayWithVmsInNvr(vmsInNvrelectedArray);
  constructDeviceTreesMainWithKeyWord("");
  treeView()->setGeometry(rect());
  treeView()->show();
  reloadTreeViewWithAnimationDisabled();
}

void ZQAlarmFilterDeviceViewController::resizeEvent(QResizeEvent *event) {
  ZQCameraListViewController::resizeEvent(event);
  // A resize can arrive before the view has loaded; viewDidLoad() then sets the geometry itself.
  if (isViewLoaded()) treeView()->setGeometry(rect());
}

ZQAlarmFilterDeviceViewController::Channel ZQAlarmFilterDeviceViewController::markedChannel(
    const Node &node, int64_t &type) const {
  Channel channel =
      ZQChannelInfoManger::shareInstance()->channelInfoWithDeviceId(node->deviceId, node->chlId);
  // `type` is written before the null check, so the caller gets it even when no channel record is
  // found and the result is null.
  type = node->isVmsUnderIPC ? ZQAlarmFilterSelectInfo::kVmsCameraChannel
                             : ZQAlarmFilterSelectInfo::kChannel;
  if (!channel) return nullptr;
  channel->setIsVmsUnderIPC(node->isVmsUnderIPC);
  // The parent id is written just for a platform camera; for other channels the flag is set to
  // false and the id is left as it was.
  if (node->isVmsUnderIPC) channel->setVmsUnderDevid(node->selfDeviceId);
  return channel;
}

void ZQAlarmFilterDeviceViewController::buttonSelected(QAbstractButton *button) {
  RATableViewCell *cell = nullptr;
  // The button may sit several widgets deep, so the parents are climbed until a cell turns up. The
  // cell holds its node weakly: a button outside a cell, or a cell whose node is gone, ends the
  // call with nothing changed.
  for (QWidget *w = button; w && !cell; w = w->parentWidget())
    cell = dynamic_cast<RATableViewCell *>(w);
  const Node node = cell ? cell->data.lock() : nullptr;
  if (!node) return;
  // The rows are collected before the tick, but they are shared nodes, so `selected` read from
  // them further down is the new state.
  const Nodes channelNodes = node->querySubDatasWithType(RADataObject::kQueryChls);
  node->selectRADataTree(button->isChecked());
  for (const Node &root : getTreeRootDatas()) {
    root->calcChildrenSelectedStutas();
    replaceCheckEntries(root);
  }
  // The device's own node is recomputed as well, because `childSelected` is read from it below to
  // choose which reports to send.
  const Node deviceNode = getDataObjWithDeviceId(node->deviceId);
  if (deviceNode) {
    deviceNode->calcChildrenSelectedStutas();
    replaceCheckEntries(deviceNode);
  }
  const Device device = ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(node->deviceId);
  if (device && device->DVRType() == 2 && deviceNode) {
    std::vector<std::shared_ptr<ZQInVmsDeviceInfoBean>> recorders;
    // The full list of ticked recorders is sent after each tick, not just the change. An empty
    // list is sent too, which is how the delegate learns that the last one was unticked.
    for (const Node &r : deviceNode->querySubDatasWithType(RADataObject::kQuerySelNvrDevsInVms))
      if (auto rec = ZQInVmsDeviceInfoManager::sharedInstance().inVmsDeviceInfoBeanByVmsDeviceId(
              device->deviceId(), r->selfDeviceId))
        recorders.push_back(rec);
    if (delegate)
      delegate->selectVmsDeviceInfoWithArray(recorders, device,
                                             ZQAlarmFilterSelectInfo::kVmsRecorder);
  }
  // Three cases follow. A channel row reports itself and then its device. Another row that leaves
  // the device partly ticked reports each channel it holds and then the device: with 4 channel
  // rows found, that is up to four channel reports and one device report. Any other state reports
  // the device alone, with 0 as the last argument instead of 1.
  const uint64_t state = deviceNode ? deviceNode->childSelected : RADataObject::kSelectedNone;
  if (node->cellType == RADataObject::kCellChannel) {
    int64_t type = 0;
    if (const Channel channel = markedChannel(node, type); channel && delegate)
      delegate->selectChannelInfo(channel, node->selected, type);
    if (delegate && device) delegate->selectDevicelInfo(device, state, 1);
  } else if (state == RADataObject::kSelectedSome) {
    for (const Node &c : channelNodes) {
      if (c->cellType != RADataObject::kCellChannel) continue;
      int64_t type = 0;
      if (const Channel channel = markedChannel(c, type); channel && delegate)
        delegate->selectChannelInfo(channel, c->selected, type);
    }
    if (delegate && device) delegate->selectDevicelInfo(device, RADataObject::kSelectedSome, 1);
  } else if (delegate && device) {
    delegate->selectDevicelInfo(device, state, 0);
  }
  // One tick can change the boxes of parents and children, so the whole tree is redrawn, not just
  // the tapped row.
  treeView()->reloadData();
}

// A tap anywhere on a channel row acts as a tap on its tick button. Only visible cells are
// searched, which is enough since the tapped row is on screen; rows of other types are ignored.
void ZQAlarmFilterDeviceViewController::treeViewDidSelectRowForItem(const Node &item) {
  if (!item || item->cellType != RADataObject::kCellChannel) return;
  for (auto *cell : treeView()->visibleCells()) {
    auto *row = dynamic_cast<RATableViewCell *>(cell);
    if (row && row->data.lock() == item && row->selectBtn) {
      row->additionButtonTapped(row->selectBtn);
      return;
    }
  }
}

bool ZQAlarmFilterDeviceViewController::isALlDeviceBeSelect() const {
  const Nodes &roots = getTreeRootDatas();
  // std::all_of is true for an empty range, so without this line an empty tree would count as
  // fully selected.
  if (roots.empty()) return false;
  return std::all_of(roots.begin(), roots.end(), [](const Node &n) { return n->selected; });
}

// Sets the devices' flags and the tree's nodes together, so a tree built later from the devices
// and the one on screen agree. It makes no delegate reports and doesn't call reloadTree() itself.
void ZQAlarmFilterDeviceViewController::selectAllDeviceList(bool select) {
  for (const auto &d : ZQDeviceInfoManager::sharedInstance().deviceInfoList.snapshot())
    d->setIsAlarmFilterDeviceSelected(select);
  for (const Node &root : getTreeRootDatas()) {
    root->selectRADataTree(select);
    root->calcChildrenSelectedStutas();
    replaceCheckEntries(root);
  }
}

// Does nothing unless DVRType() is 2. Without a tree node for the device it still reports, with an
// empty list; recorders that have no record are left out.
void ZQAlarmFilterDeviceViewController::inVmsInNvrDeviceWithDeviceInfo(const Device &device) {
  if (!device || device->DVRType() != 2) return;
  const Node root = getDataObjWithDeviceId(device->deviceId());
  std::vector<std::shared_ptr<ZQInVmsDeviceInfoBean>> recorders;
  if (root)
    for (const Node &r : root->querySubDatasWithType(RADataObject::kQueryNvrDevsInVms))
      if (auto rec = ZQInVmsDeviceInfoManager::sharedInstance().inVmsDeviceInfoBeanByVmsDeviceId(
              device->deviceId(), r->selfDeviceId))
        recorders.push_back(rec);
  if (delegate)
    delegate->selectVmsDeviceInfoWithArray(recorders, device,
                                           ZQAlarmFilterSelectInfo::kVmsRecorder);
}

// Sends no report: it only marks the channel records as platform cameras and stores the id they
// sit under, the same marks markedChannel() makes for a single node. Cameras without a record are
// skipped.
void ZQAlarmFilterDeviceViewController::inVmsInIPCDeviceWithDeviceInfo(const Device &device) {
  if (!device || device->DVRType() != 2) return;
  const Node root = getDataObjWithDeviceId(device->deviceId());
  if (!root) return;
  for (const Node &c : root->querySubDatasWithType(RADataObject::kQueryIpcDevsInVms)) {
    const Channel channel =
        ZQChannelInfoManger::shareInstance()->channelInfoWithDeviceId(c->deviceId, c->chlId);
    if (!channel) continue;
    channel->setIsVmsUnderIPC(true);
    channel->setVmsUnderDevid(c->selfDeviceId);
  }
}

void ZQAlarmFilterDeviceViewController::dismiss() {
  hide();
  // Deletion waits for the event loop, so this can be called while one of the panel's own handlers
  // is still running.
  deleteLater();
}

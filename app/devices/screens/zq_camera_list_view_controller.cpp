#include "app/devices/screens/zq_camera_list_view_controller.h"

#include <QResizeEvent>

#include "app/devices/zq_camera_list_model.h"
#include "app/device/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/system/zq_channel_info_manger.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace {

bool cameraListMatches(const std::string &text, const std::string &keyword) {
  return keyword.empty() || ZQStringExt::containsString(text, keyword, false, true);
}

uint64_t cameraListDeviceKind(const ZQDeviceInfoBean &device) {
  if (device.isDemoDevice()) return RADataObject::kDeviceRecorder;
  switch (device.DVRType()) {
    case 0: return RADataObject::kDeviceCamera;
    case 1: return RADataObject::kDeviceRecorder;
    case 2: return RADataObject::kDevicePlatform;
    default: return RADataObject::kDeviceUnknown;
  }
}

// A device shared with limited functions shows its channels in the playback
// picker only with the playback share right.
bool cameraListSharedWithoutRight(const ZQDeviceInfoBean &device, int mode) {
  if (mode != 1 || !device.isFuncShareDevice()) return false;
  const auto share = device.shareDeviceInfo();
  return !share || !share->shareInfoHasPermissType(4);
}

// Roots kept for a keyword: a device whose name matches with all its
// channels, else one with a matching channel, expanded, with those.
ZQCameraListViewController::Nodes cameraListFiltered(const ZQCameraListViewController::Nodes &roots,
                                                     const std::string &keyword) {
  if (keyword.empty()) return roots;
  ZQCameraListViewController::Nodes kept;
  for (const auto &root : roots) {
    if (root->containKeyword) {
      kept.push_back(root);
      continue;
    }
    std::vector<std::shared_ptr<RADataObject>> children;
    for (const auto &child : root->children)
      if (child->containKeyword) children.push_back(child);
    if (children.empty()) continue;
    root->children = children;
    root->expand = true;
    kept.push_back(root);
  }
  return kept;
}

}  // namespace

// ------------------------------------------------------------- stand-ins

ZQChooseAddDeviceTypeView::ZQChooseAddDeviceTypeView(QWidget *parent) : QWidget(parent) {
  setObjectName("chooseAddDeviceTypeView");
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  resize(150, 100);
  hide();
}

ZQCameraListTreeCell::ZQCameraListTreeCell()
    : platform::ui::TableViewCell(QString::fromLatin1(kReuseIdentifier)) {
  setAutoFillBackground(true);
  nameLabel = new QLabel(this);
  nameLabel->setObjectName("nameLabel");
  tickLabel = new QLabel(QString::fromUtf8("\u2713"), this);
  tickLabel->setObjectName("tickLabel");
  tickLabel->setAlignment(Qt::AlignCenter);
  QFont font = tickLabel->font();
  font.setPixelSize(18);
  tickLabel->setFont(font);
}

void ZQCameraListTreeCell::setupWithData(const std::shared_ptr<RADataObject> &node, int sideInset) {
  data = node;
  sideInset_ = sideInset;
  if (!node) return;
  const bool device = node->cellType != RADataObject::kCellChannel;
  QFont font = nameLabel->font();
  font.setPixelSize(device ? 16 : 15);
  font.setBold(device);
  nameLabel->setFont(font);
  nameLabel->setText(QString::fromStdString(node->name));
  QPalette p = nameLabel->palette();
  p.setColor(QPalette::WindowText, node->onLine ? QColor("#333333") : QColor("#999999"));
  nameLabel->setPalette(p);
  tickLabel->setVisible(node->selected);
  p = tickLabel->palette();
  p.setColor(QPalette::WindowText, QColor("#4d97e4"));
  tickLabel->setPalette(p);
  resizeEvent(nullptr);
}

void ZQCameraListTreeCell::resizeEvent(QResizeEvent *) {
  const int indent = sideInset_ + 15 + 24 * static_cast<int>(data ? data->level : 0);
  nameLabel->setGeometry(indent, 0, std::max(0, width() - indent - sideInset_ - 50), height());
  tickLabel->setGeometry(width() - sideInset_ - 44, 0, 30, height());
}

// ------------------------------------------------------------------ screen

ZQCameraListViewController::ZQCameraListViewController(QWidget *parent)
    : ZQBaseViewController(parent) {}

ZQCameraListViewController::~ZQCameraListViewController() { treeObservers_.clear(); }

void ZQCameraListViewController::initData() {
  ZQBaseViewController::initData();
  allRootDatasArray_.clear();
  searchResultRootDatasArray_.clear();
}

platform::ui::TableView *ZQCameraListViewController::treeView() {
  if (!treeView_) {
    treeView_ = new platform::ui::TableView(this);
    treeView_->setObjectName("treeView");
    treeView_->setFrameShape(QFrame::NoFrame);
    treeView_->setRowHeight(kTreeRowHeight);
    treeView_->setSeparatorColor(Qt::transparent);
    treeView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    treeView_->viewport()->setAutoFillBackground(true);
    QPalette p = treeView_->viewport()->palette();
    p.setColor(QPalette::Window, QColor::fromRgbF(0.97, 0.97, 0.97));
    treeView_->viewport()->setPalette(p);
    treeView_->registerCell(QString::fromLatin1(ZQCameraListTreeCell::kReuseIdentifier),
                            [] { return new ZQCameraListTreeCell; });
    treeView_->setDataSource(this);
    treeView_->setDelegate(this);
    treeView_->show();
  }
  return treeView_;
}

ZQChooseAddDeviceTypeView *ZQCameraListViewController::chooseAddDeviceTypeView() {
  if (!chooseAddDeviceTypeView_) chooseAddDeviceTypeView_ = new ZQChooseAddDeviceTypeView(this);
  return chooseAddDeviceTypeView_;
}

// --------------------------------------------------------------- builders

ZQCameraListViewController::TreeInputs ZQCameraListViewController::treeInputs(
    const std::string &keyword) const {
  return {cameraListTypeMode, recordingChannelList, keyword};
}

ZQCameraListViewController::Nodes ZQCameraListViewController::constructDeviceTrees(
    const TreeInputs &in) {
  Nodes roots;
  for (const Device &device : ZQDeviceInfoManager::sharedInstance().deviceInfoList.snapshot())
    if (Node root = constructDeviceTree(device, in)) roots.push_back(root);
  return roots;
}

ZQCameraListViewController::Node ZQCameraListViewController::constructDeviceTree(
    const Device &device, const TreeInputs &in) {
  if (!device) return nullptr;
  const std::string id = device->deviceId();
  Node root = RADataObject::dataObjectWithName(device->getDeviceName(), device->getserialNumber(),
                                               RADataObject::kCellDevice,
                                               cameraListDeviceKind(*device), id, false, "", "");
  root->onLine = device->isDemoDevice() || device->isShowDeviceOnLine();
  root->isDemoData = device->isDemoDevice();
  root->containKeyword = cameraListMatches(root->name, in.keyword);
  if (cameraListSharedWithoutRight(*device, in.cameraListTypeMode)) return root;
  // Recorders and platforms list a channel in the playback picker only with
  // the playback right; cameras and the demo every channel.
  const bool byRight = in.cameraListTypeMode == 1 && !device->isDemoDevice() &&
                       (device->DVRType() == 1 || device->DVRType() == 2);
  const int64_t network = ZQPublicUtil::storage().networkStatus;
  for (const Channel &channel :
       ZQChannelInfoManger::shareInstance()->channelInfoListByDeviceId(id)) {
    if (byRight && !channel->hasPermissonType(2)) continue;
    const auto detail = channel->channelDetailInfo();
    Node node = RADataObject::dataObjectWithName(
        detail->channelName(), root->serialNumber, RADataObject::kCellChannel,
        RADataObject::kDeviceChannel, id, false, "", detail->cameraThumFile());
    node->chlId = detail->channelIndex();
    node->isLiving =
        ZQCameraListModel::channelInfoInExistingChannelList(channel, in.recordingChannelList);
    node->selected = node->isLiving;
    node->onLine = root->isDemoData || (root->onLine && channel->isOnline(network));
    node->isDemoData = root->isDemoData;
    node->containKeyword = cameraListMatches(node->name, in.keyword);
    root->addChild(node);
  }
  return root;
}

// ------------------------------------------------------------ tree state

void ZQCameraListViewController::constructDeviceTreesMainWithKeyWord(const std::string &keyword) {
  installDeviceTrees(constructDeviceTrees(treeInputs(keyword)), keyword);
}

void ZQCameraListViewController::installDeviceTrees(Nodes roots, const std::string &keyword) {
  searchKeyWord = keyword;
  if (keyword.empty())
    allRootDatasArray_ = std::move(roots);
  else
    searchResultRootDatasArray_ = cameraListFiltered(roots, keyword);
}

const ZQCameraListViewController::Nodes &ZQCameraListViewController::getTreeRootDatas() const {
  return isSearchModel() ? searchResultRootDatasArray_ : allRootDatasArray_;
}

// The plain list has nothing to animate: every root is shown expanded.
void ZQCameraListViewController::reloadTreeViewWithAnimationDisabled() {
  rows_.clear();
  for (const Node &root : getTreeRootDatas()) {
    root->level = 0;
    rows_.push_back(root);
    for (const Node &child : root->children) {
      child->level = 1;
      rows_.push_back(child);
    }
  }
  treeView()->reloadData();
}

void ZQCameraListViewController::treeViewDidSelectRowForItem(const Node &) {}

int ZQCameraListViewController::numberOfRowsInSection(platform::ui::TableView *, int) {
  return static_cast<int>(rows_.size());
}

platform::ui::TableViewCell *ZQCameraListViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  auto *cell = static_cast<ZQCameraListTreeCell *>(
      table->dequeueReusableCell(QString::fromLatin1(ZQCameraListTreeCell::kReuseIdentifier)));
  if (indexPath.row >= 0 && indexPath.row < static_cast<int>(rows_.size()))
    cell->setupWithData(rows_[static_cast<size_t>(indexPath.row)], treeRowInset);
  return cell;
}

void ZQCameraListViewController::didSelectRowAtIndexPath(platform::ui::TableView *,
                                                         platform::ui::IndexPath indexPath) {
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(rows_.size())) return;
  // The row's node stays alive through the picker's action, whatever it
  // rebuilds.
  const Node item = rows_[static_cast<size_t>(indexPath.row)];
  treeViewDidSelectRowForItem(item);
}

// ------------------------------------------------------ life and notices

void ZQCameraListViewController::initListener() {
  ZQBaseViewController::initListener();
  for (const char *name :
       {zqnotice::kEventSdkDeviceLogin, zqnotice::kEventSdkExceptionCallBack,
        zqnotice::kEventNetworkStatusChanged, zqnotice::kEventDevicChannelUpdateSucceed}) {
    treeObservers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, [this, life = std::weak_ptr<int>(life_)](const platform::Notification &) {
          platform::mainQueue()->async([this, life] {
            if (life.lock()) handleReloadNotification();
          });
        }));
  }
}

void ZQCameraListViewController::handleReloadNotification() {
  if (isSearchModel()) return;
  constructDeviceTreesMainWithKeyWord(searchKeyWord);
  reloadTreeViewWithAnimationDisabled();
}

void ZQCameraListViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  const TreeInputs inputs = treeInputs(searchKeyWord);
  const std::weak_ptr<int> life = life_;
  platform::DispatchQueue::global(platform::QueuePriority::High)->async([this, life, inputs] {
    Nodes roots = constructDeviceTrees(inputs);
    platform::mainQueue()->async([this, life, inputs, roots = std::move(roots)]() mutable {
      if (!life.lock()) return;
      installDeviceTrees(std::move(roots), inputs.keyword);
      reloadTreeViewWithAnimationDisabled();
    });
  });
}

// The channel picker's set-up, start button, taps, hand-offs, search and
// back navigation.
#include "app/pickers/screens/zq_live_camera_list_view_controller.h"

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/foundation/zq_find_data.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_devices.h"
#include "app/kit/zq_screen_inputs_live.h"
#include "app/kit/zq_screen_inputs_playback.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/playback/camera_list/zq_camera_list_pieces.h"
#include "app/playback/zq_recordings_screen_camlist.h"
#include "app/system/qmtk_network_util.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"

namespace {

std::string pickerText(const char *key) { return platform::Localizer::localizedString(key); }

// Copies what the picker rules need out of the tree's nodes. Null nodes are skipped, so the result
// can be shorter than its input.
std::vector<zqdevices::ZQPickedNode> pickedNodes(const RADataObject::Nodes &nodes) {
  std::vector<zqdevices::ZQPickedNode> out;
  for (const RADataObject::Node &n : nodes)
    if (n) out.push_back({n->deviceId, n->favChlDevId, n->chlId, n->cellType});
  return out;
}

// Whether the network lets the app ask any device of these nodes: a LAN
// without a gateway still reaches the devices added by their address.
bool reachesAnyOf(std::initializer_list<const RADataObject::Nodes *> lists) {
  // A favourite channel names its device in `favChlDevId`, other nodes in `deviceId`. One
  // reachable device among them is enough, so a mixed choice is not refused because some of its
  // devices are out of reach.
  std::vector<std::string> ids;
  for (const RADataObject::Nodes *nodes : lists)
    for (const RADataObject::Node &n : *nodes)
      if (n) ids.push_back(n->favChlDevId.empty() ? n->deviceId : n->favChlDevId);
  return ZQDeviceInfoManager::sharedInstance().canReachAny(ids);
}

// A new search text rebuilds the tree; checks it would hide go. Every
// change of the text searches, one set from code too; a field of blanks
// is not empty.
class SearchHost : public ZQCameraListSearchPanel::Host {
 public:
  explicit SearchHost(ZQLiveCameraListViewController &screen) : s_(screen) {}
  void searchWithKeyword(const std::string &keyword) override {
    // The checks are emptied before the rebuild, so that no node of the old tree stays counted as
    // chosen while its row is gone.
    s_.checkBoxArray.clear();
    s_.checkFavoritesArray.clear();
    s_.constructDeviceTreesMainWithKeyWord(keyword);
    s_.reloadTreeViewWithAnimationDisabled();
    // The picker's own observer answers this notice by counting the checks again, which brings the
    // start button back in line with the emptied lists.
    platform::NotificationCenter::defaultCenter().post(zqnotice::kEventRefreshEnd, nullptr, {});
  }
  bool isLandscape() override { return s_.isLandScreen; }
  bool searchesTextSetFromCode() const override { return true; }
  bool blanksAreEmpty() const override { return false; }

 private:
  ZQLiveCameraListViewController &s_;
};

}  // namespace

ZQLiveCameraListViewController::ZQLiveCameraListViewController(QWidget *parent)
    : ZQCameraListViewController(parent) {
  setObjectName("ZQLiveCameraListViewController");
}

ZQLiveCameraListViewController::~ZQLiveCameraListViewController() = default;

// Only stores the opener's choices. It has to run before initViews(), which decides from them
// which head, bottom bar and playback options are built.
void ZQLiveCameraListViewController::openWith(const ZQLiveCameraListInput &input) {
  cameraListTypeMode = input.purpose;
  cameraListMode = input.count;
  setDelegateObject(input.delegate);
  startIndex = input.startIndex;
  isCollectionStatus = input.isCollectionStatus;
  livingChannelList = input.livingChannelList;
  recordingChannelList = input.recordingChannelList;
  existingChannelList = input.existingChannelList;
  currentFavorite = input.currentFavorite;
  addDeviceInfo = input.addDeviceInfo;
}

ZQLiveCameraListViewControllerDelegate *ZQLiveCameraListViewController::delegate() const {
  // Null when the object is gone or does not implement the interface, so each caller tests the
  // result before using it.
  return dynamic_cast<ZQLiveCameraListViewControllerDelegate *>(delegate_.data());
}

zqdevices::ZQLivePickerKind ZQLiveCameraListViewController::kind() const {
  // The purpose wins over the count: playback and new-device pickers have their own kind even if
  // one channel is asked for, and only the remaining pickers are split into several and single.
  if (isPlayback()) return zqdevices::ZQLivePickerKind::kPlayback;
  if (isNewDevice()) return zqdevices::ZQLivePickerKind::kNewDevice;
  return cameraListMode == ZQCameraPickCount::Several ? zqdevices::ZQLivePickerKind::kMultiple
                                                      : zqdevices::ZQLivePickerKind::kSingle;
}

// ------------------------------------------------------------- set-up

void ZQLiveCameraListViewController::initViews() {
  // The base comes first because it makes the tree that is moved into `containView` below.
  ZQCameraListViewController::initViews();
  buildHead_();
  containView = new QWidget(this);
  containView->setObjectName("containView");
  // Qt hides a widget when its parent changes, hence the show() that follows.
  treeView()->setParent(containView);
  treeView()->show();
  buildBottomBar_();
  if (isPlayback()) buildPlaybackOptions_();
  // The first layout goes by the status bar.
  isLandScreen = platform::ui::ScreenMetrics::isLandscape(
      platform::ui::ScreenMetrics::statusBarOrientation(this));
  layoutFor(isLandScreen);
}

void ZQLiveCameraListViewController::buildHead_() {
  ZQBaseNavigationBar *bar = installNavigationBar();
  titleLabel = bar->titleLabel;
  // Removes what the bar's back button was already connected to on this screen; otherwise one tap
  // would run that handler as well as the picker's own.
  disconnect(bar->backButton, nullptr, this, nullptr);
  connect(bar->backButton, &QPushButton::clicked, this, [this] { onNavigationBackButtonClick(); });
  rightBarButton = zqMakeCameraListAddButton(bar);
  connect(rightBarButton, &QPushButton::clicked, this, [this] { onRightBarButtonClick(); });
  searchPanel = std::make_unique<ZQCameraListSearchPanel>(bar, std::make_unique<SearchHost>(*this));
  // The panel is built for this kind too and merely hidden, so code that uses `searchPanel` needs
  // no separate case for it.
  if (isNewDevice()) {
    // The title of the scene stays; no search and no add button.
    searchPanel->bgView->hide();
    rightBarButton->hide();
    titleLabel->setText(localizedText("选择通道"));
    return;
  }
  titleLabel->hide();
}

void ZQLiveCameraListViewController::buildBottomBar_() {
  bottomBar = new QWidget(this);
  bottomBar->setObjectName("bottomBar");
  zq_live_layout::setViewColor(bottomBar, Qt::white);
  bottomBar->setAutoFillBackground(true);
  lineView = new QWidget(bottomBar);
  lineView->setObjectName("lineView");
  lineView->setAutoFillBackground(true);
  zq_live_layout::setViewColor(lineView, ZQKitStyle::colour(ZQKitPalette::kLineLight));
  startLiveButton = new QPushButton(bottomBar);
  startLiveButton->setObjectName("startLiveButton");
  startLiveButton->setFont(systemFontOfSize(16));
  connect(startLiveButton, &QPushButton::clicked, this, [this] { onStartLiveButtonClick(); });
  // A single picker is finished by tapping a row, so it needs no start button. The bar is still
  // created, only hidden, and the refreshes can set its text without asking for the kind.
  const bool hasBar = kind() != zqdevices::ZQLivePickerKind::kSingle;
  startLiveButton->setVisible(hasBar);
  lineView->setVisible(hasBar);
  bottomBar->setVisible(hasBar);
  // Playback shows the title with the opener's number of channels from the start, while live
  // begins with the plain words. Both stay disabled until the first refresh.
  const auto button = zqdevices::zqLivePickerStartButton(
      pickerText(isPlayback() ? "开始回放" : "开始实况"),
      static_cast<int64_t>(isPlayback() ? recordingChannelList.size() : 0));
  startLiveButton->setText(
      QString::fromStdString(isPlayback() ? button.title : pickerText("开始实况")));
  styleStartButton_(false);
}

// The colour and the enabled state are set together, so a faint title always means a button that
// takes no taps.
void ZQLiveCameraListViewController::styleStartButton_(bool enabled) {
  const QColor colour = enabled ? themeColorWithName("navigation.backgroundcolor.portrait")
                                : ZQKitStyle::colour(ZQKitPalette::kFaint);
  startLiveButton->setStyleSheet(
      ZQKitStyle::sheet(QString("QPushButton { border: none; background: $white; color: %1; }"))
          .arg(colour.name()));
  startLiveButton->setProperty("titleColor", colour.name());
  startLiveButton->setEnabled(enabled);
}

void ZQLiveCameraListViewController::initListener() {
  ZQCameraListViewController::initListener();
  // The notice can come while the picker is closing. The queued block holds the token weakly and
  // looks at it on the main thread before it uses `this`.
  const std::weak_ptr<int> life = pickerLife_;
  pickerObservers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kEventRefreshEnd, [this, life](const platform::Notification &) {
        // Posted from any thread; the count is the main thread's.
        platform::mainQueue()->async([this, life] {
          if (life.lock()) refreshStartLiveButtonWithClickButton();
        });
      }));
}

void ZQLiveCameraListViewController::loadData() {
  ZQCameraListViewController::loadData();
  // Comes after the base's loading so that the opener's channels have the last word in playback.
  if (isPlayback()) channelInfoList = recordingChannelList;
}

void ZQLiveCameraListViewController::viewDidLoad() {
  ZQCameraListViewController::viewDidLoad();
  // Makes the next refresh count the opener's channels again and not the check boxes.
  doOnce = false;
  zq_live_layout::setViewColor(containView, ZQKitStyle::colour(ZQKitPalette::kBackground));
  containView->setAutoFillBackground(true);
  layoutFor(isLandScreen);
}

void ZQLiveCameraListViewController::viewWillAppear(bool animated) {
  ZQCameraListViewController::viewWillAppear(animated);
  // Also runs on coming back from a pushed screen. By then the first count has been used up, so
  // the refresh goes by the boxes checked now.
  hasClicked = false;
  refreshStartLiveButtonWithClickButton();
}

// ------------------------------------------------------- start button

void ZQLiveCameraListViewController::refreshStartLiveButtonWithClickButton() {
  // The button is null until buildBottomBar_() has run, and a refresh may be asked for earlier.
  if (!startLiveButton) return;
  int64_t n = 0;
  // If the opener passes 3 live channels, the first call counts 3 whatever the boxes say and sets
  // `doOnce`. Each later call counts the checked nodes, so unchecking one of them changes the
  // title.
  if (!doOnce) {
    // Until the first tap the opener's panes are the choice.
    if (isPlayback()) hasClicked = false;
    n = static_cast<int64_t>(isPlayback() ? recordingChannelList.size() : livingChannelList.size());
    doOnce = true;
  } else {
    // Both lists go in together, since channels can be chosen directly or through favourites.
    n = zqdevices::zqLivePickerCheckedCount(pickedNodes(checkBoxArray),
                                            pickedNodes(checkFavoritesArray));
  }
  const auto button =
      zqdevices::zqLivePickerStartButton(pickerText(isPlayback() ? "开始回放" : "开始实况"), n);
  startLiveButton->setText(QString::fromStdString(button.title));
  styleStartButton_(button.enabled);
}

// ---------------------------------------------------------------- taps

ZQLiveCameraListViewController::Channel ZQLiveCameraListViewController::channelOfNode_(
    const Node &node) const {
  // Gives null for an empty node as well as for a channel the manager does not know; callers must
  // expect both.
  if (!node) return nullptr;
  const std::string &device =
      node->cellType == RADataObject::kCellFavoriteChannel ? node->favChlDevId : node->deviceId;
  return ZQChannelInfoManger::shareInstance()->channelInfoWithDeviceId(device, node->chlId);
}

ZQLiveCameraListViewController::Channels ZQLiveCameraListViewController::channelsOfCheckBoxArray_()
    const {
  // Channels that are no longer known are left out, so the list may be shorter than
  // `checkBoxArray` and its indexes do not match.
  Channels out;
  for (const Node &node : checkBoxArray)
    if (const Channel channel = channelOfNode_(node)) out.push_back(channel);
  return out;
}

void ZQLiveCameraListViewController::buttonSelected(QAbstractButton *button) {
  // The base updates the check lists first; the count and the channel list below are read from
  // them and would lag one tap behind in another order.
  ZQCameraListViewController::buttonSelected(button);
  hasClicked = true;
  refreshStartLiveButtonWithClickButton();
  if (isPlayback()) channelInfoList = channelsOfCheckBoxArray_();
}

void ZQLiveCameraListViewController::treeViewDidSelectRowForItem(const Node &item) {
  // Groups, devices and other rows that are not plain channels, as well as an empty item, keep the
  // base's behaviour.
  if (!item || item->cellType != RADataObject::kCellChannel) {
    ZQCameraListViewController::treeViewDidSelectRowForItem(item);
    return;
  }
  if (cameraListMode == ZQCameraPickCount::Several) {
    // As if its check button was tapped.
    const auto &rows = shownRows();
    // The cell is looked up by row, so the item's place among the shown rows has to be found
    // first. Going through the cell's own button keeps one path for checking, with the count and
    // the lists updated as for a tap on the box.
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i] != item) continue;
      auto *cell = dynamic_cast<RATableViewCell *>(
          treeView()->cellForRowAtIndexPath({0, static_cast<int>(i)}));
      if (cell && cell->selectBtn) cell->selectSender(cell->selectBtn);
      break;
    }
    return;
  }
  const Channel channel = channelOfNode_(item);
  // A channel the manager does not know has no device of its own to ask about, so the node's
  // device id decides.
  if (!ZQDeviceInfoManager::sharedInstance().canReach(channel ? channel->deviceId()
                                                              : item->deviceId)) {
    showNoNetworkAlertView();
    return;
  }
  // With an unknown channel nothing is bound, yet the picker still closes below.
  if (channel) {
    mobileDataWarning_();
    if (ZQLiveCameraListViewControllerDelegate *d = delegate())
      d->bindChannelInfo(channel, static_cast<int32_t>(startIndex));
  }
  if (platform::ui::NavigationController *navigation = navigationController())
    navigation->popViewControllerAnimated(true);
}

void ZQLiveCameraListViewController::mobileDataWarning_() {
  ZQAppStorage &store = ZQPublicUtil::storage();
  // Warns once: the flag is stored before the toast, so later hand-offs find it set and stay
  // quiet. On Wi-Fi it is left alone, and the first use of mobile data still warns.
  if (!QMTKNetworkUtil::isShowAlertIfNotWifi() || store.isAgreePlayIn3G) return;
  store.isAgreePlayIn3G = true;
  QMTKToast::showWithText(pickerText("您正在使用数据流量，可能产生额外费用。"));
}

// ------------------------------------------------------------ hand-offs

void ZQLiveCameraListViewController::onStartLiveButtonClick() {
  if (isPlayback())
    startPlayback();
  else
    startLive();
}

void ZQLiveCameraListViewController::startLive() {
  // Both checks come before anything is handed over, so a refused choice or an unreachable device
  // leaves the picker open with its boxes as they were.
  const zqdevices::ZQLiveHandOffCheck check =
      zqdevices::zqLiveHandOffCheck(pickedNodes(checkBoxArray), pickedNodes(checkFavoritesArray));
  if (!check.refusal.empty()) {
    QMTKToast::showWithText(pickerText(check.refusal.c_str()));
    return;
  }
  if (!reachesAnyOf({&checkBoxArray, &checkFavoritesArray})) {
    showNoNetworkAlertView();
    return;
  }
  mobileDataWarning_();
  // A chosen favourites group goes to the delegate as a whole. `favoritesByName` replaces the
  // database lookup when it is set.
  if (check.favoriteGroup)
    if (ZQLiveCameraListViewControllerDelegate *d = delegate())
      d->addFavoritesBean(
          favoritesByName ? favoritesByName(*check.favoriteGroup)
                          : ZQFavoritesDao::sharedInstance().FavoritesByName(*check.favoriteGroup));
  const Channels list = channelsOfCheckBoxArray_();
  // A choice made only of favourites has no single channels, so the delegate is not sent an empty
  // list after the group.
  if (!checkBoxArray.empty())
    if (ZQLiveCameraListViewControllerDelegate *d = delegate()) d->addChannelInfoList(list);
  platform::ui::NavigationController *stack = navigationController();
  // A live screen already below is returned to, with everything above it popped. The loop must end
  // there, as the pop changes the stack.
  if (stack)
    for (platform::ui::ViewController *screen : stack->viewControllers())
      if (auto *live = dynamic_cast<ZQLiveViewController *>(screen)) {
        stack->popToViewController(live, true);
        return;
      }
  auto *navigation = dynamic_cast<ZQBaseNavigationController *>(stack);
  // No live screen below: the live section becomes the side menu's content.
  ZQPublicUtil::storage().currentIdentifier = "LiveNavigationController";
  // The cast also covers a null from ZQOpen, in which case the picker stays as it is.
  auto *section = dynamic_cast<platform::ui::NavigationController *>(ZQOpen(ZQLiveSectionInput{}));
  if (!section) return;
  QObject *first = section->viewControllers().isEmpty() ? nullptr : section->viewControllers()[0];
  // From here on the delegate is the new section's first screen, and the opener's is forgotten. If
  // that screen does not implement the interface, `fresh` is null and the list is not delivered.
  setDelegateObject(first);
  section->setGeometry(QRect(QPoint(0, 0), zqkit::screenSize()));
  ZQLiveCameraListViewControllerDelegate *fresh = delegate();
  if (navigation)
    navigation->jumpToNextViewController(section);
  else
    section->deleteLater();
  if (fresh) fresh->addChannelInfoList(list);
}

void ZQLiveCameraListViewController::startPlayback() {
  if (!reachesAnyOf({&checkBoxArray})) {
    showNoNetworkAlertView();
    return;
  }
  mobileDataWarning_();
  // Without an event-type panel the default kinds are used.
  const ZQRecordKinds kinds = eventTypesPanel ? eventTypesPanel->kinds() : ZQRecordKinds{};
  Channels list;
  for (const Node &node : checkBoxArray) {
    const Channel channel = channelOfNode_(node);
    if (!channel) continue;
    const Device device =
        ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(node->deviceId);
    // These values are written to the channel object itself, so whoever receives the list finds
    // them there. They must be set before the list goes out.
    channel->setIsVmsUnderIPC(node->isVmsUnderIPC);
    channel->setCurrentRecordListTpye(
        zq_playback::zqCameraListRecordType(channel->channelDetailInfo()->DVRType(),
                                            device ? device->sdkType() : std::string(), kinds));
    list.push_back(channel);
  }
  channelInfoList = list;
  // The recordings screen is no delegate: it takes the notice below.
  if (ZQLiveCameraListViewControllerDelegate *d = delegate()) d->addChannelInfoList(list);
  platform::UserInfo info;
  // The notice carries its own copy of the list, so it stays valid after the picker is destroyed.
  info.setObject("bean", std::make_shared<Channels>(channelInfoList));
  info.set("time", platform::Value(startTimePanel ? startTimePanel->time : std::string()));
  info.set("isSingle", platform::Value(std::string("NO")));
  const std::weak_ptr<int> life = pickerLife_;
  // Posted on a later turn of the main loop, after the delegate returned.
  platform::DispatchQueue::global()->async([this, life, info] {
    platform::mainQueue()->async([this, life, info] {
      // Posted even if the picker is gone by now, since `info` was captured by value. Only the pop
      // below needs the picker, which is why the token is checked after the notice and not before.
      platform::NotificationCenter::defaultCenter().post(zqnotice::kStartPlaybackList, nullptr,
                                                         info);
      if (!life.lock()) return;
      if (platform::ui::NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(false);
    });
  });
}

// ----------------------------------------------------------------- back

void ZQLiveCameraListViewController::onRightBarButtonClick() {
  // The opened menu has no owner until it is pushed, so without a navigation stack it is deleted
  // here.
  platform::ui::ViewController *menu = ZQOpen(ZQAddDeviceTypeChooseInput{});
  if (!menu) return;
  if (platform::ui::NavigationController *navigation = navigationController())
    navigation->pushViewController(menu, true);
  else
    delete menu;
}

void ZQLiveCameraListViewController::onNavigationBackButtonClick() {
  APP_LOG_INFO("%s [Line %d]", __func__, __LINE__);
  platform::NotificationCenter::defaultCenter().post(zqnotice::kRefreshView, nullptr, {});
  platform::ui::NavigationController *navigation = navigationController();
  // Ordinary pickers just leave the stack. After adding a device the whole section is replaced, as
  // there is no earlier screen to return to.
  if (!isNewDevice()) {
    if (navigation) navigation->popViewControllerAnimated(true);
    return;
  }
  // An unset identifier equals neither constant, so it leads to the device manager, as does any
  // identifier other than live or recordings.
  const std::optional<std::string> &current = ZQPublicUtil::storage().currentIdentifier;
  platform::ui::ViewController *section =
      current == ZQLiveSectionInput::kIdentifier         ? ZQOpen(ZQLiveSectionInput{})
      : current == ZQRecordingsSectionInput::kIdentifier ? ZQOpen(ZQRecordingsSectionInput{})
                                                         : ZQOpen(ZQDevicesManagerSectionInput{});
  if (!section) return;
  // Only the app's own navigation controller can swap sections; with another one, or none, the new
  // section is thrown away.
  if (auto *base = dynamic_cast<ZQBaseNavigationController *>(navigation))
    base->jumpToNextViewController(section);
  else
    section->deleteLater();
}

// The channel picker's building, picking and confirming; its record-type
// panel, search field and date-time panel are panels of their own.
#include "app/playback/camera_list/zq_recording_camera_list_view_controller.h"

#include <QEvent>
#include <QMouseEvent>

#include "app/devices/zq_camera_list_model.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_devices.h"
#include "app/kit/zq_theme_manager.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/camera_list/zq_camera_list_pieces.h"
#include "app/playback/zq_record_month_search.h"
#include "app/playback/zq_record_start_time.h"
#include "app/playback/zq_recordings_screen_camlist.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"

namespace {

// Takes the user from a tapped channel row to a posted playback start. Three small hosts pass the
// search, record-type and date-time panels' events back to the screen, which builds those panels
// in initViews. A tap stores the row's channel in channelInfo, blocks the container's touches and
// opens the date-time panel. The chosen time comes back through startPlaybackAt, which reads
// channelInfo again, converts the time and queues a login, then the notice, then the pop. Views
// stay on the main thread; only the login step leaves it.
QString camlistText(const char *key) {
  return QString::fromStdString(platform::Localizer::localizedString(key));
}

// A new search text rebuilds the tree; the icon's centred place goes by
// the screen's orientation. Only the user's typing searches; a field of
// blanks alone counts as empty.
class RecordingCameraListSearchHost : public ZQCameraListSearchPanel::Host {
 public:
  explicit RecordingCameraListSearchHost(ZQRecordingCameraListViewController &screen)
      : screen_(screen) {}
  // The tree is rebuilt before the reload, so the rows drawn are those matching the new keyword.
  void searchWithKeyword(const std::string &keyword) override {
    screen_.constructDeviceTreesMainWithKeyWord(keyword);
    screen_.reloadTreeViewWithAnimationDisabled();
  }
  bool isLandscape() override { return screen_.isLandScreen; }
  bool searchesTextSetFromCode() const override { return false; }
  bool blanksAreEmpty() const override { return true; }

 private:
  ZQRecordingCameraListViewController &screen_;
};

// The record-type panel's open list covers the tree's top: the tree moves
// under it or back.
class RecordingCameraListRecordTypeHost : public ZQRecordingCameraListRecordTypePanel::Host {
 public:
  explicit RecordingCameraListRecordTypeHost(ZQRecordingCameraListViewController &screen)
      : screen_(screen) {}
  void recordTypePanelToggled(bool open) override {
    // The new state comes from the argument, so the result does not depend on when the panel
    // updates its own isOpen(). Only the tree moves; the other frames keep their last layout.
    screen_.treeView()->setGeometry(zq_live_layout::toRect(
        zq_playback::zqCameraListFrames(zq_live_layout::profile(), screen_.isLandScreen,
                                        screen_.dateTime().extraHeight, open)
            .tree));
  }

 private:
  ZQRecordingCameraListViewController &screen_;
};

// The date-time panel asks for the picked channel, holds the tree's touches
// while shown, lays the screen out again for a month of another height
// and hands the confirmed day and time on.
class RecordingCameraListDateTimeHost : public ZQRecordingCameraListDateTimePanel::Host {
 public:
  explicit RecordingCameraListDateTimeHost(ZQRecordingCameraListViewController &screen)
      : screen_(screen) {}
  // Read from the screen on every call, since each accepted tap replaces channelInfo.
  std::shared_ptr<ZQChannelInfoBean> pickedChannel() override { return screen_.channelInfo; }
  void setContainerTakesTouches(bool takes) override { screen_.setContainerTakesTouches(takes); }
  void layOutAgain() override { screen_.layoutForOrientation(); }
  void startTimeChosen(const std::string &dayAndTime) override {
    screen_.startPlaybackAt(dayAndTime);
  }

 private:
  ZQRecordingCameraListViewController &screen_;
};

}  // namespace

ZQRecordingCameraListViewController::ZQRecordingCameraListViewController(QWidget *parent)
    : ZQCameraListViewController(parent) {
  setObjectName("ZQRecordingCameraListViewController");
  // One channel is picked per visit: every device shows its channels.
  expandsNewRoots = true;
}

ZQRecordingCameraListViewController::~ZQRecordingCameraListViewController() = default;

// ------------------------------------------------------------- building

void ZQRecordingCameraListViewController::initViews() {
  // The base builds first, because the tree it provides is moved into the container below.
  ZQCameraListViewController::initViews();
  buildHead_();
  conTainerView = new QWidget(this);
  conTainerView->setObjectName("conTainerView");
  treeView()->setParent(conTainerView);
  // Qt hides a widget when its parent changes, so the tree has to be shown again explicitly.
  treeView()->show();
  recordTypes_ = std::make_unique<ZQRecordingCameraListRecordTypePanel>(
      conTainerView, std::make_unique<RecordingCameraListRecordTypeHost>(*this));
  dateTime_ = std::make_unique<ZQRecordingCameraListDateTimePanel>(
      this, std::make_unique<RecordingCameraListDateTimeHost>(*this));
  // The first layout goes by the status bar.
  isLandScreen = platform::ui::ScreenMetrics::isLandscape(
      platform::ui::ScreenMetrics::statusBarOrientation(this));
  // This has to come last: the layout uses the container, the head's button and all three panels
  // without null checks. The orientation just read replaces the one given to openWith.
  layoutForOrientation();
}

void ZQRecordingCameraListViewController::buildHead_() {
  ZQBaseNavigationBar *bar = installNavigationBar();
  // The search field takes the middle of the bar, where the title would otherwise show through.
  bar->titleLabel->hide();
  rightBarButton = zqMakeCameraListAddButton(bar);
  // Passing this as the context object ends the connection when the screen is destroyed.
  connect(rightBarButton, &QPushButton::clicked, this, [this] { onRightBarButtonClick(); });
  search_ = std::make_unique<ZQCameraListSearchPanel>(
      bar, std::make_unique<RecordingCameraListSearchHost>(*this));
}

void ZQRecordingCameraListViewController::viewDidLoad() {
  ZQCameraListViewController::viewDidLoad();
  constructDeviceTreesMainWithKeyWord("");
  zq_live_layout::setViewColor(conTainerView, ZQKitStyle::colour(ZQKitPalette::kBackground));
  conTainerView->setAutoFillBackground(true);
  // The tree shares the container with this view, so the view is raised to let its open list lie
  // over the rows.
  recordTypes_->alarmEventView->raise();
  reloadTreeViewWithAnimationDisabled();
  layoutForOrientation();
}

// -------------------------------------------------------------- picking

void ZQRecordingCameraListViewController::treeViewDidSelectRowForItem(const Node &item) {
  // Device and group rows, and a null item, end here and leave the earlier pick in channelInfo
  // untouched.
  if (!item || item->cellType != RADataObject::kCellChannel) return;
  const Channel channel =
      ZQChannelInfoManger::shareInstance()->channelInfoWithDeviceId(item->deviceId, item->chlId);
  const Device device = ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(item->deviceId);
  // Reachability is tested before the missing-record case, so an unreachable device gets the
  // network alert even when its channel record has gone. Both exits come before channelInfo
  // changes.
  if (!ZQDeviceInfoManager::sharedInstance().canReach(item->deviceId)) {
    showNoNetworkAlertView();
    return;
  }
  // A row whose channel record has gone has nothing to play: nothing opens
  // and nothing is posted.
  if (!channel) {
    APP_LOG_INFO("No channel record of %@ channel %d", item->deviceId, item->chlId);
    QMTKToast::showWithText(camlistText("通道不存在！").toStdString());
    return;
  }
  // Set on the shared record before the month search at the end, which gets its channel through
  // pickedChannel().
  channel->setIsVmsUnderIPC(item->isVmsUnderIPC);
  channelInfo = channel;
  // The ticked kinds are fixed at the moment of the tap; startPlaybackAt does not work them out
  // again. On an SDK3 recorder, for example, unticking motion alone stores 14. A device that is
  // not found counts as one with an empty SDK type.
  channel->setCurrentRecordListTpye(zq_playback::zqCameraListRecordType(
      channel->channelDetailInfo()->DVRType(), device ? device->sdkType() : std::string(),
      recordTypes_->kinds()));
  setContainerTakesTouches(false);
  // A channel already playing is refused. A panel left open by an earlier pick is closed, and the
  // touches blocked just above are given back; otherwise the tree would stay deaf to taps.
  if (item->isLiving) {
    dateTime_->showPanel(false);
    setContainerTakesTouches(true);
    QMTKToast::showWithText(camlistText("设备已开始回放，请重新选择通道").toStdString());
    return;
  }
  // The panel opens at once and its day marks follow later, because the month query runs on a
  // global queue and answers on the main queue.
  dateTime_->timeButtonClick();
  dateTime_->searchMonthRecord();
}

void ZQRecordingCameraListViewController::setContainerTakesTouches(bool takes) {
  // Qt applies this attribute to the children too, so the tree and the record-type panel go quiet
  // together. The date-time panel is built on the screen itself, not on the container, and keeps
  // its input.
  conTainerView->setAttribute(Qt::WA_TransparentForMouseEvents, !takes);
  conTainerView->setProperty("userInteractionEnabled", takes);
}

// ----------------------------------------------------------- confirming

void ZQRecordingCameraListViewController::startPlaybackAt(const std::string &text) {
  APP_LOG_INFO("Dst::Playback time selector, pre-conversion time = %@", text);
  // The local copy keeps this record for the queued login even if another tap replaces channelInfo
  // meanwhile.
  const Channel channel = channelInfo;
  if (!channel) return;
  const Device device =
      ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId());
  const auto zone = device ? device->localZoneAndDstTimeBean() : nullptr;
  const std::optional<std::string> start = zq_playback::zqPlaybackStartText(text, zone.get());
  // Without a start text nothing is posted, and the panel and the touch block stay as they were.
  if (!start) return;
  APP_LOG_INFO("Dst::Playback time selector, post-conversion time = %@", *start);
  platform::UserInfo info;
  // The receiver reads a list of channels, so the single pick is wrapped in a list of one.
  info.setObject("bean", std::make_shared<Channels>(Channels{channel}));
  info.set("time", platform::Value(*start));
  // Sent as the text "YES" rather than a boolean; observers read it with asString().
  info.set("isSingle", platform::Value(std::string("YES")));
  setContainerTakesTouches(true);
  dateTime_->showPanel(false);
  // The token is owned by the screen and expires with it, so the queued work can tell whether this
  // still points to a living object.
  const std::weak_ptr<int> life = pickerLife_;
  platform::DispatchQueue::global()->async([this, life, channel, info] {
    // The login may block, so it runs off the main thread; the notice is queued only after it
    // returns.
    ZQCameraListModel::loginDemoWithChannel(channel);
    platform::mainQueue()->async([this, life, info] {
      // Confirmed: the pane plays even when the user went back meanwhile.
      platform::NotificationCenter::defaultCenter().post(zqnotice::kStartPlaybackList, nullptr,
                                                         info);
      // Checked after the post, since an observer may have closed the screen by then. It must
      // precede navigationController(), which is a member call on the screen.
      if (!life.lock()) return;
      if (platform::ui::NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(false);
    });
  });
}

// ---------------------------------------------------- record-type panel

int32_t ZQRecordingCameraListViewController::recordType() const {
  return recordTypes_->recordType();
}

// ------------------------------------------------------ right bar button

void ZQRecordingCameraListViewController::onRightBarButtonClick() {
  APP_LOG_INFO("%s [Line %d]", __func__, __LINE__);
  // A chooser that no navigation controller takes over has no owner, so it is deleted here.
  if (platform::ui::ViewController *chooser = ZQOpen(ZQAddDeviceTypeChooseInput{})) {
    if (platform::ui::NavigationController *navigation = navigationController())
      navigation->pushViewController(chooser, true);
    else
      delete chooser;
  }
  // isHidden() reports the view's own flag, so the toggle works even while a parent is not shown.
  chooseAddDeviceTypeView()->setVisible(chooseAddDeviceTypeView()->isHidden());
}

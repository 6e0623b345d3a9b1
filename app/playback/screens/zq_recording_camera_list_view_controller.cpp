// The channel picker's building, picking, date-time panel and confirming;
// its record-type panel and search field are panels of their own.
#include "app/playback/screens/zq_recording_camera_list_view_controller.h"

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
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_theme_manager.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/screens/zq_camera_list_pieces.h"
#include "app/playback/zq_record_month_search.h"
#include "app/playback/zq_record_start_time.h"
#include "app/playback/zq_recordings_screen_camlist.h"
#include "app/system/qmtk_network_util.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"

namespace {

QString camlistText(const char *key) {
  return QString::fromStdString(platform::Localizer::localizedString(key));
}

// A new search text rebuilds the tree; the icon's centred place goes by
// the screen's orientation.
class RecordingCameraListSearchHost : public ZQRecordingCameraListSearchPanel::Host {
 public:
  explicit RecordingCameraListSearchHost(ZQRecordingCameraListViewController &screen)
      : screen_(screen) {}
  void searchWithKeyword(const std::string &keyword) override {
    screen_.constructDeviceTreesMainWithKeyWord(keyword);
    screen_.reloadTreeViewWithAnimationDisabled();
  }
  bool isLandscape() override { return screen_.isLandScreen; }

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
    screen_.treeView()->setGeometry(zq_live_layout::toRect(
        zq_playback::zqCameraListFrames(zq_live_layout::profile(), screen_.isLandScreen,
                                        screen_.extraHeight, open)
            .tree));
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

ZQRecordingCameraListViewController::~ZQRecordingCameraListViewController() {
  // The widgets it is the delegate of may outlive it by a moment.
  if (datePickerView) datePickerView->delegate = nullptr;
  if (calendarTitleView) calendarTitleView->delegate = nullptr;
}

// ------------------------------------------------------------- building

void ZQRecordingCameraListViewController::initViews() {
  ZQCameraListViewController::initViews();
  buildHead_();
  conTainerView = new QWidget(this);
  conTainerView->setObjectName("conTainerView");
  treeView()->setParent(conTainerView);
  treeView()->show();
  recordTypes_ = std::make_unique<ZQRecordingCameraListRecordTypePanel>(
      conTainerView, std::make_unique<RecordingCameraListRecordTypeHost>(*this));
  buildDateTimePanel_();
  // The first layout goes by the status bar.
  isLandScreen = platform::ui::ScreenMetrics::isLandscape(
      platform::ui::ScreenMetrics::statusBarOrientation(this));
  layoutForOrientation_();
}

void ZQRecordingCameraListViewController::buildHead_() {
  ZQBaseNavigationBar *bar = installNavigationBar();
  bar->titleLabel->hide();
  rightBarButton = zqMakeCameraListAddButton(bar);
  connect(rightBarButton, &QPushButton::clicked, this, [this] { onRightBarButtonClick(); });
  search_ = std::make_unique<ZQRecordingCameraListSearchPanel>(
      bar, std::make_unique<RecordingCameraListSearchHost>(*this));
}

void ZQRecordingCameraListViewController::buildDateTimePanel_() {
  const ZQCameraListDateTimePanel panel = zqMakeCameraListDateTimePanel(this, this);
  blackView = panel.blackView;
  dateTimeView = panel.dateTimeView;
  calendarView = panel.calendarView;
  datePickerView = panel.datePickerView;
  calendarTitleView = panel.calendarTitleView;
}

void ZQRecordingCameraListViewController::initListener() {
  ZQCameraListViewController::initListener();
  datePickerView->delegate = this;
  calendarTitleView->delegate = this;
}

void ZQRecordingCameraListViewController::viewDidLoad() {
  ZQCameraListViewController::viewDidLoad();
  constructDeviceTreesMainWithKeyWord("");
  zq_live_layout::setViewColor(conTainerView, ZQKitStyle::colour(ZQKitPalette::kBackground));
  conTainerView->setAutoFillBackground(true);
  recordTypes_->alarmEventView->raise();
  reloadTreeViewWithAnimationDisabled();
  layoutForOrientation_();
}

bool ZQRecordingCameraListViewController::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonRelease && watched == blackView) dismissCalendar();
  return ZQCameraListViewController::eventFilter(watched, event);
}

// -------------------------------------------------------------- picking

void ZQRecordingCameraListViewController::treeViewDidSelectRowForItem(const Node &item) {
  if (!item || item->cellType != RADataObject::kCellChannel) return;
  const Channel channel =
      ZQChannelInfoManger::shareInstance()->channelInfoWithDeviceId(item->deviceId, item->chlId);
  const Device device = ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(item->deviceId);
  if (!QMTKNetworkUtil::isConnected()) {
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
  channel->setIsVmsUnderIPC(item->isVmsUnderIPC);
  channelInfo = channel;
  channel->setCurrentRecordListTpye(zq_playback::zqCameraListRecordType(
      channel->channelDetailInfo()->DVRType(), device ? device->sdkType() : std::string(),
      recordTypes_->kinds()));
  setContainerTakesTouches_(false);
  if (item->isLiving) {
    showDateTimePanel_(false);
    setContainerTakesTouches_(true);
    QMTKToast::showWithText(camlistText("设备已开始回放，请重新选择通道").toStdString());
    return;
  }
  timeButtonClick();
  searchMonthRecord();
}

// ------------------------------------------------------ date-time panel

std::string ZQRecordingCameraListViewController::getCurrentTime() const {
  return ZQPublicUtil::getDateStringWithDate(platform::dateNow() - 14400);
}

void ZQRecordingCameraListViewController::timeButtonClick() {
  calendarView->updateCalendarToCurrentMonth(
      ZQPublicUtil::getDateWithGregorianDateString(getCurrentTime()));
  calendarView->reloadViewAnimated(false);
  showDateTimePanel_(true);
  calendarTitleView->textLabel->setText(QString::fromStdString(calendarView->navigationBarTitle()));
  // The month shown may take another number of week rows.
  layoutForOrientation_();
}

void ZQRecordingCameraListViewController::searchMonthRecord() {
  const Channel channel = channelInfo;
  if (!channel) return;
  const uint64_t year = calendarView->currentYear(), month = calendarView->currentMonth();
  const std::weak_ptr<int> life = pickerLife_;
  platform::DispatchQueue::global()->async([this, life, channel, year, month] {
    const Device device =
        ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId());
    std::vector<int32_t> days;
    if (device)
      days = zq_playback::zqSearchMonthRecord(*device, *channel, static_cast<int32_t>(year),
                                              static_cast<int32_t>(month));
    // Handed over without waiting for the main thread, which may be waiting
    // for this queue. The calendar takes only the month it still shows.
    platform::mainQueue()->async([this, life, year, month, days] {
      if (!life.lock() || calendarView->currentYear() != year) return;
      calendarView->updateCalenerViewWithCurrentMonth(month, days);
    });
  });
}

void ZQRecordingCameraListViewController::jumpToPreviousMonth() {
  calendarView->jumpToPreviousMonth();
  searchMonthRecord();
  calendarTitleView->textLabel->setText(QString::fromStdString(calendarView->navigationBarTitle()));
  layoutForOrientation_();
}

void ZQRecordingCameraListViewController::jumpToNextMonth() {
  calendarView->jumpToNextMonth();
  searchMonthRecord();
  calendarTitleView->textLabel->setText(QString::fromStdString(calendarView->navigationBarTitle()));
  layoutForOrientation_();
}

void ZQRecordingCameraListViewController::hiddenCalecdarView() { dismissCalendar(); }

void ZQRecordingCameraListViewController::dismissCalendar() {
  showDateTimePanel_(false);
  setContainerTakesTouches_(true);
}

void ZQRecordingCameraListViewController::showDateTimePanel_(bool shown) {
  blackView->setVisible(shown);
  dateTimeView->setVisible(shown);
  if (shown) {
    blackView->raise();
    dateTimeView->raise();
    datePickerView->layoutSubviews();
  }
}

void ZQRecordingCameraListViewController::setContainerTakesTouches_(bool takes) {
  conTainerView->setAttribute(Qt::WA_TransparentForMouseEvents, !takes);
  conTainerView->setProperty("userInteractionEnabled", takes);
}

// ----------------------------------------------------------- confirming

void ZQRecordingCameraListViewController::tureDatePickerWithTime(const std::string &time) {
  const std::string text = zq_playback::zqPlaybackPickedText(calendarView->dateString(), time);
  APP_LOG_INFO("Dst::Playback time selector, pre-conversion time = %@", text);
  const Channel channel = channelInfo;
  if (!channel) return;
  const Device device =
      ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId());
  const auto zone = device ? device->localZoneAndDstTimeBean() : nullptr;
  const std::optional<std::string> start = zq_playback::zqPlaybackStartText(text, zone.get());
  if (!start) return;
  APP_LOG_INFO("Dst::Playback time selector, post-conversion time = %@", *start);
  platform::UserInfo info;
  info.setObject("bean", std::make_shared<Channels>(Channels{channel}));
  info.set("time", platform::Value(*start));
  info.set("isSingle", platform::Value(std::string("YES")));
  setContainerTakesTouches_(true);
  showDateTimePanel_(false);
  const std::weak_ptr<int> life = pickerLife_;
  platform::DispatchQueue::global()->async([this, life, channel, info] {
    ZQCameraListModel::loginDemoWithChannel(channel);
    platform::mainQueue()->async([this, life, info] {
      // Confirmed: the pane plays even when the user went back meanwhile.
      platform::NotificationCenter::defaultCenter().post(zqnotice::kStartPlaybackList, nullptr,
                                                         info);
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
  if (platform::ui::ViewController *chooser =
          ZQStoryboard::ZQInstantiateViewControllerWithidentifier(
              "ZQAddDeviceTypeChooseViewController")) {
    if (platform::ui::NavigationController *navigation = navigationController())
      navigation->pushViewController(chooser, true);
    else
      delete chooser;
  }
  chooseAddDeviceTypeView()->setVisible(chooseAddDeviceTypeView()->isHidden());
}

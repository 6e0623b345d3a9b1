#include "app/alarm/screens/zq_alarm_out_view_controller.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <algorithm>

#include "app/alarm/screens/zq_alarm_pictures.h"
#include "app/alarm/screens/zq_alarm_setting_cells.h"
#include "app/facade/zq_sdk_device.h"
#include "app/facade/zq_talvex_sdk_config.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notched_screen.h"
#include "app/kit/screens/zq_base_neighbours.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

constexpr int kOutScreenNotchInset = 44;

ZQAlarmOutViewController::Services &alarmOutScreenServices() {
  static ZQAlarmOutViewController::Services services = ZQAlarmOutViewController::Services::app();
  return services;
}

// A section's header with the strip above it; the header follows the
// width the table gives the holder.
class ZQAlarmOutHeaderHolder : public QWidget {
 public:
  explicit ZQAlarmOutHeaderHolder(int strip) : strip_(strip) {}
  ZQAlarmOutHeaderView *header = nullptr;

 protected:
  void resizeEvent(QResizeEvent *) override {
    if (header) header->setGeometry(0, strip_, width(), ZQAlarmOutModel::kHeaderHeight);
  }

 private:
  int strip_;
};

bool alarmOutScreenNotched() {
  const auto mode = platform::ui::ScreenMetrics::modePixelSize();
  return mode && zqIsNotchedScreenPixelSize(mode->width(), mode->height());
}

}  // namespace

ZQAlarmOutViewController::Services ZQAlarmOutViewController::Services::app() {
  Services s;
  s.channelList = [](const std::string &deviceId) {
    return ZQChannelInfoManger::shareInstance()->channelInfoListByDeviceId(deviceId);
  };
  s.writeSDK3 = &ZQTalvexSDK::setAlarmOutCfgWithDevSDK3;
  s.writeSDK2 = &ZQSDK::setAlarmOutCfgWithDev;
  s.runInBackground = [](std::function<void()> task) {
    platform::DispatchQueue::global()->async(std::move(task));
  };
  return s;
}

void ZQAlarmOutViewController::installServices(Services services) {
  const Services app = Services::app();
  if (!services.channelList) services.channelList = app.channelList;
  if (!services.writeSDK3) services.writeSDK3 = app.writeSDK3;
  if (!services.writeSDK2) services.writeSDK2 = app.writeSDK2;
  if (!services.runInBackground) services.runInBackground = app.runInBackground;
  alarmOutScreenServices() = std::move(services);
}

ZQAlarmOutViewController::ZQAlarmOutViewController(QWidget *parent) : ZQBaseViewController(parent) {
  setObjectName("ZQAlarmOutViewController");
}

void ZQAlarmOutViewController::setAlarmOutArray(const std::vector<ZQAlarmOutBean> &outs) {
  model_.alarmOutArray.clear();
  for (const ZQAlarmOutBean &out : outs)
    model_.alarmOutArray.push_back(std::make_shared<ZQAlarmOutBean>(out));
}

void ZQAlarmOutViewController::initData() {
  ZQBaseViewController::initData();
  std::vector<Channel> channels;
  if (model_.deviceInfo)
    channels = alarmOutScreenServices().channelList(model_.deviceInfo->deviceId());
  model_.initData(channels);
}

void ZQAlarmOutViewController::initViews() {
  ZQBaseViewController::initViews();
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(
      ZQKitStyle::sheet("ZQAlarmOutViewController { background: $groundGrey; }"
                        "#alarmOutTableView, #alarmOutViewport { background: $outputGround; }"));
  initMainView();
}

void ZQAlarmOutViewController::initMainView() {
  headView = new ZQBaseNavigationItemView(this);
  headView->setObjectName("headView");
  leftBarButton = makeNavigationBackButton(headView);
  leftBarButton->setObjectName("leftBarButton");
  connect(leftBarButton, &QPushButton::clicked, this, [this] { onLeftBarButtonClick(); });
  titleLabel = new QLabel(headView);
  titleLabel->setObjectName("titleLabel");
  QFont bold = titleLabel->font();
  bold.setPixelSize(ZQKitPalette::kButtonSize);
  bold.setBold(true);
  titleLabel->setFont(bold);
  titleLabel->setAlignment(Qt::AlignCenter);
  zqSetRole(titleLabel, "whiteText");
  if (model_.deviceInfo)
    titleLabel->setText(QString::fromStdString(model_.deviceInfo->getDeviceName()));

  alarmOutTableView = new platform::ui::TableView(this);
  alarmOutTableView->setObjectName("alarmOutTableView");
  alarmOutTableView->setFrameShape(QFrame::NoFrame);
  alarmOutTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Named, so that the screen's style reaches the viewport alone and not
  // every row's and header's labels.
  alarmOutTableView->viewport()->setObjectName("alarmOutViewport");
  alarmOutTableView->setSeparatorInset(QMargins());
  alarmOutTableView->setRowHeight(ZQAlarmOutModel::kRowHeight);
  // The grouped list's last section keeps its footer strip below it.
  auto *footer = new QWidget;
  footer->resize(0, model_.footerHeight());
  alarmOutTableView->setTableFooterView(footer);
  alarmOutTableView->registerCell("alarmOutTableViewCell", [] {
    auto *cell = new ZQAlarmOutTableViewCell("alarmOutTableViewCell");
    cell->setAttribute(Qt::WA_StyledBackground);
    cell->setStyleSheet(ZQKitStyle::sheet("ZQAlarmOutTableViewCell { background: $white; }"));
    return cell;
  });
  alarmOutTableView->setDataSource(this);
  alarmOutTableView->setDelegate(this);
  // A device that reports no outputs gets a word, not a blank page.
  if (model_.isEmpty()) {
    noContentImage()->hide();
    noContentLabel()->setText(localizedText("暂无告警输出"));
    noContentLabel()->raise();
  }
  loaded_ = true;
  updateFrame();
  alarmOutTableView->reloadData();
}

void ZQAlarmOutViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  updateFrame();
}

void ZQAlarmOutViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  const bool wasLand = isLandScreen;
  updateFrame();
  // A rotation lays the rows out again with their side insets.
  if (loaded_ && wasLand != isLandScreen) alarmOutTableView->reloadData();
}

void ZQAlarmOutViewController::updateFrame() {
  if (!loaded_) return;
  using platform::ui::ScreenMetrics;
  isLandScreen = ScreenMetrics::isLandscape(ScreenMetrics::statusBarOrientation(window()));
  const bool notched = alarmOutScreenNotched();
  const int W = width(), H = height();
  const int headHeight = notched && !isLandScreen ? 88 : 64;
  const int buttonTop = notched && !isLandScreen ? 44 : 20;
  const int buttonLeft = notched && isLandScreen ? kOutScreenNotchInset : 0;
  headView->setGeometry(0, 0, W, headHeight);
  // A plain list keeps the themed bar in a wide window too: the dark,
  // see-through one belongs over a video picture.
  headView->setStyleWithIsLand(false);
  leftBarButton->setGeometry(buttonLeft, buttonTop, 44, 44);
  titleLabel->setGeometry((W - 180) / 2, buttonTop, 180, 44);
  alarmOutTableView->setGeometry(0, headHeight, W, std::max(0, H - headHeight));
}

void ZQAlarmOutViewController::onLeftBarButtonClick() {
  if (auto *nav = navigationController()) nav->popViewControllerAnimated(true);
}

int ZQAlarmOutViewController::numberOfSectionsInTableView(platform::ui::TableView *) {
  return model_.numberOfSections();
}

int ZQAlarmOutViewController::numberOfRowsInSection(platform::ui::TableView *, int section) {
  return model_.numberOfRowsInSection(section);
}

platform::ui::TableViewCell *ZQAlarmOutViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  auto *cell =
      static_cast<ZQAlarmOutTableViewCell *>(table->dequeueReusableCell("alarmOutTableViewCell"));
  const Bean bean = model_.beanAt(indexPath.section, indexPath.row);
  if (!cell || !bean) return cell;
  cell->setSeparatorInset(QMargins());
  cell->setLayoutMargins(QMargins());
  cell->alarmOutNameLabel->setText(QString::fromStdString(
      ZQAlarmOutModel::rowLabel(localizedText("告警输出").toStdString(), indexPath.row)));
  cell->alarmOutSwitch->setOn(bean->isActive);
  cell->setDelegate(this);
  cell->setAlarmOutBean(bean);
  cell->setDeviceInfo(model_.deviceInfo);
  cell->setIsLandScreen(isLandScreen);
  cell->imageViewSeparteBottom->setVisible(
      model_.showsBottomLine(indexPath.section, indexPath.row));
  return cell;
}

int ZQAlarmOutViewController::heightForHeaderInSection(platform::ui::TableView *, int section) {
  // Past the first section a header carries the section above's footer
  // strip over it.
  return model_.headerHeight() + (section > 0 ? model_.footerHeight() : 0);
}

QWidget *ZQAlarmOutViewController::viewForHeaderInSection(platform::ui::TableView *, int section) {
  if (!model_.isNVR) return nullptr;
  const int strip = section > 0 ? model_.footerHeight() : 0;
  auto *holder = new ZQAlarmOutHeaderHolder(strip);
  holder->setObjectName("alarmOutHeaderHolder");
  const int W = alarmOutTableView->viewport()->width();
  auto *header =
      new ZQAlarmOutHeaderView(QRect(0, strip, W, ZQAlarmOutModel::kHeaderHeight), holder);
  holder->header = header;
  holder->resize(W, ZQAlarmOutModel::kHeaderHeight + strip);
  header->setObjectName("alarmOutHeaderView");
  header->setAttribute(Qt::WA_StyledBackground);
  header->setStyleSheet(ZQKitStyle::sheet("#alarmOutHeaderView { background: $white; }"));
  header->delegate = this;
  header->section = section;
  header->isLandScreen = isLandScreen;
  const ZQAlarmOutModel::HeaderLook look = model_.headerLook(section);
  header->deviceNameLabel->setText(QString::fromStdString(look.title));
  if (!look.icon.empty()) {
    // Pictures the header's own set does not draw.
    header->iconImageView->setProperty("imageName", QVariant());
    header->iconImageView->setPixmap(
        zqAlarmSettingPicture(QString::fromStdString(look.icon), QSize(30, 25)));
  }
  header->iconImageView->setProperty("iconName", QString::fromStdString(look.icon));
  ZQAlarmOutHeaderView::setImageNamed(header->arrowImageView, QString::fromStdString(look.arrow));
  return holder;
}

void ZQAlarmOutViewController::headerViewActionWithSection(int section) {
  if (!model_.toggleSection(section)) return;
  alarmOutTableView->reloadData();
  scrollToHeader(section);
}

void ZQAlarmOutViewController::scrollToHeader(int section) {
  const ZQAlarmOutModel::ScrollTarget target = model_.scrollTargetFor(section);
  QScrollBar *bar = alarmOutTableView->verticalScrollBar();
  int to = bar->value();
  if (target.toFirstRow) {
    to = alarmOutTableView->rectForRowAtIndexPath({section, 0}).top();
  } else {
    // A zero-high rectangle at y made visible.
    const int shown = alarmOutTableView->viewport()->height();
    if (target.y < bar->value())
      to = target.y;
    else if (target.y > bar->value() + shown)
      to = target.y - shown;
  }
  to = std::clamp(to, bar->minimum(), bar->maximum());
  if (to == bar->value()) return;
  auto *slide = new QPropertyAnimation(bar, "value", bar);
  slide->setDuration(platform::ui::Animations::duration(250));
  slide->setEndValue(to);
  platform::ui::Animations::start(slide);
}

bool ZQAlarmOutViewController::alarmOutButtonWithBean(const Bean &bean) {
  if (!bean || !model_.deviceInfo) return false;
  const Services &s = alarmOutScreenServices();
  if (ZQAlarmOutModel::switchPath(*model_.deviceInfo) == ZQAlarmOutModel::SwitchPath::SDK3)
    return s.writeSDK3(model_.deviceInfo, bean->chlIndex, *bean);
  return s.writeSDK2(model_.deviceInfo, *bean);
}

void ZQAlarmOutViewController::alarmOutButtonWithBeanCompletion(const Bean &bean,
                                                                std::function<void(bool)> done) {
  if (!bean || !model_.deviceInfo) {
    done(false);
    return;
  }
  // The device call can take seconds: off the main thread, under the
  // modal indicator, with a copy of the output as it is now.
  QMTKProgressHUD::showLoading();
  zqLetMainLoopDraw();
  const Device device = model_.deviceInfo;
  const ZQAlarmOutBean out = *bean;
  const Services s = alarmOutScreenServices();
  s.runInBackground([s, device, out, done = std::move(done)] {
    const bool written = ZQAlarmOutModel::switchPath(*device) == ZQAlarmOutModel::SwitchPath::SDK3
                             ? s.writeSDK3(device, out.chlIndex, out)
                             : s.writeSDK2(device, out);
    platform::mainQueue()->async([done, written] {
      QMTKProgressHUD::dismiss();
      done(written);
    });
  });
}

void registerAlarmOutScreens() {
  platform::ui::ScreenRegistry::add("ZQAlarmOutViewController",
                                    [] { return new ZQAlarmOutViewController; });
}

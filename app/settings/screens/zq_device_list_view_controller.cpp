/*
 * Lists a recorder's online channels under a head row for the recorder itself, and opens the
 * diagnosis export screen for the one picked. initData fills channelArray and initViews copies it
 * into the table model, so deviceInfo has to be set before initData. A row or the head button then
 * leads to jumpToDiagnosisPageWithBean, where a null channel stands for the whole recorder.
 */
#include "app/settings/screens/zq_device_list_view_controller.h"

#include <QVariant>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/settings/screens/zq_diagnosis_export_view_controller.h"
#include "platform/foundation/logger.h"
#include "platform/ui/navigation_controller.h"

ZQDeviceListViewController::ZQDeviceListViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setObjectName("ZQDeviceListViewController");
}

ZQDeviceListViewController::~ZQDeviceListViewController() {
  // Dropped while the table it was given still exists; Qt deletes the table later, with this
  // widget's children.
  tableViewModel.reset();
  APP_LOG_INFO("[DeviceListVC] viewController -- Dealloc");
}

void ZQDeviceListViewController::initData() {
  ZQBaseViewController::initData();
  const int64_t network = networkStatus ? networkStatus() : ZQPublicUtil::storage().networkStatus;
  // Without a deviceInfo the array stays as it is, and the table shows whatever it already held.
  if (deviceInfo) channelArray = zqDiagnosisOnlineChannels(*deviceInfo, network, channelStore);
}

void ZQDeviceListViewController::initViews() {
  ZQBaseViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar(false);
  bar->titleLabel->setText(localizedText("导出诊断信息"));

  deviceTableView = new platform::ui::TableView(this);
  deviceTableView->setObjectName("deviceTableView");
  deviceTableView->setFrameShape(QFrame::NoFrame);
  deviceTableView->setStyleSheet(
      ZQKitStyle::sheet("#deviceTableView { background: $groundGrey; }"));
  deviceTableView->setSeparatorColor(Qt::transparent);
  deviceTableView->registerCell(ZQChannelTableViewCell::kReuseIdentifier,
                                [] { return new ZQChannelTableViewCell; });
  QPointer<ZQDeviceListViewController> self(this);
  tableViewModel = std::make_unique<ZQTableViewModel>(
      ZQChannelTableViewCell::kReuseIdentifier, deviceTableView,
      [](platform::ui::TableViewCell *cell, const std::any *item, ZQTableViewModel::IndexPath) {
        auto *row = dynamic_cast<ZQChannelTableViewCell *>(cell);
        // The pointer form of any_cast gives null for a wrong type instead of throwing, so such an
        // item ends up with an empty name.
        const auto *channel =
            item ? std::any_cast<std::shared_ptr<ZQChannelInfoBean>>(item) : nullptr;
        if (!row) return;
        const auto detail = channel && *channel ? (*channel)->channelDetailInfo() : nullptr;
        // Cells are registered for reuse, so a channel without details must clear any earlier
        // name.
        row->setCellName(detail ? QString::fromStdString(detail->channelName()) : QString());
      },
      [self](const std::any &item, ZQTableViewModel::IndexPath) {
        if (self)
          self->jumpToDiagnosisPageWithBean(
              std::any_cast<std::shared_ptr<ZQChannelInfoBean>>(item));
      },
      nullptr);
  // The items must hold a shared_ptr<ZQChannelInfoBean>, the exact type both any_casts ask for;
  // the one in the selection handler throws on anything else.
  for (const auto &channel : channelArray) tableViewModel->dataSource.emplace_back(channel);
  headView = new ZQDeviceHeaderView;
  headView->setDelegate(this);
  if (deviceInfo) headView->setHeaderWithDeviceInfo(*deviceInfo);
  headView->resize(width(), ZQTableViewModel::kHeaderHeight);
  tableViewModel->setHeaderView(headView);
  auto *footer = new QWidget;
  footer->resize(0, 0);
  deviceTableView->setTableFooterView(footer);
  deviceTableView->reloadData();
  // Places the table now, since earlier layout passes found it null and skipped it.
  viewDidLayoutSubviews();
}

void ZQDeviceListViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  if (deviceTableView)
    deviceTableView->setGeometry(0, contentTop(), width(), std::max(0, height() - contentTop()));
}

void ZQDeviceListViewController::headerButtonClicked() { jumpToDiagnosisPageWithBean(nullptr); }

void ZQDeviceListViewController::jumpToDiagnosisPageWithBean(
    const std::shared_ptr<ZQChannelInfoBean> &channel) {
  auto *screen = new ZQDiagnosisExportViewController;
  screen->viewModel()->diagnosisModel().deviceInfo = deviceInfo;
  screen->viewModel()->diagnosisModel().channelInfo = channel;
  lastOpened_ = screen;
  // Without a navigation controller nobody would own the new screen, so it is deleted, and
  // lastOpened_, a QPointer, goes back to null.
  if (auto *nav = navigationController())
    nav->pushViewController(screen, true);
  else
    delete screen;
}

#include "app/share/screens/zq_device_qr_code_record_view_controller.h"

#include <QResizeEvent>
#include <utility>

#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_share.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/logger.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

ZQQRCodeScreenServices &zqQRServicesSlot() {
  static ZQQRCodeScreenServices services;
  return services;
}

zqshare::ZQModeSize zqQRModeSize() {
  const auto mode = platform::ui::ScreenMetrics::modePixelSize();
  if (!mode) return std::nullopt;
  return std::pair{mode->width(), mode->height()};
}

int zqQROrientationNumber(const QWidget *window) {
  using platform::ui::ScreenMetrics;
  const auto o = ScreenMetrics::statusBarOrientation(window);
  if (ScreenMetrics::isPortrait(o)) return 1;
  if (ScreenMetrics::isLandscape(o)) return 3;
  return 0;
}

QPushButton *zqQRBarButton(QWidget *parent, const char *object, const QString &text) {
  auto *b = new QPushButton(text, parent);
  b->setObjectName(object);
  b->setFlat(true);
  zqSetRole(b, "barButton");
  return b;
}

}  // namespace

ZQQRCodeScreenServices &ZQQRCodeScreenServices::current() {
  ZQQRCodeScreenServices &s = zqQRServicesSlot();
  if (!s.getQRCode)
    s.getQRCode = [](Handler e, Handler ok) {
      zqcloud::ZQHttpApi::getQRCodeWithErrorHandler(std::move(e), std::move(ok));
    };
  if (!s.deleteQRCode)
    s.deleteQRCode = [](const std::string &qrids, Handler e, Handler ok) {
      zqcloud::ZQHttpApi::deleteQRCodeWithQrids(qrids, std::move(e), std::move(ok));
    };
  if (!s.networkStatus) s.networkStatus = [] { return QMTKNetworkUtil::currentNetworkStatus(); };
  return s;
}

void ZQQRCodeScreenServices::install(ZQQRCodeScreenServices services) {
  zqQRServicesSlot() = std::move(services);
}

ZQDeviceQRCodeRecordViewController::ZQDeviceQRCodeRecordViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setObjectName("ZQDeviceQRCodeRecordViewController");
}

void ZQDeviceQRCodeRecordViewController::initViews() {
  ZQBaseViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar(false);
  bar->titleLabel->setText(localizedText("二维码记录"));
  backButton = bar->backButton;
  // Back leaves the whole stack above the section's root.
  backButton->disconnect(this);
  connect(backButton, &QPushButton::clicked, this, [this] { onLeftBarButtonClick(); });
  rightBarButton = zqQRBarButton(bar, "rightBarButton", localizedText("编辑"));
  endEditButton = zqQRBarButton(bar, "endEditButton", localizedText("完成"));
  connect(rightBarButton, &QPushButton::clicked, this, [this] { onRightBarButtonClick(); });
  connect(endEditButton, &QPushButton::clicked, this, [this] { endEditClick(); });

  containerView = new QWidget(this);
  containerView->setObjectName("containerView");
  containerView->setAttribute(Qt::WA_StyledBackground);
  containerView->setStyleSheet(ZQKitStyle::sheet("#containerView { background: $background; }"));
  QRCodeTableView = new platform::ui::TableView(containerView);
  QRCodeTableView->setObjectName("QRCodeTableView");
  QRCodeTableView->setFrameShape(QFrame::NoFrame);
  QRCodeTableView->setRowHeight(ZQQRCodeTableViewCell::kRowHeight);
  QRCodeTableView->setTableFooterView(new QWidget);
  QRCodeTableView->registerCell(ZQQRCodeTableViewCell::kReuseIdentifier,
                                [] { return new ZQQRCodeTableViewCell; });
  zqSetRole(QRCodeTableView, "ground");
  QRCodeTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  searchUtilBgView = new QWidget(containerView);
  searchUtilBgView->setObjectName("searchUtilBgView");
  searchUtilBgView->setAttribute(Qt::WA_StyledBackground);
  searchUtilBgView->setStyleSheet(ZQKitStyle::sheet("#searchUtilBgView { background: $white; }"));
  searchUtilView = new ZQSearchUtilView(searchUtilBgView);
  searchUtilView->delegate = this;
  searchUtilBgView->hide();
  refreshHeader = new QLabel(localizedText("正在刷新..."), containerView);
  refreshHeader->setObjectName("refreshHeader");
  refreshHeader->setAlignment(Qt::AlignCenter);
  zqSetRole(refreshHeader, "refreshNote");
  refreshHeader->hide();
  noDataLabel = new QLabel(localizedText(zqshare::ZQQRCodeListState::kNoResults), this);
  noDataLabel->setObjectName("noDataLabel");
  noDataLabel->setAlignment(Qt::AlignCenter);
  QFont f;
  f.setPixelSize(ZQKitPalette::kDetailSize);
  noDataLabel->setFont(f);
  zqSetRole(noDataLabel, "greyClear");
  noDataLabel->hide();

  bottomView = new QWidget(this);
  bottomView->setObjectName("bottomView");
  bottomView->setAttribute(Qt::WA_StyledBackground);
  zqSetRole(bottomView, "bottomPanel");
  auto bottomButton = [this](const char *object, const char *key, const char *themeImage) {
    auto *b = new QPushButton(localizedText(key), bottomView);
    b->setObjectName(object);
    b->setCheckable(true);
    b->setFlat(true);
    const QColor blue = themeColorWithName("navigation.backgroundcolor.portrait");
    b->setStyleSheet(
        ZQKitStyle::sheet("QPushButton { border: none; background: transparent; color: $listText;"
                          " font-size: $detailSize; } QPushButton:checked { color: %1; }")
            .arg(blue.isValid() ? blue.name() : ZQKitStyle::hex(ZQKitPalette::kBrightBlue)));
    b->setProperty("selectedImage", themeImage);
    return b;
  };
  bottomSelectedAllButton = bottomButton("bottomSelectedAllButton", "全选", "selectall_2");
  bottomDeleteButton = bottomButton("bottomDeleteButton", "删除", "delete_two_2");
  bottomDeleteButton->setCheckable(false);
  connect(bottomSelectedAllButton, &QPushButton::clicked, this, [this] {
    bottomSelectedAllButton->setChecked(state_.selectAllSelected());
    onSelectedAllButtonClick();
  });
  connect(bottomDeleteButton, &QPushButton::clicked, this, [this] { onDeleteButton(); });
  bottomView->hide();
  endEditButton->hide();
  // The app ships no picture files: the theme's, else the drawing the
  // events list shows when it is empty.
  QPixmap empty = themeImageWithName("no_events");
  if (empty.isNull())
    empty =
        ZQKitPictures::icon(ZQKitIcon::kNoEvents, QSize(kNoContentImageSide, kNoContentImageSide),
                            ZQKitStyle::colour(ZQKitPalette::kNoEventsMark));
  noContentImage()->setPixmap(empty);
  noContentLabel()->setText(localizedText(zqshare::ZQQRCodeListState::kEmptyText));
  noContentImage()->show();
  noContentLabel()->show();
}

void ZQDeviceQRCodeRecordViewController::initListener() {
  ZQBaseViewController::initListener();
  QRCodeTableView->setDataSource(this);
  QRCodeTableView->setDelegate(this);
}

void ZQDeviceQRCodeRecordViewController::loadData() { loadQRCodes(false); }

void ZQDeviceQRCodeRecordViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  if (QRCodeTableView) QRCodeTableView->reloadData();
}

void ZQDeviceQRCodeRecordViewController::loadQRCodes(bool isRefresh) {
  ZQQRCodeScreenServices &services = ZQQRCodeScreenServices::current();
  if (services.networkStatus() == 0) {
    QMTKToast::showWithText(localizedText(zqshare::ZQQRCodeListState::kNoNetwork).toStdString());
    if (isRefresh) endRefreshing();
    return;
  }
  QPointer<ZQDeviceQRCodeRecordViewController> self(this);
  auto done = [self, isRefresh](const QMTKHttpResponse &reply, bool ok) {
    if (!self) return;
    if (isRefresh && self->isEdit()) return;
    if (!ok) APP_LOG_ERROR("Failed to get QR code information：%s", reply.info.c_str());
    self->apply(self->state_.applyFetch(reply, ok, isRefresh));
    if (isRefresh) self->endRefreshing();
  };
  services.getQRCode([done](const QMTKHttpResponse &r) { done(r, false); },
                     [done](const QMTKHttpResponse &r) { done(r, true); });
}

void ZQDeviceQRCodeRecordViewController::headerRereshingWithTimer() {
  if (!hasRefreshHeader_ || refreshing_) return;
  refreshing_ = true;
  refreshHeader->show();
  viewDidLayoutSubviews();
  loadQRCodes(true);
}

void ZQDeviceQRCodeRecordViewController::endRefreshing() {
  refreshing_ = false;
  if (refreshHeader) refreshHeader->hide();
  viewDidLayoutSubviews();
}

void ZQDeviceQRCodeRecordViewController::apply(const zqshare::ZQQRListOutcome &outcome) {
  if (!outcome.toast.empty()) QMTKToast::showWithText(outcome.toast);
  if (outcome.applied) reloadViews();
}

void ZQDeviceQRCodeRecordViewController::reloadViews() {
  const bool empty = state_.showsNoContent();
  noContentImage()->setVisible(empty);
  noContentLabel()->setVisible(empty);
  searchUtilBgView->setVisible(state_.showsSearchBar());
  noDataLabel->setVisible(state_.showsNoResults());
  noDataLabel->raise();
  bottomSelectedAllButton->setChecked(state_.selectAllSelected());
  viewDidLayoutSubviews();
  QRCodeTableView->reloadData();
}

void ZQDeviceQRCodeRecordViewController::onLeftBarButtonClick() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popToRootViewControllerAnimated(true);
}

void ZQDeviceQRCodeRecordViewController::onRightBarButtonClick() {
  state_.enterEdit();
  backButton->hide();
  rightBarButton->hide();
  endEditButton->show();
  bottomView->show();
  hasRefreshHeader_ = false;
  refreshing_ = false;
  refreshHeader->hide();
  reloadViews();
}

void ZQDeviceQRCodeRecordViewController::endEditClick() {
  state_.endEdit();
  backButton->show();
  rightBarButton->show();
  endEditButton->hide();
  bottomView->hide();
  hasRefreshHeader_ = true;
  reloadViews();
}

void ZQDeviceQRCodeRecordViewController::onSelectedAllButtonClick() {
  state_.toggleAll();
  reloadViews();
}

void ZQDeviceQRCodeRecordViewController::onDeleteButton() {
  if (!state_.deleteRequest()) {
    QMTKToast::showWithText(
        localizedText(zqshare::ZQQRCodeListState::kNothingSelected).toStdString());
    return;
  }
  QPointer<ZQDeviceQRCodeRecordViewController> self(this);
  deleteAlert = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("删除后二维码立即失效，确认删除？"), 1, this, localizedText("取消"),
      nullptr, localizedText("删除"),
      [self] {
        if (self) self->removeFileList();
      },
      ZQCustomAlertView::Action::Destroys);
}

void ZQDeviceQRCodeRecordViewController::removeFileList() {
  const std::optional<std::string> qrids = state_.deleteRequest();
  if (!qrids) return;
  ZQQRCodeScreenServices &services = ZQQRCodeScreenServices::current();
  if (services.networkStatus() == 0) {
    QMTKToast::showWithText(localizedText(zqshare::ZQQRCodeListState::kNoNetwork).toStdString());
    return;
  }
  QMTKProgressHUD::showLoading();
  QPointer<ZQDeviceQRCodeRecordViewController> self(this);
  ErrorHandler failed = progressHudErrorHandler;
  services.deleteQRCode(*qrids, failed, [self](const QMTKHttpResponse &reply) {
    QMTKProgressHUD::dismiss();
    if (self) self->apply(self->state_.applyDeleteReply(reply));
  });
}

void ZQDeviceQRCodeRecordViewController::deleteQRCodeWithIndexPath(const ZQQRCodeInfoBean &record) {
  apply(state_.removeDeleted(record));
}

void ZQDeviceQRCodeRecordViewController::searchResultWithTextChange(const std::string &text) {
  state_.search(text);
  reloadViews();
}

void ZQDeviceQRCodeRecordViewController::didSelectHeaderWithSection(size_t section) {
  state_.toggleSection(section);
  reloadViews();
}

int ZQDeviceQRCodeRecordViewController::numberOfSectionsInTableView(platform::ui::TableView *) {
  return static_cast<int>(state_.qrCodeArray().size());
}

int ZQDeviceQRCodeRecordViewController::numberOfRowsInSection(platform::ui::TableView *,
                                                              int section) {
  if (section < 0 || section >= static_cast<int>(state_.qrCodeArray().size())) return 0;
  return static_cast<int>(state_.qrCodeArray()[section].size());
}

platform::ui::TableViewCell *ZQDeviceQRCodeRecordViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  auto *cell = static_cast<ZQQRCodeTableViewCell *>(
      table->dequeueReusableCell(ZQQRCodeTableViewCell::kReuseIdentifier));
  cell->setCellWithDelegate(
      this, isEdit(), state_.qrCodeArray().at(indexPath.section).at(indexPath.row), indexPath);
  return cell;
}

int ZQDeviceQRCodeRecordViewController::heightForHeaderInSection(platform::ui::TableView *,
                                                                 int section) {
  // The gap is the previous section's empty footer.
  return ZQQRCodeTableVIewHeaderFooterView::kHeight + (section > 0 ? kSectionGap : 0);
}

QWidget *ZQDeviceQRCodeRecordViewController::viewForHeaderInSection(platform::ui::TableView *,
                                                                    int section) {
  auto *header = new ZQQRCodeTableVIewHeaderFooterView;
  header->topGap = section > 0 ? kSectionGap : 0;
  header->setHeaderWithDelegate(this, isEdit(), state_.qrCodeArray().at(section), section);
  return header;
}

void ZQDeviceQRCodeRecordViewController::didSelectRowAtIndexPath(platform::ui::TableView *,
                                                                 platform::ui::IndexPath ip) {
  if (ip.section >= static_cast<int>(state_.qrCodeArray().size())) return;
  if (isEdit()) {
    state_.toggleRow(ip.section, ip.row);
    reloadViews();
    return;
  }
  auto *detail = dynamic_cast<ZQDeviceQRCodeDetailViewController *>(
      ZQOpen(ZQDeviceQRCodeDetailInput{state_.qrCodeArray().at(ip.section).at(ip.row)}));
  if (!detail) return;
  detail->delegate = this;
  detail->delegateObject = this;
  if (platform::ui::NavigationController *nav = navigationController())
    nav->pushViewController(detail, true);
  else
    detail->deleteLater();
}

void ZQDeviceQRCodeRecordViewController::viewDidLayoutSubviews() {
  if (auto b = zqshare::zqQRBars(zqQROrientationNumber(window()), zqQRModeSize())) bars = *b;
  if (ZQBaseNavigationBar *bar = navigationBar())
    bar->setMetrics(bars.navigation, bars.leftInset, bars.rightSpace);
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!containerView) return;
  const int top = contentTop();
  containerView->setGeometry(0, top, width(), std::max(0, height() - top));
  const int w = containerView->width(), h = containerView->height();
  if (ZQBaseNavigationBar *bar = navigationBar()) {
    const int barH = bar->height();
    const int buttonTop = std::max(0, barH - 44);
    rightBarButton->setGeometry(bar->width() - bars.rightSpace - 64, buttonTop, 56, 44);
    endEditButton->setGeometry(bar->width() - bars.rightSpace - 64, buttonTop, 56, 44);
  }
  searchUtilBgView->setGeometry(0, 0, w, kSearchBarHeight);
  const int searchLeft = backButton ? backButton->geometry().right() + 1 : 44;
  searchUtilView->setGeometry(searchLeft, (kSearchBarHeight - ZQSearchUtilView::kHeight) / 2,
                              std::max(0, w - 2 * searchLeft), ZQSearchUtilView::kHeight);
  int tableTop = state_.showsSearchBar() ? kSearchBarHeight + 2 : 0;
  if (refreshing_) {
    refreshHeader->setGeometry(0, tableTop, w, 40);
    tableTop += 40;
  }
  const int tableBottom = isEdit() ? h - 49 : h;
  QRCodeTableView->setGeometry(bars.leftInset, tableTop,
                               std::max(0, w - bars.leftInset - bars.rightSpace),
                               std::max(0, tableBottom - tableTop));
  bottomView->setGeometry(0, height() - bars.bottom, width(), bars.bottom);
  const int half = width() / 2;
  bottomSelectedAllButton->setGeometry(0, 0, half, 49);
  bottomDeleteButton->setGeometry(half, 0, width() - half, 49);
  const int screenH = height();
  const int centre = static_cast<int>(screenH / 2.0 + screenH * -0.0880281690140845);
  noDataLabel->setGeometry(0, centre - 10, width(), 20);
  noDataLabel->raise();
}

ZQDeviceQRCodeDetailViewController *ZQDeviceQRCodeRecordViewController::openCreatedCode(
    platform::ui::NavigationController *nav, std::shared_ptr<ZQQRCodeInfoBean> record) {
  if (!nav || !record) return nullptr;
  auto *list =
      dynamic_cast<ZQDeviceQRCodeRecordViewController *>(ZQOpen(ZQDeviceQRCodeRecordInput{}));
  auto *detail = dynamic_cast<ZQDeviceQRCodeDetailViewController *>(
      ZQOpen(ZQDeviceQRCodeDetailInput{std::move(record), true}));
  if (!list || !detail) {
    delete list;
    delete detail;
    return nullptr;
  }
  nav->pushViewController(list, false);
  detail->delegate = list;
  detail->delegateObject = list;
  nav->pushViewController(detail, true);
  return detail;
}

void registerQRCodeRecordScreens() {
  platform::ui::ScreenRegistry::add("ZQDeviceQRCodeRecordViewController",
                                    [] { return new ZQDeviceQRCodeRecordViewController; });
}

/*
 * Runs a local network device search and shows the results in a table where row 0 is select-all
 * and the device at index i sits on row i + 1. The model holds the devices, the ticks and the add
 * button's state; handlers here change the model first, then reload the table and refresh the
 * button, so the widgets are redrawn from it. The first load and the search-again button share
 * search(), which also controls the empty note. The add button opens the account screen with the
 * ticked devices, and that screen hands a list back through a callback.
 */
#include "app/devices/screens/zq_auto_search_device_view_controller.h"

#include <QPointer>

#include "app/devices/screens/zq_device_account_view_controller.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/devices/screens/zq_camera_tree_pictures.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_devices.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"

namespace {

constexpr int kAutoSearchButtonHeight = 49;

// The Off and On pixmaps let a checkable button swap its picture by itself when its checked state
// changes.
QIcon autoSearchTickIcon() {
  QIcon icon;
  icon.addPixmap(zqCameraTreePicture("勾选框", QSize(22, 22)), QIcon::Normal, QIcon::Off);
  icon.addPixmap(zqCameraTreePicture("checked_selected", QSize(22, 22)), QIcon::Normal, QIcon::On);
  return icon;
}

void autoSearchBackground(std::function<void()> w) {
  platform::DispatchQueue::global()->async(std::move(w));
}

void autoSearchMain(std::function<void()> w) { platform::mainQueue()->async(std::move(w)); }

}  // namespace

ZQAutoSearchTableViewCell::ZQAutoSearchTableViewCell(const QString &reuseIdentifier)
    : TableViewCell(reuseIdentifier) {
  // A plain QWidget subclass does not paint a style sheet background without this attribute.
  setAttribute(Qt::WA_StyledBackground);
  zqSetRole(this, "panel");
  selectButton = new QPushButton(this);
  selectButton->setObjectName("selectButton");
  selectButton->setCheckable(true);
  selectButton->setFlat(true);
  zqSetRole(selectButton, "plainButton");
  selectButton->setIcon(autoSearchTickIcon());
  selectButton->setIconSize(QSize(20, 20));
  deviceImageView = new QLabel(this);
  deviceImageView->setObjectName("deviceImageView");
  deviceImageView->setPixmap(zqCameraTreePicture("本地设备", QSize(24, 24)));
  deviceIPLabel = new QLabel(this);
  deviceIPLabel->setObjectName("deviceIPLabel");
  deviceAddResult = new QLabel(this);
  deviceAddResult->setObjectName("deviceAddResult");
  deviceAddResult->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  deviceAddError = new QLabel(this);
  deviceAddError->setObjectName("deviceAddError");
  deviceAddError->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont small = deviceAddError->font();
  small.setPixelSize(ZQKitPalette::kTinySize);
  deviceAddError->setFont(small);
}

void ZQAutoSearchTableViewCell::resizeEvent(QResizeEvent *event) {
  TableViewCell::resizeEvent(event);
  relayout();
}

// Places the parts by hand from the cell's size. With width 400, image width 30 and name gap 8,
// the name starts at 48 + 30 + 8 = 86 and the result column is 400 - 86 - 200 + 60 = 174 wide,
// ending at 388. The select-all row passes 0 for both, so its text starts at 48.
void ZQAutoSearchTableViewCell::relayout() {
  const int h = height();
  selectButton->setGeometry(12, (h - 30) / 2, 30, 30);
  int x = 48;
  deviceImageView->setVisible(deviceImageViewWidth > 0);
  deviceImageView->setGeometry(x, (h - 24) / 2, deviceImageViewWidth, 24);
  x += deviceImageViewWidth + deviceNameLeft;
  deviceIPLabel->setGeometry(x, 0, width() / 2, h);
  const int right = width() - 12;
  const int w = width() - x - width() / 2 + 60;
  // Without an error the result is centred over the full height. With one, the two share it: in a
  // 44 high row the result takes 22 from y 2 and the error takes 20 from y 22.
  if (deviceAddError->text().isEmpty()) {
    deviceAddResult->setGeometry(right - w, 0, w, h);
  } else {
    deviceAddResult->setGeometry(right - w, 2, w, h / 2);
    deviceAddError->setGeometry(right - w, h / 2, w, h / 2 - 2);
  }
}

ZQAutoSearchDeviceViewController::ZQAutoSearchDeviceViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setIdentifier("ZQAutoSearchDeviceViewController");
}

void ZQAutoSearchDeviceViewController::initViews() {
  installNavigationBar();
  navigationTitleLabel->setText(localizedText("自动搜索"));
  // Drops whatever this button was already connected to on this screen, so a click runs the
  // handler below and nothing else here.
  navigationBar()->backButton->disconnect(this);
  connect(navigationBar()->backButton, &QPushButton::clicked, this,
          &ZQAutoSearchDeviceViewController::onLeftBarButtonClick);
  deviceListTableView = new platform::ui::TableView(this);
  deviceListTableView->setObjectName("deviceListTableView");
  zqSetRole(deviceListTableView, "ground");
  deviceListTableView->setSeparatorInset(QMargins(20, 0, 0, 0));
  deviceListTableView->setTableFooterView(new QWidget);
  // Both ids build the same class, which the cast in cellForRowAtIndexPath relies on. Separate ids
  // keep the select-all cell out of the device rows' reuse, so selectAllButton does not end up
  // pointing into a device row. The lambda may keep the pointer because string literals live for
  // the whole run.
  for (const char *id : {"autoSearchDeviceViewCell", "ZQAutoSearchTableViewCellSelectAll"})
    deviceListTableView->registerCell(id, [id] { return new ZQAutoSearchTableViewCell(id); });
  deviceListTableView->setDataSource(this);
  deviceListTableView->setDelegate(this);
  lineView = new QWidget(this);
  lineView->setObjectName("lineView");
  zqSetRole(lineView, "lightRule");
  addDeviceButton = new QPushButton(this);
  addDeviceButton->setObjectName("addDeviceButton");
  connect(addDeviceButton, &QPushButton::clicked, this,
          &ZQAutoSearchDeviceViewController::addDeviceAction);
  noResultLabel =
      new QLabel(localizedText("未搜索到设备，请确认设备已通电并与电脑连接在同一局域网"), this);
  noResultLabel->setObjectName("noResultLabel");
  noResultLabel->setAlignment(Qt::AlignCenter);
  noResultLabel->setWordWrap(true);
  zqSetRole(noResultLabel, "emptyNote");
  searchAgainButton = new QPushButton(localizedText("重新搜索"), this);
  searchAgainButton->setObjectName("searchAgainButton");
  searchAgainButton->setCursor(Qt::PointingHandCursor);
  zqSetRole(searchAgainButton, "blueLink");
  connect(searchAgainButton, &QPushButton::clicked, this,
          &ZQAutoSearchDeviceViewController::headerRereshing);
  noResultLabel->hide();
  searchAgainButton->hide();
}

// The note and its button show when no search is running and the list is empty. They lie over the
// table's area, hence the raise().
void ZQAutoSearchDeviceViewController::refreshNoResult() {
  if (!noResultLabel) return;
  const bool shown = !searching_ && model_->deviceInfoArray().empty();
  noResultLabel->setVisible(shown);
  searchAgainButton->setVisible(shown);
  if (shown) {
    noResultLabel->raise();
    searchAgainButton->raise();
  }
}

// The screen may be closed before the discovery ends, so the callback holds a QPointer. The flag
// is cleared first because refreshNoResult() reads it; done then updates the table before the note
// is decided. done is called even if the screen has gone, so callers must check their own pointer.
void ZQAutoSearchDeviceViewController::search(std::function<void()> done) {
  searching_ = true;
  refreshNoResult();
  QPointer<ZQAutoSearchDeviceViewController> self(this);
  model_->discoveryDevice(autoSearchBackground, autoSearchMain, [self, done] {
    if (self) self->searching_ = false;
    if (done) done();
    if (self) self->refreshNoResult();
  });
}

void ZQAutoSearchDeviceViewController::loadData() {
  refreshAddDeviceButton();
  QMTKProgressHUD::showLoading();
  QPointer<ZQAutoSearchDeviceViewController> self(this);
  search([self] {
    if (!self) return;
    self->reloadTable();
    QMTKProgressHUD::dismiss();
  });
}

void ZQAutoSearchDeviceViewController::headerRereshing() {
  // Status 0 is treated as no network: the user gets a toast and the screen closes before the
  // loading display is started.
  if (QMTKNetworkUtil::currentNetworkStatus() == 0) {
    QMTKToast::showWithText(localizedText("网络不可用，请检查网络设置").toStdString());
    onLeftBarButtonClick();
    return;
  }
  QMTKProgressHUD::showLoading();
  QPointer<ZQAutoSearchDeviceViewController> self(this);
  search([self] {
    if (!self) return;
    // Must come before the reload, since building row 0 reads the select-all state from the model.
    self->model_->refreshSelectAllState();
    self->reloadTable();
    self->refreshAddDeviceButton();
    QMTKProgressHUD::dismiss();
  });
}

void ZQAutoSearchDeviceViewController::reloadTable() { deviceListTableView->reloadData(); }

// The count must not exceed the number of devices plus one, because cellForRowAtIndexPath reads
// index row - 1 without a check.
int ZQAutoSearchDeviceViewController::numberOfRowsInSection(platform::ui::TableView *, int) {
  return model_->rowCount();
}

int ZQAutoSearchDeviceViewController::heightForRowAtIndexPath(platform::ui::TableView *,
                                                              platform::ui::IndexPath indexPath) {
  return indexPath.row == 0 ? 36 : 44;
}

void ZQAutoSearchDeviceViewController::didSelectRowAtIndexPath(platform::ui::TableView *,
                                                               platform::ui::IndexPath indexPath) {
  const int row = indexPath.row;
  if (row == 0) {
    selectAllDeviceAciton();
    return;
  }
  const auto &devices = model_->deviceInfoArray();
  // With 3 devices, rows 1 to 3 pass and row 4 is dropped (3 >= 3). Devices already added are
  // ignored too, matching their hidden tick.
  if (row - 1 >= static_cast<int>(devices.size()) || devices[static_cast<size_t>(row - 1)]->isAdd)
    return;
  selectAction(row);
}

platform::ui::TableViewCell *ZQAutoSearchDeviceViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  const int row = indexPath.row;
  auto *cell = static_cast<ZQAutoSearchTableViewCell *>(table->dequeueReusableCell(
      row == 0 ? "ZQAutoSearchTableViewCellSelectAll" : "autoSearchDeviceViewCell"));
  // A dequeued cell may still carry another row's contents, so everything a row can set is reset
  // before it is filled.
  cell->deviceImageViewWidth = 30;
  cell->deviceNameLeft = 8;
  cell->selectButton->setChecked(false);
  cell->selectButton->setVisible(true);
  cell->selectButton->setIcon(autoSearchTickIcon());
  cell->deviceIPLabel->clear();
  cell->deviceAddResult->clear();
  cell->deviceAddError->clear();
  // Without this, each reuse would add another clicked connection, and one click could flip the
  // tick twice.
  cell->selectButton->disconnect(this);
  cell->deviceInfoBean = nullptr;
  if (row == 0) {
    cell->setSeparatorInset(QMargins(0, 0, 0, 0));
    cell->deviceImageViewWidth = 0;
    cell->deviceNameLeft = 0;
    cell->deviceIPLabel->setText(localizedText("全选"));
    // Must be set before the next call, which does nothing while the pointer is null.
    selectAllButton = cell->selectButton;
    refreshAllSelectButtonWithState(model_->selectAllButtonState());
    connect(cell->selectButton, &QPushButton::clicked, this,
            &ZQAutoSearchDeviceViewController::selectAllDeviceAciton);
  } else {
    const auto &d = model_->deviceInfoArray()[static_cast<size_t>(row - 1)];
    cell->deviceInfoBean = d;
    cell->deviceIPLabel->setText(QString::fromStdString(d->deviceName));
    cell->selectButton->setChecked(d->isSelected);
    cell->selectButton->setVisible(!d->isAdd);
    // The row is read from the cell at click time, since the cell may be serving a different row
    // by then.
    connect(cell->selectButton, &QPushButton::clicked, this,
            [this, cell] { selectAction(cell->indexPath().row); });
    cell->deviceAddResult->setText(d->isAdd ? localizedText("已添加") : QString());
    cell->deviceAddResult->setStyleSheet(
        ZQKitStyle::sheet(d->isAdd ? "color: $scanBlue;" : "color: $black;"));
    // An error replaces the added text set above, so a device with both shows as failed.
    if (!d->deviceAddError.empty()) {
      cell->deviceAddResult->setText(localizedText("设备添加失败"));
      cell->deviceAddResult->setStyleSheet(ZQKitStyle::sheet("color: $addFailed;"));
      cell->deviceAddError->setText(QString::fromStdString(d->deviceAddError));
      zqSetRole(cell->deviceAddError, "slateNote");
    }
  }
  // Texts and widths changed here without a resize event, so the layout has to be run explicitly.
  cell->relayout();
  return cell;
}

// Shows three states on a two-state button: the icon is replaced each time, and checked is set for
// kAll alone, so kSome is unchecked with the partial picture. A state outside kNone to kAll leaves
// the button untouched.
void ZQAutoSearchDeviceViewController::refreshAllSelectButtonWithState(uint64_t state) {
  if (!selectAllButton) return;
  QPixmap image;
  if (state == ZQAutoSearchDeviceModel::kNone) image = zqCameraTreePicture("勾选框", QSize(22, 22));
  if (state == ZQAutoSearchDeviceModel::kSome)
    image = zqCameraTreePicture("不完全选中", QSize(22, 22));
  if (state == ZQAutoSearchDeviceModel::kAll)
    image = zqCameraTreePicture("checked_selected", QSize(22, 22));
  if (state < ZQAutoSearchDeviceModel::kNone || state > ZQAutoSearchDeviceModel::kAll) return;
  selectAllButton->setChecked(state == ZQAutoSearchDeviceModel::kAll);
  selectAllButton->setProperty("selectAllState", static_cast<qulonglong>(state));
  selectAllButton->setIcon(QIcon(image));
}

void ZQAutoSearchDeviceViewController::selectAction(int row) {
  if (row < 1 || row > static_cast<int>(model_->deviceInfoArray().size())) return;
  // The new value comes from the model, not the button: a click on the tick has already toggled
  // the button, while a tap on the row has not. Both paths therefore give the same result.
  const bool now = !model_->deviceInfoArray()[static_cast<size_t>(row - 1)]->isSelected;
  model_->selectAction(row, now);
  reloadTable();
  refreshAddDeviceButton();
}

void ZQAutoSearchDeviceViewController::selectAllDeviceAciton() {
  model_->selectAllDeviceAciton();
  reloadTable();
  refreshAddDeviceButton();
}

void ZQAutoSearchDeviceViewController::refreshAddDeviceButton() {
  if (!addDeviceButton) return;
  addDeviceButton->setText(QString::fromStdString(model_->addButtonTitle()));
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  const QString colour =
      model_->checkArray().empty() ? ZQKitStyle::hex(ZQKitPalette::kFaint) : theme;
  addDeviceButton->setStyleSheet(ZQKitStyle::whiteButton(colour, theme));
  addDeviceButton->setEnabled(model_->addButtonEnabled());
}

void ZQAutoSearchDeviceViewController::addDeviceAction() {
  if (model_->checkArray().empty()) {
    QMTKToast::showWithText(localizedText("请选择通道").toStdString());
    return;
  }
  ZQDeviceAccountInput input;
  input.devices = model_->checkArray();
  auto *account = dynamic_cast<ZQDeviceAccountViewController *>(ZQOpen(input));
  platform::ui::NavigationController *nav = navigationController();
  // If the screen cannot be pushed it is deleted here, as no navigation controller will take it;
  // deleting null does nothing.
  if (!account || !nav) {
    delete account;
    return;
  }
  if (services_) account->setServices(*services_);
  QPointer<ZQAutoSearchDeviceViewController> self(this);
  // The account screen may call this after this screen is gone, hence the QPointer. The model
  // takes the list first because the button and table are drawn from it.
  account->resetDeviceInfoList = [self](const ZQAutoSearchDeviceModel::List &returned) {
    if (!self) return;
    self->model_->resetDeviceInfoList(returned);
    self->refreshAddDeviceButton();
    self->reloadTable();
  };
  nav->pushViewController(account, true);
}

void ZQAutoSearchDeviceViewController::onLeftBarButtonClick() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

void ZQAutoSearchDeviceViewController::viewDidLayoutSubviews() {
  if (ZQBaseNavigationBar *bar = navigationBar()) {
    if (auto m = currentNavigationBarMetrics(this)) bar->setMetrics(m->height, m->sideInset, 0);
  }
  ZQBaseViewController::viewDidLayoutSubviews();
  // Layout can run before initViews() has made the widgets.
  if (!deviceListTableView) return;
  const int top = contentTop();
  // With height 600 and top 64, bottom is 551: the table takes 486 from y 64, the rule sits at 550
  // and the button fills 551 to 600. The max() keeps a very short window from giving a negative
  // height.
  const int bottom = height() - kAutoSearchButtonHeight;
  deviceListTableView->setGeometry(0, top, width(), std::max(0, bottom - 1 - top));
  lineView->setGeometry(0, bottom - 1, width(), 1);
  addDeviceButton->setGeometry(0, bottom, width(), kAutoSearchButtonHeight);
  const int noteWidth = std::max(0, width() - 64);
  const int noteHeight = noResultLabel->heightForWidth(noteWidth);
  // The note starts a third of the way down the table area: in the same example, 64 + 487 / 3 =
  // 226.
  const int noteTop = top + (bottom - top) / 3;
  noResultLabel->setGeometry(32, noteTop, noteWidth, std::max(noteHeight, 20));
  const QSize button = searchAgainButton->sizeHint() + QSize(24, 12);
  searchAgainButton->setGeometry((width() - button.width()) / 2,
                                 noResultLabel->geometry().bottom() + 16, button.width(),
                                 button.height());
}

/*
 * Shows one daylight saving rule and lets the user edit it in place. loadData reads the rule into
 * timeBean, the switch and the two pickers change that object, and after a change the table is
 * reloaded from it; the store is written only when the user saves. openWith sets the flow and must
 * run before initViews, which chooses the buttons by it. In the Wi-Fi flow OK saves and the cross
 * leaves without saving, while in the local network flow the bar's button saves and then posts the
 * ADDDEVICE note. The pickers and the cover behind them are built on first use.
 */
#include "app/config/screens/zq_daylight_saving_time_view_controller.h"

#include <QPalette>
#include <QVariant>
#include <algorithm>
#include <vector>

#include "app/config/zq_dst_tables.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"

namespace {

constexpr int kDSTSectionGap = 10;
constexpr int kDSTOkWidth = 230, kDSTOkHeight = 40, kDSTOkBottom = 100;

std::string dstText(const char *key) { return localizedText(key).toStdString(); }

// The unit comes from the localised format, so 60 reads "60分钟" in Chinese and "60 min" in English.
QString dstMinutes(int64_t minutes) {
  return QString::fromStdString(platform::stringWithFormat(
      platform::Localizer::localizedString("时间设置页分钟字段"), static_cast<int>(minutes)));
}

// The close cross of the Wi-Fi flow's bar, drawn when the bundle has none.
QPixmap dstClosePicture() {
  QPixmap picture = imageNamed(QString("btn_close"));
  if (!picture.isNull()) return picture;
  return ZQKitPictures::icon(ZQKitIcon::kBarClose, QSize(40, 40), Qt::white);
}

// In portrait four columns side by side twice do not fit the panel's width:
// the start wheel goes above the end wheel, each between the side insets,
// under its own caption.
void stackBoundaryWheels(ZQDoubleTimePickerView *p, int inset) {
  const int w = p->width(), h = p->height();
  const int captions = 36, buttons = 44;
  // The wheels share what two captions, the button row and a one pixel line leave. A height of 408
  // gives (408 - 72 - 44 - 1) / 2 = 145 for each, so the end wheel stops at 362 and the buttons
  // keep their room. The clamp stops a very low panel from giving a negative height.
  const int wheel = std::max(0, (h - 2 * captions - buttons - 1) / 2);
  const int inner = std::max(0, w - 2 * inset);
  p->startTimeLabel->setGeometry(inset, 0, inner, captions);
  p->startTimePickView->setGeometry(inset, captions, inner, wheel);
  p->endTimeLabel->setGeometry(inset, captions + wheel, inner, captions);
  p->endTimePickView->setGeometry(inset, 2 * captions + wheel, inner, wheel);
}

}  // namespace

// One set shared by all pages. It starts empty, without a store, and initData takes that as the
// sign to use the app's services.
ZQDSTServices &ZQDaylightSavingTimeViewController::services() {
  static ZQDSTServices s;
  return s;
}

ZQDaylightSavingTimeViewController::ZQDaylightSavingTimeViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setObjectName("ZQDaylightSavingTimeViewController");
}

ZQDaylightSavingTimeViewController::~ZQDaylightSavingTimeViewController() = default;

void ZQDaylightSavingTimeViewController::initData() {
  ZQBaseViewController::initData();
  // The page works on its own copy, so replacing the static set later does not touch a page that
  // is already open. A set without a store is replaced whole, its other members included.
  services_ = services();
  if (!services_.storage) services_ = ZQDSTServices::app();
}

// The Wi-Fi flag decides the buttons and the way of saving. The local flag, the user name and the
// password are merely kept for the note posted after a save.
void ZQDaylightSavingTimeViewController::openWith(const ZQDaylightSavingInput &input) {
  isFromWiFiDeviceAdd = input.origin == ZQDaylightSavingOrigin::WiFiSetUp;
  isLocalDevice = input.origin == ZQDaylightSavingOrigin::LanAdd;
  deviceInfo = input.device;
  userName = QString::fromStdString(input.userName);
  password = QString::fromStdString(input.password);
}

void ZQDaylightSavingTimeViewController::initViews() {
  ZQBaseViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar(false);
  bar->titleLabel->setText(localizedText("时间设置页标题字段"));
  navigationLeftButton = bar->backButton;
  navigationRightButton = new QPushButton(bar);
  navigationRightButton->setObjectName("navigationRightButton");
  navigationRightButton->setFlat(true);
  zqSetRole(navigationRightButton, "barButton");
  // The same button saves in one flow and asks about closing in the other; save() tells them
  // apart.
  connect(navigationRightButton, &QPushButton::clicked, this, [this] { save(); });

  tableView = new platform::ui::TableView(this);
  tableView->setObjectName("tableView");
  tableView->setFrameShape(QFrame::NoFrame);
  tableView->setStyleSheet(ZQKitStyle::sheet("#tableView { background: $background; }"));
  tableView->setRowHeight(50);
  tableView->setSeparatorColor(Qt::transparent);
  // Gives the last section the same gap below it as the section headers give between sections.
  auto *footer = new QWidget;
  footer->resize(0, kDSTSectionGap);
  footer->setAttribute(Qt::WA_StyledBackground);
  zqSetRole(footer, "ground");
  tableView->setTableFooterView(footer);
  // The viewport is a widget of its own and needs its own fill for the area that no row covers.
  QPalette palette = tableView->viewport()->palette();
  palette.setColor(QPalette::Window, ZQKitStyle::colour(ZQKitPalette::kBackground));
  tableView->viewport()->setPalette(palette);
  tableView->viewport()->setAutoFillBackground(true);
  // cellForRowAtIndexPath casts the reused cell without a check and relies on this factory for the
  // type.
  tableView->registerCell(ZQDaylightSavingTimeCell::kIdentifier,
                          [] { return new ZQDaylightSavingTimeCell; });

  QPushButton *ok = okButton();
  // After a Wi-Fi set-up there is no step to go back to, so the back button goes and the cross
  // takes the place of the save button.
  if (isFromWiFiDeviceAdd) {
    navigationLeftButton->hide();
    ok->show();
    navigationRightButton->setText(QString());
    navigationRightButton->setIcon(QIcon(dstClosePicture()));
    navigationRightButton->setIconSize(QSize(24, 24));
  } else {
    ok->hide();
    // The save button uses the bundle's picture if there is one and the localised word if not.
    const QPixmap picture = imageNamed(QString("保存"));
    if (picture.isNull())
      navigationRightButton->setText(localizedText("时间设置页保存字段"));
    else
      navigationRightButton->setIcon(QIcon(picture));
  }
}

void ZQDaylightSavingTimeViewController::loadTheme() {
  ZQBaseViewController::loadTheme();
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  // The kit's sheet fills in the names with a dollar sign and leaves %1 alone; the single arg call
  // then puts the theme colour in both places where %1 stands.
  okButton()->setStyleSheet(
      ZQKitStyle::sheet(
          "QPushButton { color: $white; font-size: $buttonSize; background: %1;"
          " border: 1px solid %1; border-radius: $buttonRadius; }"
          " QPushButton:disabled { background: $disabledFill; border-color: $disabledFill; }")
          .arg(theme));
}

void ZQDaylightSavingTimeViewController::loadData() {
  ZQBaseViewController::loadData();
  // The rule and its texts must be ready before the data source is set, because the reload that
  // follows asks for cells at once.
  timeBean = zqDSTLoadRule(services_);
  refreshTexts();
  // The delegate first: the data source's reload measures the section gaps.
  tableView->setDelegate(this);
  tableView->setDataSource(this);
}

// Copies the rule into the values the rows show. Run it after a change of the boundaries, or a
// reload would show the old texts.
void ZQDaylightSavingTimeViewController::refreshTexts() {
  startTime = QString::fromStdString(zqDSTBoundaryText(*timeBean->startTime()));
  endTime = QString::fromStdString(zqDSTBoundaryText(*timeBean->endTime()));
  offset = timeBean->timeOffset;
}

void ZQDaylightSavingTimeViewController::viewDidAppear(bool animated) {
  ZQBaseViewController::viewDidAppear(animated);
  // Tied to appearing and not to loading, so the toast comes when the page is on screen.
  if (isFromWiFiDeviceAdd) QMTKToast::showWithText(dstText("时间设置页添加成功字段"));
}

void ZQDaylightSavingTimeViewController::viewDidLayoutSubviews() {
  // The bar gets its height and insets before the base class lays out, and the inset and the
  // content top are read only afterwards.
  if (auto metrics = currentNavigationBarMetrics(this))
    if (ZQBaseNavigationBar *bar = navigationBar())
      bar->setMetrics(metrics->height, metrics->sideInset, metrics->sideInset);
  ZQBaseViewController::viewDidLayoutSubviews();
  // A layout pass may come before initViews has made the table; there is nothing to place then.
  if (!tableView) return;
  int side = 0;
  if (ZQBaseNavigationBar *bar = navigationBar()) {
    side = bar->rightInset();
    // The button is 56 wide and ends 8 short of the side inset: in a 375 wide bar without inset it
    // runs from 311 to 367. It fills the lowest 44 of the bar, clear of the status area above.
    navigationRightButton->setGeometry(bar->width() - side - 64, bar->height() - 44, 56, 44);
  }
  // Clear of the sensor housing in landscape, as the bar's buttons are.
  const int top = contentTop();
  tableView->setGeometry(side, top, std::max(0, width() - 2 * side), std::max(0, height() - top));
  // On a 375 by 667 page the button lands at x 72 and y 527, which leaves 100 below it.
  okButton()->setGeometry((width() - kDSTOkWidth) / 2, height() - kDSTOkBottom - kDSTOkHeight,
                          kDSTOkWidth, kDSTOkHeight);
  okButton()->raise();
  placeOverlays();
}

// ------------------------------------------------------------ views made on first use

QPushButton *ZQDaylightSavingTimeViewController::okButton() {
  // Made hidden; initViews shows it for the Wi-Fi flow. initViews, loadTheme and the layout all
  // come through here, so none depends on another having made it.
  if (!okButton_) {
    okButton_ = new QPushButton(localizedText("时间设置页确定字段"), this);
    okButton_->setObjectName("okButton");
    okButton_->hide();
    connect(okButton_, &QPushButton::clicked, this, [this] { onOKButtonClick(); });
  }
  return okButton_;
}

QWidget *ZQDaylightSavingTimeViewController::timePickerViewBackgroundView() {
  // The cover is the parent of both pickers, so hiding it takes an open picker off the screen as
  // well.
  if (!background_) {
    background_ = new QWidget(this);
    background_->setObjectName("timePickerViewBackgroundView");
    background_->setAttribute(Qt::WA_StyledBackground);
    zqSetRole(background_, "timePickerCover");
    background_->hide();
  }
  return background_;
}

ZQDoubleTimePickerView *ZQDaylightSavingTimeViewController::doublePickerView() {
  // The picker is kept after its first use, and with it the texts looked up here. Both sides offer
  // the same columns, since a start and an end are chosen from the same tables.
  if (!doublePicker_) {
    doublePicker_ = new ZQDoubleTimePickerView(timePickerViewBackgroundView());
    doublePicker_->setObjectName("doublePickerView");
    doublePicker_->startTimeLabel->setText(localizedText("时间设置页开始字段"));
    doublePicker_->endTimeLabel->setText(localizedText("时间设置页结束字段"));
    doublePicker_->cancelButton->setText(localizedText("时间设置页取消字段"));
    doublePicker_->confirmButton->setText(localizedText("时间设置页确定字段"));
    doublePicker_->setPickerViewMode(0);
    doublePicker_->setFirstData(zqDSTPickerColumns());
    doublePicker_->setSecondData(zqDSTPickerColumns());
    doublePicker_->hide();
  }
  return doublePicker_;
}

ZQTimePickerView *ZQDaylightSavingTimeViewController::timePickerView() {
  if (!timePicker_) {
    timePicker_ = new ZQTimePickerView(timePickerViewBackgroundView());
    timePicker_->setObjectName("timePickerView");
    timePicker_->setPickerViewMode(0);
    timePicker_->title->setText(localizedText("时间设置页偏移字段"));
    timePicker_->cancelButton->setText(localizedText("时间设置页取消字段"));
    timePicker_->confirmButton->setText(localizedText("时间设置页确定字段"));
    std::vector<std::string> rows;
    // The rows follow the order of zqDSTOffsetChoices. openOffsetPicker selects by the index in
    // that list and a chosen row is read back the same way, so the order must not be changed here
    // alone.
    for (int64_t minutes : zqDSTOffsetChoices()) rows.push_back(dstMinutes(minutes).toStdString());
    timePicker_->setData({rows});
    timePicker_->resize(300, 260);
    timePicker_->hide();
  }
  return timePicker_;
}

void ZQDaylightSavingTimeViewController::placeOverlays() {
  // No cover means that no picker has been opened yet, so the layout passes before that have
  // nothing to do.
  if (!background_) return;
  background_->setGeometry(rect());
  if (doublePicker_) {
    using platform::ui::ScreenMetrics;
    const bool landscape =
        ScreenMetrics::isLandscape(ScreenMetrics::statusBarOrientation(window()));
    // In landscape the two wheels stand side by side in a low, wide panel; in portrait the panel
    // is narrow and tall enough to stack them, with 40 free on each side.
    const QSize size = landscape ? QSize(480, 240) : QSize(320, 408);
    const int inset = landscape ? 0 : 40;
    doublePicker_->startTimePickerLeft().setConstant(inset);
    doublePicker_->endTimePickerRight().setConstant(inset);
    doublePicker_->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2,
                               size.width(), size.height());
    // Must follow setGeometry: the stacking is worked out from the panel's new size, and it
    // replaces the side by side places the picker gives its wheels.
    if (!landscape) stackBoundaryWheels(doublePicker_, inset);
  }
  if (timePicker_)
    timePicker_->move((width() - timePicker_->width()) / 2, (height() - timePicker_->height()) / 2);
}

void ZQDaylightSavingTimeViewController::showOverlay(QWidget *overlay) {
  QWidget *bg = timePickerViewBackgroundView();
  // Shows the wanted picker and hides the other. The search stops at direct children, because
  // going deeper would hide the labels, wheels and buttons inside the picker too.
  for (QWidget *child : bg->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
    child->setVisible(child == overlay);
  bg->show();
  bg->raise();
  // The picker may have been built a moment ago, after the last layout pass, and would otherwise
  // have no place yet.
  placeOverlays();
}

void ZQDaylightSavingTimeViewController::hideOverlays() {
  if (!background_) return;
  // Hides the pickers themselves as well, so a later showing of the cover does not bring an old
  // one back.
  for (QWidget *child : background_->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
    child->hide();
  background_->hide();
}

// ------------------------------------------------------------ table

int ZQDaylightSavingTimeViewController::numberOfRowsInSection(platform::ui::TableView *,
                                                              int section) {
  // Section 0 is the switch, section 1 the heading with the start and end rows, section 2 the
  // offset.
  return section == 1 ? 3 : 1;
}

platform::ui::TableViewCell *ZQDaylightSavingTimeViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath ip) {
  auto *cell = static_cast<ZQDaylightSavingTimeCell *>(
      table->dequeueReusableCell(ZQDaylightSavingTimeCell::kIdentifier));
  // A reused cell may come from another row, so the delegate, texts, switch and colours are all
  // set again on each call.
  cell->delegate = this;
  const bool enabled = timeBean && timeBean->isTimeConfigEnable;
  QString title, detail;
  if (ip.section == 0) {
    title = localizedText("时间设置页启用字段");
  } else if (ip.section == 1) {
    // Indexed by row, so the order must match the rows of section 1 and the count must stay the 3
    // that numberOfRowsInSection gives.
    const char *titles[] = {"时间设置页时间段字段", "时间设置页开始字段", "时间设置页结束字段"};
    title = localizedText(titles[ip.row]);
    detail = ip.row == 1 ? startTime : ip.row == 2 ? endTime : QString();
  } else {
    title = localizedText("时间设置页偏移字段");
    detail = dstMinutes(offset);
  }
  cell->setTitle(title, detail, ip);
  cell->isEnable->setOn(enabled);
  cell->detailLabel->setStyleSheet(ZQKitStyle::textColour(
      ZQKitStyle::hex(enabled ? ZQKitPalette::kListText : ZQKitPalette::kFaint)));
  // With the rule off, the titles of the boundaries and the offset turn faint. The switch row and
  // the period's heading stay dark.
  cell->titleLabel->setStyleSheet(
      ZQKitStyle::textColour(enabled || ip.section == 0 || (ip.section == 1 && ip.row == 0)
                                 ? ZQKitStyle::hex(ZQKitPalette::kText)
                                 : ZQKitStyle::hex(ZQKitPalette::kFaint)));
  return cell;
}

int ZQDaylightSavingTimeViewController::heightForHeaderInSection(platform::ui::TableView *,
                                                                 int section) {
  // The previous section's footer.
  return section == 0 ? 0 : kDSTSectionGap;
}

QWidget *ZQDaylightSavingTimeViewController::viewForHeaderInSection(platform::ui::TableView *,
                                                                    int section) {
  // The first section has a header height of 0, so it needs no view.
  if (section == 0) return nullptr;
  auto *gap = new QWidget;
  gap->setAttribute(Qt::WA_StyledBackground);
  zqSetRole(gap, "ground");
  return gap;
}

void ZQDaylightSavingTimeViewController::didSelectRowAtIndexPath(platform::ui::TableView *,
                                                                 platform::ui::IndexPath ip) {
  // While the rule is off the rows are greyed and a tap does nothing. With it on, the switch row
  // and the period's heading still open no picker.
  if (!timeBean || !timeBean->isTimeConfigEnable) return;
  if (ip.section == 1 && ip.row > 0)
    openBoundaryPicker();
  else if (ip.section == 2)
    openOffsetPicker();
}

void ZQDaylightSavingTimeViewController::changeEnableSwitch(bool on) {
  if (!timeBean) return;
  // Changes the rule in memory only; the reload then recolours the rows that depend on it. Leaving
  // without a save loses the change.
  timeBean->isTimeConfigEnable = on;
  tableView->reloadData();
}

// ------------------------------------------------------------ pickers

void ZQDaylightSavingTimeViewController::openBoundaryPicker() {
  ZQDoubleTimePickerView *picker = doublePickerView();
  // Set at every opening, so the wheels start from the rule and not from a choice that was
  // cancelled or refused earlier.
  picker->setFirstPicker(zqDSTRowsOfBoundary(*timeBean->startTime()),
                         zqDSTRowsOfBoundary(*timeBean->endTime()));
  // The picker keeps these callbacks, so they first check through the weak token that the page
  // still lives. The lambda holds no strong reference that would keep the token alive.
  const std::weak_ptr<int> life = life_;
  picker->cancelBlock = [this, life] {
    if (life.lock()) hideOverlays();
  };
  picker->doubleConfirmBlockWithData = [this, life](const ZQDSTRows &start, const ZQDSTRows &end) {
    if (!life.lock()) return;
    // The bean is passed in to be changed, and only an accepted choice goes on to the refresh
    // below. June for both start and end gives SameMonth: the toast appears and the picker stays
    // open for another try. Rows outside the tables leave it open without a word.
    switch (zqDSTApplyBoundaries(*timeBean, start, end)) {
      case ZQDSTChoice::SameMonth:
        QMTKToast::showErrorWithText(dstText("时间设置页同月字段"));
        return;
      case ZQDSTChoice::OutOfTables: return;
      case ZQDSTChoice::Accepted: break;
    }
    refreshTexts();
    hideOverlays();
    tableView->reloadData();
  };
  showOverlay(picker);
}

void ZQDaylightSavingTimeViewController::openOffsetPicker() {
  ZQTimePickerView *picker = timePickerView();
  // The wheel opens on the rule's offset, as its row reads, not on the
  // first choice or the one last picked.
  const std::vector<int64_t> &choices = zqDSTOffsetChoices();
  // For 60 minutes this finds index 1. An offset that is not among the choices leaves the wheel as
  // it stands.
  const auto at = std::find(choices.begin(), choices.end(), timeBean->timeOffset);
  if (at != choices.end()) picker->setSelectedRow(0, at - choices.begin());
  const std::weak_ptr<int> life = life_;
  picker->cancelBlock = [this, life] {
    if (life.lock()) hideOverlays();
  };
  picker->confirmBlockWithData = [this, life](const ZQTimePickerView::Rows &rows) {
    // Without a row there is nothing to apply, and the picker stays open.
    if (!life.lock() || rows.empty()) return;
    // The shown offset follows only if the row was taken, yet the picker closes in both cases. The
    // boundary texts are not affected, so refreshTexts is not needed.
    if (zqDSTApplyOffsetRow(*timeBean, rows[0])) offset = timeBean->timeOffset;
    hideOverlays();
    tableView->reloadData();
  };
  showOverlay(picker);
}

// ------------------------------------------------------------ closing and saving

void ZQDaylightSavingTimeViewController::save() {
  if (!isFromWiFiDeviceAdd) {
    // Read before the save leaves the page.
    const bool local = isLocalDevice;
    // Saving pops the page, which may end its life, so the values for the note are copied first
    // and no member is read after that.
    const std::string user = userName.toStdString(), typed = password.toStdString();
    // The order matters to listeners: the rule is stored and the page has been told to leave
    // before ADDDEVICE is posted.
    saveDaylightSavingTimeParam();
    zqDSTPostAddDevice(local, user, typed);
    return;
  }
  auto *box =
      new ZQAlertController(QMessageBox::NoIcon, QString(), localizedText("时间设置页关闭提示字段"),
                            QMessageBox::NoButton, this);
  box->setObjectName("closeAlert");
  // The box is shown without waiting for an answer, so it has to delete itself once closed.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->addButton(localizedText("时间设置页取消字段"), QMessageBox::RejectRole)
      ->setObjectName("cancelButton");
  QAbstractButton *confirm =
      box->addButton(localizedText("时间设置页确认字段"), QMessageBox::AcceptRole);
  confirm->setObjectName("confirmButton");
  const std::weak_ptr<int> life = life_;
  // Both buttons arrive here and are told apart by pointer. Cancel only closes the box, while
  // confirming leaves the page with the edits unsaved.
  connect(box, &QMessageBox::buttonClicked, this, [this, life, confirm](QAbstractButton *b) {
    if (life.lock() && b == confirm) shutDown();
  });
  // Blocks input to this window while the box is open, though show() returns at once and the event
  // loop goes on.
  box->setWindowModality(Qt::WindowModal);
  closeAlert = box;
  box->show();
}

// Unlike save() in the local network flow, this posts no ADDDEVICE note.
void ZQDaylightSavingTimeViewController::onOKButtonClick() { saveDaylightSavingTimeParam(); }

void ZQDaylightSavingTimeViewController::shutDown() {
  // Goes to the root, past all pages of the set-up. Outside a navigation controller it does
  // nothing.
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popToRootViewControllerAnimated(true);
}

void ZQDaylightSavingTimeViewController::saveDaylightSavingTimeParam() {
  if (!timeBean) return;
  // Stored before anything else, so the rule is kept even if the camera cannot be reached.
  zqDSTStoreRule(services_, *timeBean);
  // The page leaves before any device is reached; the send keeps its own
  // copy of the rule.
  const ZQSystemTimeBean rule = *timeBean;
  // All that the send needs is copied to locals here, because shutDown may destroy the page and
  // its members. The shared pointer also keeps the device alive until the call.
  const std::shared_ptr<ZQDeviceInfoBean> device = deviceInfo;
  const bool fromWiFi = isFromWiFiDeviceAdd;
  const ZQDSTServices services = services_;
  shutDown();
  // Only the Wi-Fi flow sends, and only with a device at hand. For a camera that is offline the
  // rule is kept as pending under its serial number instead.
  if (fromWiFi && device) zqDSTSendRuleToDevice(services, rule, device);
}

#include "app/wifi/screens/zq_wifi_add_dev_setting_view.h"

#include <QFontMetricsF>

#include <QPalette>
#include <algorithm>
#include <cmath>

#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/wifi/screens/zq_wifi_screen_support.h"
#include "app/wifi/zq_wifi_add_dev_styles.h"

namespace {

const char *const kSettingCellIdentifier = "ZQWiFiAddDevSettingTableCell";

}  // namespace

ZQWifiSettingServices &ZQWiFiAddDevSettingView::services() {
  static ZQWifiSettingServices s = ZQWifiSettingServices::app();
  return s;
}

ZQWiFiAddDevSettingView::ZQWiFiAddDevSettingView(ZQWiFiAddDevModelRef model, QWidget *parent)
    : ZQWiFiAddDevBaseView(parent), form_(std::move(model), services()) {
  setAddDevModel(form_.model());
  form_.resetInputs(localizedText("设备添加默认填充字段").toStdString());

  QWidget *content = contentView();
  mainRemindLab_ = creatBoldLabel();
  mainRemindLab_->setObjectName("mainRemindLab");
  mainRemindLab_->setText(localizedText("请将电脑尽量靠近设备"));
  subRemindLab_ = creatGrayLabel();
  subRemindLab_->setObjectName("subRemindLab");
  subRemindLab_->setAlignment(Qt::AlignCenter);
  subRemindLab_->setText(localizedText("暂不支持5G Wi-Fi"));

  settingTableBgView_ = new QWidget;
  settingTableBgView_->setObjectName("settingTableBgView");
  settingTableBgView_->setAttribute(Qt::WA_StyledBackground);
  settingTableBgView_->setStyleSheet(
      ZQKitStyle::sheet("#settingTableBgView { background: $white; }"));
  settingTable_ = new platform::ui::TableView(settingTableBgView_);
  settingTable_->setObjectName("settingTable");
  settingTable_->setFrameShape(QFrame::NoFrame);
  settingTable_->viewport()->setAutoFillBackground(true);
  QPalette white = settingTable_->viewport()->palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::Base, Qt::white);
  settingTable_->viewport()->setPalette(white);
  settingTable_->setSeparatorColor(Qt::transparent);
  settingTable_->setTableFooterView(new QWidget);  // no separators below the rows either
  settingTable_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  settingTable_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  settingTable_->registerCell(kSettingCellIdentifier,
                              [] { return new ZQWiFiAddDevSettingTableCell; });

  findRegCodeBtn_ =
      creatNoticeButtonWithAction([this](QPushButton *b) { onfindRegCodeButtonClicked(b); });
  findRegCodeBtn_->setObjectName("findRegCodeBtn");
  findRegCodeBtn_->setText(localizedText("注册码在哪里？"));
  findRegCodeBtn_->setStyleSheet(findRegCodeBtn_->styleSheet() +
                                 "QPushButton{text-align:left;padding:0;}");

  for (QWidget *w : {static_cast<QWidget *>(mainRemindLab_), static_cast<QWidget *>(subRemindLab_),
                     settingTableBgView_, static_cast<QWidget *>(findRegCodeBtn_)})
    w->setParent(content);

  bottomViewsBgView_ = new QWidget;
  bottomViewsBgView_->setObjectName("bottomViewsBgView");
  bottomViewsBgView_->setAttribute(Qt::WA_StyledBackground);
  bottomViewsBgView_->setStyleSheet(
      ZQKitStyle::sheet("#bottomViewsBgView { background: $background; }"));
  autoConnectButton_ =
      creatFullColorButtonWithAction([this](QPushButton *b) { onConnectButtonClicked(b); });
  autoConnectButton_->setObjectName("autoConnectButton");
  autoConnectButton_->setText(localizedText("自动连接"));
  autoConnectNoticeLab_ = creatGrayLabel();
  autoConnectNoticeLab_->setObjectName("autoConnectNoticeLab");
  autoConnectNoticeLab_->setAlignment(Qt::AlignCenter);
  autoConnectNoticeLab_->setText(localizedText("若自动连接失败，将转为手动连接"));
  manuaConnectButton_ =
      creatLineBorderButtonWithAction([this](QPushButton *b) { onConnectButtonClicked(b); });
  manuaConnectButton_->setObjectName("manuaConnectButton");
  manuaConnectButton_->setText(localizedText("手动连接"));
  manualSheet_ = manuaConnectButton_->styleSheet();
  for (QWidget *w :
       {static_cast<QWidget *>(autoConnectButton_), static_cast<QWidget *>(autoConnectNoticeLab_),
        static_cast<QWidget *>(manuaConnectButton_)})
    w->setParent(bottomViewsBgView_);
  bottomViewsBgView_->setParent(layoutParent());

  settingTable_->setDelegate(this);
  settingTable_->setDataSource(this);
  updateConnectBtnState();
}

ZQWiFiAddDevSettingView *ZQWiFiAddDevSettingView::wifiSettingViewWithDelegate(
    ZQWiFiAddDevSettingViewDelegate *delegate, ZQWiFiAddDevModelRef model) {
  auto *view = new ZQWiFiAddDevSettingView(std::move(model));
  view->setWifiSettingViewDelegate(delegate);
  return view;
}

QWidget *ZQWiFiAddDevSettingView::layoutParent() const {
  // The bottom area lies over the view's bottom in its superview; until
  // the view has one, the view holds it.
  return parentWidget() ? parentWidget() : const_cast<ZQWiFiAddDevSettingView *>(this);
}

ZQWiFiAddDevSettingTableCell *ZQWiFiAddDevSettingView::cellForRow(int row) const {
  return dynamic_cast<ZQWiFiAddDevSettingTableCell *>(
      settingTable_->cellForRowAtIndexPath({0, row}));
}

// ---- the table

int ZQWiFiAddDevSettingView::numberOfRowsInSection(platform::ui::TableView *, int) {
  return static_cast<int>(ZQWiFiAddDevSettingForm::kRowCount);
}

platform::ui::TableViewCell *ZQWiFiAddDevSettingView::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  auto *cell = dynamic_cast<ZQWiFiAddDevSettingTableCell *>(
      table->dequeueReusableCell(kSettingCellIdentifier));
  if (!cell) return nullptr;
  const auto &row = ZQWiFiAddDevSettingForm::kRows[indexPath.row];
  cell->setCellWithWithDelegate(this, indexPath, localizedText(row.title),
                                localizedText(row.placeholder),
                                QString::fromStdString(form_.rowValue(indexPath.row)));
  if (indexPath.row == 2) wifiPwdCell_ = cell;
  return cell;
}

int ZQWiFiAddDevSettingView::heightForRowAtIndexPath(platform::ui::TableView *,
                                                     platform::ui::IndexPath) {
  // Whole points that stay inside the table's height.
  return static_cast<int>(std::floor(zqWiFiSettingRowHeight(metrics())));
}

// ---- the rows

void ZQWiFiAddDevSettingView::updateCellSubTitle(const QString &text,
                                                 platform::ui::IndexPath indexPath) {
  if (auto *cell = cellForRow(indexPath.row)) cell->updateSubTitle(text);
}

void ZQWiFiAddDevSettingView::updateCurrentSSID() {
  form_.updateCurrentSSID();
  updateCellSubTitle(QString::fromStdString(form_.rowValue(1)), {0, 1});
  updateCellSubTitle(QString::fromStdString(form_.rowValue(2)), {0, 2});
  updateConnectBtnState();
}

void ZQWiFiAddDevSettingView::onWiFiSettingTableCellTextFieldEdited(
    QLineEdit *field, platform::ui::IndexPath indexPath) {
  if (!field) return;
  if (form_.textFieldEdited(indexPath.row, field->text().toStdString()))
    updateCellSubTitle(QString::fromStdString(form_.rowValue(2)), {0, 2});
  // Typing does not pass through the row's change report: the buttons
  // follow every edit here.
  updateConnectBtnState();
}

void ZQWiFiAddDevSettingView::onWiFiSettingTableCellTextFieldChanged() { updateConnectBtnState(); }

void ZQWiFiAddDevSettingView::onWiFiSettingTableCellScanButtonClicked(QLineEdit *field) {
  if (auto *d = delegate_.get()) d->onWiFiSettingTableCellScanButtonClicked(field);
}

void ZQWiFiAddDevSettingView::onWiFiSettingTableCellGoSettingButtonClicked() {
  if (auto *d = delegate_.get()) d->onWiFiSettingTableCellGoSettingButtonClicked();
}

void ZQWiFiAddDevSettingView::updateConnectBtnState() {
  const bool enabled = form_.connectEnabled();
  autoConnectButton_->setEnabled(enabled);
  manuaConnectButton_->setEnabled(enabled);
  // The frame takes the line-border button's own title colours, enabled or not.
  const ZQWiFiButtonStyle line = zqWiFiButtonStyle(ZQWiFiButtonKind::LineBorder, metrics());
  const QString border =
      ZQKitStyle::hex(enabled ? line.borderColor.value_or(ZQKitPalette::kAccent)
                              : line.disabledTitleColor.value_or(ZQKitPalette::kFaint));
  manuaConnectButton_->setProperty("borderColor", border);
  manuaConnectButton_->setStyleSheet(manualSheet_ +
                                     QString("QPushButton{border-color:%1;}").arg(border));
}

// ---- the buttons

void ZQWiFiAddDevSettingView::onfindRegCodeButtonClicked(QPushButton *button) {
  if (auto *d = delegate_.get()) d->onWiFiSettingViewFindRegCodeButtonClicked(button);
}

void ZQWiFiAddDevSettingView::onConnectButtonClicked(QPushButton *button) {
  ZQWiFiAddDevSettingViewDelegate *d = delegate_.get();
  if (!d || !form_.verifyInputs()) return;
  const ZQWiFiAddDevModelRef model = form_.model();
  if (button == autoConnectButton_)
    d->onWiFiSettingViewAutoConnectButtonClicked(button, model);
  else
    d->onWiFiSettingViewManuaConnectButtonClicked(button, model);
  form_.rememberPassword();
}

// ---- the layout

ZQWiFiSettingViewLayout ZQWiFiAddDevSettingView::layoutNow() const {
  QWidget *super = parentWidget();
  const QSize area = super ? super->size() : size();
  return zqWiFiSettingViewLayout(metrics(), area.width(), area.height(),
                                 autoConnectNoticeLab_->text().toStdString(),
                                 styleFontOf(autoConnectNoticeLab_), zq_wifi_steps::textMeasure());
}

void ZQWiFiAddDevSettingView::makeSubsViewsConstraints() {
  ZQWiFiAddDevBaseView::makeSubsViewsConstraints();
  if (bottomViewsBgView_->parentWidget() != layoutParent()) {
    bottomViewsBgView_->setParent(layoutParent());
    bottomViewsBgView_->show();
  }
  const ZQWiFiSettingViewLayout l = layoutNow();
  // The frame's 15 points are less than a line of its bold text: it grows to
  // a line about the same centre, into the gap below it, uncut.
  ZQWiFiRect main = l.mainRemind;
  const double line = QFontMetricsF(mainRemindLab_->font()).height();
  if (line > main.height) {
    main.y -= (line - main.height) / 2;
    main.height = line;
  }
  zqWiFiPlace(mainRemindLab_, main);
  zqWiFiPlace(subRemindLab_, l.subRemind);
  zqWiFiPlace(settingTableBgView_, l.tableBg);
  zqWiFiPlace(settingTable_, l.table);
  // The rows were measured before the view had its window: again once the
  // screen's height gives them another.
  const int rowHeight = static_cast<int>(std::floor(l.rowHeight));
  if (rowHeight != measuredRowHeight_) {
    measuredRowHeight_ = rowHeight;
    settingTable_->reloadData();
  }
  zqWiFiPlace(findRegCodeBtn_, l.findRegCode);
  zqWiFiPlace(bottomViewsBgView_, l.bottomArea);
  zqWiFiPlace(autoConnectButton_, l.autoConnect);
  zqWiFiPlace(autoConnectNoticeLab_, l.notice);
  zqWiFiPlace(manuaConnectButton_, l.manualConnect);
  bottomViewsBgView_->raise();
  bottomViewsFilledH_ = l.bottomViewsFilledH;
}

void ZQWiFiAddDevSettingView::makeVerticalOffsetConstraints() {
  ZQWiFiAddDevBaseView::makeVerticalOffsetConstraints();
  // At least the view's height: the page colour reaches the bottom area.
  setContentHeight(std::max(layoutNow().contentHeight, static_cast<double>(height())));
}

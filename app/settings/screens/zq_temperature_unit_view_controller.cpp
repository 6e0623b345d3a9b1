/*
 * Lets the user pick the temperature unit from two rows and stores the pick. initData turns the
 * stored unit into the marked row, initMainView builds the bar and the table, and each layout pass
 * places them for the current orientation and reloads the rows. A tap moves the mark and then
 * takes the same path as the back button, which writes the marked row and pops the screen.
 * currentSelectIndexPath is the shared state: cells draw their mark from it and the store is
 * written from it.
 */
#include "app/settings/screens/zq_temperature_unit_view_controller.h"

#include <QFont>
#include <QPainter>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/settings/zq_option_settings.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/zq_base_screen_rules.h"
#include "platform/foundation/logger.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"

namespace {
constexpr const char *kTemperatureCellId = "ZQTemperatureUnitTableViewCell";
}  // namespace

ZQTemperatureUnitTableViewCell::ZQTemperatureUnitTableViewCell(QWidget *parent)
    : platform::ui::TableViewCell(kTemperatureCellId, parent) {
  temperatureUnitLabel = new QLabel(this);
  zqSetRole(temperatureUnitLabel, "body");
  selectButton = new QPushButton(this);
  selectButton->setCheckable(true);
  // Clicks go through the button to the cell beneath, so a tap on the box counts as a tap on the
  // row; the button only shows the state.
  selectButton->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ZQTemperatureUnitTableViewCell::paintEvent(QPaintEvent *) {
  QPainter(this).fillRect(rect(), Qt::white);
}

// The insets are read here, so a new value shows only at the next resize. A cell 375 wide with
// insets 20 and 0 gives a label from 20 to 331 and the button from 331 to 375.
void ZQTemperatureUnitTableViewCell::resizeEvent(QResizeEvent *event) {
  platform::ui::TableViewCell::resizeEvent(event);
  const int side = 44;
  temperatureUnitLabel->setGeometry(temperatureUnitLeftConstraint, 0,
                                    width() - temperatureUnitLeftConstraint - side, height());
  selectButton->setGeometry(width() - selectButtonRightConstraint - side, (height() - side) / 2,
                            side, side);
}

QString zqOptionTemperatureText(int64_t unit) {
  const ZQOptionSettings::UnitText t = ZQOptionSettings::temperatureText(unit);
  // The pattern marks the place of the localized unit name with %@, which QString::arg would not
  // fill.
  return QString::fromUtf8(t.pattern).replace("%@", localizedText(t.nameKey));
}

ZQTemperatureUnitViewController::ZQTemperatureUnitViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setIdentifier("ZQTemperatureUnitViewController");
}

// Row numbers double as unit values, so the order of dataArray must stay unit 0, then unit 1. A
// stored value other than 1 marks row 0. Both index paths start equal, so the first tap knows
// which row to unmark.
void ZQTemperatureUnitViewController::initData() {
  ZQBaseViewController::initData();
  dataArray = {zqOptionTemperatureText(0), zqOptionTemperatureText(1)};
  const int64_t unit = ZQPublicUtil::storage().readTemperatureUnit();
  const int row = unit == 1 ? 1 : 0;
  lastSelectIndexPath = currentSelectIndexPath = platform::ui::IndexPath{0, row};
}

void ZQTemperatureUnitViewController::initViews() {
  ZQBaseViewController::initViews();
  setAttribute(Qt::WA_StyledBackground);
  setObjectName("temperatureUnitScreen");
  setStyleSheet(ZQKitStyle::sheet("#temperatureUnitScreen { background: $background; }"));
  initMainView();
  viewDidLayoutSubviews();
}

void ZQTemperatureUnitViewController::initMainView() {
  headView = new ZQBaseNavigationItemView(this);
  headView->setAttribute(Qt::WA_StyledBackground);
  QPalette palette = headView->palette();
  palette.setColor(QPalette::Window, themeColorWithName("navigation.backgroundcolor.portrait"));
  headView->setAutoFillBackground(true);
  headView->setPalette(palette);
  leftBarButton = new ZQBaseNavigationMenuButton(headView);
  leftBarButton->setObjectName("leftBarButton");
  const QPixmap back = imageNamed("return");
  if (!back.isNull())
    leftBarButton->setIcon(back);
  else
    leftBarButton->setText("‹");
  leftBarButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: $white; font-size: $bigGlyphSize; border: none; }"));
  connect(leftBarButton, &QPushButton::clicked, this, [this] { onLeftBarBackButtonClick(); });
  titleLabel = new QLabel(localizedText("温度温标"), headView);
  titleLabel->setAlignment(Qt::AlignCenter);
  QFont font = titleLabel->font();
  font.setBold(true);
  font.setPixelSize(ZQKitPalette::kButtonSize);
  titleLabel->setFont(font);
  zqSetRole(titleLabel, "onDark");
  navigationTitleLabel = titleLabel;

  tableView = new platform::ui::TableView(this);
  tableView->setStyleSheet("QAbstractScrollArea { background: transparent; }");
  tableView->setSeparatorColor(Qt::transparent);
  tableView->setTableFooterView(new QWidget);
  tableView->registerCell(kTemperatureCellId, [] { return new ZQTemperatureUnitTableViewCell; });
  tableView->setDelegate(this);
  tableView->setDataSource(this);
}

bool ZQTemperatureUnitViewController::notched() const {
  std::optional<std::pair<int, int>> mode;
  if (auto size = platform::ui::ScreenMetrics::modePixelSize())
    mode = std::pair{size->width(), size->height()};
  return ZQNavigationBarMetrics::isNotchedScreen(mode);
}

// The bar is the status area plus a 44 high row: 44 + 44 = 88 with a notch, 20 + 44 = 64 without.
// The title leaves 44 free on both sides, which keeps it centred although only the left has a
// button.
void ZQTemperatureUnitViewController::setFrame() {
  const bool n = notched();
  const int bar = n ? 88 : 64, top = n ? 44 : 20;
  headView->setGeometry(0, 0, width(), bar);
  leftBarButton->setGeometry(0, top, 44, 44);
  titleLabel->setGeometry(44, top, width() - 88, 44);
  tableView->setGeometry(0, bar, width(), height() - bar);
}

void ZQTemperatureUnitViewController::setLandFrame() {
  const bool n = notched();
  // Taking the longer side as the width gives landscape geometry even if the widget still has its
  // portrait size.
  const int longer = std::max(width(), height()), shorter = std::min(width(), height());
  headView->setGeometry(0, 0, longer, 64);
  leftBarButton->setGeometry(n ? 44 : 0, 20, 44, 44);
  // The title's margins are equal, 88 on each side with a notch and 44 without, so it stays
  // centred.
  titleLabel->setGeometry(n ? 88 : 44, 20, longer - 88 - (n ? 88 : 0), 44);
  tableView->setGeometry(0, 64, longer, shorter - 44);
}

void ZQTemperatureUnitViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  // A layout pass before initMainView finds no table and stops here; the bar and its contents are
  // made in that same method, so one test covers them.
  if (!tableView) return;
  const auto o = platform::ui::ScreenMetrics::statusBarOrientation(this);
  if (platform::ui::ScreenMetrics::isLandscape(o))
    setLandFrame();
  else
    setFrame();
  // The cells' side insets depend on the orientation and are set in cellForRowAtIndexPath, so the
  // rows are built again after a turn.
  tableView->reloadData();
}

int ZQTemperatureUnitViewController::numberOfRowsInSection(platform::ui::TableView *, int) {
  return static_cast<int>(dataArray.size());
}

void ZQTemperatureUnitViewController::mark(platform::ui::TableViewCell *cell, bool marked) {
  // A null cell, or one of another class, fails the cast and is skipped, so callers can pass a
  // lookup result unchecked.
  auto *c = dynamic_cast<ZQTemperatureUnitTableViewCell *>(cell);
  if (!c) return;
  c->selectButton->setChecked(marked);
  // The theme's tinted check when marked, the empty box otherwise.
  const QPixmap image = marked ? themeImageWithName("不完全选中") : imageNamed("勾选框");
  if (!image.isNull()) {
    c->selectButton->setIcon(image);
    c->selectButton->setText(QString());
  } else {
    c->selectButton->setIcon(QIcon());
    c->selectButton->setText(marked ? "✓" : "");
  }
  c->selectButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { border: none; background: transparent; color: %1; "
                        "font-size: $displaySize; }")
          .arg(themeColorWithName("navigation.backgroundcolor.portrait").name()));
}

platform::ui::TableViewCell *ZQTemperatureUnitViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  auto *cell = dynamic_cast<ZQTemperatureUnitTableViewCell *>(
      table->dequeueReusableCell(kTemperatureCellId));
  if (!cell || indexPath.row < 0 || indexPath.row >= dataArray.size()) return cell;
  const bool landscape = platform::ui::ScreenMetrics::isLandscape(
      platform::ui::ScreenMetrics::statusBarOrientation(this));
  cell->temperatureUnitLeftConstraint = landscape && notched() ? 64 : 20;
  cell->selectButtonRightConstraint = landscape && notched() ? 44 : 0;
  cell->temperatureUnitLabel->setText(dataArray[indexPath.row]);
  mark(cell, indexPath.row == currentSelectIndexPath.row);
  return cell;
}

void ZQTemperatureUnitViewController::didSelectRowAtIndexPath(platform::ui::TableView *table,
                                                              platform::ui::IndexPath indexPath) {
  currentSelectIndexPath = indexPath;
  mark(table->cellForRowAtIndexPath(indexPath), true);
  // Tapping the row already marked must not clear it. With row 1 marked, a tap on row 0 marks 0,
  // then clears 1.
  if (lastSelectIndexPath.row != indexPath.row)
    mark(table->cellForRowAtIndexPath(lastSelectIndexPath), false);
  lastSelectIndexPath = indexPath;
  // A pick is the answer, as in the other choice lists: kept, and the
  // list closes.
  onLeftBarBackButtonClick();
}

void ZQTemperatureUnitViewController::onLeftBarBackButtonClick() {
  APP_LOG_INFO("");
  // The row number is stored as the unit. Leaving without a tap writes the row that initData
  // marked.
  ZQPublicUtil::storage().writeTemperatureUnit(currentSelectIndexPath.row);
  if (auto *nav = navigationController()) nav->popViewControllerAnimated(true);
}

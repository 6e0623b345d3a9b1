/*
 * Shows a list of texts with a check on each row and reports every flip to `sortDelegate`. The
 * table pulls its rows from `dateArray` and ticks those found in `electedArray`, so both, and
 * `tableViewTpye`, must be set before a reload. A tap on the row flips the check here and reports;
 * a click on the check is flipped by Qt and comes back through the cell's `delegate` to `getCell`.
 * The list stores no choice itself: a flip that the receiver does not put into `electedArray` is
 * lost at the next refill.
 */
#include "app/alarm/screens/zq_alarm_filter_table_view.h"

#include <QIcon>
#include <QResizeEvent>

#include "app/devices/screens/zq_camera_tree_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/zq_base_screen_rules.h"

namespace {

// Twice the 22 of the picture, to give a larger target, and equal to the row height, so the button
// fills the row from top to bottom.
constexpr int kFilterCheckSize = 44;

}  // namespace

// ------------------------------------------------------------------ row

ZQAlarmFilterTableViewCell::ZQAlarmFilterTableViewCell(QWidget *parent)
    : platform::ui::TableViewCell(QString::fromLatin1(kReuseIdentifier), parent) {
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("ZQAlarmFilterTableViewCell { background: $white; }"));
  alarmTypeLable = new QLabel(this);
  alarmTypeLable->setObjectName("alarmTypeLable");
  alarmTypeLable->setFont(systemFontOfSize(12));
  zqSetRole(alarmTypeLable, "blackText");
  // Lets a press on the text through to the row, which then handles it as a tap.
  alarmTypeLable->setAttribute(Qt::WA_TransparentForMouseEvents);
  selectButton = new QPushButton(this);
  selectButton->setObjectName("selectButton");
  selectButton->setCheckable(true);
  selectButton->setFlat(true);
  zqSetRole(selectButton, "plainButton");
  QIcon icon;
  // The Off and On pictures follow the checked state by themselves, so no code has to swap them.
  icon.addPixmap(zqCameraTreePicture("勾选框", {22, 22}), QIcon::Normal, QIcon::Off);
  icon.addPixmap(zqCameraTreePicture("checked_selected", {22, 22}), QIcon::Normal, QIcon::On);
  selectButton->setIcon(icon);
  selectButton->setIconSize({22, 22});
  selectButton->setProperty("image.selected", "checked_selected");
  // The row reports after the flip, as a tap on the row does.
  QObject::connect(selectButton, &QPushButton::clicked, this, [this] {
    // `indexPath` is read at the click, so a reused cell reports the row it shows now. `delegate`
    // is empty until the list fills the cell.
    if (delegate) delegate(indexPath);
  });
}

std::optional<std::pair<int, int>> ZQAlarmFilterTableViewCell::marginsFor(
    platform::ui::Orientation orientation, std::optional<QSize> modePixelSize) {
  using platform::ui::ScreenMetrics;
  if (ScreenMetrics::isPortrait(orientation)) return std::make_pair(30, 15);
  if (!ScreenMetrics::isLandscape(orientation)) return std::nullopt;
  // An unknown screen mode counts as not notched and gets the plain margins.
  const bool notched = modePixelSize && ZQNavigationBarMetrics::isNotchedScreen(std::make_pair(
                                            modePixelSize->width(), modePixelSize->height()));
  return notched ? std::make_pair(74, 59) : std::make_pair(30, 15);
}

// `click()` flips the check and emits `clicked`, so this also reports; `setChecked` would flip it
// silently.
void ZQAlarmFilterTableViewCell::alarmTpyeClickButton() { selectButton->click(); }

// Places the button from the right edge and gives the label what is left. At a width of 375 with
// margins 30 and 15 the button starts at 316 and the label is 286 wide. The label's width is held
// at 0 or more for cells narrower than the margins and button.
void ZQAlarmFilterTableViewCell::layoutSubviews() {
  using platform::ui::ScreenMetrics;
  if (auto m = marginsFor(ScreenMetrics::statusBarOrientation(window()),
                          ScreenMetrics::modePixelSize())) {
    leftSpace = m->first;
    rightSpace = m->second;
  }
  const int buttonX = width() - rightSpace - kFilterCheckSize;
  selectButton->setGeometry(buttonX, (height() - kFilterCheckSize) / 2, kFilterCheckSize,
                            kFilterCheckSize);
  alarmTypeLable->setGeometry(leftSpace, 0, std::max(0, buttonX - leftSpace), height());
}

void ZQAlarmFilterTableViewCell::resizeEvent(QResizeEvent *event) {
  platform::ui::TableViewCell::resizeEvent(event);
  layoutSubviews();
}

// ------------------------------------------------------------------ list

ZQAlarmFilterTableView::ZQAlarmFilterTableView(QWidget *parent) : platform::ui::TableView(parent) {
  setObjectName("ZQAlarmFilterTableView");
  setStyleSheet(ZQKitStyle::sheet("ZQAlarmFilterTableView { background: $white; border: none; }"));
  viewport()->setAutoFillBackground(true);
  zqSetRole(viewport(), "panel");
  setDataSource(this);
  setDelegate(this);
  setRowHeight(kRowHeight);
  setSeparatorInset({30, 0, 0, 0});
  setSeparatorColor(ZQKitStyle::colour(ZQKitPalette::kFilterLine));
  // An empty footer stops the separators under the last row; it takes no room.
  auto *footer = new QWidget;
  footer->setFixedHeight(0);
  setTableFooterView(footer);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // `cellForRowAtIndexPath` casts the dequeued cell without a check, so this identifier must keep
  // producing this cell type.
  registerCell(QString::fromLatin1(ZQAlarmFilterTableViewCell::kReuseIdentifier),
               [] { return new ZQAlarmFilterTableViewCell; });
}

int ZQAlarmFilterTableView::numberOfRowsInSection(platform::ui::TableView *, int) {
  return static_cast<int>(dateArray.size());
}

platform::ui::TableViewCell *ZQAlarmFilterTableView::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  auto *cell = static_cast<ZQAlarmFilterTableViewCell *>(table->dequeueReusableCell(
      QString::fromLatin1(ZQAlarmFilterTableViewCell::kReuseIdentifier)));
  // Guards the index into `dateArray` below; a row outside it gets the cell unfilled.
  if (!cell || indexPath.row < 0 || indexPath.row >= static_cast<int>(dateArray.size()))
    return cell;
  cell->setSeparatorInset({30, 0, 0, 0});
  cell->setLayoutMargins({});
  const std::string &text = dateArray[static_cast<size_t>(indexPath.row)];
  // Only the label gets the localized text; dates are compared below by the raw `text`.
  cell->alarmTypeLable->setText(localizedText(text.c_str()));
  if (tableViewTpye == 0) cell->alarmSelectTpye = indexPath.row;
  // Types match by row index and dates by the whole text, so a date stays ticked when its row
  // moves. The index test ignores `tableViewTpye`, so `electedArray` must hold items of this
  // list's kind. Without an `electedArray` each row is clear.
  bool checked = false;
  if (electedArray)
    for (const auto &item : electedArray->snapshot()) {
      if (item->alarmFilterTpye == ZQAlarmFilterSelectInfo::kAlarmType &&
          item->alarmSelectTpye == indexPath.row)
        checked = true;
      if (item->alarmFilterTpye == ZQAlarmFilterSelectInfo::kDate && item->timeSelectInfo == text)
        checked = true;
    }
  // Set in both cases to overwrite the check of a reused cell. `setChecked` does not emit
  // `clicked`, so filling a row reports nothing.
  cell->selectButton->setChecked(checked);
  cell->indexPath = indexPath;
  cell->delegate = [this](platform::ui::IndexPath p) { getCell(p); };
  // A reused cell of unchanged size gets no resize event, so new margins are applied here.
  cell->layoutSubviews();
  return cell;
}

void ZQAlarmFilterTableView::didSelectRowAtIndexPath(platform::ui::TableView *,
                                                     platform::ui::IndexPath indexPath) {
  // The base is named because this class's two-argument overload hides its one-argument version.
  auto *cell = dynamic_cast<ZQAlarmFilterTableViewCell *>(
      platform::ui::TableView::cellForRowAtIndexPath(indexPath));
  if (!cell) return;
  // No `clicked` comes from this flip, so the report below is the single one for the tap.
  cell->selectButton->setChecked(!cell->selectButton->isChecked());
  if (sortDelegate) sortDelegate->getCellInfo(cell);
}

// Reports without flipping: the button has already changed its check by the time this runs.
void ZQAlarmFilterTableView::getCell(platform::ui::IndexPath indexPath) {
  auto *cell = dynamic_cast<ZQAlarmFilterTableViewCell *>(
      platform::ui::TableView::cellForRowAtIndexPath(indexPath));
  if (cell && sortDelegate) sortDelegate->getCellInfo(cell);
}

void ZQAlarmFilterTableView::dismiss() {
  hide();
  // Deletion waits for the event loop, so the list may be dismissed while a click from one of its
  // own rows is still being handled.
  deleteLater();
}

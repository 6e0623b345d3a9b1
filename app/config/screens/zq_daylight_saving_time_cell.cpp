/*
 * Builds one table row from four child widgets that are made once in the constructor and kept
 * through reuse. setTitle picks, from the row's index path, which children show and how far the
 * title is indented, and resizeEvent then places them from that state. A click on the switch runs
 * changeValue, which hands the new state to the delegate, if one is set; the cell stores no rule
 * of its own.
 */
#include "app/config/screens/zq_daylight_saving_time_cell.h"
#include "app/kit/screens/zq_kit_style.h"

#include <QFont>

ZQDaylightSavingTimeCell::ZQDaylightSavingTimeCell(QWidget *parent)
    : TableViewCell(kIdentifier, parent) {
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("ZQDaylightSavingTimeCell { background: $white; }"));
  setLayoutMargins(QMargins());
  // The cell draws its own line: the table's are off.
  setSeparatorInset(QMargins(0, 0, 0, 0));
  auto label = [this](const char *name, int size, std::uint32_t colour) {
    auto *l = new QLabel(this);
    l->setObjectName(name);
    QFont f = l->font();
    f.setPixelSize(size);
    l->setFont(f);
    l->setStyleSheet(ZQKitStyle::textColour(ZQKitStyle::hex(colour)));
    return l;
  };
  titleLabel = label("titleLabel", 15, ZQKitPalette::kText);
  detailLabel = label("detailLabel", 14, ZQKitPalette::kListText);
  detailLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  isEnable = new ZQBaseSwitch(this);
  isEnable->setObjectName("isEnable");
  connect(isEnable, &QAbstractButton::clicked, this, [this] { changeValue(); });
  splitLine = new QWidget(this);
  splitLine->setObjectName("splitLine");
  splitLine->setAttribute(Qt::WA_StyledBackground);
  splitLine->setStyleSheet(ZQKitStyle::sheet("#splitLine { background: $lineLight; }"));
}

void ZQDaylightSavingTimeCell::setTitle(const QString &title, const QString &detail,
                                        platform::ui::IndexPath ip) {
  titleLabel->setText(title);
  detailLabel->setText(detail);
  // Rows 1 and 2 of section 1 are the period's boundaries; row 0 of that section is its heading.
  const bool boundary = ip.section == 1 && ip.row > 0;
  leftConstraint = boundary ? 30 : 15;
  splitLine->setVisible(ip.section == 1 && ip.row == 0);
  if (ip.section == 0 && ip.row == 0)
    enableHidden(false, true);
  else if (ip.section == 1 && ip.row == 0)
    enableHidden(true, true);
  else
    enableHidden(true, false);
  // The indent and the visible children may have changed while the size did not, so the layout is
  // run by hand. The null event keeps the base class out of it.
  resizeEvent(nullptr);
}

void ZQDaylightSavingTimeCell::enableHidden(bool enableHidden, bool detailHidden) {
  isEnable->setVisible(!enableHidden);
  detailLabel->setVisible(!detailHidden);
}

void ZQDaylightSavingTimeCell::changeValue() {
  if (delegate) delegate->changeEnableSwitch(isEnable->isOn());
}

void ZQDaylightSavingTimeCell::resizeEvent(QResizeEvent *event) {
  if (event) TableViewCell::resizeEvent(event);
  const int w = width(), h = height();
  const QSize sw = isEnable->sizeHint();
  isEnable->setGeometry(w - 15 - sw.width(), (h - sw.height()) / 2, sw.width(), sw.height());
  // isVisibleTo gives the right answer even before the table is on screen. In a 375 wide boundary
  // row the detail gets (375 - 30) / 2 = 172, and the title runs from 30 to 180.
  const int detailWidth = detailLabel->isVisibleTo(this) ? (w - leftConstraint) / 2 : 0;
  detailLabel->setGeometry(w - 15 - detailWidth, 0, detailWidth, h);
  const int right = isEnable->isVisibleTo(this) ? isEnable->x() - 10 : w - 15 - detailWidth - 8;
  titleLabel->setGeometry(leftConstraint, 0, std::max(0, right - leftConstraint), h);
  splitLine->setGeometry(15, h - 1, std::max(0, w - 15), 1);
}

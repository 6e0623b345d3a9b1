#include "app/share/screens/zq_share_func_check_view.h"

#include <QPainter>
#include <QPainterPath>

#include "app/foundation/zq_share_beans.h"
#include "app/kit/ui/zq_button_categories.h"
#include "app/kit/ui/zq_kit_colors.h"
#include "app/kit/ui/zq_kit_text.h"

namespace {

constexpr int kIconSide = 63;
constexpr int kBoxSide = 19;
constexpr int kNameHeight = 16;

// The bundle picture, or a drawn stand-in when the bundle has none: a
// round badge with the right's first letter, so the grid never shows blanks.
QPixmap shareGridIcon(const QString &name, const QString &caption) {
  QPixmap bundled = imageNamed(name);
  if (!bundled.isNull()) return bundled;
  QPixmap drawn(kIconSide, kIconSide);
  drawn.fill(Qt::transparent);
  QPainter p(&drawn);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(themeColorWithName("navigation.backgroundcolor.portrait"));
  p.drawEllipse(QRectF(4, 4, kIconSide - 8, kIconSide - 8));
  p.setPen(Qt::white);
  p.setFont(systemFontOfSize(20, true));
  p.drawText(drawn.rect(), Qt::AlignCenter, caption.left(1));
  return drawn;
}

QPixmap shareGridBox(bool checked) {
  QPixmap bundled = imageNamed(checked ? "share_func_checked" : "share_func_unchecked");
  if (!bundled.isNull()) return bundled;
  QPixmap drawn(kBoxSide, kBoxSide);
  drawn.fill(Qt::transparent);
  QPainter p(&drawn);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
  p.setPen(QPen(checked ? theme : QColor("#C2C2C2"), 1.5));
  p.setBrush(checked ? theme : QColor(Qt::white));
  p.drawEllipse(QRectF(1, 1, kBoxSide - 2, kBoxSide - 2));
  if (checked) {
    QPainterPath tick;
    tick.moveTo(5, 10);
    tick.lineTo(8.5, 13.5);
    tick.lineTo(14, 6.5);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
  }
  return drawn;
}

}  // namespace

// ------------------------------------------------------------------ the cell

QString ZQShareFuncCheckViewCell::iconNameForPosition(unsigned position) {
  static const char *const names[] = {"share_func_live_view",     "share_func_ptz",
                                      "share_func_live_intercom", "share_func_alarm",
                                      "share_func_paly_back",     "share_func_configure"};
  return position < 6 ? QString(names[position]) : QString();
}

const char *ZQShareFuncCheckViewCell::nameKeyForPosition(unsigned position) {
  static const char *const keys[] = {"实况", "云台控制", "语音对讲", "告警通知", "回放", ""};
  return position < 6 ? keys[position] : "";
}

ZQShareFuncCheckViewCell::ZQShareFuncCheckViewCell(unsigned type, QWidget *parent)
    : QWidget(parent), permissionType(type) {
  setObjectName(QString("shareFuncCell%1").arg(type));
  const char *key = nameKeyForPosition(type);
  const QString name = *key ? localizedText(key) : QString();

  cellCheckImageBtn = new QPushButton(this);
  cellCheckImageBtn->setObjectName("cellCheckImageBtn");
  cellCheckImageBtn->setFlat(true);
  cellCheckImageBtn->setStyleSheet("border: none; background: transparent;");
  cellCheckImageBtn->setIconSize(QSize(kIconSide, kIconSide));
  if (!iconNameForPosition(type).isEmpty())
    cellCheckImageBtn->setIcon(shareGridIcon(iconNameForPosition(type), name));

  if (type != 0) {
    cellCheckStateBtn = new QPushButton(this);
    cellCheckStateBtn->setObjectName("cellCheckStateBtn");
    cellCheckStateBtn->setCheckable(true);
    cellCheckStateBtn->setStyleSheet("border: none; background: transparent;");
    cellCheckStateBtn->setIconSize(QSize(kBoxSide, kBoxSide));
    QIcon box;
    box.addPixmap(shareGridBox(false), QIcon::Normal, QIcon::Off);
    box.addPixmap(shareGridBox(true), QIcon::Normal, QIcon::On);
    cellCheckStateBtn->setIcon(box);
  }

  cellCheckCoverBtn = new QPushButton(this);
  cellCheckCoverBtn->setObjectName("cellCheckCoverBtn");
  cellCheckCoverBtn->setFlat(true);
  cellCheckCoverBtn->setStyleSheet("border: none; background: transparent;");
  connect(cellCheckCoverBtn, &QPushButton::clicked, this,
          &ZQShareFuncCheckViewCell::onFuncShareCheckSubBtnClicked);

  cellCheckNameLabel = new QLabel(name, this);
  cellCheckNameLabel->setObjectName("cellCheckNameLabel");
  cellCheckNameLabel->setAlignment(Qt::AlignCenter);
  cellCheckNameLabel->setFont(systemFontOfSize(12));
  cellCheckNameLabel->setStyleSheet("color: #666666; background: transparent;");
  // The label lies over the cover; taps on it still reach the cover.
  cellCheckNameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  updateShareFuncCheckViewCellSubViewsFrame();
}

void ZQShareFuncCheckViewCell::setIsChecked(bool checked) {
  isChecked_ = checked;
  if (cellCheckStateBtn) cellCheckStateBtn->setChecked(checked);
}

void ZQShareFuncCheckViewCell::onFuncShareCheckSubBtnClicked() {
  // Live view comes with every function share; its cell cannot be unticked.
  if (permissionType == 0) return;
  setIsChecked(!isChecked_);
}

void ZQShareFuncCheckViewCell::updateShareFuncCheckViewCellSubViewsFrame() {
  const int w = width();
  const int h = height();
  const QRect icon((w - kIconSide) / 2, (h - kIconSide - kNameHeight) / 2, kIconSide, kIconSide);
  cellCheckImageBtn->setGeometry(icon);
  if (cellCheckStateBtn)
    cellCheckStateBtn->setGeometry(icon.x() + icon.width(), icon.y(), kBoxSide, kBoxSide);
  cellCheckCoverBtn->setGeometry(rect());
  cellCheckNameLabel->setGeometry(0, icon.y() + icon.height() + 9, w, kNameHeight);
}

void ZQShareFuncCheckViewCell::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  updateShareFuncCheckViewCellSubViewsFrame();
}

// ------------------------------------------------------------------ the grid

ZQShareFuncCheckView::ZQShareFuncCheckView(std::vector<unsigned> positions, QWidget *parent)
    : QWidget(parent), funcPermissionType(std::move(positions)) {
  setObjectName("funcSharePerTypeCheckView");
  for (unsigned position : funcPermissionType) {
    auto *cell = ZQShareFuncCheckViewCell::initWithPermissionType(position, this);
    funcShareCheckViewCells.push_back(cell);
  }
  sepLine = new QWidget(this);
  sepLine->setObjectName("sepLine");
  sepLine->setAttribute(Qt::WA_StyledBackground);
  sepLine->setStyleSheet("background: #D8D8D8;");
}

QRect ZQShareFuncCheckView::cellFrame(int index, int width) {
  const int column = index % 3;
  const int row = index / 3;
  return QRect(width * column / 3, kRowHeight * row, width / 3, kRowHeight);
}

QRect ZQShareFuncCheckView::sepLineFrame(int width) { return QRect(0, kRowHeight, width, 1); }

void ZQShareFuncCheckView::upadteFuncShareCheckSubViewsFrame(const QRect &rect) {
  setGeometry(rect);
  for (std::size_t i = 0; i < funcShareCheckViewCells.size(); ++i) {
    funcShareCheckViewCells[i]->setGeometry(cellFrame(static_cast<int>(i), rect.width()));
    funcShareCheckViewCells[i]->updateShareFuncCheckViewCellSubViewsFrame();
  }
  sepLine->setGeometry(sepLineFrame(rect.width()));
  sepLine->raise();
}

void ZQShareFuncCheckView::setSubViewsCheckedStatusWithFuncSharePermissionStr(
    const std::optional<std::string> &text) {
  const auto flags = ZQSharePermission::flags(text);
  if (!flags) return;
  for (ZQShareFuncCheckViewCell *cell : funcShareCheckViewCells)
    if (cell->permissionType < ZQSharePermission::kCount)
      cell->setIsChecked((*flags)[cell->permissionType]);
}

std::string ZQShareFuncCheckView::getFuncSharePermissionStrWithSubViewsCheckedStatus() const {
  ZQSharePermission::Flags flags{};
  for (const ZQShareFuncCheckViewCell *cell : funcShareCheckViewCells)
    if (cell->permissionType < ZQSharePermission::kCount)
      flags[cell->permissionType] = cell->isChecked();
  return ZQSharePermission::compose(flags);
}

#include "app/kit/screens/ui_selected_table_view_cell.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "app/foundation/zq_notched_screen.h"
#include "app/kit/screens/zq_button_categories.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "platform/ui/screen_metrics.h"

using platform::ui::Orientation;
using platform::ui::ScreenMetrics;

const char *const UISelectedTableViewCell::kReuseIdentifier = "UISelectedTableViewCell";

namespace {

// The check mark drawn when the theme has no picture of its own.
QPixmap drawnCheckMark() {
  QPixmap picture(22, 22);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(themeColorWithName("navigation.backgroundcolor.portrait"));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QRectF(1, 1, 20, 20));
  QPainterPath check;
  check.moveTo(6, 11.5);
  check.lineTo(9.5, 15);
  check.lineTo(16, 7.5);
  painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(check);
  return picture;
}

bool isNotchedMode(QSize pixels) {
  return zqIsNotchedScreenPixelSize(pixels.width(), pixels.height());
}

}  // namespace

UISelectedTableViewCell::UISelectedTableViewCell(QWidget *parent)
    : TableViewCell(kReuseIdentifier, parent),
      showButton_(new QPushButton),
      titleLable_(new QLabel),
      layout_(new QHBoxLayout(this)) {
  showButton_->setCheckable(true);
  showButton_->setFixedSize(30, 30);
  showButton_->setFocusPolicy(Qt::NoFocus);
  layout_->setContentsMargins(15, 0, 20, 0);
  layout_->addWidget(titleLable_, 1);
  layout_->addWidget(showButton_);
  connect(showButton_, &QPushButton::clicked, this, [this] { showButtonClick(); });
}

QPushButton *UISelectedTableViewCell::showButton() {
  QPixmap picture = themeImageWithName("cloud_login_is_selected");
  ZQButtonCategory::setImage(showButton_, picture.isNull() ? drawnCheckMark() : picture,
                             ZQControlState::Selected);
  return showButton_;
}

void UISelectedTableViewCell::showButtonClick() {
  if (delegate_ != nullptr) delegate_->selectTableViewCellAlarmWithIndexPath(indexPath_);
}

int UISelectedTableViewCell::leftSpace() const { return layout_->contentsMargins().left(); }
int UISelectedTableViewCell::rightSpace() const { return layout_->contentsMargins().right(); }

void UISelectedTableViewCell::viewDidLayoutSubviews() {
  const Orientation orientation = ScreenMetrics::statusBarOrientation(window());
  QMargins margins = layout_->contentsMargins();
  if (ScreenMetrics::isLandscape(orientation)) {
    std::optional<QSize> mode = ScreenMetrics::modePixelSize();
    const int side = mode && isNotchedMode(*mode) ? 44 : 0;
    margins.setLeft(side);
    margins.setRight(side);
  } else if (ScreenMetrics::isPortrait(orientation)) {
    margins.setLeft(15);
    margins.setRight(20);
  } else {
    return;
  }
  layout_->setContentsMargins(margins);
}

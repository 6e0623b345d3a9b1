/*
 * Lays out a table row as a stretching title and a fixed check button, and forwards the button's
 * clicks to the delegate with the stored index path. The owner sets the delegate and the index
 * path, and calls viewDidLayoutSubviews to refit the side margins. The check picture is set when
 * the button is fetched through showButton, not in the constructor.
 */
#include "app/kit/screens/ui_selected_table_view_cell.h"

#include <QHBoxLayout>
#include <algorithm>

#include "app/foundation/zq_notched_screen.h"
#include "app/kit/screens/zq_button_categories.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "platform/ui/screen_metrics.h"

using platform::ui::Orientation;
using platform::ui::ScreenMetrics;

const char *const UISelectedTableViewCell::kReuseIdentifier = "UISelectedTableViewCell";

namespace {

// The check mark drawn when the theme has no picture of its own.
QPixmap drawnCheckMark() {
  return ZQKitPictures::icon(ZQKitIcon::kCheckDisc, QSize(22, 22),
                             themeColorWithName("navigation.backgroundcolor.portrait"));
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
  // Both widgets are made without a parent; adding them to the cell's layout makes the cell their
  // parent, which then deletes them.
  layout_->addWidget(titleLable_, 1);
  layout_->addWidget(showButton_);
  // Qt toggles a checkable button before it emits clicked, so the delegate is called with the new
  // checked state in place.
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
    // A notched screen gets 44 on both sides, whichever side the notch is on; an unknown screen
    // mode counts as no notch and gets 0.
    const int side = mode && isNotchedMode(*mode) ? 44 : 0;
    margins.setLeft(side);
    margins.setRight(side);
  } else if (ScreenMetrics::isPortrait(orientation)) {
    margins.setLeft(15);
    margins.setRight(20);
  } else {
    // For any other orientation the last margins stay.
    return;
  }
  layout_->setContentsMargins(margins);
}

/*
 * Builds a popover's background from a layout computed for the screen, the system version and the
 * view's own size, and draws its picture in a QLabel. The layout is computed once, in the
 * constructor. When the view is shown, the picture stays a child of the view if it fits inside,
 * and otherwise moves to the view's parent; from then on the move and hide events and the
 * destructor have to look after it by hand.
 */
#include "app/kit/screens/zq_popover_custom_views.h"

#include <QLabel>
#include <cmath>

#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "platform/foundation/device_identity.h"

namespace {

ZQPopoverLayout layoutFor(ZQPopoverKind kind, QSize own) {
  const QSize screen = zqkit::screenSize();
  return zq_popover_layout::layout(
      kind, screen.width(), screen.height(), own.width(), own.height(),
      zq_popover_layout::isNewSystem(platform::DeviceIdentity::systemVersion()));
}

}  // namespace

ZQPopoverBackgroundView::ZQPopoverBackgroundView(ZQPopoverKind kind, const QRect &frame,
                                                 QWidget *parent)
    : QWidget(parent) {
  setGeometry(frame);
  layout_ = layoutFor(kind, frame.size());
  if (layout_.blackBackground) {
    setAttribute(Qt::WA_StyledBackground);
    zqSetRole(this, "blackGround");
  }
  const ZQLayoutRect &f = layout_.pictureFrame;
  // x goes to the nearest pixel, y and width are cut, and height goes up, so a height of 7.2
  // becomes 8 and no part row is lost.
  const QRect pictureFrame(static_cast<int>(std::lround(f.x)), static_cast<int>(f.y),
                           static_cast<int>(f.width), static_cast<int>(std::ceil(f.height)));
  picture_ = new QLabel(this);
  picture_->setObjectName(QString::fromStdString(layout_.picture));
  picture_->setScaledContents(true);
  picture_->setPixmap(zqkit::imageNamed(layout_.picture, pictureFrame.size()));
  picture_->setGeometry(pictureFrame);
  zqSetRole(picture_, "clear");
  pictureFrame_ = pictureFrame;
}

ZQPopoverBackgroundView::~ZQPopoverBackgroundView() {
  // A picture moved to the parent is no longer this view's child, so Qt would not delete it with
  // the view.
  if (picture_->parentWidget() != this) delete picture_;
}

// With a view of 375 by 2 at (0, 600), a picture at (246, 2) lies outside, so it goes to the
// parent at (246, 602). Without a parent it stays in the view, even when it does not fit.
void ZQPopoverBackgroundView::placePicture() {
  const bool outside = !rect().contains(pictureFrame_);
  QWidget *host = outside && parentWidget() ? parentWidget() : this;
  if (picture_->parentWidget() != host) picture_->setParent(host);
  picture_->setGeometry(host == this ? pictureFrame_ : pictureFrame_.translated(pos()));
  // setParent() hides a widget, so visibility is set again after a change of host.
  picture_->setVisible(isVisible());
  if (host != this) picture_->raise();
}

void ZQPopoverBackgroundView::showEvent(QShowEvent *) { placePicture(); }

void ZQPopoverBackgroundView::moveEvent(QMoveEvent *) {
  // A picture inside the view moves along with it; one in the parent has to be placed again.
  if (picture_->parentWidget() != this) placePicture();
}

void ZQPopoverBackgroundView::hideEvent(QHideEvent *) {
  if (picture_->parentWidget() != this) picture_->hide();
}

ZQLayoutInsets ZQPopoverBackgroundView::insetsFor(ZQPopoverKind kind) {
  // The default QSize is -1 by -1, so only the insets of this layout are read, not its picture
  // frame.
  return layoutFor(kind, {}).contentInsets;
}

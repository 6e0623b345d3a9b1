/*
 * Bridges the point-based layout figures to Qt widgets. Frames become whole-pixel rectangles,
 * views change parent without losing their hidden state, and colours, radii and button pictures
 * are applied straight to the widget. The functions keep no state of their own. What must be read
 * back later is stored as dynamic properties on the widget, and a null widget is ignored.
 */
#include "app/panes/screens/zq_live_layout_support.h"

#include <QPainterPath>
#include <QRegion>
#include <cmath>

#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_live_button_images.h"
#include "platform/ui/screen_metrics.h"

namespace zq_live_layout {

zq_live::ZQLiveScreenProfile profile() {
  zq_live::ZQLiveScreenProfile p;
  const QSize screen = zqkit::screenSize();
  p.width = screen.width();
  p.height = screen.height();
  if (const auto mode = platform::ui::ScreenMetrics::modePixelSize()) {
    p.modeWidth = mode->width();
    p.modeHeight = mode->height();
  }
  p.deviceName = ZQPublicUtil::deviceName();
  return p;
}

QRect toRect(const zq_live::ZQLiveRect &r) {
  const int left = static_cast<int>(std::lround(r.x));
  const int top = static_cast<int>(std::lround(r.y));
  // The far edges are rounded and the size is taken from them. A rect at x 0.4, 10.3 wide, ends at
  // 10.7 and gives 0 to 11; its neighbour starting at 10.7 also rounds to 11, where rounding the
  // width to 10 would leave a gap.
  const int right = static_cast<int>(std::lround(r.right()));
  const int bottom = static_cast<int>(std::lround(r.bottom()));
  return QRect(left, top, right - left, bottom - top);
}

void placeIn(QWidget *view, QWidget *parent) {
  if (!view || !parent) return;
  if (view->parentWidget() == parent) {
    view->raise();
    return;
  }
  // This has to be read before setParent, which hides the widget itself. A child not yet shown
  // also counts as hidden, so the explicit flag tells a deliberate hide from that.
  const bool hidden = view->isHidden() && view->testAttribute(Qt::WA_WState_ExplicitShowHide);
  view->setParent(parent);
  view->raise();
  if (!hidden) view->show();
}

void setViewColor(QWidget *view, const QColor &color) {
  if (!view) return;
  view->setProperty("backgroundColor", color);
  QPalette palette = view->palette();
  palette.setColor(QPalette::Window, color);
  view->setPalette(palette);
  view->setAutoFillBackground(color.alpha() > 0);
}

QColor viewColor(const QWidget *view) {
  const QVariant v = view ? view->property("backgroundColor") : QVariant();
  return v.isValid() ? v.value<QColor>() : QColor(Qt::transparent);
}

void setCornerRadius(QWidget *view, double radius) {
  if (!view) return;
  view->setProperty("cornerRadius", radius);
  // The mask is cut for the size at the time of the call and does not follow a resize, so the
  // radius has to be set again afterwards. With no radius or no area the mask is removed.
  if (radius <= 0 || view->width() <= 0 || view->height() <= 0) {
    view->clearMask();
    return;
  }
  QPainterPath path;
  path.addRoundedRect(QRectF(view->rect()), radius, radius);
  view->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void setTitleColors(QPushButton *button, const QColor &normal, const QColor &selected,
                    const QColor &disabled) {
  if (!button) return;
  button->setProperty("titleColor.0", normal);
  button->setProperty("titleColor.4", selected);
  button->setProperty("titleColor.2", disabled);
  // Flat as the phone's buttons: the title alone, over the button's looks.
  button->setStyleSheet(QString("QPushButton { color: %1; background: transparent; border: none; } "
                                "QPushButton:checked { color: %2; } "
                                "QPushButton:disabled { color: %3; }")
                            .arg(normal.name(QColor::HexArgb), selected.name(QColor::HexArgb),
                                 disabled.name(QColor::HexArgb)));
}

void applyLook(QPushButton *button, const zq_live::ZQLiveButtonLook &look) {
  if (!button) return;
  if (!look.normal.empty()) zqLiveSetButtonImage(button, ZQControlState::Normal, look.normal);
  if (!look.highlighted.empty())
    zqLiveSetButtonImage(button, ZQControlState::Highlighted, look.highlighted, true);
  if (!look.selected.empty())
    zqLiveSetButtonImage(button, ZQControlState::Selected, look.selected, true);
  if (!look.disabled.empty()) zqLiveSetButtonImage(button, ZQControlState::Disabled, look.disabled);
}

ZQLiveStateButton::ZQLiveStateButton(QWidget *parent) : QPushButton(parent) {
  setCheckable(true);
  setFocusPolicy(Qt::NoFocus);
}

}  // namespace zq_live_layout

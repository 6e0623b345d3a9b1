/*
 * Draws the nine-point pad and turns mouse strokes into patterns. The model decides which points
 * join and where they lie, while the widget keeps the colours, the repainting and the Qt event
 * side. setOptions fills both from one map; after that each mouse event goes through touchBegan,
 * touchMoved or touchEnded, which asks lockedOut() afresh, lets the model react and repaints.
 * touchEnded then reports to the delegate, whose answer may change or destroy the pad, so the code
 * after that call is guarded.
 */
#include "app/settings/screens/zq_gesture_pwd_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"

namespace {

// Default for the inner dots, the highlighted border and the line. paintEvent also uses it
// directly for a joined ring outside fill mode, where no option replaces it.
const QColor kPadBlue = ZQKitStyle::colour(ZQKitPalette::kGestureRing);

// A missing key and a value that yields no valid colour both end in `fallback`, so a bad entry
// never leaves the pad with an invalid colour.
QColor padColour(const QVariantMap &options, const char *key, const QColor &fallback) {
  auto it = options.find(key);
  if (it == options.end()) return fallback;
  QColor colour = it->value<QColor>();
  return colour.isValid() ? colour : fallback;
}

// Read as a double first, so a fractional entry is cut toward zero instead of refused: 2.9 gives
// 2. A value that is no number at all gives `fallback`.
int padNumber(const QVariantMap &options, const char *key, int fallback) {
  auto it = options.find(key);
  if (it == options.end()) return fallback;
  bool ok = false;
  const double value = it->toDouble(&ok);
  return ok ? static_cast<int>(value) : fallback;
}

}  // namespace

GesturePwdView::GesturePwdView(QWidget *parent) : QWidget(parent) {
  setObjectName("GesturePwdView");
  // An empty map fills in every default, so the pad has a size and colours before its screen sets
  // anything.
  setOptions({});
}

void GesturePwdView::setOptions(const QVariantMap &options) {
  options_ = options;
  // Starts from fresh defaults on each call: a key left out goes back to its default and does not
  // keep the value of an earlier call.
  ZQGesturePadOptions o;
  backgroundColor_ = padColour(options, "kPwdOptionBackgroundColor",
                               ZQKitStyle::colour(ZQKitPalette::kGesturePad, 0));
  // Only the key's presence counts; even a false stored under it turns the filled style on.
  o.isFill = options.contains("isFillPwdCR");
  o.inCircleR = padNumber(options, "kPwdOptionInCircleR", o.inCircleR);
  inCircleColor_ = padColour(options, "kPwdOptionInCircleColor", kPadBlue);
  o.outCircleR = padNumber(options, "kPwdOptionOutCircleR", o.outCircleR);
  outCircleColor_ = padColour(options, "kPwdOptionOutCircleColor", Qt::transparent);
  o.outCircleBorderWidth =
      padNumber(options, "kPwdOptionOutCircleBorderWidth", o.outCircleBorderWidth);
  outCircleBorderColorNormal_ =
      padColour(options, "kPwdOptionOutCircleBorderColorNormal", Qt::white);
  outCircleBorderColorHighted_ =
      padColour(options, "kPwdOptionOutCircleBorderColorHighted", kPadBlue);
  o.connectLineWidth = padNumber(options, "kPwdOptionConnectLineWidth", o.connectLineWidth);
  connectLineColor_ = padColour(options, "kPwdOptionConnectLineColor", kPadBlue);
  o.circleHSpaceWidth = padNumber(options, "kPwdOptionCircleHSpaceWidth", o.circleHSpaceWidth);
  o.circleVSpaceWidth = padNumber(options, "kPwdOptionCircleVSpaceWidth", o.circleVSpaceWidth);
  // Tested for presence first, because toBool() on a missing value is false and would switch
  // touching off by default.
  if (options.contains("kPwdOptionViewCanTouched"))
    o.viewCanTouched = options.value("kPwdOptionViewCanTouched").toBool();
  o.minPasswordLength = padNumber(options, "kPwdOptionMinPasswordLength", o.minPasswordLength);
  o.initPassword = options.value("kPwdOptionInitPassword").toString().toStdString();
  model_.setOptions(o);
  // With touching off, mouse events pass through to whatever lies beneath. The model must have the
  // new options before it is asked.
  setAttribute(Qt::WA_TransparentForMouseEvents, !model_.touchEnabled());
  updateView();
}

void GesturePwdView::updateView() {
  // The size follows from the model's radii and spacing, so new options have to come through here
  // or rings could fall outside the widget.
  resize(static_cast<int>(model_.viewWidth()), static_cast<int>(model_.viewHeight()));
  update();
}

void GesturePwdView::resetView() {
  model_.reset();
  // Read again because a reset can change whether the model takes touches. The options stay, so no
  // resize is needed.
  setAttribute(Qt::WA_TransparentForMouseEvents, !model_.touchEnabled());
  update();
}

void GesturePwdView::touchBegan(QPointF at) {
  model_.touchBegan({at.x(), at.y()}, lockedOut());
  update();
}

void GesturePwdView::touchMoved(QPointF at) {
  model_.touchMoved({at.x(), at.y()}, lockedOut());
  update();
}

void GesturePwdView::touchEnded() {
  const ZQGesturePadModel::TouchEnd end = model_.touchEnded(lockedOut());
  // Scheduled before the delegate is called, as the pad may no longer exist afterwards.
  update();
  // The delegate may reset or even close the pad's screen.
  QPointer<GesturePwdView> self(this);
  switch (end) {
    case ZQGesturePadModel::TouchEnd::Nothing: return;
    case ZQGesturePadModel::TouchEnd::TooShort:
      if (delegate_) delegate_->onGesturePwdViewErrorSelect(this);
      break;
    case ZQGesturePadModel::TouchEnd::Delivered: {
      // A copy, so the text passed on stays whole even if the delegate resets the model during the
      // call.
      const std::string pattern = model_.password();
      if (delegate_)
        delegate_->onGesturePwdViewSelected(this, pattern, static_cast<int>(pattern.size()));
      break;
    }
  }
  // `self` turns null if the delegate destroyed the pad; without the test this line would touch a
  // dead object.
  if (self) setAttribute(Qt::WA_TransparentForMouseEvents, !model_.touchEnabled());
}

// A pattern drawn rightward is the side menu's pan too: the menu stays shut
// while the pad is drawn on, so the stroke ends on the pad.
void GesturePwdView::mousePressEvent(QMouseEvent *event) {
  if (platform::ui::SideMenuContainer *container = platform::ui::SideMenuContainer::of(this)) {
    panHeldFrom_ = container;
    // Kept so that the release puts back what the press found; a pan that was already off is not
    // switched on.
    panWasEnabled_ = container->panGestureEnabled();
    container->setPanGestureEnabled(false);
  }
  touchBegan(event->position());
}
void GesturePwdView::mouseMoveEvent(QMouseEvent *event) { touchMoved(event->position()); }
void GesturePwdView::mouseReleaseEvent(QMouseEvent *) {
  // The guarded pointer is null when the container went away during the stroke. The pan is given
  // back before touchEnded(), after which this object may be gone.
  if (panHeldFrom_) panHeldFrom_->setPanGestureEnabled(panWasEnabled_);
  panHeldFrom_ = nullptr;
  touchEnded();
}

// Painted from back to front: background, line, finger segment, rings, then dots. Moving the line
// later would draw it over the rings and dots.
void GesturePwdView::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), backgroundColor_);
  const ZQGesturePadOptions &o = model_.options();
  const std::vector<ZQPadPoint> &line = model_.linePoints();
  QPen linePen(connectLineColor_, o.connectLineWidth);
  linePen.setJoinStyle(Qt::RoundJoin);
  p.setPen(linePen);
  p.setBrush(Qt::NoBrush);
  // One joined point has no stretch to draw yet; it shows through its ring and dot alone.
  if (line.size() >= 2) {
    QPainterPath path(QPointF(line[0].x, line[0].y));
    for (size_t i = 1; i < line.size(); ++i) path.lineTo(line[i].x, line[i].y);
    p.drawPath(path);
  }
  if (model_.showsFingerSegment()) {
    const ZQPadPoint last = line.back();
    const ZQPadPoint finger = model_.movePoint();
    p.drawLine(QPointF(last.x, last.y), QPointF(finger.x, finger.y));
  }
  for (int n = 1; n <= 9; ++n) {
    const ZQPadPoint c = model_.pointByNumber(n);
    const QPointF centre(c.x, c.y);
    const bool joined = model_.isSelected(n);
    if (o.isFill) {
      p.setPen(Qt::NoPen);
      p.setBrush(joined ? outCircleBorderColorHighted_ : outCircleBorderColorNormal_);
      // The border is made of two discs. With a radius of 30 and a border of 2, a disc of 32 is
      // painted first and one of 30 over it, so an opaque outCircleColor_ leaves a band 2 wide.
      const double outer = o.outCircleR + o.outCircleBorderWidth;
      p.drawEllipse(centre, outer, outer);
      p.setBrush(outCircleColor_);
      p.drawEllipse(centre, o.outCircleR, o.outCircleR);
    } else {
      // Outside fill mode the ring is a plain line one unit wide; the border's colour and width
      // options play no part.
      p.setPen(QPen(joined ? kPadBlue : QColor(Qt::white), 1));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(centre, o.outCircleR, o.outCircleR);
    }
  }
  p.setPen(Qt::NoPen);
  p.setBrush(inCircleColor_);
  // A second pass, so that the dots lie above all the rings.
  for (int n = 1; n <= 9; ++n) {
    if (!model_.isSelected(n)) continue;
    const ZQPadPoint c = model_.pointByNumber(n);
    p.drawEllipse(QPointF(c.x, c.y), o.inCircleR, o.inCircleR);
  }
}

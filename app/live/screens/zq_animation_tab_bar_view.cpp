/*
 * Builds a row of checkable buttons in a scroll area without bars and turns mouse input on them
 * into taps or drags. A click reaches btnClick, which reads the checked states of the exclusive
 * buttons, asks the rules for the new ones, applies them and then informs the delegate. A press
 * that is held goes from eventFilter through a timer to buttonLongPressed, whose Began call stores
 * the start point, slot centre and resting size that Changed and Ended rely on. Drags reorder
 * itemArray_, so a button is found by its tag, not by its index. The tilt travels separately, as a
 * dynamic property that the button's painting reads.
 */
#include "app/live/screens/zq_animation_tab_bar_view.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <cmath>

#include "app/kit/screens/zq_button_categories.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/timer.h"
#include "platform/ui/animations.h"

namespace {

constexpr double kTabBarTilt = 10.0;  // degrees
constexpr int kTabBarStepMs = 200;
constexpr int kTabBarWobbleMs = 20000;
// Ties three places together: startAnimation and wobble write this dynamic property, paintEvent
// and rotationOf read it. Qt does not repaint for a dynamic property, so a writer must also call
// update().
constexpr const char *kTabBarRotation = "tabBarRotation";
// Shown when the theme has no picture for a button.
constexpr const char *kTabBarTitles[6] = {"抓拍", "录像", "声音", "放大", "云台", "码流"};

// Swaps the signs of the tilts for the next start that finds buttons.
bool tabBarFirstTiltsLeft = true;

// A bar button that draws itself turned by its tilt.
class ZQTabBarButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent *) override {
    QStylePainter painter(this);
    const double degrees = property(kTabBarRotation).toDouble();
    if (degrees != 0) {
      painter.setRenderHint(QPainter::Antialiasing);
      // Moving the origin to the middle and back makes the button turn about its centre; rotate()
      // alone would swing it about its top left corner.
      painter.translate(width() / 2.0, height() / 2.0);
      painter.rotate(degrees);
      painter.translate(-width() / 2.0, -height() / 2.0);
    }
    // Copies the button's text, icon and checked or pressed state into the option, so the turned
    // button keeps the look the style gives an upright one.
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButton, option);
  }
};

QPixmap tabBarPicture(const std::string &name) {
  return themeImageWithName(QString::fromStdString(name));
}

// With no start value set, the animation sets out from the value the property has when it starts,
// so a button that is already moving carries on from where it is.
void tabBarAnimate(QWidget *target, const QByteArray &property, const QVariant &to) {
  auto *animation = new QPropertyAnimation(target, property);
  animation->setDuration(platform::ui::Animations::duration(kTabBarStepMs));
  animation->setEndValue(to);
  platform::ui::Animations::start(animation);
}

}  // namespace

// isLandScreen still has its default, false, while this runs, so the first layout is the portrait
// one. An owner in landscape sets the flag afterwards and calls refreshWithFrame.
ZQAnimationTabBarView::ZQAnimationTabBarView(QRect frame, QWidget *parent) : QWidget(parent) {
  setGeometry(frame);
  wobbleTimer_.setSingleShot(true);
  connect(&wobbleTimer_, &QTimer::timeout, this, [this] { wobble(); });
  initViewWithFrame(frame);
}

// The long press timer is no child object of the bar, so it is stopped by hand; wobbleTimer_ is a
// member and goes with the bar.
ZQAnimationTabBarView::~ZQAnimationTabBarView() { stopLongPressTimer(); }

void ZQAnimationTabBarView::stopLongPressTimer() {
  if (longPressTimer_) longPressTimer_->invalidate();
  longPressTimer_.reset();
}

void ZQAnimationTabBarView::initViewWithFrame(QRect frame) {
  scrollView_ = new QScrollArea(this);
  scrollView_->setFrameShape(QFrame::NoFrame);
  scrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollView_->setWidgetResizable(false);
  scrollView_->setGeometry(0, 0, frame.width(), frame.height());
  // Made without a parent because setWidget() hands it to the scroll area, which then owns it. As
  // the area does not resize its widget, the size is set by hand below and in refreshWithFrame.
  content_ = new QWidget;
  scrollView_->setWidget(content_);
  for (int i = 0; i < Rules::kItemCount; ++i) {
    imageArray_.push_back(Rules::imageName(i));
    selectedImageArray_.push_back(Rules::selectedImageName(i));
    auto *button = new ZQTabBarButton(content_);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    // The same index picks the pictures, the tag and the fallback title, so the title table must
    // keep the order of the tags and have an entry for every item.
    zqkit::setTag(button, Rules::kBaseTag + i);
    const QPixmap normal = tabBarPicture(imageArray_.back());
    if (normal.isNull()) {
      button->setText(platform::Localizer::localizedString(kTabBarTitles[i]).c_str());
    } else {
      ZQButtonCategory::setImage(button, normal, ZQControlState::Normal);
      const QPixmap selected = tabBarPicture(selectedImageArray_.back());
      ZQButtonCategory::setImage(button, selected, ZQControlState::Selected);
      ZQButtonCategory::setImage(button, selected, ZQControlState::Highlighted);
    }
    button->setStyleSheet(
        ZQKitStyle::sheet("QPushButton { color: $text; font-size: $detailSize; border: none; "
                          "background: transparent; }"
                          "QPushButton:checked { background: $placeholderFill; }"));
    connect(button, &QPushButton::clicked, this, [this, button] {
      // The bar decides the checked states, not the click.
      button->setChecked(!button->isChecked());
      // A checkable button toggles itself before it emits clicked, and btnClick needs the state
      // from before the tap. If enlarge is off, the click turns it on, the line above turns it off
      // again, and the rules see it as off.
      btnClick(button);
    });
    // The mouse events go to the buttons, not to the bar, so the bar has to watch them there to
    // notice a long press.
    button->installEventFilter(this);
    itemArray_.push_back(button);
  }
  const double slot = Rules::slotWidth(frame.width(), isLandScreen);
  content_->resize(static_cast<int>(std::lround(Rules::contentWidth(frame.width(), isLandScreen))),
                   frame.height());
  layoutButtons(slot, frame.height());
}

void ZQAnimationTabBarView::layoutButtons(double slot, int height) {
  slot_ = slot;
  // In the order the buttons were made, as the bar's subviews are.
  int i = 0;
  for (QObject *child : content_->children()) {
    auto *button = qobject_cast<QPushButton *>(child);
    if (!button) continue;
    // Rounding slot * i, not adding up rounded widths, keeps the error from growing along the row:
    // a slot of 93.75 gives left edges 0, 94, 188 and 281, each 94 wide, so neighbours may overlap
    // by a point.
    button->setGeometry(static_cast<int>(std::lround(slot * i)), 0,
                        static_cast<int>(std::lround(slot)), height);
    ++i;
  }
}

// Changes the buttons' x and width but keeps their y and height, and leaves checked states and
// itemArray_ alone. In landscape the content is as wide as the frame, so there is nothing to
// scroll.
void ZQAnimationTabBarView::refreshWithFrame(QRect frame) {
  const int w = frame.width();
  const int contentWidth =
      isLandScreen ? w : static_cast<int>(std::lround(Rules::contentWidth(w, false)));
  content_->resize(contentWidth, kBarHeight);
  scrollView_->setGeometry(0, 0, w, frame.height());
  const double slot = Rules::slotWidth(w, isLandScreen);
  slot_ = slot;
  int i = 0;
  for (QObject *child : content_->children()) {
    auto *button = qobject_cast<QPushButton *>(child);
    if (!button) continue;
    const QRect g = button->geometry();
    button->setGeometry(static_cast<int>(std::lround(slot * i)), g.y(),
                        static_cast<int>(std::lround(slot)), g.height());
    ++i;
  }
}

QPushButton *ZQAnimationTabBarView::buttonWithTag(int tag) const {
  for (QPushButton *b : itemArray_)
    if (zqkit::tag(b) == tag) return b;
  return nullptr;
}

void ZQAnimationTabBarView::btnClick(QPushButton *button) {
  if (!button) return;
  const int tag = zqkit::tag(button);
  // For these buttons the bar leaves the checked state as it was before the tap; recording and
  // sound hand the button itself to the delegate. Without a delegate such a tap has no effect.
  if (!Rules::isExclusive(tag)) {
    if (!delegate) return;
    if (tag == Rules::kSnapshotTag) delegate->onCameraButtonClickWithSelected(true);
    if (tag == Rules::kVideoTag) delegate->onVideoButtonClickWithButton(button);
    if (tag == Rules::kSoundTag) delegate->onSoundButtonClickWithButton(button);
    return;
  }
  Rules::Trio trio{};
  // The buttons' checked states are the sole record of what is on. Indexing by t - kEnlargeTag
  // needs the exclusive tags to be consecutive, from enlarge to stream switch; a button that is
  // not found counts as off.
  for (int t = Rules::kEnlargeTag; t <= Rules::kStreamSwitchTag; ++t) {
    QPushButton *b = buttonWithTag(t);
    trio[static_cast<size_t>(t - Rules::kEnlargeTag)] = b && b->isChecked();
  }
  const Rules::Tap tap = Rules::tap(tag, trio);
  for (int t = Rules::kEnlargeTag; t <= Rules::kStreamSwitchTag; ++t) {
    const bool on = tap.trio[static_cast<size_t>(t - Rules::kEnlargeTag)];
    if (on)
      bgColorBeGrayWithTag(t);
    else if (QPushButton *b = buttonWithTag(t))
      setSelectedLook(b, false);
  }
  // Checked after the new states are applied, so the bar updates even without a delegate, and a
  // delegate that looks at the buttons finds them already changed.
  if (!delegate) return;
  if (tag == Rules::kEnlargeTag) delegate->onEnlargeButtonClickWithSelected(tap.selected);
  if (tag == Rules::kPtzTag) delegate->onPTZButtonClickWithSelected(tap.selected);
  if (tag == Rules::kStreamSwitchTag) delegate->onStreamSwitchButtonClickWithSelected(tap.selected);
}

void ZQAnimationTabBarView::disSelectedButtons() {
  buttonBeDisSelectedWithTag1(Rules::kEnlargeTag, Rules::kPtzTag, Rules::kStreamSwitchTag);
}

// setChecked() does not emit clicked, so clearing buttons this way never comes back through
// btnClick and the delegate hears nothing.
void ZQAnimationTabBarView::buttonBeDisSelectedWithTag1(int tag1, int tag2, int tag3) {
  for (int tag : {tag1, tag2, tag3})
    if (QPushButton *b = buttonWithTag(tag)) setSelectedLook(b, false);
}

void ZQAnimationTabBarView::bgColorBeGrayWithTag(int tag) {
  QPushButton *b = buttonWithTag(tag);
  if (!b) return;
  const QPixmap background = tabBarPicture("live_button_selected");
  // If the theme lacks the picture, the checked state set below still shows, through the style
  // sheet's fill for checked buttons.
  if (!background.isNull()) {
    ZQButtonCategory::setBackgroundImage(b, background.toImage(), ZQControlState::Selected);
    ZQButtonCategory::setBackgroundImage(b, background.toImage(), ZQControlState::Highlighted);
  }
  setSelectedLook(b, true);
}

void ZQAnimationTabBarView::setSelectedLook(QPushButton *button, bool on) {
  button->setChecked(on);
}

// QRectF keeps the half point that QRect::center() would drop: a button 75 wide at x 0 has its
// centre at 37.5, not 37. rectAround() then gives back exactly x 0, so repeated moves do not
// drift.
QPointF ZQAnimationTabBarView::centreOf(const QPushButton *button) {
  return QRectF(button->geometry()).center();
}

QRect ZQAnimationTabBarView::rectAround(QPointF centre, QSize size) {
  return QRect(static_cast<int>(std::lround(centre.x() - size.width() / 2.0)),
               static_cast<int>(std::lround(centre.y() - size.height() / 2.0)), size.width(),
               size.height());
}

void ZQAnimationTabBarView::moveCentre(QPushButton *button, QPointF centre) {
  tabBarAnimate(button, "geometry", rectAround(centre, button->size()));
}

void ZQAnimationTabBarView::buttonLongPressed(QPushButton *button, GestureState state,
                                              QPointF position) {
  if (!button) return;
  switch (state) {
    case GestureState::Began: {
      startPoint_ = position;
      originPoint_ = centreOf(button);
      // Taken before the button grows, since Ended needs the size to shrink back to. A button of
      // 100 by 49 is lifted to 110 by 54, about the same centre.
      restSize_ = button->size();
      button->raise();
      tabBarAnimate(button, "geometry", rectAround(originPoint_, restSize_ * 1.1));
      auto *effect = new QGraphicsOpacityEffect(button);
      effect->setOpacity(0.7);
      button->setGraphicsEffect(effect);
      break;
    }
    case GestureState::Changed: {
      QPointF centre = centreOf(button);
      // The position is relative to the button, which follows the pointer, so startPoint_ stays
      // fixed. Pressed at 30 and now read at 42, the button moves by 12 and the pointer is at 30
      // in it again. The vertical movement is ignored.
      centre.setX(centre.x() + (position.x() - startPoint_.x()));
      button->setGeometry(rectAround(centre, button->size()));
      if (!isLandScreen) {
        const double screenWidth = zqkit::screenSize().width();
        const QRectF right(0.9 * screenWidth, 0, button->width() / 2.0, button->height());
        const QRectF beyond(screenWidth, 0, button->width() / 2.0, button->height());
        // Near the right edge of the screen the bar scrolls on, and past it the bar scrolls back.
        // With a screen 400 wide and a button 100 wide, a centre from 360 to 410 scrolls to 80,
        // and one beyond that up to 450 scrolls to 0. The first test wins where the two overlap.
        if (right.contains(centre))
          scrollView_->horizontalScrollBar()->setValue(static_cast<int>(screenWidth / 5));
        else if (beyond.contains(centre))
          scrollView_->horizontalScrollBar()->setValue(0);
      }
      const int k = indexOfPoint(centre, button);
      if (k < 0) {
        contain_ = false;
        break;
      }
      QPushButton *other = itemArray_[static_cast<size_t>(k)];
      const QPointF otherCentre = centreOf(other);
      // The other button takes the slot the dragged one left. With slots centred at 50 and 150, a
      // drag from the first onto the second sends the other to 50 and the dragged one to 150, and
      // originPoint_ becomes 150 for the next exchange or the release.
      moveCentre(other, originPoint_);
      moveCentre(button, otherCentre);
      originPoint_ = otherCentre;
      contain_ = true;
      std::vector<int> order;
      for (QPushButton *b : itemArray_) order.push_back(zqkit::tag(b));
      Rules::exchange(order, k, zqkit::tag(button));
      // The lookup needs a copy: if two buttons trade places, writing the first place in
      // itemArray_ overwrites a button that the second place still has to find.
      const std::vector<QPushButton *> before = itemArray_;
      for (size_t i = 0; i < order.size(); ++i)
        for (QPushButton *b : before)
          if (zqkit::tag(b) == order[i]) itemArray_[i] = b;
      break;
    }
    case GestureState::Ended: {
      // Over another button the last exchange put the button in its new
      // slot, whose centre `originPoint_` now is; over none it goes back to
      // its last slot. Either way it lands there at its resting size.
      tabBarAnimate(button, "geometry", rectAround(originPoint_, restSize_));
      // Passing null deletes the opacity effect, which the button owns, and makes it opaque again.
      button->setGraphicsEffect(nullptr);
      break;
    }
    case GestureState::Cancelled: break;
  }
}

int ZQAnimationTabBarView::indexOfPoint(QPointF point, QPushButton *button) const {
  for (size_t i = 0; i < itemArray_.size(); ++i) {
    QPushButton *b = itemArray_[i];
    // The dragged button is left out because its own frame holds its centre. On an edge shared by
    // two frames the earlier slot wins, as contains() counts the edges in.
    if (b != button && QRectF(b->geometry()).contains(point)) return static_cast<int>(i);
  }
  return -1;
}

void ZQAnimationTabBarView::startAnimation() {
  std::vector<QPushButton *> buttons;
  for (QObject *child : content_->children())
    if (auto *b = qobject_cast<QPushButton *>(child)) buttons.push_back(b);
  if (buttons.empty()) {
    wobbleTimer_.start(kTabBarWobbleMs);
    return;
  }
  double sign = tabBarFirstTiltsLeft ? -1 : 1;
  // Shared by every bar in the process and flipped only when there are buttons to tilt: one start
  // gives -10, 10, -10 and so on, the next 10, -10, 10.
  tabBarFirstTiltsLeft = !tabBarFirstTiltsLeft;
  for (QPushButton *b : buttons) {
    b->setProperty(kTabBarRotation, sign * kTabBarTilt);
    b->update();
    sign = -sign;
  }
  wobbleTimer_.start(kTabBarWobbleMs);
}

// Does not stop the timer, so after an early call by hand it still fires later and sets the tilts
// to 0 once more.
void ZQAnimationTabBarView::wobble() {
  for (QObject *child : content_->children())
    if (auto *b = qobject_cast<QPushButton *>(child)) {
      b->setProperty(kTabBarRotation, 0.0);
      b->update();
    }
}

double ZQAnimationTabBarView::rotationOf(const QPushButton *button) {
  return button ? button->property(kTabBarRotation).toDouble() : 0;
}

bool ZQAnimationTabBarView::eventFilter(QObject *watched, QEvent *event) {
  auto *button = qobject_cast<QPushButton *>(watched);
  if (!button) return QWidget::eventFilter(watched, event);
  // Null for events that are not mouse events; the cases below use it just for mouse types.
  auto *mouse = dynamic_cast<QMouseEvent *>(event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      pressed_ = button;
      pressedAt_ = mouse->position();
      lifted_ = false;
      stopLongPressTimer();
      // The press itself still goes on to the button, so a short one ends as a normal click. The
      // lift starts from the point of the press, so any movement made while waiting is caught up
      // at the first Changed.
      longPressTimer_ = platform::Timer::scheduled(
          kLongPressMs / 1000.0, false,
          [self = QPointer<ZQAnimationTabBarView>(this)](platform::Timer &) {
            if (!self || !self->pressed_) return;
            self->lifted_ = true;
            self->buttonLongPressed(self->pressed_, GestureState::Began, self->pressedAt_);
          });
      break;
    case QEvent::MouseMove:
      if (lifted_ && pressed_ == button) {
        buttonLongPressed(button, GestureState::Changed, mouse->position());
        return true;
      }
      break;
    case QEvent::MouseButtonRelease:
      // Stopped before anything else, so a press released early can no longer lift the button. If
      // it was lifted, the release is kept from the button, which therefore emits no clicked.
      stopLongPressTimer();
      if (lifted_ && pressed_ == button) {
        lifted_ = false;
        pressed_ = nullptr;
        buttonLongPressed(button, GestureState::Ended, mouse->position());
        // A drag is no tap.
        return true;
      }
      pressed_ = nullptr;
      break;
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

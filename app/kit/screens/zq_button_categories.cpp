/*
 * Gives a push button a picture and a background for each control state by hanging one helper
 * object on it and letting that object take over the painting. The setters create the helper on
 * first use through ButtonLook::of and store a picture or colour in it; the getters go through
 * ButtonLook::find, which creates nothing. The helper reads the state from the button whenever it
 * is needed, so there is no copy of it to go stale. The colour shown while the button is held
 * takes a second path: it waits in two dynamic properties and reaches the helper by way of the
 * pressed and released signals.
 */
#include "app/kit/screens/zq_button_categories.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <map>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/zq_kit_palette.h"
#include "app/kit/screens/zq_kit_style.h"

namespace {

// The looks of one button; paints the background picture and background
// colour under the button's own drawing (the button is made flat).
class ButtonLook : public QObject {
 public:
  // The button is the parent, so the look is deleted with it. The signals are needed because the
  // icon is a copy chosen for one state and must be set again when the state changes.
  explicit ButtonLook(QPushButton *button) : QObject(button), button_(button) {
    setObjectName("zq_button_look");
    button->installEventFilter(this);
    button->setFlat(true);
    button->setAutoFillBackground(false);
    QObject::connect(button, &QPushButton::pressed, this, [this] { refresh(); });
    QObject::connect(button, &QPushButton::released, this, [this] { refresh(); });
    QObject::connect(button, &QPushButton::toggled, this, [this] { refresh(); });
  }

  static ButtonLook *of(QPushButton *button) {
    auto *look = button->findChild<ButtonLook *>("zq_button_look", Qt::FindDirectChildrenOnly);
    return look ? look : new ButtonLook(button);
  }
  // Reads must use this one: of() would install a look and make an untouched button flat.
  static const ButtonLook *find(const QPushButton *button) {
    return button->findChild<ButtonLook *>("zq_button_look", Qt::FindDirectChildrenOnly);
  }

  ZQControlState state() const {
    if (!button_->isEnabled()) return ZQControlState::Disabled;
    if (button_->isDown()) return ZQControlState::Highlighted;
    if (button_->isChecked()) return ZQControlState::Selected;
    return ZQControlState::Normal;
  }
  // Example: with pictures for Normal and Selected, Disabled gets the Normal one; with one for
  // Selected alone, Disabled gets a default-constructed, null value.
  template <typename M>
  static typename M::mapped_type pick(const M &map, ZQControlState s) {
    auto it = map.find(s);
    if (it == map.end()) it = map.find(ZQControlState::Normal);
    return it == map.end() ? typename M::mapped_type() : it->second;
  }
  QImage backgroundImage() const { return pick(backgrounds, state()); }
  QPixmap image() const {
    const ZQControlState s = state();
    QPixmap picture = pick(images, s);
    // Held down, a picture without a look of its own for that state dims.
    if (s == ZQControlState::Highlighted && adjustsImageWhenHighlighted && !picture.isNull() &&
        images.count(s) == 0) {
      // `picture` is a copy, and painting detaches it from the shared pixels, so the stored normal
      // picture stays bright.
      QPainter painter(&picture);
      // SourceAtop keeps the picture's own alpha: transparent parts stay transparent instead of
      // turning into a dark box.
      painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
      painter.fillRect(picture.rect(), ZQKitStyle::colour(ZQKitPalette::kBlack, 85));
    }
    return picture;
  }

  void refresh() {
    // Without pictures the icon is left alone, so one set directly on the button survives.
    if (!images.empty()) {
      QPixmap picture = image();
      button_->setIcon(QIcon(picture));
      // The icon size is in logical units: a 60 x 60 pixel picture with a device pixel ratio of 2
      // gives 30 x 30.
      if (!picture.isNull()) button_->setIconSize(picture.deviceIndependentSize().toSize());
    }
    button_->update();
  }

  std::map<ZQControlState, QImage> backgrounds;
  std::map<ZQControlState, QPixmap> images;
  QColor background = Qt::transparent;
  bool adjustsImageWhenHighlighted = true;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == button_) {
      if (event->type() == QEvent::Paint) {
        QPainter painter(button_);
        // Bottom to top: the colour, then the picture stretched to the button, then the label; a
        // translucent picture lets the colour through.
        if (background.alpha() > 0) painter.fillRect(button_->rect(), background);
        QImage picture = backgroundImage();
        if (!picture.isNull()) painter.drawImage(button_->rect(), picture);
        // The label only: the style's bevel would cover the looks.
        QStyleOptionButton option;
        option.initFrom(button_);
        option.features = QStyleOptionButton::Flat;
        option.text = button_->text();
        option.icon = button_->icon();
        option.iconSize = button_->iconSize();
        if (button_->isDown()) option.state |= QStyle::State_Sunken;
        if (button_->isChecked()) option.state |= QStyle::State_On;
        button_->style()->drawControl(QStyle::CE_PushButtonLabel, &option, &painter, button_);
        // Ends the event here; otherwise the button's own paint handler would run next and draw
        // over this.
        return true;
      } else if (event->type() == QEvent::EnabledChange) {
        // Enabling and disabling send an event but no signal, so the constructor's connections
        // miss them. The event still goes on to the button.
        refresh();
      }
    }
    return false;
  }

 private:
  QPushButton *button_;
};

}  // namespace

void ZQButtonCategory::setImageWithName(QPushButton *button, const std::optional<QString> &name,
                                        const std::optional<QColor> &color, ZQControlState state) {
  if (button == nullptr) return;
  if (name) {
    setImage(button, imageNamed(*name), state);
  }
  if (color) {
    // A button may still have an empty size, and an image without an area is null and would not be
    // drawn: 0 x 20 becomes 1 x 20. Later resizes are met by stretching the picture when painting.
    QImage picture(button->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    picture.fill(*color);
    setBackgroundImage(button, picture, state);
    ButtonLook::of(button)->adjustsImageWhenHighlighted = false;
  }
}

void ZQButtonCategory::setBackgroundColor(QPushButton *button, const QColor &color,
                                          ZQControlState state) {
  if (button == nullptr) return;
  // The old colour is read before the new one can be applied below; the other order would store
  // `color` as the one to return to.
  button->setProperty("oldbackgroundColor", backgroundColor(button));
  button->setProperty("changedbackgroundColor", color);
  if (state == ZQControlState::Highlighted || state == ZQControlState::Selected) {
    performNewSelector(
        button, [button] { changeNewBackgroundColor(button); },
        [button] { returnOldBackgroundColor(button); }, state);
  } else {
    setViewBackgroundColor(button, color);
  }
}

void ZQButtonCategory::performNewSelector(QPushButton *button, std::function<void()> press,
                                          std::function<void()> release, ZQControlState state) {
  (void)state;
  // Wired once per button, as a target added twice is still one target; the
  // colours are read when the signal comes.
  if (button->property("zq_background_wired").toBool()) return;
  button->setProperty("zq_background_wired", true);
  QObject::connect(button, &QPushButton::pressed, button, std::move(press));
  // Released comes for a lift inside and outside alike.
  QObject::connect(button, &QPushButton::released, button, std::move(release));
}

void ZQButtonCategory::changeNewBackgroundColor(QPushButton *button) {
  setViewBackgroundColor(button, button->property("changedbackgroundColor").value<QColor>());
}

void ZQButtonCategory::returnOldBackgroundColor(QPushButton *button) {
  setViewBackgroundColor(button, button->property("oldbackgroundColor").value<QColor>());
}

void ZQButtonCategory::setBackgroundColour(QPushButton *button, const QColor &color,
                                           ZQControlState state) {
  setBackgroundImage(button, imageWithColor(color), state);
}

QImage ZQButtonCategory::imageWithColor(const QColor &color) {
  QImage picture(1, 1, QImage::Format_ARGB32_Premultiplied);
  picture.fill(color);
  return picture;
}

QColor ZQButtonCategory::backgroundColor(const QPushButton *button) {
  const ButtonLook *look = ButtonLook::find(button);
  return look ? look->background : QColor(Qt::transparent);
}

void ZQButtonCategory::setViewBackgroundColor(QPushButton *button, const QColor &color) {
  ButtonLook::of(button)->background = color;
  button->update();
}

void ZQButtonCategory::setImage(QPushButton *button, const QPixmap &picture, ZQControlState state) {
  ButtonLook *look = ButtonLook::of(button);
  look->images[state] = picture;
  look->refresh();
}

void ZQButtonCategory::setBackgroundImage(QPushButton *button, const QImage &picture,
                                          ZQControlState state) {
  ButtonLook *look = ButtonLook::of(button);
  look->backgrounds[state] = picture;
  look->refresh();
}

ZQControlState ZQButtonCategory::currentState(const QPushButton *button) {
  const ButtonLook *look = ButtonLook::find(button);
  if (look) return look->state();
  // Same order of tests as ButtonLook::state(), so that adding a look does not change the answer.
  if (!button->isEnabled()) return ZQControlState::Disabled;
  if (button->isDown()) return ZQControlState::Highlighted;
  return button->isChecked() ? ZQControlState::Selected : ZQControlState::Normal;
}

QImage ZQButtonCategory::currentBackgroundImage(const QPushButton *button) {
  const ButtonLook *look = ButtonLook::find(button);
  return look ? look->backgroundImage() : QImage();
}

QPixmap ZQButtonCategory::currentImage(const QPushButton *button) {
  const ButtonLook *look = ButtonLook::find(button);
  return look ? look->image() : QPixmap();
}

bool ZQButtonCategory::adjustsImageWhenHighlighted(const QPushButton *button) {
  const ButtonLook *look = ButtonLook::find(button);
  return look ? look->adjustsImageWhenHighlighted : true;
}

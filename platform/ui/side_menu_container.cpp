#include "platform/ui/side_menu_container.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QRegion>
#include <algorithm>
#include <utility>

#include "platform/ui/animations.h"
#include "platform/ui/ground_view.h"
#include "platform/ui/navigation_controller.h"

namespace platform::ui {

// The picture behind the whole window, stretched to it smoothly (scaled
// once a size). Whatever the window repaints over it (a live pane's labels,
// a picture at a time) repaints the part of it beneath. Qt's raster engine
// hands a draw that comes to 96 spans or more (a span: a row of one
// rectangle of the region painted) to its thread pool in pieces and waits
// for them: two threads woken and this one put to sleep and woken again,
// each time. The picture is drawn rectangle by rectangle of the region, in
// bands of fewer rows, which the engine copies on this thread.
//
// Nor is it drawn where a widget in front paints every pixel it covers
// (paintedWholeInFront), such as a live pane's picture.
class SideMenuBackgroundView : public QWidget {
public:
    explicit SideMenuBackgroundView(QWidget *parent) : QWidget(parent) {}

    void setPicture(const QPixmap &picture) {
        picture_ = picture;
        scaled_ = QPixmap();
        update();
    }
    const QPixmap &picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent *event) override {
        if (picture_.isNull() || width() <= 0 || height() <= 0) return;
        const qreal ratio = devicePixelRatioF();
        const QSize pixels = (QSizeF(size()) * ratio).toSize();
        if (scaled_.isNull() || scaled_.size() != pixels) {
            scaled_ = QPixmap::fromImage(
                picture_.toImage().scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            scaled_.setDevicePixelRatio(ratio);
        }
        constexpr int kBandPixels = 64;
        const int rows = std::max(1, static_cast<int>(kBandPixels / ratio));
        QRegion region = event->region();
        region -= paintedWholeInFront(*this, region);
        if (region.isEmpty()) return;
        QPainter painter(this);
        for (const QRect &piece : region) {
            const QRect dirty = piece & rect();
            for (int y = dirty.top(); y <= dirty.bottom(); y += rows) {
                const QRect band(dirty.left(), y, dirty.width(),
                                 std::min(rows, dirty.bottom() + 1 - y));
                painter.drawPixmap(band, scaled_,
                                   QRectF(band.x() * ratio, band.y() * ratio, band.width() * ratio,
                                          band.height() * ratio));
            }
        }
    }

private:
    QPixmap picture_;
    QPixmap scaled_;  // the picture at the view's size in pixels
};

SideMenuContainer::SideMenuContainer(QWidget *parent) : ViewController(parent) {
    background_ = new SideMenuBackgroundView(this);
    background_->lower();
    qApp->installEventFilter(this);
}

namespace {

// Set on a widget whose drags are its own.
constexpr const char *kKeepsDrags = "sideMenuKeepsDrags";

}  // namespace

void SideMenuContainer::keepDragsOf(QWidget *widget) {
    if (widget) widget->setProperty(kKeepsDrags, true);
}

bool SideMenuContainer::keepsDrags(const QWidget *widget) {
    // A slider's knob is dragged along its groove, whichever way: that drag
    // is never the menu's pan.
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w->property(kKeepsDrags).toBool() || qobject_cast<const QAbstractSlider *>(w))
            return true;
    return false;
}

SideMenuContainer *SideMenuContainer::of(const QWidget *widget) {
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *c = dynamic_cast<const SideMenuContainer *>(w))
            return const_cast<SideMenuContainer *>(c);
    }
    return nullptr;
}

void SideMenuContainer::setContentViewController(ViewController *content) {
    if (content == content_) return;
    ViewController *old = content_;
    content_ = content;
    if (content_) {
        content_->setParent(this);
        content_->loadViewIfNeeded();
        content_->show();
        content_->raise();
    }
    if (old) {
        old->hide();
        old->deleteLater();
    }
    place(false);
}

void SideMenuContainer::setMenuViewController(ViewController *menu) {
    if (menu_ && menu_ != menu) menu_->deleteLater();
    menu_ = menu;
    if (menu_) {
        menu_->setParent(this);
        menu_->setVisible(menuVisible_);
    }
    if (content_) content_->raise();
    place(false);
}

void SideMenuContainer::setBackgroundImage(const QPixmap &image) { background_->setPicture(image); }

QPixmap SideMenuContainer::backgroundImage() const { return background_->picture(); }

void SideMenuContainer::setMenuHeldShut(bool shut) {
    heldShut_ = shut;
    if (!shut || !menuVisible_) return;
    // Shut at once: no slide during which the menu still takes a click.
    menuVisible_ = false;
    if (delegate_) delegate_->willHideMenuViewController(this, menu_);
    if (menu_) menu_->hide();
    place(false);
    if (delegate_) delegate_->didHideMenuViewController(this, menu_);
}

void SideMenuContainer::presentLeftMenuViewController() {
    if (menuVisible_ || heldShut_) return;
    menuVisible_ = true;
    if (menu_) menu_->loadViewIfNeeded();
    if (delegate_) delegate_->willShowMenuViewController(this, menu_);
    if (menu_) menu_->show();
    place(true, [this] {
        if (delegate_ && menuVisible_) delegate_->didShowMenuViewController(this, menu_);
    });
}

void SideMenuContainer::hideMenuViewController() {
    if (!menuVisible_) return;
    menuVisible_ = false;
    if (delegate_) delegate_->willHideMenuViewController(this, menu_);
    place(true, [this] {
        if (delegate_ && !menuVisible_) delegate_->didHideMenuViewController(this, menu_);
    });
    if (menu_) menu_->hide();
}

namespace {

// The stack `widget` is in has a screen to go back to: its edge is that
// stack's swipe back.
bool onBackEdge(const QWidget *widget) {
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (auto *stack = dynamic_cast<const NavigationController *>(w))
            return stack->viewControllers().size() > 1;
    return false;
}

}  // namespace

bool SideMenuContainer::pressOpensMenuFromEdge(const QWidget *widget, QPoint global) {
    SideMenuContainer *container = of(widget);
    if (!container || !container->content_ || !container->isVisible()) return false;
    if (!container->panEnabled_ || container->menuVisible_ || container->heldShut_) return false;
    if (keepsDrags(widget) || onBackEdge(widget)) return false;
    const int x = container->content_->mapFromGlobal(global).x();
    return x >= 0 && x < kEdgeBand;
}

int SideMenuContainer::menuWidthFor(int width) {
    return std::min(static_cast<int>(width * kMenuShare), kMenuMaxWidth);
}

bool SideMenuContainer::panOpen() {
    if (!panEnabled_ || menuVisible_ || heldShut_) return false;
    presentLeftMenuViewController();
    return true;
}

void SideMenuContainer::resizeEvent(QResizeEvent *event) {
    ViewController::resizeEvent(event);
    place(false);
}

void SideMenuContainer::place(bool animated, std::function<void()> done) {
    // Run to its end at once (its own ending runs), then placed anew.
    if (slide_) slide_->setCurrentTime(slide_->totalDuration());
    background_->setGeometry(rect());
    const int menuWidth = menuWidthFor(width());
    if (menu_) menu_->setGeometry(0, 0, menuWidth, height());
    if (!content_) {
        if (done) done();
        return;
    }
    const QRect target(menuVisible_ ? menuWidth : 0, 0, width(), height());
    if (animated && isVisible() && !Animations::instant()) {
        auto *slide = new QPropertyAnimation(content_, "geometry");
        slide_ = slide;
        slide->setDuration(250);
        slide->setEndValue(target);
        if (done) QObject::connect(slide, &QAbstractAnimation::finished, this, done);
        Animations::start(slide);
    } else {
        content_->setGeometry(target);
        if (done) done();
    }
}

bool SideMenuContainer::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !content_ || !isVisible() ||
        (widget != content_ && !content_->isAncestorOf(widget)))
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const int x = mapFromGlobal(mouse->globalPosition().toPoint()).x();
    if (event->type() == QEvent::MouseButtonPress) {
        swallowRelease_ = false;
        pressX_ = keepsDrags(widget) ? -1 : x;
        pressOnBackEdge_ = onBackEdge(widget);
        if (menuVisible_) {
            // A tap on the pushed-aside content closes the menu, and is
            // not also a tap on what lies beneath.
            hideMenuViewController();
            pressX_ = -1;
            swallowRelease_ = true;
            return true;
        }
        return false;
    }
    if (std::exchange(swallowRelease_, false)) return true;
    // The first points of the edge belong to the navigation stack's swipe
    // back where it has a screen to go back to; on a section's first screen
    // a drag from the window's very edge opens the menu.
    const int from = pressOnBackEdge_ ? InteractivePopGesture::kEdgeWidth + 1 : 0;
    const int moved = x - pressX_;
    const int band = content_->x() + kEdgeBand;
    const bool fromEdge =
        !pressOnBackEdge_ && pressX_ >= 0 && pressX_ < band && moved >= kEdgeDragOpens;
    const bool pan =
        fromEdge || (pressX_ >= from && pressX_ <= width() / 3 && moved >= width() / 3);
    pressX_ = -1;
    return pan && panOpen();
}

}  // namespace platform::ui

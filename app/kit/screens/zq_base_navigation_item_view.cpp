#include "app/kit/screens/zq_base_navigation_item_view.h"

#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QPainter>

#include "app/kit/screens/zq_kit_colors.h"

namespace {

// Black at the top edge to clear at the bottom edge.
class GradientLayer : public QWidget {
 public:
  explicit GradientLayer(QWidget *parent) : QWidget(parent) {
    setObjectName("gradientLayer");
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(1, Qt::transparent);
    QPainter(this).fillRect(rect(), gradient);
  }
};

}  // namespace

ZQBaseNavigationItemView::ZQBaseNavigationItemView(QWidget *parent) : QWidget(parent) {
  QPixmap background = themeImageWithName("navigation_background.png");
  if (background.isNull()) {
    // Without the picture the bar takes the theme's colour, never see-through.
    background = QPixmap(8, 8);
    background.fill(themeColorWithName("navigation.backgroundcolor.portrait"));
  }
  imageView()->setPixmap(background);
}

QLabel *ZQBaseNavigationItemView::imageView() {
  if (!image_) {
    image_ = new QLabel(this);
    image_->setObjectName("imageView");
    image_->setScaledContents(true);
    image_->setGeometry(rect());
    image_->lower();
    if (gradient_) gradient_->lower();
  }
  return image_;
}

QWidget *ZQBaseNavigationItemView::gradientLayer() {
  if (!gradient_) {
    gradient_ = new GradientLayer(this);
    gradient_->lower();
  }
  return gradient_;
}

void ZQBaseNavigationItemView::setStyleWithIsLand(bool landscape) {
  if (landscape) {
    // Taller than the view by the status bar's 20 points; its y is the
    // view's own y in its parent, as the video screens lay it out.
    gradientLayer()->setGeometry(0, y(), width(), height() + 20);
    gradientLayer()->show();
    imageView()->hide();
    setAlpha(0.8);
  } else {
    if (gradient_) gradient_->hide();
    imageView()->show();
    setAlpha(1.0);
  }
}

void ZQBaseNavigationItemView::setAlpha(double alpha) {
  alpha_ = alpha;
  if (alpha >= 1.0) {
    setGraphicsEffect(nullptr);
    return;
  }
  auto *effect = new QGraphicsOpacityEffect(this);
  effect->setOpacity(alpha);
  setGraphicsEffect(effect);
}

void ZQBaseNavigationItemView::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  if (image_) image_->setGeometry(rect());
}

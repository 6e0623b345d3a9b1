#include "app/kit/screens/zq_kit_view_support.h"

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QEvent>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>
#include <map>

#include "app/kit/screens/zq_hud_view.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "platform/foundation/paths.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/table_view.h"

namespace zqkit {

namespace {

QPointer<QWidget> g_keyWindow;

constexpr const char *kAlertPanelProperty = "zqAlertPanel";

// Watches the marked panels for what changes the room they take.
class AlertPanelWatcher : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::Move:
      case QEvent::Resize:
        if (auto *panel = qobject_cast<QWidget *>(watched)) {
          // Placed at once as a panel comes or moves, so no frame shows a
          // box over it; placed and raised once more when the alert has
          // finished raising itself and its cover, which it does after it
          // is shown. A hide waits for that second turn alone: an alert
          // hides as its window is being destroyed, whose children are
          // then no longer to be walked.
          QPointer<QWidget> window = panel->window();
          if (event->type() != QEvent::Hide) placeHudsOf(window);
          QMetaObject::invokeMethod(
              this,
              [window] {
                if (window) placeHudsOf(window);
              },
              Qt::QueuedConnection);
        }
        break;
      default: break;
    }
    return false;
  }

 private:
  static void placeHudsOf(QWidget *window) {
    // A hidden window shows no box to place; it may be one being destroyed,
    // whose alert hides as its owner goes, with children already gone.
    if (!window || !window->isVisible()) return;
    for (ZQHudView *hud : window->findChildren<ZQHudView *>()) {
      if (!hud->isVisible()) continue;
      hud->keepClearOfAlerts();
      if (hud->testAttribute(Qt::WA_TransparentForMouseEvents)) hud->raise();
    }
  }
};

AlertPanelWatcher *alertPanelWatcher() {
  static QPointer<AlertPanelWatcher> watcher;
  if (!watcher) watcher = new AlertPanelWatcher(QCoreApplication::instance());
  return watcher;
}

QPixmap drawn(const std::string &name, QSize size) {
  if (size.isEmpty()) size = QSize(15, 15);
  static const std::map<std::string, std::pair<ZQKitIcon, QColor>> icons = {
      {"checkbox_normal",
       {ZQKitIcon::kCheckboxNormal, ZQKitStyle::colour(ZQKitPalette::kTickBoxOff)}},
      {"checkbox_selected",
       {ZQKitIcon::kCheckboxSelected, ZQKitStyle::colour(ZQKitPalette::kThemeBlue)}},
      {"success.png", {ZQKitIcon::kSuccess, Qt::white}},
      {"error.png", {ZQKitIcon::kError, Qt::white}},
      // The arrow under a menu, pointing down at its button.
      {"pic3", {ZQKitIcon::kMenuArrow, ZQKitStyle::colour(ZQKitPalette::kMenuCard, 235)}},
  };
  if (const auto icon = icons.find(name); icon != icons.end())
    return ZQKitPictures::icon(icon->second.first, size, icon->second.second);
  QPixmap pm(size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  if (name == "clarity_popup_bg" || name == "more_bounced_bg" || name == "playback_pane_popup_bg") {
    // A rounded menu card; the two menu backgrounds carry an arrow at the bottom.
    const bool arrow = name != "more_bounced_bg";
    const double w = size.width(), h = size.height(), a = arrow ? std::min(8.0, h / 4) : 0;
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, w, h - a), 6, 6);
    if (arrow) {
      QPainterPath tip;
      tip.addPolygon(QPolygonF({{w / 2 - a, h - a}, {w / 2 + a, h - a}, {w / 2, h}}));
      path = path.united(tip);
    }
    p.fillPath(path, ZQKitStyle::colour(ZQKitPalette::kMenuCard, 235));
  } else {
    return {};
  }
  return pm;
}

}  // namespace

QWidget *keyWindow() {
  if (g_keyWindow) return g_keyWindow;
  if (QWidget *w = QApplication::activeWindow()) return w;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->isWindow() && !w->inherits("QMenu")) return w;
  return nullptr;
}

void setKeyWindow(QWidget *window) { g_keyWindow = window; }

QSize screenSize() {
  QWidget *w = keyWindow();
  return w && !w->size().isEmpty() ? w->size() : platform::ui::kDefaultWindowSize;
}

void setTag(QWidget *view, int tag) { view->setObjectName(tag ? QString::number(tag) : QString()); }

int tag(const QWidget *view) { return view ? view->objectName().toInt() : 0; }

QWidget *viewWithTag(QWidget *root, int tag) {
  if (!root || tag == 0) return nullptr;
  if (zqkit::tag(root) == tag) return root;
  return root->findChild<QWidget *>(QString::number(tag));
}

void markAlertPanel(QWidget *panel) {
  if (!panel || panel->property(kAlertPanelProperty).toBool()) return;
  panel->setProperty(kAlertPanelProperty, true);
  panel->installEventFilter(alertPanelWatcher());
}

QList<QRect> alertPanelRects(const QWidget *widget) {
  QList<QRect> rects;
  if (!widget) return rects;
  QWidget *window = widget->window();
  const QPoint origin = widget->mapTo(window, QPoint());
  for (QWidget *panel : window->findChildren<QWidget *>()) {
    if (!panel->property(kAlertPanelProperty).toBool() || !panel->isVisible()) continue;
    rects.append(QRect(panel->mapTo(window, QPoint()) - origin, panel->size()));
  }
  return rects;
}

QList<QRect> controlRects(const QWidget *widget) {
  QList<QRect> rects;
  if (!widget) return rects;
  QWidget *window = widget->window();
  const QPoint origin = widget->mapTo(window, QPoint());
  for (QWidget *w : window->findChildren<QWidget *>()) {
    const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) ||
                         qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
                         qobject_cast<QAbstractSlider *>(w) || qobject_cast<QComboBox *>(w) ||
                         qobject_cast<QAbstractSpinBox *>(w) ||
                         dynamic_cast<platform::ui::TableViewCell *>(w);
    if (!control || !w->isVisible() || w == widget || widget->isAncestorOf(w)) continue;
    // What its parents let be seen of it: a row scrolled out takes no room.
    const QRect seen = w->visibleRegion().boundingRect();
    if (seen.isEmpty()) continue;
    rects.append(seen.translated(w->mapTo(window, QPoint()) - origin));
  }
  return rects;
}

QPixmap imageNamed(const std::string &name, QSize size) {
  if (name.empty() || name.find('/') != std::string::npos) return {};
  QPixmap pm = ::imageNamed(QString::fromStdString(name));
  if (!pm.isNull()) return size.isEmpty() ? pm : pm.scaled(size);
  return drawn(name, size);
}

}  // namespace zqkit

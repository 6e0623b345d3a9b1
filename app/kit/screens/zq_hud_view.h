#pragma once
// The HUD: a rounded translucent box with a spinner or a picture and a
// caption, over a window or a view; it fades in and out and can hide itself
// after a delay (counted on the main queue, so tests move a manual clock).
// XCHudHelper, the presenter's toasts and its loading HUD all use it.

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/zq_kit_palette.h"
#include "app/kit/screens/zq_kit_style.h"

class QLabel;
class QGraphicsOpacityEffect;

class ZQHudView : public QWidget {
  Q_OBJECT
 public:
  enum class Mode { Indeterminate, CustomView, Text };
  enum class Position { Centre, Top };

  // A new HUD covering `target`, shown (a null target gives nothing).
  static ZQHudView *showHUDAddedTo(QWidget *target, bool animated);
  explicit ZQHudView(QWidget *target);
  ~ZQHudView() override;

  void setLabelText(const QString &text);
  QString labelText() const;
  void setMode(Mode mode);
  Mode mode() const { return mode_; }
  // The picture of the custom-view mode, drawn at `size` (100 x 100 by default).
  void setCustomImage(const QPixmap &image, QSize size = {100, 100});
  bool hasCustomImage() const;
  void setBoxColour(const QColor &colour);
  void setPosition(Position position);
  // Toasts let taps through; a HUD takes them.
  void setPassesTouches(bool passes);
  int animationType = 0;  // fade, the only kind drawn
  bool removeFromSuperViewOnHide = false;

  void showAnimated(bool animated);
  void hideAnimated(bool animated);
  void hideAnimated(bool animated, double afterDelay);
  bool hideIsScheduled() const { return hideTask_ != 0; }
  // The box: spinner or picture above the caption.
  QRect boxRect() const { return box_; }
  // Places the box again, off the alert panels shown in its window
  // (zqkit::markAlertPanel).
  void keepClearOfAlerts() { relayout(); }

 protected:
  void paintEvent(QPaintEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void relayout();
  void finishHide();
  void cancelScheduledHide();

  Mode mode_ = Mode::Indeterminate;
  Position position_ = Position::Centre;
  QLabel *label_ = nullptr;
  QPixmap image_;
  QSize imageSize_{100, 100};
  QColor boxColour_ = ZQKitStyle::colour(ZQKitPalette::kBlack, 200);
  QRect box_;
  QRect indicator_;
  int spin_ = 0;
  int spinTimer_ = 0;
  uint64_t hideTask_ = 0;
  QGraphicsOpacityEffect *fade_ = nullptr;

  void timerEvent(QTimerEvent *event) override;
};

#pragma once
// What every kit prompt drawn over its window shares, so that a prompt only
// builds its content: the dimmed cover over the window it is shown in, which
// takes the presses meant for what is behind it; the panel centred on it,
// again after the window is resized or turned; the panel's growing in as it
// shows; Esc as the prompt's cancel answer and Enter as its default one; and
// taking it down. The prompt is a child of the window it covers and goes
// with it.

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/zq_kit_palette.h"
#include "app/kit/screens/zq_kit_style.h"

class ZQKitAlertFrame : public QWidget {
  Q_OBJECT
 public:
  explicit ZQKitAlertFrame(QWidget *parent = nullptr);
  ~ZQKitAlertFrame() override;

  // The panel kept centred: a child of the frame holding the prompt's content.
  void setAlertPanel(QWidget *panel);
  QWidget *alertPanel() const { return panel_; }

  // What the cover lays over the window behind it.
  void setCoverColour(const QColor &colour);
  QColor coverColour() const { return coverColour_; }

  // How far above the centre the panel first stands; a resize or a turn of
  // the window it covers centres it.
  void setPanelLift(int lift);

  // What Esc and Enter answer; an empty answer leaves its key alone. Without
  // answers the prompt takes no keys.
  void setAnswers(std::function<void()> cancel, std::function<void()> preferred);

  // Over the whole of `host`, on top of its other children. Without a host,
  // nothing is shown and the answer is false.
  bool presentIn(QWidget *host);
  // Under `sibling`, a child of the same host, over the rest of them.
  bool presentUnder(QWidget *sibling);

  // The panel grows in from nine tenths of its size, about its centre.
  void animateIn();

  // Hidden, left in its window to be shown again; or, with `remove`, out of
  // its window and deleted once control returns to the event loop.
  void takeDown(bool remove);

  // Centres the panel on the cover (less its lift).
  void placePanel();

 protected:
  // Called before the panel is centred: a panel whose size follows the
  // cover's sets it here.
  virtual void fitPanel() {}
  // The window it covers has changed size: by default the cover takes it
  // whole again.
  virtual void hostResized();
  QWidget *host() const { return host_; }

  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;

 private:
  void watchHost();
  QPointer<QWidget> panel_;
  QPointer<QWidget> host_;
  QColor coverColour_ = ZQKitStyle::colour(ZQKitPalette::kBlack, 128);
  int lift_ = 0;
  std::function<void()> cancel_;
  std::function<void()> preferred_;
  bool keys_ = false;
};

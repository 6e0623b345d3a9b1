#pragma once
// The live view's paged bar of six function buttons (snapshot, recording,
// sound, enlarge, PTZ, stream switch). A tap reports to the delegate; of the
// last three only one is on at a time. A long press lifts a button to drag
// it onto another's place, exchanging the two; the bar can make its buttons
// wobble. Its rules are ZQAnimationTabBarRules (app/live).
//
// The mouse stands in for the finger: a press held for `kLongPressMs` on
// the main loop's clock lifts the button and moving drags it. Tests call `buttonLongPressed`.

#include <QPointF>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "app/live/zq_animation_tab_bar_rules.h"
#include "app/panes/zq_pane_ptz_control.h"

namespace platform {
class Timer;
}

class ZQAnimationTabBarViewDelegate {
 public:
  virtual ~ZQAnimationTabBarViewDelegate() = default;
  virtual void onCameraButtonClickWithSelected(bool selected) = 0;
  virtual void onVideoButtonClickWithButton(QPushButton *button) = 0;
  virtual void onSoundButtonClickWithButton(QPushButton *button) = 0;
  virtual void onEnlargeButtonClickWithSelected(bool selected) = 0;
  virtual void onPTZButtonClickWithSelected(bool selected) = 0;
  virtual void onStreamSwitchButtonClickWithSelected(bool selected) = 0;
};

class ZQAnimationTabBarView : public QWidget {
  Q_OBJECT
 public:
  using Rules = zq_live::ZQAnimationTabBarRules;
  using GestureState = zq_live::ZQPtzGestureState;
  static constexpr int kLongPressMs = 500;
  static constexpr int kBarHeight = 49;

  // Lays out for `frame`'s size (`isLandScreen` read then) at its place.
  explicit ZQAnimationTabBarView(QRect frame, QWidget *parent = nullptr);
  ~ZQAnimationTabBarView() override;

  QScrollArea *scrollView() const { return scrollView_; }
  // The six buttons, in slot order after drags.
  const std::vector<QPushButton *> &itemArray() const { return itemArray_; }
  QPushButton *buttonWithTag(int tag) const;
  // Not owned.
  ZQAnimationTabBarViewDelegate *delegate = nullptr;
  bool isLandScreen = false;
  const std::vector<std::string> &imageArray() const { return imageArray_; }
  const std::vector<std::string> &selectedImageArray() const { return selectedImageArray_; }

  void refreshWithFrame(QRect frame);
  void btnClick(QPushButton *button);
  void disSelectedButtons();
  void buttonBeDisSelectedWithTag1(int tag1, int tag2, int tag3);
  void bgColorBeGrayWithTag(int tag);
  // A long press on `button`: `position` is the touch in the button's own
  // coordinates.
  void buttonLongPressed(QPushButton *button, GestureState state, QPointF position);
  // The place in itemArray of the first other button whose frame holds
  // `point` (content coordinates), or -1.
  int indexOfPoint(QPointF point, QPushButton *button) const;
  // Every button tilted ±10°, alternating, for 20 s; `wobble` ends it.
  void startAnimation();
  void wobble();
  // A button's tilt in degrees (0 at rest).
  static double rotationOf(const QPushButton *button);
  double slotWidth() const { return slot_; }
  // Where the dragged button goes back to, in content coordinates.
  QPointF originPoint() const { return originPoint_; }
  bool contain() const { return contain_; }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void stopLongPressTimer();
  void initViewWithFrame(QRect frame);
  void layoutButtons(double slot, int height);
  void setSelectedLook(QPushButton *button, bool on);
  static QPointF centreOf(const QPushButton *button);
  // The rectangle of `size` centred on `centre`, rounded to whole points.
  static QRect rectAround(QPointF centre, QSize size);
  static void moveCentre(QPushButton *button, QPointF centre);

  QScrollArea *scrollView_ = nullptr;
  QWidget *content_ = nullptr;
  std::vector<QPushButton *> itemArray_;
  std::vector<std::string> imageArray_, selectedImageArray_;
  QPointF startPoint_, originPoint_;
  QSize restSize_;
  bool contain_ = false;
  double slot_ = 0;
  std::shared_ptr<platform::Timer> longPressTimer_;
  QPushButton *pressed_ = nullptr;
  QPointF pressedAt_;
  bool lifted_ = false;
  QTimer wobbleTimer_;
};

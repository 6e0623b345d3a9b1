#pragma once
// Backgrounds of the app's popover menus: the app's own pictures in place of
// an arrowed frame. Qt has no popover presentation of its own: a menu host
// puts one of these behind its content and reads contentViewInsets. No
// platform arrow is drawn (height and base 0); the arrow points down.

#include <QWidget>

#include "app/kit/zq_alert_layout.h"

class QLabel;

class ZQPopoverBackgroundView : public QWidget {
 public:
  static constexpr int kArrowDown = 2;
  ~ZQPopoverBackgroundView() override;
  static double arrowHeight() { return 0; }
  static double arrowBase() { return 0; }
  int arrowDirection() const { return kArrowDown; }
  void setArrowDirection(int) {}
  void setArrowOffset(double) {}

  QLabel *pictureView() const { return picture_; }
  const ZQPopoverLayout &backgroundLayout() const { return layout_; }

 protected:
  // `frame` is the view's frame at creation; the screen is the key window's.
  ZQPopoverBackgroundView(ZQPopoverKind kind, const QRect &frame, QWidget *parent);
  static ZQLayoutInsets insetsFor(ZQPopoverKind kind);
  void showEvent(QShowEvent *event) override;
  void moveEvent(QMoveEvent *event) override;
  void hideEvent(QHideEvent *event) override;

 private:
  // Qt clips children to their parent: an arrow hanging below the view is
  // drawn by the view's own parent, beside it.
  void placePicture();
  ZQPopoverLayout layout_;
  QRect pictureFrame_;
  QLabel *picture_ = nullptr;
};

// The live view's stream (clarity) menu.
class ZQPopverCustomView : public ZQPopoverBackgroundView {
 public:
  explicit ZQPopverCustomView(const QRect &frame, QWidget *parent = nullptr)
      : ZQPopoverBackgroundView(ZQPopoverKind::Stream, frame, parent) {}
  static ZQLayoutInsets contentViewInsets() { return insetsFor(ZQPopoverKind::Stream); }
};

// The live view's pane-count menu.
class ZQScreenPopverCustomView : public ZQPopoverBackgroundView {
 public:
  explicit ZQScreenPopverCustomView(const QRect &frame, QWidget *parent = nullptr)
      : ZQPopoverBackgroundView(ZQPopoverKind::ScreenCount, frame, parent) {}
  static ZQLayoutInsets contentViewInsets() { return insetsFor(ZQPopoverKind::ScreenCount); }
};

class ZQHelpPopverCustomView : public ZQPopoverBackgroundView {
 public:
  explicit ZQHelpPopverCustomView(const QRect &frame, QWidget *parent = nullptr)
      : ZQPopoverBackgroundView(ZQPopoverKind::Help, frame, parent) {}
  static ZQLayoutInsets contentViewInsets() { return insetsFor(ZQPopoverKind::Help); }
};

class ZQRecordingPopverCustomView : public ZQPopoverBackgroundView {
 public:
  explicit ZQRecordingPopverCustomView(const QRect &frame, QWidget *parent = nullptr)
      : ZQPopoverBackgroundView(ZQPopoverKind::Recording, frame, parent) {}
  static ZQLayoutInsets contentViewInsets() { return insetsFor(ZQPopoverKind::Recording); }
};

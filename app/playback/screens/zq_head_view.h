#pragma once
// The recordings screen's head bar: the back or menu button, the title,
// the channel-list button, and in landscape the full-screen, fisheye and
// sound buttons. Each of its own elements is made when first read; the
// sound button is the tool set's (the screen's ZQrecordButton). Each layout first clears
// the bar and then puts back only what it shows; what is shown or hidden
// inside a layout is the owner's to say. Taps go to a weak delegate.

#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QWidget>

#include "app/kit/screens/zq_base_navigation_item_view.h"

class ZQrecordButton;

class ZQheadViewDelegate {
 public:
  virtual ~ZQheadViewDelegate() = default;
  virtual void onLeftNavReturnButtonOnClick() {}
  virtual void onLeftNavButtonOnClick() {}
  virtual void onRightNavButtonOnClick() {}
  virtual void onFullScreenButtonClick() {}
  virtual void cancelFullScreenButtonClicked() {}
  virtual void onEnterFishEyeModelButtonClick(QPushButton *) {}
  virtual void onExitFishEyeModeButtonClick(QPushButton *) {}
};

class ZQHeadView : public ZQBaseNavigationItemView {
  Q_OBJECT

 public:
  // `tools`: the screen's tool set, whose buttons and labels the view
  // places (none: it places none).
  ZQHeadView(ZQrecordButton *tools, QWidget *parent = nullptr);

  // Portrait: left, channel list, title and the fisheye exit, the bar 88
  // high on a notched phone, else 64. Landscape: those with full screen,
  // fisheye and sound, 44 high, clear of a notch's side insets. Full
  // screen: leave full screen, title and sound (where the list button
  // stands). Each sets the bar's frame for the main screen.
  void addButton();
  void addButtonForLandScreen();
  void addButtonForFullScreen();
  // The standard elements from the bar's present size.
  void setFrameForButton();

  ZQheadViewDelegate *delegate = nullptr;
  // Opened from an alarm: the left button goes back instead of opening the
  // menu. Read once, when the left button is made.
  bool isAlram = false;

  QLabel *titleLabel();
  QPushButton *leftBarButton();
  QPushButton *recordCameraListButton();
  QPushButton *fullScreenButton();
  QPushButton *cancelFullScreenButton();
  QPushButton *fishEyeModelButton();
  QPushButton *exitFishEyeModelButton();

 private:
  QPointer<ZQrecordButton> tools_;
  // Every element out of the bar: its own into a hidden shelf, the tool
  // set's back to the set.
  void clearBar_();
  void put_(QWidget *element);
  QWidget *const shelf_;
  QLabel *titleLabel_ = nullptr;
  QPushButton *leftBarButton_ = nullptr, *recordCameraListButton_ = nullptr,
              *fullScreenButton_ = nullptr, *cancelFullScreenButton_ = nullptr,
              *fishEyeModelButton_ = nullptr, *exitFishEyeModelButton_ = nullptr;
};

#pragma once
// The bar views of the playback screens: plain views that lay out the tool
// buttons they take from gRecordButton (moving them into themselves), the
// head bar, the time bar with its pinch, the date choosers, the zoom-slider
// button and the drag-to-delete area. The screen sets each bar's frame;
// the bars place their contents. Delegates are weak and told only what the
// user did.

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QSlider>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/kit/ui/zq_base_navigation_item_view.h"

class ZQTimeLineView;

// ------------------------------------------------------------------ head bar

class ZQheadViewDelegate {
 public:
  virtual ~ZQheadViewDelegate() = default;
  virtual void onLeftNavReturnButtonOnClick() {}
  virtual void onLeftNavButtonOnClick() {}
  virtual void onRightNavButtonOnClick() {}
  virtual void onEnterFishEyeModelButtonClick(QPushButton *) {}
  virtual void onExitFishEyeModeButtonClick(QPushButton *) {}
};

class ZQHeadView : public ZQBaseNavigationItemView {
  Q_OBJECT

 public:
  explicit ZQHeadView(QWidget *parent = nullptr);

  // Portrait (back or menu, channel list, title, fisheye exit), landscape
  // (those, full screen, fisheye on and off, sound) and full screen (leave
  // full screen, sound, channel list, title): each sets the bar's frame for
  // the main screen and puts the buttons in place. Whether the full-screen
  // and fisheye buttons show is their owners' choice.
  void addButton();
  void addButtonForLandScreen();
  void addButtonForFullScreen();

  ZQheadViewDelegate *delegate = nullptr;
  bool isAlram = false;  // the left button goes back instead of opening the menu
  QLabel *titleLabel = nullptr;
  QPushButton *leftBarButton = nullptr;
  QPushButton *recordCameraListButton = nullptr;
  QPushButton *fullScreenButton = nullptr;
  QPushButton *cancelFullScreenButton = nullptr;
  QPushButton *fishEyeModelButton = nullptr;
  QPushButton *exitFishEyeModelButton = nullptr;

 private:
  void makeButtons_();
  // The bar's frame and the row its buttons stand in.
  int placeBar_(const QRect &frame, int rowY, bool land);
};

// ------------------------------------------------------------ the tool bars

// Portrait: under the grid (snapshot, record, pane count, stream, sound).
class ZQRecordMiddleView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQRecordMiddleView(QWidget *parent = nullptr);
  void addButton();
};

// Portrait: at the bottom (live, segment, pause, speed, remember).
class ZQRecordbottomView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQRecordbottomView(QWidget *parent = nullptr);
  void addButton();
};

// Landscape, left edge (pane count, remember, segment, live).
class ZQLeftToolView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQLeftToolView(QWidget *parent = nullptr);
  void addButton();
};

// Landscape, right edge (snapshot, record, stream).
class ZQRightToolView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQRightToolView(QWidget *parent = nullptr);
  void addButton();
};

// Full screen, right edge (snapshot, record, stream, speed, pause).
class ZQFullSreenToolView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQFullSreenToolView(QWidget *parent = nullptr);
  void addButton();
};

// ------------------------------------------------------------ date choosers

// Inside the time bar in landscape and full screen. `supportsRecordType`:
// the device can search by record type (the alarm-event button shows).
class ZQLandChoseTimeView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQLandChoseTimeView(QWidget *parent = nullptr);
  // Landscape: search, alarm event, speed, pause. Full screen: search and
  // alarm event. Right-aligned in the time bar.
  void updateLandChoseTimeViewWith(bool supportsRecordType);
  void updateFullScreenChoseTimeViewWith(bool supportsRecordType);

 private:
  void takeButtons_(bool fullScreen, bool supportsRecordType);
  std::vector<QWidget *> separators_;
};

class ZQChoseDateViewDelegate {
 public:
  virtual ~ZQChoseDateViewDelegate() = default;
  virtual void onSearchButtonClick() {}
  virtual void onAlarmEventButtonClick() {}
};

// Portrait: the alarm-event button, the date and time labels and the
// calendar picture; a tap on the labels or the picture searches.
class ZQChoseDateView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQChoseDateView(QWidget *parent = nullptr);
  void updateChoseDateViewWith(bool supportsRecordType);
  ZQChoseDateViewDelegate *delegate = nullptr;
  QPushButton *searchButton = nullptr;
  QLabel *searchImageView = nullptr;
};

// ----------------------------------------------------------------- time bar

// What a pinch recogniser reports: `state` 1 began, 2 changed, 3 ended;
// the handler may set `scale` back to 1.
struct ZQPinchGestureRecognizer {
  double scale = 1.0;
  int state = 0;
};

// A touch pinch of a gesture event carried into `running` (its scale from
// the pinch's start, or from where the handler last set it back), then
// handed to `pinch`; false when the event holds no pinch.
bool zqRecordTouchPinch(QEvent *event, ZQPinchGestureRecognizer &running,
                        const std::function<void(ZQPinchGestureRecognizer &)> &pinch);
// Ctrl and the wheel as a whole pinch (began, changed by `stepPerNotch`
// per notch, ended); false for any other wheel event.
bool zqRecordWheelPinch(QWheelEvent *event, double stepPerNotch,
                        const std::function<void(ZQPinchGestureRecognizer &)> &pinch);

class ZQTimeBgViewDelegate {
 public:
  virtual ~ZQTimeBgViewDelegate() = default;
  virtual void handlePinchAction(ZQPinchGestureRecognizer &gesture) = 0;
};

class ZQTimeBgView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQTimeBgView(QWidget *parent = nullptr);
  // Lays out the line and its middle line for the bar's frame; the bar's
  // other contents (the date chooser, the labels) stay above the line.
  void addView();
  // Puts gRecordButton's date and time labels, white, at the bar's left.
  void addDateLabe();
  // The pinch recogniser's action (and the tests'). A two-finger pinch on
  // the bar drives it, and on a desktop so does Ctrl + wheel: a whole pinch
  // per notch, 1.1 times apart.
  void pinch(ZQPinchGestureRecognizer &gesture);

  ZQTimeBgViewDelegate *delegate = nullptr;
  ZQTimeLineView *timeLineView = nullptr;
  QWidget *middleLine = nullptr;

 protected:
  bool event(QEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;

 private:
  ZQPinchGestureRecognizer touchPinch_;
};

// -------------------------------------------------------- zoom-slider button

class ZQPinchButtonDelegate {
 public:
  virtual ~ZQPinchButtonDelegate() = default;
  virtual void pinchButtonOnClick() {}
  virtual void timeLineSliderValueChanged(QSlider *) {}
};

class ZQPinchButton : public QPushButton {
  Q_OBJECT
 public:
  explicit ZQPinchButton(QWidget *parent = nullptr);
  // `land`: landscape or full screen (its images and the slider's frame).
  void updateFrameWith(bool land);
  // The vertical slider 0…6 on its panel above the button (beside it in
  // the button's parent), made on first use; resetTimeLineSlider drops it.
  QSlider *timeLineSlider();
  void resetTimeLineSlider();
  bool hasTimeLineSlider() const { return timeLineSlider_ != nullptr; }

  ZQPinchButtonDelegate *delegate = nullptr;
  QWidget *timeSliderBgView = nullptr;
  QLabel *sliderImageView = nullptr;

 protected:
  // Selected or not is the owner's to say.
  void nextCheckState() override {}

 private:
  void placeSlider_();
  QPointer<QSlider> timeLineSlider_;
  bool land_ = false;
};

// The clear cover under an open zoom slider: a tap, or a swipe to the left
// or right, anywhere on it runs `action` (the slider's closing); it takes
// the touch, so that nothing under it moves. Tag 103770.
class ZQRecordSliderCatcher : public QWidget {
 public:
  static constexpr int kTag = 103770;
  ZQRecordSliderCatcher(QWidget *parent, std::function<void()> action);

 protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  std::function<void()> action_;
  QPointF pressedAt_;
};

// -------------------------------------------------------------- delete area

class ZQRecordDeleteView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQRecordDeleteView(QWidget *parent = nullptr);
  void updateFrame(const QRect &frame);
  void dushbinOpenView();
  void dushbinCloseView();
  QLabel *imageView = nullptr;
};

#pragma once
// The zoom button beside the recordings screen's time line. A tap goes to
// the delegate, which opens a vertical zoom slider (0 to 6) over the
// button; the button builds that slider, its round background and its
// scale picture, each when first read, and reports the slider's every
// move. The owner puts the background below the button in its own view,
// the picture and the slider into the background, and animates it open
// and closed; selected or not is the owner's to say.

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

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
  // `land`: landscape or full screen. The button's and the scale's
  // pictures, the background's frame from the button's origin, the scale
  // filling the background.
  void updateFrameWith(bool land);

  // Each made on first read: the background 30 x 30 three points right of
  // the button, rounded, without a parent until the owner places it (so
  // the button's parent's child, hidden); the scale picture filling the
  // background as it is then; the slider, 18 x 100 upright, its minimum at
  // the bottom, centred by the background as it is then (none yet: a
  // background of no size).
  QWidget *timeSliderBgView();
  QLabel *sliderImageView();
  QSlider *timeLineSlider();
  bool hasTimeSliderBgView() const { return timeSliderBgView_ != nullptr; }
  bool hasTimeLineSlider() const { return timeLineSlider_ != nullptr; }
  // Removes and forgets the slider; resetSliderViews all three.
  void resetTimeLineSlider();
  void resetSliderViews();

  ZQPinchButtonDelegate *delegate = nullptr;

 protected:
  void nextCheckState() override {}

 private:
  // Where the three wait until the owner places them: beside the button.
  QWidget *timeSliderBgParent_();
  // The slider's move, reported.
  void lineSliderValueChanged();
  QPointer<QWidget> timeSliderBgView_;
  QPointer<QLabel> sliderImageView_;
  QPointer<QSlider> timeLineSlider_;
};

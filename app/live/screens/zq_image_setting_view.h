#pragma once
// The image settings panel of the selected live pane: brightness, contrast,
// saturation, sharpness, 2D and 3D noise reduction on one slider, the
// rotation (mirror) mode as a row of options, a reset to defaults and a
// close button. In portrait a bar across the bottom of the screen, in
// landscape a translucent side panel at the right edge.
//
// The panel works on a copy of the channel model's values (the working
// values). Every change is handed at once to the delegate, which saves it
// through the model and reports a saved reset or any failed save through
// `faileImageSetBlock`. Main thread only.
//
// Host's order per opening: set `imageSettingModel`, run the layout of the
// orientation (setFrame / setLandFrame, which apply the model's
// capabilities), initData, show. Every turn of the screen runs the matching
// layout again.

#include <QAbstractButton>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/live/zq_image_setting_model.h"

class QLabel;
class QMessageBox;
class QScrollArea;
class QSlider;

class ZQImageSettingsDelegate {
 public:
  virtual ~ZQImageSettingsDelegate() = default;
  virtual void dismissImageSettingView() = 0;
  virtual void saveImagePamas(const ZQImageSettingModel::Params &params, bool isResumeDefault) = 0;
  // YES when the selected pane is playing; on NO the host tells the user why.
  virtual bool isLiving() = 0;
};

// One of the panel's buttons: pictures by state and a selected flag, acting
// on touch-down (`pressed`); the "正常" option is a titled one.
class ZQImageSetButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit ZQImageSetButton(QWidget *parent = nullptr);
  bool isSelected() const { return selected_; }
  void setSelected(bool selected);
  // Picture names for the normal, selected and disabled states.
  void setImages(const std::string &normal, const std::string &selected,
                 const std::string &disabled);
  std::string imageName() const;  // the picture the state shows
  // The titled style: border, background and the two title colours.
  struct TitleStyle {
    QColor border, background, normalTitle, selectedTitle;
  };
  void setTitleStyle(const TitleStyle &style);
  const TitleStyle &titleStyle() const { return style_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  bool selected_ = false;
  std::string normal_, selectedImage_, disabled_;
  QPixmap normalPm_, selectedPm_, disabledPm_;
  TitleStyle style_;
};

class ZQImageSettingView : public QWidget {
  Q_OBJECT
 public:
  // `screen` is the host screen the panel sits on (its parent's size when
  // empty).
  ZQImageSettingView(QWidget *parent, QSize screen, bool isLandScreen);
  ~ZQImageSettingView() override;

  bool isLandScreen = false;
  ZQImageSettingsDelegate *delegate = nullptr;  // not owned; the host outlives the panel
  std::shared_ptr<ZQImageSettingModel> imageSettingModel;
  std::function<void(bool)> faileImageSetBlock;
  // Whether the network is reachable (the app's reachability by default).
  std::function<bool()> isConnected;

  QWidget *imageRotationView = nullptr;
  QWidget *separatLine = nullptr;
  QScrollArea *upScrollView = nullptr;
  QScrollArea *middleSubView = nullptr;
  QWidget *bottomSubView = nullptr;
  ZQImageSetButton *brightnessButton = nullptr, *contrastButton = nullptr,
                   *saturationButton = nullptr, *sharpnessButton = nullptr,
                   *imageRotationButton = nullptr, *towDNoiseReduceButton = nullptr,
                   *threeDNoiseReduceButton = nullptr, *resumeButton = nullptr,
                   *closeButton = nullptr, *normalButton = nullptr, *horizonButton = nullptr,
                   *verticalButton = nullptr, *horzAndVerButton = nullptr,
                   *leftRotationButton = nullptr, *rightRotationButton = nullptr;
  QLabel *paramsName = nullptr;
  QLabel *paramsNum = nullptr;
  QSlider *slideView = nullptr;
  QWidget *landImageRotationView = nullptr;
  // Creation order: brightness, contrast, saturation, sharpness, rotation
  // tab, 2D, 3D, reset, close, vertical, horizontal, horizontal and
  // vertical, right, left ("正常" is not in it).
  std::vector<ZQImageSetButton *> buttonArrary;

  int64_t brightness = 128, contrast = 128, saturation = 128, sharpness = 128, imageRotation = 0,
          towDNoiseReduce = 128, threeDNoiseReduce = 128;
  int64_t oldSlideValue = 0;
  int64_t oldImageRotation = 0;
  QPointer<QMessageBox> imageSetResumeDefaultAlert;

  void setScreenSize(QSize screen);
  QSize screenSize() const { return screen_; }
  void setFrame();
  void setLandFrame();
  void initData();
  void show();
  ZQImageSettingModel::Params imageParamsDic() const;
  bool isHasFixParmas() const;
  bool isDefault() const;
  double getLengthOfButton() const;

  void buttonClicked(ZQImageSetButton *button);
  // The slider's value at release (0 to 255, fractions kept).
  void lineSliderValueChanged(double value);
  // The reset question's answer: 1 is "确定".
  void alertViewClickedButtonAtIndex(int index);
  // The slider's value, as the slider holds it.
  double slideValue() const;
  void setSlideValue(double value);

 private:
  void createButtons();
  ZQImageSetButton *createButton();
  void applyButtonImages();
  void updateEnabaleOfButtons();
  void updateImageRotationSubviews(int64_t mode);
  void showImageRotationView();
  void updateSelectOfImageRotationButtonWithImageRotationType(int64_t mode);
  void updateStatusOfNormalButton();
  void resumeSlideValue();
  void saveParamsWithisResumeDefault(bool isResumeDefault);
  void imageSetResult(bool ok);
  bool noNetWork();
  bool enableSetImageParams();
  int64_t *workingValueOf(const ZQImageSetButton *tab);
  int64_t modelValueOf(const ZQImageSetButton *tab) const;
  ZQImageSetButton *openParameter() const;
  ZQImageSetButton *optionOfMode(int64_t mode) const;
  const char *tabKey(const ZQImageSetButton *tab) const;
  double topY() const;  // y0 of the landscape layout
  int bottomBandHeight() const;
  int textWidth(const QString &text) const;
  void placeNameLabel(int x, int y, int w, int h, QWidget *parent);
  void forgetSlideRepeats();

  QSize screen_;
  // The last rounded slider value acted on, per parameter tab; cleared by
  // show and whenever the working values are put back.
  std::map<const ZQImageSetButton *, int64_t> lastSlideValues_;
};

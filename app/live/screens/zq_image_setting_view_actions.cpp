// The panel's behaviour: taps, the slider's release, the reset question,
// what is handed to the host to save, and the host's save results.
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <cmath>

#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/live/screens/zq_image_setting_view.h"
#include "platform/foundation/localizer.h"

namespace {

// Turns taps, slider releases and save results into changes of the working values, and hands them
// to the delegate. A tap goes through `buttonClicked`, which opens a tab, picks a rotation option
// or asks the reset question; a release goes through `lineSliderValueChanged`. Both write a
// working value first and then save the whole set, so the delegate gets seven values even when one
// changed. The result comes back through `imageSetResult`, which either shows the defaults or
// reloads the model's values. `initData` has to run before `show`, because opening a tab reads the
// working values and not the model.
constexpr int64_t kImgSetDefaultLevel = 128;

QString imgSetActText(const char *key) {
  return QString::fromStdString(platform::Localizer::localizedString(key));
}

}  // namespace

// ---- working values

void ZQImageSettingView::initData() {
  // Without a model the working values stay as they are. Nothing on screen changes here; callers
  // refresh the number, slider and options themselves.
  if (!imageSettingModel) return;
  const ZQImageSettingModel &m = *imageSettingModel;
  brightness = m.brightness;
  contrast = m.contrast;
  saturation = m.saturation;
  sharpness = m.sharpness;
  imageRotation = m.imageRotation;
  towDNoiseReduce = m.towDNoiseReduce;
  threeDNoiseReduce = m.threeDNoiseReduce;
}

ZQImageSettingModel::Params ZQImageSettingView::imageParamsDic() const {
  return {{"Brightness", int32_t(brightness)},          {"Contrast", int32_t(contrast)},
          {"Saturation", int32_t(saturation)},          {"Sharpness", int32_t(sharpness)},
          {"ImageRotation", int32_t(imageRotation)},    {"2DNoiseReduce", int32_t(towDNoiseReduce)},
          {"3DNoiseReduce", int32_t(threeDNoiseReduce)}};
}

// Compares the working values with the model's, not with the defaults, so it turns false again
// once `initData` has run.
bool ZQImageSettingView::isHasFixParmas() const {
  if (!imageSettingModel) return false;
  const ZQImageSettingModel &m = *imageSettingModel;
  return brightness != m.brightness || contrast != m.contrast || saturation != m.saturation ||
         sharpness != m.sharpness || imageRotation != m.imageRotation ||
         towDNoiseReduce != m.towDNoiseReduce || threeDNoiseReduce != m.threeDNoiseReduce;
}

bool ZQImageSettingView::isDefault() const {
  const ZQImageSettingModel none;
  const ZQImageSettingModel &m = imageSettingModel ? *imageSettingModel : none;
  // A parameter that is not offered has to stand at 0 to count as default: without 3D support, 0
  // passes and 128 does not. With no model, a default-constructed one supplies the flags.
  const auto level = [](bool offered) { return offered ? kImgSetDefaultLevel : 0; };
  return brightness == kImgSetDefaultLevel && contrast == kImgSetDefaultLevel &&
         saturation == kImgSetDefaultLevel && sharpness == level(m.isSupportSharpness || m.isVMS) &&
         towDNoiseReduce == level(m.isSupport2DNoiseReduce) &&
         threeDNoiseReduce == level(m.isSupport3DNoiseReduce) && imageRotation == 0;
}

// Null means the button is not one of the six slider tabs, and callers use that as their test. The
// pointer leads into the panel's own field, so writing through it changes what the next save
// sends.
int64_t *ZQImageSettingView::workingValueOf(const ZQImageSetButton *tab) {
  if (tab == brightnessButton) return &brightness;
  if (tab == contrastButton) return &contrast;
  if (tab == saturationButton) return &saturation;
  if (tab == sharpnessButton) return &sharpness;
  if (tab == towDNoiseReduceButton) return &towDNoiseReduce;
  if (tab == threeDNoiseReduceButton) return &threeDNoiseReduce;
  return nullptr;
}

int64_t ZQImageSettingView::modelValueOf(const ZQImageSetButton *tab) const {
  if (!imageSettingModel) return 0;
  const ZQImageSettingModel &m = *imageSettingModel;
  if (tab == brightnessButton) return m.brightness;
  if (tab == contrastButton) return m.contrast;
  if (tab == saturationButton) return m.saturation;
  if (tab == sharpnessButton) return m.sharpness;
  if (tab == towDNoiseReduceButton) return m.towDNoiseReduce;
  if (tab == threeDNoiseReduceButton) return m.threeDNoiseReduce;
  return 0;
}

const char *ZQImageSettingView::tabKey(const ZQImageSetButton *tab) const {
  if (tab == brightnessButton) return "亮度";
  if (tab == contrastButton) return "对比度";
  if (tab == saturationButton) return "饱和度";
  if (tab == sharpnessButton) return "锐度";
  if (tab == towDNoiseReduceButton) return "2D降噪";
  if (tab == threeDNoiseReduceButton) return "3D降噪";
  return nullptr;
}

// Null while the rotation tab or one of its options is open, since only slider tabs are searched.
ZQImageSetButton *ZQImageSettingView::openParameter() const {
  for (auto *b : {brightnessButton, contrastButton, saturationButton, sharpnessButton,
                  towDNoiseReduceButton, threeDNoiseReduceButton})
    if (b->isSelected()) return b;
  return nullptr;
}

// The position in the table is the value saved as "ImageRotation", so the order must not change: 2
// is the horizontal option and 4 the right rotation. Modes outside 0 to 5 give null.
ZQImageSetButton *ZQImageSettingView::optionOfMode(int64_t mode) const {
  ZQImageSetButton *const byMode[] = {normalButton,     verticalButton,      horizonButton,
                                      horzAndVerButton, rightRotationButton, leftRotationButton};
  return mode >= 0 && mode < 6 ? byMode[mode] : nullptr;
}

void ZQImageSettingView::forgetSlideRepeats() { lastSlideValues_.clear(); }

// ---- opening

void ZQImageSettingView::show() {
  QWidget::show();
  middleSubView->horizontalScrollBar()->setValue(0);
  forgetSlideRepeats();
  // Takes the same path as a tap, which loads the name, number and slider from the working values.
  // Slider tabs need neither network nor a playing pane, and nothing is saved.
  buttonClicked(brightnessButton);
}

// Returns true when the network is there, the reverse of how the name reads. An unset
// `isConnected` counts as offline. The toast is shown here, so callers just stop.
bool ZQImageSettingView::noNetWork() {
  if (isConnected && isConnected()) return true;
  QMTKToast::showErrorWithText(platform::Localizer::localizedString("当前网络不可用"));
  return false;
}

bool ZQImageSettingView::enableSetImageParams() { return !delegate || delegate->isLiving(); }

// ---- taps

void ZQImageSettingView::buttonClicked(ZQImageSetButton *button) {
  if (!button) return;
  const bool isOption = button == normalButton || button == verticalButton ||
                        button == horizonButton || button == horzAndVerButton ||
                        button == rightRotationButton || button == leftRotationButton;
  // Options and reset are checked before any widget changes, so a refused tap leaves the current
  // selection in place. The network comes first: offline, the host is not asked about the pane as
  // well. Tabs and the close button skip both checks.
  if (isOption || button == resumeButton) {
    if (!noNetWork() || !enableSetImageParams()) return;
  }
  if (button == closeButton) {
    if (delegate) delegate->dismissImageSettingView();
    return;
  }
  if (button == resumeButton) {
    // The QPointer becomes null once the box is destroyed. While the box still exists, another tap
    // shows it again instead of stacking a second question. The callbacks hold the panel weakly
    // because the box belongs to the window and may outlive it.
    if (!imageSetResumeDefaultAlert) {
      imageSetResumeDefaultAlert = ZQCustomAlertView::initAlertControllerWithTitle(
          QString(), imgSetActText("是否恢复图像参数默认值？"), 0, window(), imgSetActText("取消"),
          [self = QPointer<ZQImageSettingView>(this)] {
            if (self) self->alertViewClickedButtonAtIndex(0);
          },
          imgSetActText("确定"),
          [self = QPointer<ZQImageSettingView>(this)] {
            if (self) self->alertViewClickedButtonAtIndex(1);
          },
          ZQCustomAlertView::Action::Destroys);
    } else {
      imageSetResumeDefaultAlert->show();
    }
    return;
  }
  const int y0 = qRound(topY());
  imageRotationView->hide();
  landImageRotationView->hide();
  normalButton->hide();
  slideView->show();
  paramsNum->show();
  imageRotationButton->setSelected(false);
  // Choosing an option in portrait places the name label inside `imageRotationView`, which was
  // just hidden. Placing it on the panel again keeps the name visible for the next tab.
  if (isLandScreen)
    placeNameLabel(30, y0, 90, 65, this);
  else
    placeNameLabel(0, 0, 90, 65, this);
  for (auto *b : buttonArrary) b->setSelected(false);
  button->setSelected(true);

  if (int64_t *value = workingValueOf(button)) {
    paramsName->setText(imgSetActText(tabKey(button)));
    paramsNum->setText(QString::number(*value));
    setSlideValue(double(*value));
    return;
  }
  if (button == imageRotationButton) {
    imageRotationButton->setSelected(true);
    paramsName->setText(imgSetActText("图像镜像"));
    paramsNum->hide();
    showImageRotationView();
    updateSelectOfImageRotationButtonWithImageRotationType(imageRotation);
    updateStatusOfNormalButton();
    return;
  }
  // What is left is a rotation option, and its table position is the mode: `rightRotationButton`
  // is found at 4.
  for (int64_t mode = 0; mode < 6; ++mode)
    if (optionOfMode(mode) == button) return updateImageRotationSubviews(mode);
}

void ZQImageSettingView::updateImageRotationSubviews(int64_t mode) {
  oldImageRotation = imageSettingModel ? imageSettingModel->imageRotation : 0;
  imageRotationButton->setSelected(true);
  imageRotationView->setVisible(!isLandScreen);
  landImageRotationView->setVisible(isLandScreen);
  if (!isLandScreen) imageRotationView->raise();
  imageRotation = mode;
  // A tap was already checked in `buttonClicked`, but a saved reset calls this method directly and
  // is checked only here.
  if (!enableSetImageParams()) return;
  updateSelectOfImageRotationButtonWithImageRotationType(mode);
  updateStatusOfNormalButton();
  const int tw = textWidth(paramsName->text());
  if (isLandScreen)
    placeNameLabel(20, qRound(topY()), std::max(tw, 90), 65, this);
  else
    placeNameLabel(10, 0, tw, imageRotationView->height(), imageRotationView);
  // Sent as an ordinary change even after a saved reset. The host reports success only for resets,
  // so this second save does not lead back here.
  saveParamsWithisResumeDefault(false);
}

// Changes the selection without saving, which lets a failed save restore the old option. An
// unknown mode is kept in `imageRotation` but leaves no option selected.
void ZQImageSettingView::updateSelectOfImageRotationButtonWithImageRotationType(int64_t mode) {
  for (int64_t m = 0; m < 6; ++m) optionOfMode(m)->setSelected(false);
  imageRotation = mode;
  if (ZQImageSetButton *option = optionOfMode(mode)) option->setSelected(true);
}

// Reads the option's selected flag, so the selection has to be updated before this call.
void ZQImageSettingView::updateStatusOfNormalButton() {
  normalButton->show();
  normalButton->raise();
  slideView->hide();
  paramsNum->hide();
  ZQImageSetButton::TitleStyle style = normalButton->titleStyle();
  style.selectedTitle = Qt::white;
  if (normalButton->isSelected()) {
    style.border = Qt::transparent;
    style.background = ZQKitStyle::colour(ZQKitPalette::kAccent);
  } else {
    style.background = Qt::white;
    if (isLandScreen) {
      style.border = Qt::white;
      style.normalTitle = Qt::black;
    } else {
      style.border = ZQKitStyle::colour(ZQKitPalette::kIconGrey);
      style.normalTitle = ZQKitStyle::colour(ZQKitPalette::kIconGrey);
    }
  }
  normalButton->setTitleStyle(style);
}

// ---- the slider

void ZQImageSettingView::resumeSlideValue() {
  if (int64_t *value = workingValueOf(openParameter())) setSlideValue(double(*value));
  if (imageRotationButton->isSelected() && imageSettingModel)
    imageRotation = imageSettingModel->imageRotation;
}

void ZQImageSettingView::lineSliderValueChanged(double value) {
  if (!noNetWork()) return resumeSlideValue();
  if (!enableSetImageParams()) return resumeSlideValue();
  // The rounded value detects repeats, the truncated one is shown and saved. A release at 127.6
  // records 128 but saves 127, and a following 128.4 is dropped as a repeat.
  const auto r = int64_t(std::lround(value));
  const auto t = int64_t(std::trunc(value));
  // A release on the value last acted on for this same parameter repeats
  // it; another parameter's last value, or one from an earlier opening, is
  // a change of its own.
  ZQImageSetButton *open = openParameter();
  if (!open) return;
  auto last = lastSlideValues_.find(open);
  if (last != lastSlideValues_.end() && last->second == r) return;
  // Recorded before the save, so that a failure reported during that call can still clear it.
  lastSlideValues_[open] = r;
  paramsNum->setText(QString::number(t));
  oldSlideValue = modelValueOf(open);
  *workingValueOf(open) = t;
  saveParamsWithisResumeDefault(false);
}

// ---- saving and its results

void ZQImageSettingView::alertViewClickedButtonAtIndex(int index) {
  // Cancel arrives as 0 and changes nothing. After a confirmation the widgets wait for
  // `imageSetResult`.
  if (index != 1) return;
  brightness = contrast = saturation = sharpness = towDNoiseReduce = threeDNoiseReduce =
      kImgSetDefaultLevel;
  imageRotation = 0;
  saveParamsWithisResumeDefault(true);
}

void ZQImageSettingView::saveParamsWithisResumeDefault(bool isResumeDefault) {
  if (delegate) delegate->saveImagePamas(imageParamsDic(), isResumeDefault);
}

void ZQImageSettingView::imageSetResult(bool ok) {
  // The working values were put back: a release on any earlier position is
  // a change again.
  forgetSlideRepeats();
  if (ok) {
    // The sliders share one default, so the open tab need not be looked up. The working values
    // were already set when the question was confirmed.
    setSlideValue(double(kImgSetDefaultLevel));
    if (imageRotationButton->isSelected())
      updateImageRotationSubviews(0);
    else
      paramsNum->setText(QString::number(kImgSetDefaultLevel));
    return;
  }
  // Drops every unsaved working value, not just the one whose save failed.
  initData();
  if (ZQImageSetButton *open = openParameter()) {
    setSlideValue(double(*workingValueOf(open)));
    paramsNum->setText(QString::number(*workingValueOf(open)));
  }
  if (imageRotationButton->isSelected()) {
    updateSelectOfImageRotationButtonWithImageRotationType(imageRotation);
    updateStatusOfNormalButton();
  }
}

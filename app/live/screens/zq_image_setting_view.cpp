// The panel's construction, its buttons' pictures and its two layouts.
#include "app/live/screens/zq_image_setting_view.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <algorithm>
#include <utility>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/zq_base_screen_rules.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/screen_metrics.h"

namespace {

constexpr int kImgSetButtonSide = 44;
constexpr int kImgSetTopBand = 65;
constexpr int kImgSetParamBand = 57;
constexpr int kImgSetBandContent = 560;
constexpr int kImgSetStripContent = 496;
constexpr int kImgSetLandWidth = 292;
constexpr int kImgSetLandWidthNotched = 336;
constexpr double kImgSetSliderScale = 100.0;  // the slider holds hundredths

// Pixel sizes of the tablets whose bottom band is 77 high.
constexpr std::pair<int, int> kImgSetTabletModes[] = {{1668, 2388}, {2048, 2732}};

std::optional<std::pair<int, int>> imgSetMode() {
  auto mode = platform::ui::ScreenMetrics::modePixelSize();
  if (!mode) return std::nullopt;
  return std::make_pair(mode->width(), mode->height());
}

bool imgSetNotched() { return ZQNavigationBarMetrics::isNotchedScreen(imgSetMode()); }

QString imgSetText(const char *key) {
  return QString::fromStdString(platform::Localizer::localizedString(key));
}

// A stand-in for the app's picture of that name, from the kit picture
// set: a round icon with the parameter's mark, grey, blue when selected,
// faint when disabled; white on the landscape panel's dark background.
QPixmap imgSetDrawnIcon(const std::string &name) {
  const bool land = !name.empty() && name.back() == '1';
  QColor ink = land ? QColor(Qt::white) : ZQKitStyle::colour(ZQKitPalette::kIconGrey);
  if (name.find("_selected") != std::string::npos) ink = ZQKitStyle::colour(ZQKitPalette::kAccent);
  if (name.find("_disable") != std::string::npos)
    ink = land ? ZQKitStyle::colour(ZQKitPalette::kWhite, 90)
               : ZQKitStyle::colour(ZQKitPalette::kOutline);
  auto starts = [&](const char *prefix) { return name.rfind(prefix, 0) == 0; };
  // The last name that matches gives the mark ("vertica_level" is both).
  ZQKitIcon icon = ZQKitIcon::kImageSetRing;
  if (starts("imageSet_close")) {
    icon = ZQKitIcon::kImageSetClose;
  } else if (starts("recovery")) {
    icon = ZQKitIcon::kImageSetReset;
  } else {
    const std::pair<const char *, ZQKitIcon> marks[] = {
        {"brightness", ZQKitIcon::kImageSetBrightness},
        {"contrast_ratio", ZQKitIcon::kImageSetContrast},
        {"saturation", ZQKitIcon::kImageSetSaturation},
        {"acuity", ZQKitIcon::kImageSetSharpness},
        {"2d_noise", ZQKitIcon::kImageSetNoise2d},
        {"3d_noise", ZQKitIcon::kImageSetNoise3d},
        {"image", ZQKitIcon::kImageSetPicture},
        {"level", ZQKitIcon::kImageSetMirror},
        {"vertical_", ZQKitIcon::kImageSetFlip},
        {"vertica_level", ZQKitIcon::kImageSetMirrorFlip},
        {"left_rotation", ZQKitIcon::kImageSetTurnLeft},
        {"right_rotation", ZQKitIcon::kImageSetTurnRight},
    };
    for (const auto &[prefix, mark] : marks)
      if (starts(prefix)) icon = mark;
  }
  return ZQKitPictures::icon(icon, {kImgSetButtonSide, kImgSetButtonSide}, ink, 2.0);
}

QPixmap imgSetPicture(const std::string &name) {
  QPixmap pm = imageNamed(QString::fromStdString(name));
  return pm.isNull() ? imgSetDrawnIcon(name) : pm;
}

}  // namespace

// ---- the button

ZQImageSetButton::ZQImageSetButton(QWidget *parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::NoFocus);
}

void ZQImageSetButton::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  update();
}

void ZQImageSetButton::setImages(const std::string &normal, const std::string &selected,
                                 const std::string &disabled) {
  normal_ = normal;
  selectedImage_ = selected;
  disabled_ = disabled;
  normalPm_ = imgSetPicture(normal);
  // The theme's picture of the same name wins for the selected state.
  QPixmap themed = themeImageWithName(QString::fromStdString(selected));
  selectedPm_ = themed.isNull() ? imgSetPicture(selected) : themed;
  disabledPm_ = imgSetPicture(disabled);
  update();
}

std::string ZQImageSetButton::imageName() const {
  if (!isEnabled()) return disabled_;
  return selected_ ? selectedImage_ : normal_;
}

void ZQImageSetButton::setTitleStyle(const TitleStyle &style) {
  style_ = style;
  update();
}

void ZQImageSetButton::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (!text().isEmpty()) {
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 15, 15);
    p.setClipPath(path);
    p.fillPath(path, style_.background);
    p.setPen(QPen(style_.border, 1));
    p.drawPath(path);
    QColor title = selected_ ? style_.selectedTitle : style_.normalTitle;
    if (!isEnabled()) title.setAlphaF(0.4);
    p.setPen(title);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
    return;
  }
  const QPixmap &pm = !isEnabled() ? disabledPm_ : selected_ ? selectedPm_ : normalPm_;
  if (!pm.isNull()) p.drawPixmap(rect(), pm);
}

// ---- construction

ZQImageSettingView::ZQImageSettingView(QWidget *parent, QSize screen, bool land)
    : QWidget(parent), screen_(screen.isEmpty() && parent ? parent->size() : screen) {
  isConnected = [] { return QMTKNetworkUtil::isConnected(); };
  const int s = std::min(screen_.width(), screen_.height());
  setAttribute(Qt::WA_StyledBackground, true);

  imageRotationView = new QWidget(this);
  imageRotationView->setGeometry(0, 0, s, kImgSetTopBand);
  imageRotationView->setAutoFillBackground(true);
  zqSetRole(imageRotationView, "panel");
  imageRotationView->hide();
  separatLine = new QWidget(imageRotationView);
  separatLine->setGeometry(70, 5, 1, 44);
  separatLine->setStyleSheet(ZQKitStyle::sheet("background: $rule;"));
  auto makeScroll = [](QWidget *parent, QSize content) {
    auto *area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(false);
    auto *inner = new QWidget;
    inner->setFixedSize(content);
    zqSetRole(inner, "panel");
    area->setWidget(inner);
    zqSetRole(area, "panelScroll");
    return area;
  };
  upScrollView = makeScroll(imageRotationView, {kImgSetStripContent, kImgSetTopBand});
  upScrollView->setGeometry(91, 0, s - 71, kImgSetTopBand);
  middleSubView = makeScroll(this, {kImgSetBandContent, kImgSetParamBand});
  middleSubView->setGeometry(0, kImgSetTopBand, s, kImgSetParamBand);
  bottomSubView = new QWidget(this);
  bottomSubView->setGeometry(0, kImgSetTopBand + kImgSetParamBand, s, bottomBandHeight());
  bottomSubView->setStyleSheet(ZQKitStyle::sheet("background: $toolBarDark;"));

  createButtons();

  paramsName = new QLabel(imgSetText("亮度"), this);
  paramsNum = new QLabel(this);
  for (QLabel *l : {paramsName, paramsNum}) {
    QFont f = l->font();
    f.setPixelSize(ZQKitPalette::kDetailSize);
    l->setFont(f);
  }
  paramsNum->setAlignment(Qt::AlignCenter);

  slideView = new QSlider(Qt::Horizontal, this);
  slideView->setRange(0, int(255 * kImgSetSliderScale));
  slideView->setTracking(false);
  slideView->setValue(int(128 * kImgSetSliderScale));
  slideView->setStyleSheet(ZQKitStyle::sheet(
      "QSlider::groove:horizontal { height: 3px; background: $rule; border-radius: $barRadius; }"
      "QSlider::sub-page:horizontal { background: $scanBlue; border-radius: $barRadius; }"
      "QSlider::handle:horizontal { background: $scanBlue; width: 16px; height: 16px;"
      " margin: -7px 0; border-radius: $mediumRadius; }"));
  connect(slideView, &QSlider::valueChanged, this,
          [this](int v) { lineSliderValueChanged(v / kImgSetSliderScale); });

  landImageRotationView = new QWidget(this);
  landImageRotationView->setGeometry(0, int(topY()) + kImgSetTopBand, kImgSetLandWidth,
                                     kImgSetButtonSide);
  landImageRotationView->hide();

  faileImageSetBlock = [self = QPointer<ZQImageSettingView>(this)](bool ok) {
    if (self) self->imageSetResult(ok);
  };
  if (land)
    setLandFrame();
  else
    setFrame();
  // Kept hidden until the host opens it.
  hide();
}

ZQImageSettingView::~ZQImageSettingView() = default;

ZQImageSetButton *ZQImageSettingView::createButton() {
  auto *b = new ZQImageSetButton(this);
  b->resize(kImgSetButtonSide, kImgSetButtonSide);
  connect(b, &QAbstractButton::pressed, this, [this, b] { buttonClicked(b); });
  buttonArrary.push_back(b);
  return b;
}

void ZQImageSettingView::createButtons() {
  brightnessButton = createButton();
  contrastButton = createButton();
  saturationButton = createButton();
  sharpnessButton = createButton();
  imageRotationButton = createButton();
  towDNoiseReduceButton = createButton();
  threeDNoiseReduceButton = createButton();
  resumeButton = createButton();
  closeButton = createButton();
  normalButton = createButton();
  buttonArrary.pop_back();
  normalButton->setText(imgSetText("正常"));
  QFont f = normalButton->font();
  f.setPixelSize(ZQKitPalette::kDetailSize);
  normalButton->setFont(f);
  normalButton->hide();
  verticalButton = createButton();
  horizonButton = createButton();
  horzAndVerButton = createButton();
  rightRotationButton = createButton();
  leftRotationButton = createButton();
}

void ZQImageSettingView::setScreenSize(QSize screen) { screen_ = screen; }

int ZQImageSettingView::bottomBandHeight() const {
  if (imgSetNotched()) return 91;
  auto mode = imgSetMode();
  for (const auto &m : kImgSetTabletModes)
    if (mode && *mode == m) return 77;
  return 57;
}

double ZQImageSettingView::getLengthOfButton() const {
  const double w = screen_.width();
  return w < kImgSetBandContent ? 18.0 : (w - 308.0) / 14.0;
}

double ZQImageSettingView::topY() const { return (height() - 254.0) / 2.0; }

int ZQImageSettingView::textWidth(const QString &text) const {
  return QFontMetrics(paramsName->font()).horizontalAdvance(text);
}

void ZQImageSettingView::placeNameLabel(int x, int y, int w, int h, QWidget *parent) {
  if (paramsName->parentWidget() != parent) {
    paramsName->setParent(parent);
    paramsName->show();
  }
  paramsName->setGeometry(x, y, w, h);
  paramsName->raise();
}

// ---- pictures

void ZQImageSettingView::applyButtonImages() {
  struct Row {
    ZQImageSetButton *button;
    const char *portrait;  // base of the three portrait names
    const char *land;      // base of the landscape normal / disabled names
    const char *landSelected;
  };
  const Row rows[] = {
      {brightnessButton, "brightness", "brightness", nullptr},
      {saturationButton, "contrast_ratio", "contrast_ratio", nullptr},
      {contrastButton, "saturation", "saturation", nullptr},
      {sharpnessButton, "acuity", "acuity", nullptr},
      {towDNoiseReduceButton, "2d_noise_reduction", "2d_noise_reduction", nullptr},
      {threeDNoiseReduceButton, "3d_noise_reduction", "3d_noise_reduction", nullptr},
      {imageRotationButton, "image", "image", nullptr},
      // The landscape row swaps the two mirror pictures.
      {horizonButton, "level", "vertical", "vertical_selected"},
      {verticalButton, "vertical", "level", "level_selected"},
      {horzAndVerButton, "vertica_level", "vertica_level", nullptr},
      {leftRotationButton, "left_rotation", "left_rotation", nullptr},
      {rightRotationButton, "right_rotation", "right_rotation", nullptr},
  };
  for (const Row &r : rows) {
    const std::string p = r.portrait, l = r.land;
    if (isLandScreen)
      r.button->setImages(l + "_normal1", r.landSelected ? r.landSelected : p + "_selected",
                          l + "_disable1");
    else
      r.button->setImages(p + "_normal", p + "_selected", p + "_disable");
  }
  resumeButton->setImages("recovery_normal", "recovery_normal", "recovery_disable");
  closeButton->setImages("imageSet_close_normal", "imageSet_close_normal", "imageSet_close_normal");
}

void ZQImageSettingView::updateEnabaleOfButtons() {
  const ZQImageSettingModel none;
  const ZQImageSettingModel &m = imageSettingModel ? *imageSettingModel : none;
  if (m.isVMS) {
    sharpnessButton->setEnabled(true);
    towDNoiseReduceButton->setEnabled(false);
    threeDNoiseReduceButton->setEnabled(false);
    imageRotationButton->setEnabled(false);
  } else {
    imageRotationButton->setEnabled(m.isSupportImageRotation);
    towDNoiseReduceButton->setEnabled(m.isSupport2DNoiseReduce);
    threeDNoiseReduceButton->setEnabled(m.isSupport3DNoiseReduce);
    sharpnessButton->setEnabled(m.isSupportSharpness);
    normalButton->setEnabled(m.isSupportNormal);
    verticalButton->setEnabled(m.isSupportVertical);
    horizonButton->setEnabled(m.isSupportHorizontal);
    horzAndVerButton->setEnabled(m.isSupportHorzAndVert);
    leftRotationButton->setEnabled(m.isSupportLeftRotate);
    rightRotationButton->setEnabled(m.isSupportRightRotate);
  }
  for (auto *b : {brightnessButton, contrastButton, saturationButton, resumeButton, closeButton})
    b->setEnabled(true);
}

// ---- layouts

void ZQImageSettingView::setFrame() {
  isLandScreen = false;
  const int w = screen_.width();
  const int b = bottomBandHeight();
  const int h = kImgSetTopBand + kImgSetParamBand + b;
  setGeometry(0, screen_.height() - h, w, h);
  setStyleSheet(ZQKitStyle::sheet("ZQImageSettingView { background: $white; }"));
  middleSubView->show();
  bottomSubView->show();
  bottomSubView->setGeometry(0, kImgSetTopBand + kImgSetParamBand, w, b);
  middleSubView->setGeometry(0, kImgSetTopBand, w, kImgSetParamBand);
  imageRotationView->setGeometry(0, 0, w, kImgSetTopBand);
  imageRotationView->hide();
  landImageRotationView->hide();
  paramsName->setAlignment(Qt::AlignCenter);
  for (QLabel *l : {paramsName, paramsNum}) zqSetRole(l, "listText");
  placeNameLabel(0, 0, 90, kImgSetTopBand, this);
  paramsNum->setGeometry(w - 90, 0, 90, kImgSetTopBand);
  auto put = [](QWidget *child, QWidget *parent, int x, int y) {
    if (child->parentWidget() != parent) child->setParent(parent);
    child->move(x, y);
    child->show();
  };
  put(closeButton, bottomSubView, 20, 6);
  put(resumeButton, bottomSubView, bottomSubView->width() - 64, 6);
  const double g = getLengthOfButton();
  ZQImageSetButton *tabs[] = {brightnessButton,   saturationButton,      contrastButton,
                              sharpnessButton,    towDNoiseReduceButton, threeDNoiseReduceButton,
                              imageRotationButton};
  for (int k = 0; k < 7; ++k)
    put(tabs[k], middleSubView->widget(), qRound((2 * k + 1) * g + 44.0 * k),
        (kImgSetParamBand - kImgSetButtonSide) / 2);
  slideView->setGeometry(w / 4, 24, w / 2, 18);
  upScrollView->setGeometry(91, 0, w - 71, kImgSetTopBand);
  for (auto *o :
       {verticalButton, horizonButton, horzAndVerButton, rightRotationButton, leftRotationButton}) {
    if (o->parentWidget() != upScrollView->widget()) o->setParent(upScrollView->widget());
    o->hide();
  }
  normalButton->hide();
  applyButtonImages();
  updateEnabaleOfButtons();
  if (imageRotationButton->isSelected()) buttonClicked(imageRotationButton);
}

void ZQImageSettingView::setLandFrame() {
  isLandScreen = true;
  const int sw = screen_.width(), sh = screen_.height();
  const int w = imgSetNotched() ? kImgSetLandWidthNotched : kImgSetLandWidth;
  const double ratio = double(std::max(sw, sh)) / std::max(1, std::min(sw, sh));
  const int top = ratio > 1.7 ? 0 : 64;
  setGeometry(sw - w, top, w, sh - top);
  setStyleSheet(QString("ZQImageSettingView { background: %1; }")
                    .arg(ZQKitStyle::cover(ZQKitPalette::kMaskAlpha)));
  middleSubView->hide();
  bottomSubView->hide();
  imageRotationView->hide();
  landImageRotationView->hide();
  paramsName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  for (QLabel *l : {paramsName, paramsNum}) zqSetRole(l, "whiteText");
  const int y0 = qRound(topY());
  auto put = [](QWidget *child, QWidget *parent, double x, double y) {
    if (child->parentWidget() != parent) child->setParent(parent);
    child->move(qRound(x), qRound(y));
    child->show();
  };
  placeNameLabel(30, y0, 90, kImgSetTopBand, this);
  paramsNum->setGeometry(222, y0, 40, kImgSetTopBand);
  slideView->setGeometry(31, y0 + 68, 230, 18);
  put(closeButton, this, 20, 10);
  put(resumeButton, this, 228, 10);
  put(brightnessButton, this, 23.2, y0 + 144);
  put(saturationButton, this, 90.4, y0 + 144);
  put(contrastButton, this, 157.6, y0 + 144);
  put(sharpnessButton, this, 224.8, y0 + 144);
  put(towDNoiseReduceButton, this, 23.2, y0 + 210);
  put(threeDNoiseReduceButton, this, 90.4, y0 + 210);
  put(imageRotationButton, this, 157.6, y0 + 210);
  landImageRotationView->setGeometry(0, y0 + kImgSetTopBand, kImgSetLandWidth, kImgSetButtonSide);
  put(verticalButton, landImageRotationView, 12, 0);
  put(horizonButton, landImageRotationView, 68, 0);
  put(horzAndVerButton, landImageRotationView, 124, 0);
  put(rightRotationButton, landImageRotationView, 180, 0);
  put(leftRotationButton, landImageRotationView, 236, 0);
  normalButton->hide();
  applyButtonImages();
  updateEnabaleOfButtons();
  if (imageRotationButton->isSelected()) buttonClicked(imageRotationButton);
}

void ZQImageSettingView::showImageRotationView() {
  const QString name = paramsName->text();
  const int tw = textWidth(name);
  if (!isLandScreen) {
    imageRotationView->show();
    imageRotationView->raise();
    placeNameLabel(10, 0, tw, kImgSetTopBand, imageRotationView);
    separatLine->setGeometry(10 + tw + 10, 10, 1, 45);
    const int x = separatLine->x() + 1;
    upScrollView->setGeometry(x, 0, screen_.width() - x, kImgSetTopBand);
    auto *strip = upScrollView->widget();
    if (normalButton->parentWidget() != strip) normalButton->setParent(strip);
    normalButton->setGeometry(10, 17, 50, 30);
    normalButton->show();
    const double g = getLengthOfButton();
    ZQImageSetButton *options[] = {verticalButton, horizonButton, horzAndVerButton,
                                   rightRotationButton, leftRotationButton};
    for (int k = 0; k < 5; ++k) {
      options[k]->move(qRound((2 * k + 1) * g + 44.0 * k + 58),
                       (kImgSetTopBand - kImgSetButtonSide) / 2);
      options[k]->show();
    }
    return;
  }
  const int y0 = qRound(topY());
  slideView->hide();
  landImageRotationView->show();
  landImageRotationView->raise();
  if (normalButton->parentWidget() != this) normalButton->setParent(this);
  normalButton->setGeometry(212, qRound(y0 + 17.5), 50, 30);
  normalButton->show();
  normalButton->raise();
  placeNameLabel(20, y0, std::min(tw, 101), kImgSetTopBand, this);
  paramsNum->setGeometry(202, y0, 90, kImgSetTopBand);
}

double ZQImageSettingView::slideValue() const { return slideView->value() / kImgSetSliderScale; }

void ZQImageSettingView::setSlideValue(double value) {
  // A device's value outside the slider's range pins it to an end.
  const double v = value == value ? std::clamp(value, 0.0, 255.0) : 0.0;
  const QSignalBlocker quiet(slideView);
  slideView->setValue(int(std::lround(v * kImgSetSliderScale)));
}

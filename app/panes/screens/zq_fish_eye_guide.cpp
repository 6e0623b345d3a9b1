// The fisheye panel's first-use guide: a dimmed sheet over the key window
// with the pictures and texts of the stored step.
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "app/foundation/zq_app_storage.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_fish_eye_pictures.h"
#include "app/panes/screens/zq_fish_eye_view.h"
#include "platform/foundation/localizer.h"

namespace zq_live {

namespace {

QRect fishEyeGuideRect(const ZQFishEyeRect &r) {
  return QRectF(r.x, r.y, r.width, r.height).toAlignedRect();
}

void fishEyeGuideSetText(QLabel *label, const char *key) {
  label->setText(QString::fromStdString(platform::Localizer::localizedString(key)));
}

// A one-line label truncates at its tail.
void fishEyeGuideElide(QLabel *label, const QString &full, int width) {
  label->setText(QFontMetrics(label->font()).elidedText(full, Qt::ElideRight, width));
}

}  // namespace

// Counts from 1 while the array counts from 0. Null for an index outside 1 to 3, and also while no
// sheet exists, because the array is empty before buildGuide() and after dismissGuideView().
QLabel *ZQFishEyeView::guideImage(int index) const {
  return index >= 1 && index <= 3 ? guideImages_[static_cast<size_t>(index - 1)] : nullptr;
}

QLabel *ZQFishEyeView::guideLabel(int index) const {
  return index >= 1 && index <= 3 ? guideLabels_[static_cast<size_t>(index - 1)] : nullptr;
}

// The free function of the same name decides whether anything is shown; the member hides it, hence
// the qualified call. guideView() reads the stored step only after that call, so nothing is built
// when the answer is no.
void ZQFishEyeView::checkGuideViewIsFirstStep(bool first) {
  if (!zq_live::checkGuideViewIsFirstStep(storage_, first)) return;
  QWidget *sheet = guideView();
  // The key window may have changed since the sheet was built. Moving a widget to a new parent
  // hides it, so show() has to come after this.
  if (QWidget *window = zqkit::keyWindow(); window && sheet->parentWidget() != window)
    sheet->setParent(window);
  sheet->show();
  sheet->raise();
}

// Builds on first request and then hands out the same sheet, even if the stored step changes in
// between. Only after dismissGuideView() or the sheet's deletion is the step read again.
QWidget *ZQFishEyeView::guideView() {
  if (!guideView_) {
    buildGuide(storage_.readFisheyeGuideFlag());
    setGuideViewFrameWithIsPortrait(!isLandScreen_);
  }
  return guideView_;
}

// Makes all three pictures and labels whatever the step, hidden, so that the layout can index them
// without null checks. The step picks the texts here; setGuideViewFrameWithIsPortrait() picks
// pictures, frames and visibility.
void ZQFishEyeView::buildGuide(int64_t step) {
  guideStep_ = step;
  auto *sheet = new QWidget(zqkit::keyWindow());
  // The tag is the sheet's object name, so the dimming goes by palette.
  zqkit::setTag(sheet, kGuideTag);
  // A plain child widget is see-through unless it fills itself; this makes it paint the palette's
  // window colour, black at 191 of 255, about three quarters opaque.
  sheet->setAutoFillBackground(true);
  QPalette dim = sheet->palette();
  dim.setColor(QPalette::Window, ZQKitStyle::colour(ZQKitPalette::kBlack, 191));
  sheet->setPalette(dim);
  guideView_ = sheet;
  for (size_t i = 0; i < 3; ++i) {
    guideImages_[i] = new QLabel(sheet);
    guideImages_[i]->setObjectName(QString("guideImage%1").arg(i + 1));
    guideImages_[i]->setScaledContents(true);
    zqSetRole(guideImages_[i], "clear");
    guideImages_[i]->hide();
    guideLabels_[i] = new QLabel(sheet);
    guideLabels_[i]->setObjectName(QString("guideLabel%1").arg(i + 1));
    QFont f = guideLabels_[i]->font();
    f.setPixelSize(ZQKitPalette::kSmallSize);
    guideLabels_[i]->setFont(f);
    zqSetRole(guideLabels_[i], "onDark");
    guideLabels_[i]->hide();
  }
  confirmBtn_ = new QPushButton(sheet);
  confirmBtn_->setObjectName("confirmBtn");
  confirmBtn_->setText(QString::fromStdString(platform::Localizer::localizedString("我知道了")));
  confirmBtn_->setStyleSheet(ZQKitStyle::sheet(
      "QPushButton { color: $white; font-size: $detailSize; background: transparent;"
      " border: 1px solid $white; border-radius: $guideRadius; }"));
  connect(confirmBtn_, &QPushButton::clicked, this, [this] { dismissGuideView(); });
  if (step == 1) {
    fishEyeGuideSetText(guideLabels_[0], "点击可进入鱼眼模式");
    guideLabels_[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  } else if (step == 2) {
    fishEyeGuideSetText(guideLabels_[0], "手势滑动调整画面视角");
    fishEyeGuideSetText(guideLabels_[1], "双击返回原图");
    fishEyeGuideSetText(guideLabels_[2], "双指合拢分开可进行缩放");
    // The one label that wraps. The layout asks for its wrapped height and never elides it.
    guideLabels_[2]->setWordWrap(true);
  } else if (step == 3) {
    fishEyeGuideSetText(guideLabels_[0], "点击可进行鱼眼模式选择");
  }
  // Eliding overwrites a label's text, so the whole text is kept as a property. Otherwise a narrow
  // layout would leave the shortened text behind for a later, wider one.
  for (QLabel *label : guideLabels_) label->setProperty("fullText", label->text());
}

// Can run again for each rotation. It works from guideStep_, the step the sheet was built for, not
// from the stored one, so texts and pictures stay together.
void ZQFishEyeView::setGuideViewFrameWithIsPortrait(bool portrait) {
  if (!guideView_) return;
  ZQFishEyeGuideInput in;
  in.step = guideStep_;
  in.portrait = portrait;
  in.screen = screen();
  // The argument wins over the orientation screen() reports, which comes from isLandScreen_ or
  // from a fixed test screen.
  in.screen.landscape = !portrait;
  in.middleViewTop = middleViewTop_;
  in.contollerType = contollerType_;
  QLabel *label3 = guideLabels_[2];
  // Measures the wrapped text in the label's own font. The 28 is only the starting rectangle: text
  // that wraps onto more lines gives a taller result.
  in.label3HeightFor = [label3](double width) {
    const QString text = label3->property("fullText").toString();
    return static_cast<double>(
        QFontMetrics(label3->font())
            .boundingRect(QRect(0, 0, static_cast<int>(width), 28), Qt::TextWordWrap, text)
            .height());
  };
  const ZQFishEyeGuideFrames f = fishEyeGuideFrames(in);
  guideView_->setGeometry(fishEyeGuideRect(f.sheet));
  struct Picture {
    int index;
    const char *portraitName;
    const char *landscapeName;
    const ZQFishEyeRect *frame;
  };
  std::vector<Picture> pictures;
  std::vector<std::pair<int, const ZQFishEyeRect *>> labels;
  // A step outside 1 to 3 leaves both lists empty, so the sheet then shows neither pictures nor
  // labels, nor the button. The frame pointers point into `f`, which outlives both lists.
  if (guideStep_ == 1) {
    pictures = {{0, "fisheye_guide", "enter_fisheye_mode", &f.image1}};
    labels = {{0, &f.label1}};
  } else if (guideStep_ == 2) {
    pictures = {{0, "drag_gesture", "drag_gesture", &f.image1},
                {1, "gesture_spread", "gesture_spread", &f.image2}};
    labels = {{0, &f.label1}, {1, &f.label2}, {2, &f.label3}};
  } else if (guideStep_ == 3) {
    pictures = {{0, "fisheye1", "fisheye1", &f.image1},
                {1, "selection_mode", "selection_mode_land", &f.image2}};
    if (f.image3Shown) pictures.push_back({2, "arrow_slices", "arrow_slices", &f.image3});
    labels = {{0, &f.label1}};
    // Depends on the orientation, so it is set on each layout and not in buildGuide().
    guideLabels_[0]->setAlignment((portrait ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
  }
  // Everything is hidden first, so that a picture from the previous layout, such as the third one
  // when image3Shown turns false, does not stay on the sheet.
  for (QLabel *image : guideImages_) image->hide();
  for (QLabel *label : guideLabels_) label->hide();
  confirmBtn_->setVisible(guideStep_ >= 1 && guideStep_ <= 3);
  for (const Picture &p : pictures) {
    QLabel *image = guideImages_[static_cast<size_t>(p.index)];
    const QRect r = fishEyeGuideRect(*p.frame);
    image->setGeometry(r);
    image->setPixmap(fishEyePicture(portrait ? p.portraitName : p.landscapeName, r.size()));
    image->show();
  }
  for (const auto &[index, frame] : labels) {
    QLabel *label = guideLabels_[static_cast<size_t>(index)];
    const QRect r = fishEyeGuideRect(*frame);
    label->setGeometry(r);
    const QString full = label->property("fullText").toString();
    if (label->wordWrap())
      label->setText(full);
    else
      fishEyeGuideElide(label, full, r.width());
    label->show();
  }
  confirmBtn_->setGeometry(fishEyeGuideRect(f.confirm));
}

void ZQFishEyeView::dismissGuideView() {
  // The sheet goes off the window now; it is deleted once the button's
  // click that closed it has returned.
  if (guideView_) {
    guideView_->hide();
    // Without a parent the sheet would be a window of its own, which is why it is hidden before it
    // is detached.
    guideView_->setParent(nullptr);
    guideView_->deleteLater();
  }
  // Must be cleared before the check below: deletion is still pending, and guideView() would hand
  // out the closed sheet instead of building the next one. The pictures, labels and button die
  // with the sheet, so their pointers go too.
  guideView_ = nullptr;
  guideImages_ = {};
  guideLabels_ = {};
  confirmBtn_ = nullptr;
  if (fishEyeGuideContinuesAfterClose(storage_.readFisheyeGuideFlag()))
    checkGuideViewIsFirstStep(false);
}

}  // namespace zq_live

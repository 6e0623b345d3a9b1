/*
 * Shows the chooser's state as two strips of buttons and turns clicks and drags into calls on the
 * chooser, the delegate and the device. A click runs through buttonOnClicked() into the chooser,
 * which may ask the delegate; the result decides whether the strips are laid out again or the pane
 * is reset for a new mode. Drags go through sendPointer() to the engine, using the stream handle
 * that updateStreamHandleWithChannelInfo() stored for the device's path. Device and channel have
 * to be set first, since the device calls do nothing without a device. The test screen and the
 * editor factory are shared by all panels and guarded by one mutex.
 */
#include "app/panes/screens/zq_fish_eye_view.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <atomic>
#include <mutex>

#include "app/files/zq_pane_picture.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_fish_eye_pictures.h"
#include "app/panes/zq_fish_eye_picture.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"

namespace zq_live {

namespace {

// Pixels. The portrait layout below also uses 8 and 88, the arrow's side and that plus one strip,
// as plain numbers, so they have to change together with these.
constexpr int kFishEyeStripSide = 80;
constexpr int kFishEyeArrowSide = 8;

// The chosen view's blue, at `alpha` for its key's fill.
QColor fishEyeBlue(int alpha = 255) {
  QColor blue = ZQKitStyle::colour(ZQKitPalette::kFishEyeBlue);
  blue.setAlpha(alpha);
  return blue;
}

// Guards both globals below. It is not recursive, so it is held only to copy or set them and never
// while calling out.
std::mutex g_fishEyeViewMutex;
std::optional<ZQFishEyeScreen> g_fishEyeScreen;
ZQFishEyeEditorFactory g_fishEyeEditorFactory;

// Short names of the stand-ins drawn where the theme has no picture.
QString fishEyeStandInText(const std::string &name) {
  // Matched by prefix and in order, so a longer name must stand before its own beginning: with
  // "panoramic" ahead of "panoramic3PTZ", the latter would be drawn as "全景". A name without an
  // entry shows itself, with spaces for underscores.
  static const std::pair<const char *, const char *> kTexts[] = {
      {"mount_ceiling", "顶装"},         {"mount_wall", "壁装"},       {"mount_desktop", "桌面"},
      {"display_mode_original", "原图"}, {"360panoramic1TPZ", "360°"}, {"2x180", "2×180°"},
      {"fisheye3PTZ", "3PTZ"},           {"panoramic3PTZ", "全景+3"},  {"panoramic", "全景"}};
  for (const auto &t : kTexts)
    if (name.rfind(t.first, 0) == 0) return QString::fromUtf8(t.second);
  return QString::fromStdString(name).replace('_', ' ');
}

// The guide's own pictures, drawn by the kit where the theme has none: what
// each step shows, without words, so that they read alike in every language
// (the step's label says it). Null for a name that is no guide picture.
QPixmap fishEyeGuidePicture(const std::string &name, QSize size) {
  static const std::pair<const char *, ZQKitIcon> kSteps[] = {
      {"fisheye_guide", ZQKitIcon::kFishEyeGuideKey},
      {"enter_fisheye_mode", ZQKitIcon::kFishEyeGuideKey},
      {"fisheye1", ZQKitIcon::kFishEyeGuideKeyLarge},
      {"drag_gesture", ZQKitIcon::kFishEyeGuideDrag},
      {"gesture_spread", ZQKitIcon::kFishEyeGuideSpread},
      {"selection_mode", ZQKitIcon::kFishEyeGuideModes},
      {"selection_mode_land", ZQKitIcon::kFishEyeGuideModes},
      {"arrow_slices", ZQKitIcon::kFishEyeGuideArrowDown},
  };
  for (const auto &[step, glyph] : kSteps)
    if (name == step) return ZQKitPictures::icon(glyph, size, Qt::white);
  return {};
}

}  // namespace

// Tries the theme, then the guide's icons, then draws a labelled box. A theme picture comes back
// in its own size, not `size`, and `selected` changes only the drawn box.
QPixmap fishEyePicture(const std::string &name, QSize size, bool selected) {
  QPixmap themed = themeImageWithName(QString::fromStdString(name));
  if (!themed.isNull()) return themed;
  if (QPixmap guide = fishEyeGuidePicture(name, size); !guide.isNull()) return guide;
  QPixmap p(size);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor accent = selected ? fishEyeBlue() : QColor(Qt::white);
  painter.setPen(QPen(accent, 2));
  painter.setBrush(selected ? fishEyeBlue(70) : ZQKitStyle::colour(ZQKitPalette::kWhite, 25));
  // The inset keeps the whole 2-pixel outline inside the pixmap.
  const QRectF r = QRectF(p.rect()).adjusted(3, 3, -3, -3);
  painter.drawRoundedRect(r, 8, 8);
  QFont f = painter.font();
  // A fifth of the height, held between 9 and 13: height 60 gives 12, height 40 gives 8 and so 9,
  // height 100 gives 20 and so 13.
  f.setPixelSize(std::max(9, std::min(size.height() / 5, 13)));
  painter.setFont(f);
  painter.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, fishEyeStandInText(name));
  return p;
}

ZQFishEyeView::ZQFishEyeView(QWidget *parent)
    : ZQFishEyeView(parent, ZQAppStorage::sharedInstance()) {}

// The storage is kept by reference and shared with the chooser, so it must outlive the view.
ZQFishEyeView::ZQFishEyeView(QWidget *parent, ZQAppStorage &storage)
    : QWidget(parent), storage_(storage), chooser_(storage) {
  build();
}

// The guide sheet is a child of the key window, not of this view, so it would stay on screen if it
// were not deleted here. The QPointer is null if the window has already taken it down.
ZQFishEyeView::~ZQFishEyeView() {
  if (guideView_) delete guideView_.data();
  if (protocolAlert_) protocolAlert_->deleteLater();
}

void ZQFishEyeView::build() {
  setAttribute(Qt::WA_TranslucentBackground);
  chooser_.setIsUpdate(true);
  deepView_ = new QWidget(this);
  deepView_->setObjectName("deepView");
  deepView_->setAttribute(Qt::WA_StyledBackground);
  deepView_->setStyleSheet(QString("#deepView { background-color: %1; }")
                               .arg(ZQKitStyle::cover(ZQKitPalette::kFishEyeDeepAlpha)));
  shallowView_ = new QWidget(this);
  shallowView_->setObjectName("shallowView");
  shallowView_->setAttribute(Qt::WA_StyledBackground);
  shallowView_->setStyleSheet(ZQKitStyle::sheet("#shallowView { background-color: $black; }"));
  // The array is indexed by the enum's value, so button() returns null for a value that
  // fishEyeButtons() does not list.
  for (const ZQFishEyeButtonInfo &info : fishEyeButtons())
    buttons_[static_cast<size_t>(info.button)] = creatButtonWithNormalImage(info);
}

QPushButton *ZQFishEyeView::creatButtonWithNormalImage(const ZQFishEyeButtonInfo &info) {
  // Owned by the view; a layout moves it into a strip.
  auto *b = new QPushButton(this);
  b->setObjectName(info.name);
  b->setFixedSize(60, 60);
  b->setCheckable(true);
  b->setFlat(true);
  zqSetRole(b, "plainButton");
  QIcon icon;
  icon.addPixmap(fishEyePicture(info.normalImage, {60, 60}, false), QIcon::Normal, QIcon::Off);
  const QPixmap selected = fishEyePicture(info.selectedImage, {60, 60}, true);
  icon.addPixmap(selected, QIcon::Normal, QIcon::On);
  // Without this entry Qt would pick or derive a picture for a chosen button under the mouse.
  icon.addPixmap(selected, QIcon::Active, QIcon::On);
  b->setIcon(icon);
  b->setIconSize({60, 60});
  const ZQFishEyeButton which = info.button;
  // The check state follows the chooser, never the click itself.
  connect(b, &QPushButton::clicked, this, [this, which] {
    // Qt flips a checkable button before clicked() arrives. showSelection() then sets it back to
    // what the chooser holds, which also covers a refused click.
    buttonOnClicked(which);
    showSelection();
  });
  b->hide();
  return b;
}

// Takes its measures from the view's current size, so it has to be called again after a resize as
// well as after a rotation.
void ZQFishEyeView::setFrameWithIsPortrait(bool portrait) {
  portrait_ = portrait;
  if (portrait) {
    if (!arrowView_) {
      arrowView_ = new QLabel(this);
      arrowView_->setObjectName("arrowView");
      // The deep strip's colour, pointing up at the button.
      arrowView_->setPixmap(ZQKitPictures::icon(
          ZQKitIcon::kPointerUp, {kFishEyeArrowSide, kFishEyeArrowSide},
          ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kFishEyeDeepAlpha)));
    }
    arrowView_->setGeometry((width() - kFishEyeArrowSide) / 2, 0, kFishEyeArrowSide,
                            kFishEyeArrowSide);
    arrowView_->show();
    shallowView_->setStyleSheet(QString("#shallowView { background-color: %1; }")
                                    .arg(ZQKitStyle::cover(ZQKitPalette::kMaskAlpha)));
    // In portrait the arrow takes rows 0 to 8, the deep strip 8 to 88 and the shallow strip 88 to
    // 168. In landscape the strips stand side by side, at 0 to 80 and 80 to 160, without an arrow.
    deepView_->setGeometry(0, 8, width(), kFishEyeStripSide);
    shallowView_->setGeometry(0, 88, width(), kFishEyeStripSide);
  } else {
    if (arrowView_) arrowView_->hide();
    shallowView_->setStyleSheet(QString("#shallowView { background-color: %1; }")
                                    .arg(ZQKitStyle::cover(ZQKitPalette::kFishEyeNearAlpha)));
    deepView_->setGeometry(0, 0, kFishEyeStripSide, height());
    shallowView_->setGeometry(kFishEyeStripSide, 0, kFishEyeStripSide, height());
  }
  // An open guide follows the rotation; guideView() is not used here, since it would build one.
  if (guideView_) setGuideViewFrameWithIsPortrait(portrait);
  updateButtonFrame();
}

// The chooser goes first, because layoutButtons() reads the mount from it.
void ZQFishEyeView::updateButtonFrame() {
  chooser_.updateButtons();
  layoutButtons();
}

void ZQFishEyeView::layoutButtons() {
  // The display-mode buttons are taken out of the strips and hidden, so that those the new mount
  // does not use disappear. The mount buttons stay where they are.
  for (const ZQFishEyeButtonInfo &info : fishEyeButtons())
    if (!info.isMount) {
      button(info.button)->setParent(this);
      button(info.button)->hide();
    }
  // The length of a strip: the view's width in portrait, its height in landscape.
  const double L = portrait_ ? width() : height();
  for (const ZQFishEyeButtonFrame &f :
       fishEyeButtonFrames(chooser_.isSelected(ZQFishEyeButton::mountWall), portrait_, L)) {
    QPushButton *b = button(f.button);
    b->setParent(f.inDeepView ? deepView_ : shallowView_);
    b->move(static_cast<int>(f.frame.x), static_cast<int>(f.frame.y));
    // Needed even for a button that was visible before, because changing the parent hides a
    // widget.
    b->show();
  }
  showSelection();
}

// setChecked() does not emit clicked(), so this cannot lead back into buttonOnClicked().
void ZQFishEyeView::showSelection() {
  for (const ZQFishEyeButtonInfo &info : fishEyeButtons())
    button(info.button)->setChecked(chooser_.isSelected(info.button));
}

void ZQFishEyeView::getInstallAndPlayModel() {
  chooser_.getInstallAndPlayModel();
  showSelection();
}

// The chooser calls the lambda when it needs the owner's consent. With no delegate the answer is
// false, the same as a refusal. Only a click reported as applied goes on to reset the pane.
void ZQFishEyeView::buttonOnClicked(ZQFishEyeButton b) {
  const ZQFishEyeChooser::Click click = chooser_.buttonOnClicked(b, [this](ZQFishEyeButton asked) {
    return delegate_ && delegate_->selectBtnOnClicked(button(asked));
  });
  // The chooser has made the mount's layout already.
  if (click == ZQFishEyeChooser::Click::mountShown) layoutButtons();
  showSelection();
  if (click != ZQFishEyeChooser::Click::applied) return;
  // The picture in the pane is still of the old mode: drop it.
  if (liveCell_)
    if (ZQPanePicture *pane = liveCell_->liveCellBean()) pane->fishEyeDataCount.store(1);
  // A failure is reported but does not end the method: the zoom and the picture size are reset all
  // the same.
  if (deviceInfo() && deviceInfo()->lastErrorCode() != 0)
    showOperationFailed(deviceInfo()->lastErrorCode());
  if (liveCell_) liveCell_->resumeZoom();
  resetPictureWidthAndHeight();
}

void ZQFishEyeView::showOperationFailed(int32_t code) {
  QMTKToast::showWithText(platform::Localizer::localizedString("操作失败，原因未知") + "(" +
                          std::to_string(code) + ")");
}

// True only when fisheye mode was entered without a device error. The device and channel are
// stored in every case, even when null, and false is also returned while the protocol question is
// open; its answer arrives later in alertViewClickedButtonAtIndex().
bool ZQFishEyeView::supportFisheyeModelWithDeviceInfo(const Device &device,
                                                      const Channel &channel) {
  setDeviceInfo(device);
  setChannelInfo(channel);
  if (!device || !channel) return false;
  if (fishEyeNeedsProtocolSwitch(*device)) {
    auto text = [](const char *key) {
      return QString::fromStdString(platform::Localizer::localizedString(key));
    };
    const QString go = text("去切换");
    // If the localizer gives back the Chinese key text itself, the button carries the shorter
    // "切换"; any other translation is used as it is.
    const QString other = go == QString::fromUtf8("去切换") ? QString::fromUtf8("切换") : go;
    // An earlier question is removed first, so that asking again does not stack two alerts.
    if (protocolAlert_) protocolAlert_->deleteLater();
    protocolAlert_ = ZQCustomAlertView::initAlertControllerWithTitle(
        text("当前功能需要将媒体流协议切换为协议3，是否切换？"),
        text("需要重新连接设备，请耐心等待"), 1, window(), text("取消"), nullptr, other,
        [this] { alertViewClickedButtonAtIndex(1); });
    return false;
  }
  // The qualified name reaches the free function, which the static member of the same name hides.
  // It gets this view's storage, whereas the static member passes none.
  zq_live::enterFishEyeModelWithDeviceInfo(device, channel, storage_);
  if (device->lastErrorCode() != 0) {
    showOperationFailed(device->lastErrorCode());
    return false;
  }
  // The guide comes up only once the mode has been entered, so it never covers a failure message
  // or the protocol question.
  checkGuideViewIsFirstStep(false);
  resetPictureWidthAndHeight();
  return true;
}

void ZQFishEyeView::enterFishEyeModelWithDeviceInfo(const Device &device, const Channel &channel) {
  zq_live::enterFishEyeModelWithDeviceInfo(device, channel);
}

// Does nothing for another index, or if the device has been cleared since the question was asked.
void ZQFishEyeView::alertViewClickedButtonAtIndex(int index) {
  if (index != 1 || !deviceInfo()) return;
  ZQFishEyeEditorFactory factory;
  {
    std::lock_guard<std::mutex> g(g_fishEyeViewMutex);
    // Copied under the lock and called after it is released, so that a factory that itself calls
    // screen() or setDeviceEditorFactory() does not deadlock.
    factory = g_fishEyeEditorFactory;
  }
  // The panel holds a share of the editor, which keeps it alive after this method returns. The
  // next switch replaces it, with null if there is no factory.
  editor_ = factory ? factory(fishEyeProtocolSwitchScreen(*deviceInfo())) : nullptr;
  if (!editor_) {
    APP_LOG_ERROR("fisheye protocol switch: no device edit screen");
    return;
  }
  editor_->setDeviceInfo(deviceInfo());
  editor_->setIsAutoChangeSDK(true);
  editor_->setFisheyeView(this);
  // Comes last, so that the editor already has the device, the automatic flag and this view when
  // the switch starts.
  editor_->switchSDKToSDK3WithDeviceInfo(deviceInfo());
}

// Fills one of two slots according to the device's path and leaves the other as it was. A null
// channel is ignored and clears nothing.
void ZQFishEyeView::updateStreamHandleWithChannelInfo(const Channel &channel) {
  if (!channel) return;
  setChannelInfo(channel);
  if (!deviceInfo()) return;
  void *handle = fishEyeGestureHandleOf(*deviceInfo(), *channel, isLive_);
  if (fishEyeUsesVmsPath(*deviceInfo()))
    streamHandleVMS_ = handle;
  else
    streamHandleSDK3_ = handle;
}

void ZQFishEyeView::exitFishEyeModel() {
  if (!deviceInfo()) return;
  // Handle and path flag come from the same test that chose the slot in
  // updateStreamHandleWithChannelInfo(), so the engine gets the handle stored for that path.
  const bool vms = fishEyeUsesVmsPath(*deviceInfo());
  fishEyeDeviceCalls().setFisheyeParam(vms, deviceInfo(),
                                       vms ? streamHandleVMS_ : streamHandleSDK3_, 0, 0);
}

void ZQFishEyeView::resumeFisheyeCallBack() {
  if (!deviceInfo()) return;
  const bool vms = fishEyeUsesVmsPath(*deviceInfo());
  fishEyeDeviceCalls().setFisheyeVideoCallBack(vms, deviceInfo(),
                                               vms ? streamHandleVMS_ : streamHandleSDK3_, 0);
}

// Common path of the three drag methods, which pass 1 for the start, 0 for a move and 2 for the
// end. A mode without PTZ or a missing device drops the event silently.
void ZQFishEyeView::sendPointer(int32_t mode, QPointF p) {
  if (!isSupportPTZ() || !deviceInfo()) return;
  const bool vms = fishEyeUsesVmsPath(*deviceInfo());
  const ZQFishEyePoint engine = transformPoint(p);
  APP_LOG_DEBUG("fisheye pointer %d at (%.0f, %.0f)", mode, engine.x, engine.y);
  fishEyeDeviceCalls().mouseMove(vms, mode, deviceInfo(),
                                 vms ? streamHandleVMS_ : streamHandleSDK3_, engine);
}

void ZQFishEyeView::startPanGestureMove(QPointF p) { sendPointer(1, p); }

void ZQFishEyeView::setGesturePointOffset(QPointF p) { sendPointer(0, p); }

void ZQFishEyeView::endPanGestureMove(QPointF p) {
  // sendPointer() checks this too, but only for its own sending. Without the check here, a drag in
  // a mode without PTZ would still overwrite the stored offset.
  if (!isSupportPTZ()) return;
  sendPointer(2, p);
  chooser_.storePointOffset(transformPoint(p));
}

ZQFishEyePoint ZQFishEyeView::transformPoint(QPointF p) const {
  return fishEyeTransformPoint({p.x(), p.y()}, screen());
}

void ZQFishEyeView::resetPictureWidthAndHeight() {
  // Without a pane the picture call receives null.
  ZQFishEyePicture::resetPictureWidthAndHeight(liveCell_ ? liveCell_->liveCellBean() : nullptr);
}

ZQFishEyeScreen ZQFishEyeView::screen() const {
  {
    std::lock_guard<std::mutex> g(g_fishEyeViewMutex);
    // A fixed screen replaces the whole answer, including orientation and notch, not just the
    // size.
    if (g_fishEyeScreen) return *g_fishEyeScreen;
  }
  const QSize size = zqkit::screenSize();
  ZQFishEyeScreen s{static_cast<double>(size.width()), static_cast<double>(size.height()),
                    isLandScreen_, false};
  if (QScreen *primary = QGuiApplication::primaryScreen()) {
    // The notch is recognised by physical pixels, so the logical size is scaled up: 375 × 812 at a
    // ratio of 3 gives 1125 × 2436. Without a primary screen `notched` stays false.
    const QSize px = primary->size() * primary->devicePixelRatio();
    s.notched = fishEyeIsNotchedPixelSize(px.width(), px.height());
  }
  return s;
}

// Applies to all panels at once; an empty optional brings back the measured screen.
void ZQFishEyeView::setScreenForTests(std::optional<ZQFishEyeScreen> screen) {
  std::lock_guard<std::mutex> g(g_fishEyeViewMutex);
  g_fishEyeScreen = screen;
}

// Read at each protocol switch, so a new factory takes effect from the next one. With an empty one
// the switch ends with a log entry.
void ZQFishEyeView::setDeviceEditorFactory(ZQFishEyeEditorFactory factory) {
  std::lock_guard<std::mutex> g(g_fishEyeViewMutex);
  g_fishEyeEditorFactory = std::move(factory);
}

}  // namespace zq_live

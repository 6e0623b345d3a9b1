/*
 * Builds the scanner's views, lays them out for both orientations and joins its panels through
 * small host classes, so that no panel knows another. A frame's codes and a chosen picture's text
 * both end in the dispatcher, while a frame's brightness goes to the torch panel and the torch
 * switch comes back to the camera panel. The program-wide choices live in one static record that
 * is read as a scanner builds its views, or at each frame for the decoder. Building the views must
 * come before appearing, and each appearance lays out, starts the frames and lets the dispatcher
 * take a code again.
 */
#include "app/devices/screens/zq_scan_qrcode_view_controller.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <algorithm>

#include "app/devices/zq_scan_qrcode_dispatch.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/zq_base_screen_rules.h"
#include "app/shell/zq_permission_access.h"
#include "platform/foundation/logger.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace qrscan = platform::qrscan;

namespace {

constexpr int kScanFrameSide = 225;
constexpr int kScanBarHeight = 66;
constexpr int kScanButtonSide = 35;

// An empty function here stands for the default, so each reader of this record has to allow for
// empty members.
struct ScanChoices {
  ZQScanQRCodeViewController::FrameSourceFactory frames;
  ZQScanQRCodeViewController::Decoder decoder;
  ZQScanQRCodeViewController::PicturePicker picker;
  ZQScanQRCodeViewController::PictureDecoder pictureDecoder;
};

// The record is built on first use, so a choice can be set before any scanner exists.
ScanChoices &scanChoices() {
  static ScanChoices choices;
  return choices;
}

// A button picture: the bundle's, else a plain glyph drawn in white.
QPixmap scanButtonPicture(const QString &name, QSize size) {
  // The aspect ratio is kept, so a bundled picture that is not square comes out smaller than
  // `size` on one side.
  QPixmap bundled = imageNamed(name);
  if (!bundled.isNull()) return bundled.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  const bool selected = name.endsWith("_selected");
  const QColor ink = selected ? ZQKitStyle::colour(ZQKitPalette::kScanBlue) : QColor(Qt::white);
  // The torch is what remains when no name below matches. "edit_normal", for example, starts with
  // "edit" and does not end in "_selected", so it becomes the edit glyph in white.
  ZQKitIcon glyph = ZQKitIcon::kScanTorch;
  if (name == "return")
    glyph = ZQKitIcon::kScanReturn;
  else if (name.startsWith("edit"))
    glyph = ZQKitIcon::kScanEdit;
  else if (name.startsWith("picture"))
    glyph = ZQKitIcon::kScanPicture;
  return ZQKitPictures::icon(glyph, size, ink);
}

// The parent owns the button. It gets a size but no place: the caller or layoutSubViews moves it.
QPushButton *scanButton(QWidget *parent, const char *objectName, const QString &normal,
                        QSize size) {
  auto *button = new QPushButton(parent);
  button->setObjectName(objectName);
  button->setFixedSize(size);
  button->setIcon(QIcon(scanButtonPicture(normal, size)));
  button->setIconSize(size);
  button->setFlat(true);
  return button;
}

// e and m of the layout: the bottom bar's extra height and the buttons'
// distance from the edge, by the kind of screen.
struct ScanInsets {
  // In each set of insets the margin is half of the bar's whole height, which keeps the buttons in
  // the middle of the bar: (66 + 0) / 2 = 33, (66 + 34) / 2 = 50 and (66 + 20) / 2 = 43. Change
  // the two numbers together.
  int extra = 0;
  int margin = 33;
};

// The notch is asked about first, with no pixels when the mode is unknown. The two large sizes are
// compared exactly, width before height, and whatever is left gets the plain 0 and 33.
ScanInsets scanInsets() {
  const auto mode = platform::ui::ScreenMetrics::modePixelSize();
  std::optional<std::pair<int, int>> pixels;
  if (mode) pixels = std::make_pair(mode->width(), mode->height());
  if (ZQNavigationBarMetrics::isNotchedScreen(pixels)) return {34, 50};
  if (mode && ((*mode == QSize(1668, 2388)) || (*mode == QSize(2048, 2732)))) return {20, 43};
  return {};
}

// The camera's frames come back to the screen's torch rule and dispatcher.
class ScanCameraHost : public ZQScanQRCodeCameraPanel::Host {
 public:
  // The screen owns the panel and the panel owns this host, so the plain reference stays good for
  // as long as the host lives. The other hosts rely on the same rule.
  explicit ScanCameraHost(ZQScanQRCodeViewController &screen) : s_(screen) {}
  QWidget *panelParent() override { return &s_; }
  void codesRead(const std::vector<qrscan::ScannedCode> &codes) override {
    s_.metadataOutput(codes);
  }
  // torchPanel() dereferences a panel that is built after the camera's, so brightness may be
  // reported only once initScanViews has finished.
  void frameBrightness(double brightness) override { s_.torchPanel().brightnessValue(brightness); }

 private:
  ZQScanQRCodeViewController &s_;
};

// The album's pick pauses the camera's scan line and hands its code to the
// dispatcher.
class ScanAlbumHost : public ZQScanQRCodeAlbumPanel::Host {
 public:
  explicit ScanAlbumHost(ZQScanQRCodeViewController &screen) : s_(screen) {}
  QWidget *panelParent() override { return &s_; }
  void pauseScanLine() override { s_.cameraPanel().scanningView->stopTimer(); }
  void resumeScanLine() override { s_.cameraPanel().scanningView->startTimer(); }
  // Restacking puts the scanning view back in its place among the screen's children, with the back
  // button given as the widget to keep reachable.
  void scanningBack() override { s_.cameraPanel().restack(s_._backButton); }
  // A picture's text takes the same way as a camera code, so the dispatcher's latch holds for
  // both.
  void pictureRead(const std::string &text) override { s_.changeControllerWithDataString(text); }

 private:
  ZQScanQRCodeViewController &s_;
};

class ScanGuideHost : public ZQScanQRCodeGuidePanel::Host {
 public:
  explicit ScanGuideHost(ZQScanQRCodeViewController &screen) : s_(screen) {}
  QWidget *panelParent() override { return &s_; }
  void pushWebPage(const ZQWebPageInput &page) override {
    // No screen may come back, and then nothing is pushed. One that does come back belongs to this
    // method until the navigation controller takes it, which is why it is deleted when there is no
    // controller.
    platform::ui::ViewController *screen = ZQOpenOrStandIn(page);
    if (!screen) return;
    if (auto *nav = s_.navigationController())
      nav->pushViewController(screen, false);
    else
      delete screen;
  }

 private:
  ZQScanQRCodeViewController &s_;
};

// Where a text leads: the scanner's kind and stack, the Wi-Fi set-up's
// block.
class ScanDispatchHost : public ZQScanQRCodeDispatchPanel::Host {
 public:
  explicit ScanDispatchHost(ZQScanQRCodeViewController &screen) : s_(screen) {}
  // Read at each call and not kept, because openWith may change the kind after the constructor has
  // already made the dispatcher.
  ZQScanQRCodeKind qrType() override { return s_.qrType; }
  platform::ui::NavigationController *navigation() override { return s_.navigationController(); }
  void registerCode(const std::string &code) override {
    // Calling an empty std::function throws, and a scanner may be opened without a block.
    if (s_.getRegisterCodeBlock) s_.getRegisterCodeBlock(code);
  }
  void codeTaken() override {
    // The dispatcher is older than the views, so a text can arrive while there is no guide yet to
    // hide.
    if (s_.isViewLoaded()) s_.guidePanel().hideGuide();
  }

 private:
  ZQScanQRCodeViewController &s_;
};

class ScanTorchHost : public ZQScanQRCodeTorchPanel::Host {
 public:
  explicit ScanTorchHost(ZQScanQRCodeViewController &screen) : s_(screen) {}
  QWidget *panelParent() override { return &s_; }
  // The camera panel owns the frames and so the torch; the torch panel only decides when it
  // changes.
  void setTorch(bool on) override { s_.cameraPanel().setTorch(on); }
  // The guide stays above the button.
  void torchButtonShown() override { s_.guidePanel().keepGuideOnTop(); }

 private:
  ZQScanQRCodeViewController &s_;
};

}  // namespace

// ------------------------------------------------------------ the scanner

void ZQScanQRCodeViewController::useFrameSourceFactory(FrameSourceFactory factory) {
  // The factory is called while a scanner builds its views, so a change reaches the scanners built
  // later and leaves a built one with the source it has.
  scanChoices().frames = std::move(factory);
}

void ZQScanQRCodeViewController::useDecoder(Decoder decoder) {
  scanChoices().decoder = std::move(decoder);
}

// Both functions are handed to the album panel as a scanner builds its views, so choose them
// before that.
void ZQScanQRCodeViewController::useAlbum(PicturePicker picker, PictureDecoder decoder) {
  scanChoices().picker = std::move(picker);
  scanChoices().pictureDecoder = std::move(decoder);
}

// True as soon as a factory is set, even if that factory later returns no source. Such a scanner
// still shows the picture choice, because initScanViews looks at the source itself.
bool ZQScanQRCodeViewController::hasCamera() { return static_cast<bool>(scanChoices().frames); }

void ZQScanQRCodeViewController::requestCameraAccess(platform::ui::ViewController *screen,
                                                     std::function<void(bool granted)> handler) {
  if (!hasCamera()) {
    // The answer comes before this method returns, so the caller must be ready for it during the
    // call.
    if (handler) handler(true);
    return;
  }
  ZQPermissionAccess::requestAccessWithPermissionAccessType(ZQPermissionAccessTypeCamera, screen,
                                                            std::move(handler));
}

// The dispatch host receives the screen while it is still being constructed and only stores the
// reference. Its methods may be used once construction is over.
ZQScanQRCodeViewController::ZQScanQRCodeViewController(ZQScanQRCodeKind type, QWidget *parent)
    : ZQBaseViewController(parent),
      qrType(type),
      dispatch_(
          std::make_unique<ZQScanQRCodeDispatchPanel>(std::make_unique<ScanDispatchHost>(*this))) {
  setObjectName("ZQScanQRCodeViewController");
}

// The panels are destroyed before the QWidget base deletes the remaining child widgets, and in
// reverse order of declaration: the dispatcher first, the camera last.
ZQScanQRCodeViewController::~ZQScanQRCodeViewController() = default;

// The guide is made last so that it starts above the scanner's own widgets. Its text for recovery
// or other scanning is fixed here from `qrType`, so openWith has to come earlier.
void ZQScanQRCodeViewController::initViews() {
  ZQBaseViewController::initViews();
  initScanViews();
  guide_ = std::make_unique<ZQScanQRCodeGuidePanel>(std::make_unique<ScanGuideHost>(*this),
                                                    qrType == ZQScanQRCodeKind::Recovery);
  guide_->showGuideView();
}

void ZQScanQRCodeViewController::initScanViews() {
  // A QWidget subclass paints a style sheet background only with this attribute. The class name in
  // the selector keeps the black off the child widgets.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("ZQScanQRCodeViewController { background: black; }");
  // The program's reader is looked up at each frame, so a reader chosen
  // later still reads this scanner's frames.
  camera_ = std::make_unique<ZQScanQRCodeCameraPanel>(
      std::make_unique<ScanCameraHost>(*this),
      scanChoices().frames ? scanChoices().frames() : nullptr,
      [](const qrscan::GreyImage &image, const qrscan::CropRect &crop) {
        const Decoder &decode = scanChoices().decoder;
        return decode ? decode(image, crop) : qrscan::decodeCodes(image, crop);
      });
  ZQScanningView *scanningView = camera_->scanningView;
  // A first geometry until layoutSubViews sets the real one. A screen lower than the bar would
  // give a negative height, for example 30 - 66 = -36, so it is held at 0.
  scanningView->setGeometry(0, 0, width(), std::max(0, height() - kScanBarHeight));
  scanningView->scanFrameWidth = kScanFrameSide;
  torch_ = std::make_unique<ZQScanQRCodeTorchPanel>(std::make_unique<ScanTorchHost>(*this));
  // The torch button hangs from the frame's lower edge, which is the frame's top plus its side of
  // 225.
  torch_->place(scanningView->width(), scanningView->scanFrameY + kScanFrameSide);

  _backButton = scanButton(this, "backButton", "return", QSize(kScanButtonSide, kScanButtonSide));
  _backButton->move(15, 15);
  _backButton->setStyleSheet(
      ZQKitStyle::sheet(
          "QPushButton { background: %1; border: none; border-radius: $loginRadius; }")
          .arg(ZQKitStyle::cover(153)));
  connect(_backButton, &QPushButton::clicked, this, [this] { btnClick(); });

  _bottomView = new QWidget(this);
  _bottomView->setObjectName("bottomView");
  _bottomView->setAttribute(Qt::WA_StyledBackground);
  _bottomView->setStyleSheet(
      QString("#bottomView { background: %1; }").arg(ZQKitStyle::cover(153)));

  const QSize side(kScanButtonSide, kScanButtonSide);
  // Exactly one manual button is made, and the other pointer stays null. layoutSubViews depends on
  // that to find the one to place.
  if (qrType == ZQScanQRCodeKind::Recovery) {
    _reSetPsdButton = scanButton(this, "reSetPsdButton", "edit_normal", side);
    connect(_reSetPsdButton, &QPushButton::clicked, this,
            [this] { dispatch_->enterPsdBtnClick(); });
  } else {
    _editButton = scanButton(this, "editButton", "edit_normal", side);
    connect(_editButton, &QPushButton::clicked, this, [this] { dispatch_->onEditButtonClick(); });
  }
  _albumButton = scanButton(this, "albumButton", "picture_normal", side);
  album_ = std::make_unique<ZQScanQRCodeAlbumPanel>(
      std::make_unique<ScanAlbumHost>(*this), scanChoices().picker, scanChoices().pictureDecoder);
  connect(_albumButton, &QPushButton::clicked, this, [this] { onEnterAlbumClick(); });

  // No camera: the frame stays empty, and says how to scan all the same.
  if (!frameSource()) {
    // It gets no geometry here: layoutSubViews lays it over the scanning frame and raises it.
    _pictureChoiceView = new QWidget(this);
    _pictureChoiceView->setObjectName("pictureChoiceView");
    auto *tip = new QLabel(localizedText(kNoCameraText), _pictureChoiceView);
    tip->setObjectName("noCameraLabel");
    tip->setWordWrap(true);
    tip->setAlignment(Qt::AlignCenter);
    tip->setStyleSheet(ZQKitStyle::sheet("color: $white; font-size: $bodySize;"));
    _choosePictureButton = new QPushButton(localizedText(kChoosePictureText), _pictureChoiceView);
    _choosePictureButton->setObjectName("choosePictureButton");
    _choosePictureButton->setStyleSheet(
        ZQKitStyle::sheet("QPushButton { background: %1; color: $white; border: none;"
                          " border-radius: 18px; font-size: $bodySize; }")
            .arg(ZQKitStyle::colour(ZQKitPalette::kScanBlue).name()));
    auto *column = new QVBoxLayout(_pictureChoiceView);
    column->setContentsMargins(10, 0, 10, 0);
    column->setSpacing(16);
    // This stretch and its twin at the end share the spare height, which centres the text and the
    // button as a pair.
    column->addStretch(1);
    column->addWidget(tip);
    column->addWidget(_choosePictureButton, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // The corner radius of 18 in the style sheet is half of this height, which makes the ends
    // round; change both together.
    _choosePictureButton->setFixedSize(140, 36);
    connect(_choosePictureButton, &QPushButton::clicked, this, [this] { onEnterAlbumClick(); });
  }
}

// ---- life cycle

void ZQScanQRCodeViewController::viewWillAppear(bool animated) {
  // The views must be built by now, since the camera is used without a check. The orientation is
  // read before the layout that depends on it, and the layout is done before frames arrive.
  ZQBaseViewController::viewWillAppear(animated);
  currentInterface = static_cast<int>(platform::ui::ScreenMetrics::statusBarOrientation(window()));
  updateScanViews();
  camera_->startFrames();
  // The dispatcher latches once it has taken a code. Without this line a scanner the user comes
  // back to would ignore every further code.
  dispatch_->isViewDisappear = false;
}

void ZQScanQRCodeViewController::viewDidAppear(bool animated) {
  ZQBaseViewController::viewDidAppear(animated);
  camera_->setBrightnessReports(true);
}

void ZQScanQRCodeViewController::viewWillDisappear(bool animated) {
  ZQBaseViewController::viewWillDisappear(animated);
  // A screen can disappear before its views were built. The torch panel is made in the same method
  // as the camera's, so one check covers both.
  if (camera_) {
    camera_->scanningView->stopTimer();
    // Reports stop before the torch is asked off: a dark frame coming later would queue the button
    // again.
    camera_->setBrightnessReports(false);
    camera_->stopFrames();
    torch_->removeFlashlightBtn();
  }
}

void ZQScanQRCodeViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  // Qt can lay the widget out before initViews has made the panels.
  if (!camera_) return;
  const int orientation =
      static_cast<int>(platform::ui::ScreenMetrics::statusBarOrientation(window()));
  if (orientation != currentInterface) currentInterface = orientation;
  updateScanViews();
}

// ---- layout

void ZQScanQRCodeViewController::updateScanViews() {
  if (guide_) guide_->fit(rect());
  // 3 and 4 are the two landscape orientations; any other value is laid out as portrait.
  layoutSubViews(currentInterface == 3 || currentInterface == 4);
}

void ZQScanQRCodeViewController::layoutSubViews(bool landscape) {
  if (!camera_) return;
  const ScanInsets in = scanInsets();
  const int W = width(), H = height();
  // The orientation can turn before the widget has its new size. Taking the long and the short
  // side gives the same landscape layout either way: 390 x 844 and 844 x 390 both become w = 844,
  // h = 390.
  const int L = std::max(W, H), S = std::min(W, H);
  const int w = landscape ? L : W, h = landscape ? S : H;
  // The camera picture is turned against the screen's rotation: 90 degrees for orientation 4, -90
  // for 3 and none in portrait.
  camera_->layout(w, h, landscape ? (currentInterface == 4 ? 90 : -90) : 0);
  const ZQScanningView *scanningView = camera_->scanningView;
  QPushButton *manual = _reSetPsdButton ? _reSetPsdButton : _editButton;
  // move() takes the top left corner, so half the size is subtracted. For a side of 35 that is 17,
  // and QRect::center() then gives back exactly x and y.
  auto centre = [](QWidget *button, int x, int y) {
    button->move(x - button->width() / 2, y - button->height() / 2);
  };
  if (landscape) {
    // In landscape the bar stands along the right edge. With a width of 844 and 34 extra it starts
    // at 844 - 66 - 34 = 744 and is 100 wide.
    _bottomView->setGeometry(L - kScanBarHeight - in.extra, 0, kScanBarHeight + in.extra, S);
    centre(_albumButton, L - in.margin, S / 4);
    centre(manual, L - in.margin, 3 * S / 4);
  } else {
    _bottomView->setGeometry(0, H - kScanBarHeight - in.extra, W, kScanBarHeight + in.extra);
    centre(_albumButton, 3 * W / 4, H - in.margin);
    centre(manual, W / 4, H - in.margin);
  }
  // This has to follow camera_->layout(), which works out the scanFrameY read here.
  torch_->place(w, scanningView->scanFrameY + kScanFrameSide);
  camera_->restack(_backButton);
  if (_pictureChoiceView) {
    // The order matters: restack() has just rearranged the widgets, so the picture choice is
    // raised over the scanning frame again, and then the guide over the picture choice. Without
    // the last step the choice would cover an open guide.
    _pictureChoiceView->setGeometry(scanningView->scanFrameX, scanningView->scanFrameY,
                                    kScanFrameSide, kScanFrameSide);
    _pictureChoiceView->raise();
    if (guide_) guide_->keepGuideOnTop();
  }
}

// ---- camera frames

void ZQScanQRCodeViewController::scanNextFrame() {
  if (camera_) camera_->scanNextFrame();
}

// A frame may hold several codes, and only the first goes on. A frame without codes changes
// nothing.
void ZQScanQRCodeViewController::metadataOutput(const std::vector<qrscan::ScannedCode> &codes) {
  if (!codes.empty()) changeControllerWithDataString(codes.front().text);
}

// ---- buttons

void ZQScanQRCodeViewController::btnClick() {
  if (auto *nav = navigationController()) nav->popViewControllerAnimated(true);
}

// ---- registration

void registerScanQRCodeScreens() {
  // The registry makes the screen with the default kind, AddDevice, and openWith sets the wanted
  // one afterwards.
  platform::ui::ScreenRegistry::add("ZQScanQRCodeViewController",
                                    [] { return new ZQScanQRCodeViewController; });
}

void zqUseScanFramesFolder(const std::string &folder) {
  // The folder is this machine's camera: every camera entry opens the
  // scanner rather than asking for a camera the desktop does not have.
  ZQDesktopPermissionSystem::usePictureFramesFolder(folder);
  if (folder.empty()) {
    // An empty factory makes hasCamera() false again, so scanners built from now on offer the
    // picture choice.
    ZQScanQRCodeViewController::useFrameSourceFactory(nullptr);
    return;
  }
  // The folder is captured by value because the factory outlives this call. It runs once for each
  // scanner, so each one reads the folder through a source of its own.
  ZQScanQRCodeViewController::useFrameSourceFactory(
      [folder]() -> std::unique_ptr<qrscan::FrameSource> {
        std::string error;
        std::unique_ptr<qrscan::FrameSource> source = qrscan::makeFolderFrameSource(folder, &error);
        // The null source is still returned: the scanner then opens with its picture choice, and
        // the log tells why.
        if (!source) APP_LOG_ERROR("no scan frames in %@: %@", folder, error);
        return source;
      });
}

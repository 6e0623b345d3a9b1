/*
 * Draws a video player's picture and control bars over a view it is handed, and turns taps, slider
 * moves and button clicks into calls on its model. The model answers through the YMPlayerControls
 * methods, which write the labels, the slider, the buffer bar and the button pictures. Decoded
 * pictures take another path: a sink packs each one into the FrameBox under its mutex, and a
 * main-queue task swaps it out and displays it. playWithUrl has to come first, since it makes the
 * surface, the sink and the bars.
 */
#include "app/files/screens/ym_player.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "app/foundation/zq_app_storage.h"
#include "app/kit/screens/xc_hud_helper.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/video_surface.h"
#include "platform/ui/view_controller.h"

namespace {

// The height of both bars, the side of their square buttons and the inset on notched screens, so a
// change here moves all three.
constexpr int kYMBar = 44;

// The player's own pictures: the bundle's PNG when the app carries one,
// else drawn here.
QPixmap ymPlayerImage(const QString &name, QSize size) {
  // An empty path and a file that doesn't load both fall through to the drawn icons. A loaded file
  // keeps its shape, so one that isn't square comes back smaller than `size` on one side.
  const std::string path =
      platform::Paths::resource("YMPlayer.bundle/images/" + name.toStdString() + ".png");
  if (!path.empty()) {
    QPixmap file(QString::fromStdString(path));
    if (!file.isNull()) return file.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  // The suffix picks the ink and the prefix picks the shape: "icon_play_hl" is the play shape in
  // the held ink.
  const bool highlighted = name.endsWith("_hl");
  const QColor ink = highlighted ? ZQKitStyle::colour(ZQKitPalette::kPlayerInkHeld) : Qt::white;
  if (name.startsWith("icon_play")) return ZQKitPictures::icon(ZQKitIcon::kPlayerPlay, size, ink);
  if (name.startsWith("icon_pause")) return ZQKitPictures::icon(ZQKitIcon::kPlayerPause, size, ink);
  if (name == "icon_progress") return ZQKitPictures::icon(ZQKitIcon::kPlayerKnob, size, ink);
  // A name with no drawing gives a transparent picture of the asked size, so callers never get a
  // null pixmap from here.
  QPixmap blank(size);
  blank.fill(Qt::transparent);
  return blank;
}

QPixmap ymBackImage() {
  QPixmap pm = zqkit::imageNamed(std::string("return"), QSize(22, 22));
  if (!pm.isNull()) return pm;
  return ZQKitPictures::icon(ZQKitIcon::kPlayerBack, QSize(22, 22), Qt::white);
}

// Called with a null button while the bars are not built, which is no error. The normal picture's
// name is kept in the "ymImages" property, because a QIcon can't tell which picture it was made
// from.
void ymSetPair(QPushButton *button, const char *normal, const char *highlighted) {
  if (!button) return;
  button->setIcon(QIcon());
  QIcon icon;
  icon.addPixmap(ymPlayerImage(normal, QSize(44, 44)), QIcon::Normal);
  icon.addPixmap(ymPlayerImage(highlighted, QSize(44, 44)), QIcon::Active);
  button->setIcon(icon);
  button->setIconSize(QSize(44, 44));
  button->setProperty("ymImages", QString(normal));
}

// A slider of clear tracks whose thumb is the player's "icon_progress".
class YMPlayerSlider : public QSlider {
 public:
  explicit YMPlayerSlider(QWidget *parent) : QSlider(Qt::Horizontal, parent) {
    zqSetRole(this, "clear");
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    // Made at the first paint and then shared by every slider of this class.
    static const QPixmap thumb = ymPlayerImage("icon_progress", QSize(20, 20));
    // The range is 0 to 0 until the duration is known; the floor of 1 avoids a division by zero.
    // With value 1000 of 4000 on a slider 619 wide, `at` is 0.25 and the thumb's left edge is at
    // 0.25 * 599 = 149.75.
    const double span = std::max(1, maximum() - minimum());
    const double at = (value() - minimum()) / span;
    QPainter p(this);
    p.drawPixmap(QPointF(at * (width() - 20), (height() - 20) / 2.0), thumb);
  }
};

QLabel *ymTimeLabel(QWidget *parent, Qt::Alignment align) {
  auto *label = new QLabel(parent);
  zqSetRole(label, "onDark");
  label->setFont(systemFontOfSize(10));
  label->setAlignment(align | Qt::AlignVCenter);
  label->setText(QString::fromStdString(ymPlayerTimeText(0)));
  return label;
}

}  // namespace

// The latest picture, packed, handed from the decode thread to the main queue.
struct YMPlayer::FrameBox {
  // Guards everything here except the use of `shown`: only the main-queue task touches that
  // buffer, so it can display it after letting the lock go.
  std::mutex mutex;
  std::vector<uint8_t> packed;  // reused: no allocation per picture
  std::vector<uint8_t> shown;
  int width = 0, height = 0;
  platform::YuvColor color;
  // True while a main-queue task is waiting, so a burst of pictures queues one task and not one
  // each.
  bool scheduled = false;
};

YMPlayer::YMPlayer(std::shared_ptr<platform::HttpSession> session, std::string cachePath,
                   QObject *parent)
    : QObject(parent),
      model_(std::make_shared<YMPlayerModel>(std::move(session), std::move(cachePath))),
      frames_(std::make_shared<FrameBox>()) {
  model_->setControls(this);
}

// The release comes first, while the model can still reach this object through its controls.
// Clearing the controls and the sink afterwards matters because the model is held by a shared
// pointer and may outlive the player.
YMPlayer::~YMPlayer() {
  releasePlayer();
  model_->setControls(nullptr);
  if (model_->player()) model_->player()->setVideoSink({});
}

// Never deleted, so its destructor doesn't run during program exit, when Qt's own objects may be
// gone.
YMPlayer *YMPlayer::sharedInstance() {
  static YMPlayer *shared = new YMPlayer();
  return shared;
}

// The size must match a listed pair exactly, shorter side first: 1125 x 2436 gives 44, while 750 x
// 1334 or an unknown mode gives 0.
int YMPlayer::barInset() {
  static const QSize notched[] = {{828, 1792},  {1125, 2436}, {1242, 2688},
                                  {1080, 2340}, {1170, 2532}, {1284, 2778}};
  const auto mode = platform::ui::ScreenMetrics::modePixelSize();
  if (!mode) return 0;
  return std::find(std::begin(notched), std::end(notched), *mode) != std::end(notched) ? kYMBar : 0;
}

// The order of the steps matters: the model makes its player before attachPicture asks for it, and
// the surface exists before the sink captures it. With a null view the model still starts, but no
// surface or bars are made.
void YMPlayer::playWithUrl(const std::string &url, QWidget *view) {
  if (showView && showView != view) showView->removeEventFilter(this);
  if (currentPlayerLayer) currentPlayerLayer->deleteLater();
  showView = view;
  // Each start goes back to the picture below the top bar, so fullScreen() has to be called again
  // after this method.
  fullScreen_ = false;
  model_->playWithUrl(url);
  if (!view) return;
  // Each start gets a layer of its own, below the bars.
  currentPlayerLayer = platform::ui::VideoSurface::create(view);
  // The platform player's layer keeps the picture's shape.
  currentPlayerLayer->setKeepsAspectRatio(true);
  currentPlayerLayer->clearFrame(Qt::black);
  currentPlayerLayer->show();
  attachPicture();
  buildBars();
  layoutViews();
  // On a second start the bars already exist and the new surface is stacked above them, so it is
  // lowered and the bars are raised.
  currentPlayerLayer->lower();
  navBar->raise();
  headView->raise();
  // Qt keeps one entry per filter object, so starting again in the same view doesn't make one tap
  // count twice.
  view->installEventFilter(this);
  // A widget is visible only when its parents are shown too. In a view not yet on screen no
  // auto-hide starts here.
  if (navBar->isVisible()) createTimer();
}

void YMPlayer::attachPicture() {
  platform::media::MediaPlayer *player = model_->player();
  if (!player) return;
  // The sink and its queued task hold only weak references, so a late picture can't keep the box
  // alive or reach a deleted surface.
  std::weak_ptr<FrameBox> weakBox = frames_;
  QPointer<platform::ui::VideoSurface> surface = currentPlayerLayer;
  // Runs on the decode thread, so it only copies pixels. The surface is passed along untouched and
  // used on the main queue alone.
  player->setVideoSink([weakBox, surface](const platform::media::I420Frame &f) {
    auto box = weakBox.lock();
    if (!box || f.width <= 0 || f.height <= 0) return;
    const auto layout = platform::ui::I420Layout::of(f.width, f.height);
    if (!layout.valid()) return;
    std::lock_guard<std::mutex> lock(box->mutex);
    // The box's two buffers keep their capacity, so once both have held a picture of this size,
    // resizing allocates nothing.
    box->packed.resize(static_cast<size_t>(layout.frameSize));
    uint8_t *out = box->packed.data();
    // Copied row by row because a source stride may be wider than the picture, while the packed
    // planes have no gaps. A 320 x 180 picture becomes 57600 luma bytes and two 160 x 90 chroma
    // planes of 14400 bytes each.
    for (int r = 0; r < f.height; ++r)
      std::memcpy(out + static_cast<size_t>(r) * f.width,
                  f.y + static_cast<ptrdiff_t>(r) * f.strideY, static_cast<size_t>(f.width));
    for (int r = 0; r < layout.chromaHeight; ++r) {
      std::memcpy(out + layout.uOffset + static_cast<size_t>(r) * layout.chromaWidth,
                  f.u + static_cast<ptrdiff_t>(r) * f.strideU,
                  static_cast<size_t>(layout.chromaWidth));
      std::memcpy(out + layout.vOffset + static_cast<size_t>(r) * layout.chromaWidth,
                  f.v + static_cast<ptrdiff_t>(r) * f.strideV,
                  static_cast<size_t>(layout.chromaWidth));
    }
    box->width = f.width;
    box->height = f.height;
    box->color = f.color;
    // The waiting task will find this newer picture in `packed`; the one it replaced is dropped
    // unseen.
    if (box->scheduled) return;  // the main queue shows the latest one
    box->scheduled = true;
    platform::mainQueue()->async([weakBox, surface] {
      auto b = weakBox.lock();
      if (!b) return;
      int w, h;
      platform::YuvColor color;
      {
        // The lock covers just the swap and the copies of the size and colour, so the decode
        // thread doesn't wait for the drawing.
        std::lock_guard<std::mutex> lock(b->mutex);
        b->shown.swap(b->packed);
        w = b->width;
        h = b->height;
        color = b->color;
        // Cleared under the same lock as the swap: a picture packed after this point queues a task
        // of its own and can't be left waiting.
        b->scheduled = false;
      }
      // The surface is gone if its view was deleted or a new start replaced it. This test comes
      // after the swap so that `scheduled` is reset either way.
      if (!surface) return;
      surface->setColor(color);
      surface->display(b->shown.data(), b->shown.size(), w, h);
    });
  });
}

// Each bar is built once and then only shown again. The pointers are QPointers, so a bar deleted
// along with its view reads as null and is built anew.
void YMPlayer::buildBars() {
  QWidget *view = showView;
  if (!view) return;
  if (!navBar) {
    navBar = new QWidget(view);
    navBar->setObjectName("navBar");
    navBar->setAttribute(Qt::WA_StyledBackground);
    navBar->setStyleSheet(QString("#navBar { background: %1; }").arg(ZQKitStyle::cover(128)));
    stopButton = new QPushButton(navBar);
    stopButton->setFlat(true);
    zqSetRole(stopButton, "bare");
    ymSetPair(stopButton, "icon_pause", "icon_pause_hl");
    connect(stopButton, &QPushButton::clicked, this, [this] { resumeOrPause(); });
    currentTimeLabel = ymTimeLabel(navBar, Qt::AlignRight);
    videoProgressView = new QProgressBar(navBar);
    videoProgressView->setTextVisible(false);
    // The buffered share in thousandths.
    videoProgressView->setRange(0, 1000);
    videoProgressView->setValue(0);
    videoProgressView->setStyleSheet(
        ZQKitStyle::sheet(
            "QProgressBar { border: none; border-radius: $barRadius; background: %1; }"
            "QProgressBar::chunk { border-radius: $barRadius; background: $white; }")
            .arg(ZQKitStyle::shade(ZQKitPalette::kWhite, 46)));
    playSlider = new YMPlayerSlider(navBar);
    // The slider counts milliseconds; setSliderRange gives it a real length once the duration is
    // known.
    playSlider->setRange(0, 0);
    // valueChanged also fires when the model moves the slider, so only changes made with the thumb
    // held down count as the user's.
    connect(playSlider, &QSlider::valueChanged, this, [this] {
      if (playSlider && playSlider->isSliderDown()) playSliderChange();
    });
    // The seek waits for the release; seeking at each step of a drag would flood the player.
    connect(playSlider, &QSlider::sliderReleased, this, [this] { playSliderChangeEnd(); });
    totolTimeLabel = ymTimeLabel(navBar, Qt::AlignLeft);
  }
  if (!headView) {
    headView = new QWidget(view);
    headView->setObjectName("headView");
    headView->setAttribute(Qt::WA_StyledBackground);
    headView->setStyleSheet(QString("#headView { background: %1; }").arg(ZQKitStyle::cover(128)));
    leftBarButton = new QPushButton(headView);
    leftBarButton->setFlat(true);
    zqSetRole(leftBarButton, "bare");
    leftBarButton->setIcon(ymBackImage());
    leftBarButton->setIconSize(QSize(22, 22));
    connect(leftBarButton, &QPushButton::clicked, this, [this] { onLeftBarBackButtonClick(); });
    titleLabel = new QLabel(localizedText("Guide"), headView);
    titleLabel->setAlignment(Qt::AlignCenter);
    zqSetRole(titleLabel, "onDark");
    titleLabel->setFont(systemFontOfSize(16, true));
  }
  navBar->show();
  headView->show();
}

// The bars span the view; on the guide's landscape page that is the
// screen's longer side by its shorter one.
void YMPlayer::layoutViews() {
  QWidget *view = showView;
  if (!view) return;
  const int longer = view->width();
  const int shorter = view->height();
  const int inset = barInset();
  if (currentPlayerLayer) {
    // Full screen puts the picture under both bars. Otherwise only the top bar's height is left
    // free: a 400 x 300 view gives a picture of 400 x 256 at y 44, with the bottom bar over its
    // lower edge.
    if (fullScreen_)
      currentPlayerLayer->setGeometry(0, 0, longer, shorter);
    else
      currentPlayerLayer->setGeometry(0, kYMBar, longer, std::max(0, shorter - kYMBar));
  }
  if (navBar) {
    navBar->setGeometry(0, shorter - kYMBar, longer, kYMBar);
    stopButton->setGeometry(inset, 0, kYMBar, kYMBar);
    currentTimeLabel->setGeometry(inset + 30, 0, 52, kYMBar);
    // A 2-point line drawn 1.5 times as high.
    videoProgressView->setGeometry(inset + 92, 21, std::max(0, longer - 168 - inset), 3);
    // On a view 812 wide with inset 44 the buffer line is 600 wide and the slider 619. The thumb
    // is 20 wide, so its left edge travels 599, nearly the line's length. The floor of 0 keeps
    // narrow views from negative widths.
    playSlider->setGeometry(inset + 92, 0, std::max(0, longer - 149 - inset), kYMBar);
    totolTimeLabel->setGeometry(longer - 67, 0, 52, kYMBar);
  }
  if (headView) {
    headView->setGeometry(0, 0, longer, kYMBar);
    leftBarButton->setGeometry(inset, 0, kYMBar, kYMBar);
    titleLabel->setGeometry((longer - 180) / 2, 0, 180, kYMBar);
  }
}

// Leaves the auto-hide timer as it is: one already running will still hide the bars.
void YMPlayer::fullScreen() {
  fullScreen_ = true;
  if (navBar) navBar->show();
  if (headView) headView->show();
  layoutViews();
}

void YMPlayer::releasePlayer() { model_->releasePlayer(); }

// The model's word that its item was let go. Without the cancel, the timer would outlast the
// playback it belongs to.
void YMPlayer::didRelease() {
  if (hideTimer_) platform::mainQueue()->cancel(hideTimer_);
  hideTimer_ = 0;
}

// Only watches: the event is passed on, so the view still handles its own resizes and clicks.
bool YMPlayer::eventFilter(QObject *watched, QEvent *event) {
  if (watched == showView) {
    if (event->type() == QEvent::Resize) layoutViews();
    if (event->type() == QEvent::MouseButtonRelease) tapAction();
  }
  return QObject::eventFilter(watched, event);
}

// A tap that hides the bars leaves the timer running, which does no harm: it hides what is hidden,
// and the next showing tap replaces it.
void YMPlayer::tapAction() {
  if (navBar) navBar->setVisible(!navBar->isVisible());
  if (headView) headView->setVisible(!headView->isVisible());
  if (navBar && navBar->isVisible()) createTimer();
}

void YMPlayer::createTimer() {
  // Only one timer runs at a time. Bars shown at 0 s, hidden at 1 s and shown again at 2 s hide at
  // 5 s, not at 3 s.
  if (hideTimer_) platform::mainQueue()->cancel(hideTimer_);
  QPointer<YMPlayer> self = this;
  hideTimer_ =
      platform::mainQueue()->scheduleAt(platform::Clock::current()->uptime() + 3.0, [self] {
        if (!self) return;
        // The id is spent once the task runs, so it is cleared before hiding and
        // hideTimerRunning() turns false.
        self->hideTimer_ = 0;
        self->hideAction();
      });
}

void YMPlayer::hideAction() {
  if (navBar) navBar->hide();
  if (headView) headView->hide();
}

void YMPlayer::playSliderChange() {
  if (playSlider) setCurrentTime(playSlider->value() / 1000.0);
}

void YMPlayer::playSliderChangeEnd() {
  if (!playSlider) return;
  const double seconds = playSlider->value() / 1000.0;
  seekToTime(seconds);
  // Written at once, so the label doesn't wait for the model's next report.
  setCurrentTime(seconds);
  showPlayImages(false);
}

void YMPlayer::onLeftBarBackButtonClick() { back(); }

// Both the back button and the model come through here. The cast gives null for a plain widget and
// for a view already deleted, and then neither the flag nor the screen is touched.
void YMPlayer::back() {
  // Only a screen's own view is closed.
  auto *screen = dynamic_cast<platform::ui::ViewController *>(showView.data());
  if (!screen) return;
  ZQAppStorage::sharedInstance().writeVedioPlayRotateFlag(false);
  screen->dismissViewControllerAnimated(true);
}

// The button shows what a click will do: the play picture while paused, the pause picture while
// playing.
void YMPlayer::showPlayImages(bool playPair) {
  if (playPair)
    ymSetPair(stopButton, "icon_play", "icon_play_hl");
  else
    ymSetPair(stopButton, "icon_pause", "icon_pause_hl");
}

void YMPlayer::setCurrentTime(double seconds) {
  if (currentTimeLabel)
    currentTimeLabel->setText(QString::fromStdString(ymPlayerTimeText(seconds)));
}

void YMPlayer::setTotalTime(double seconds) {
  if (totolTimeLabel) totolTimeLabel->setText(QString::fromStdString(ymPlayerTimeText(seconds)));
}

// Takes whole seconds, multiplied while still 64 bits wide: 4 becomes a range of 0 to 4000, and a
// negative duration becomes 0.
void YMPlayer::setSliderRange(int64_t maximum) {
  if (playSlider) playSlider->setRange(0, static_cast<int>(std::max<int64_t>(0, maximum) * 1000));
}

// Position reports are ignored while the user holds the thumb, or it would jump back in the middle
// of a drag.
void YMPlayer::setSliderValue(double seconds) {
  if (playSlider && !playSlider->isSliderDown())
    playSlider->setValue(static_cast<int>(seconds * 1000));
}

// Clamped before scaling, so 0.5 gives 500 and a share above 1 stays at 1000.
void YMPlayer::setBufferProgress(float fraction) {
  if (videoProgressView)
    videoProgressView->setValue(static_cast<int>(std::clamp(fraction, 0.0f, 1.0f) * 1000));
}

void YMPlayer::showActivityHud() {
  if (showView) XCHudHelper::sharedInstance()->showHudOnView(showView, {}, {}, true, 0);
}

void YMPlayer::hideHud() {
  // Every tick asks; only a shown overlay has anything to hide.
  XCHudHelper *helper = XCHudHelper::sharedInstance();
  if (helper->hud && helper->hud->isVisible()) helper->hideHud();
}

// Without `localise` the text is shown exactly as given.
void YMPlayer::showMessage(const std::string &text, bool localise) {
  XCHudHelper::showMessage(localise ? localizedText(text.c_str()) : QString::fromStdString(text));
}

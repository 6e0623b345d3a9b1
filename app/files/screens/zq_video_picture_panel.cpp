#include "app/files/screens/zq_video_picture_panel.h"

#include <QWidget>
#include <cstring>
#include <mutex>

#include "app/files/zq_video_player_rules.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/panes/zq_pane_letterbox.h"
#include "app/playback/zq_mp4_model.h"

ZQVideoPicturePanel::ZQVideoPicturePanel(Host &host, QWidget *parent,
                                         ZQAirPlayerViewDelegate *delegate)
    : host_(host), displayData_(new uint8_t[ZQVideoPlayerRules::kDisplayBufferBytes]) {
  mask = new QWidget(parent);
  zqSetRole(mask, "blackGround");
  mask->setAttribute(Qt::WA_TransparentForMouseEvents);
  playerView = new ZQPanePlayerView(parent);
  playerView->zoom().isLocalVideo = "true";
  playerView->setDelegate(delegate);
}

ZQVideoPicturePanel::~ZQVideoPicturePanel() = default;

bool ZQVideoPicturePanel::draw(bool requireAllPlanes) {
  ZQMp4Model *model = host_.mp4Model();
  if (!model || !displayData_) return false;
  ZQPlayDataBean &record = *model->PlayData();
  std::unique_lock<std::mutex> hold(record.lock, std::try_to_lock);
  if (!hold.owns_lock()) return false;
  // At rest at the start, the stored picture is still the last one played:
  // the start's picture stands until the decoder stores another.
  if (restingAtStart_) {
    if (record.pictureSerial() == restSerial_) {
      updatePlayerViewFrame();
      hold.unlock();
      std::memcpy(displayData_.get(), startPicture_.get(),
                  static_cast<size_t>(startWidth_) * static_cast<size_t>(startHeight_) * 3 / 2);
      show(startWidth_, startHeight_);
      return true;
    }
    restingAtStart_ = false;
  }
  const int w = record.picWith, h = record.picHeight;
  const uint8_t *y = record.pucDataY(), *u = record.pucDataU(), *v = record.pucDataV();
  if (requireAllPlanes && (!y || !u || !v)) return false;
  if (!requireAllPlanes && !record.hasVideoData.load()) return false;
  // A picture the buffer cannot hold would run past its planes.
  if (!ZQVideoPlayerRules::fitsDisplayBuffer(w, h) || !y || !u || !v) return false;
  updatePlayerViewFrame();
  const size_t luma = static_cast<size_t>(w) * static_cast<size_t>(h);
  std::memcpy(displayData_.get(), y, luma);
  std::memcpy(displayData_.get() + luma, u, luma / 4);
  std::memcpy(displayData_.get() + luma * 5 / 4, v, luma / 4);
  hold.unlock();
  if (!startPicture_ && record.hasVideoData.load()) {
    startPicture_.reset(new uint8_t[luma * 3 / 2]);
    std::memcpy(startPicture_.get(), displayData_.get(), luma * 3 / 2);
    startWidth_ = w;
    startHeight_ = h;
  }
  show(w, h);
  return true;
}

bool ZQVideoPicturePanel::restAtStart() {
  ZQMp4Model *model = host_.mp4Model();
  if (!model || !displayData_ || !startPicture_) return false;
  restSerial_ = model->PlayData()->pictureSerial();
  restingAtStart_ = true;
  return draw(true);
}

void ZQVideoPicturePanel::show(int w, int h) {
  displayedWidth_ = w;
  displayedHeight_ = h;
  ++drawCount_;
  // The view is sized to the picture's shape (pictureFrame, with the same
  // "_hnvr" rule): the letterbox then leaves no bars.
  const size_t luma = static_cast<size_t>(w) * static_cast<size_t>(h);
  const bool hnvrRecording = host_.fileName().find("_hnvr") != std::string::npos;
  playerView->displayPicture(displayData_.get(), luma * 3 / 2, w, h, false,
                             zqPaneSampleAspect(w, h, hnvrRecording));
}

void ZQVideoPicturePanel::updatePlayerViewFrame() {
  ZQMp4Model *model = host_.mp4Model();
  if (!model) return;
  const ZQPlayDataBean &record = *model->PlayData();
  const QSize s = host_.screenSize();
  const QRect g = playerView->geometry();
  const ZQPlayerRect r = ZQVideoPlayerRules::pictureFrame(
      record.picWith, record.picHeight, host_.fileName(), s.width(), s.height(),
      {double(g.x()), double(g.y()), double(g.width()), double(g.height())});
  // Placed once, centred on the mask: set first where the rule puts it and
  // then moved, the view went back and forth every picture, each time a
  // move and a repaint.
  QRect frame(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
              static_cast<int>(r.height));
  frame.moveCenter(mask->geometry().center());
  playerView->setGeometry(frame);
}

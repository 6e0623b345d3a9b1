#pragma once
// The recording player's picture: the black mask it is centred on, the
// picture view (drawn as the panes are: with GL, or on the CPU where the GL
// driver is a software one or GL cannot paint) and the copy of the
// decoder's latest picture into a display buffer made once, drawn from
// there; the first picture is kept to be shown again when play ends and
// the recording rests at its start. The decoding thread meets the panel only in the play-data
// record's lock, which the panel only ever tries. Main thread only.

#include <QSize>
#include <cstdint>
#include <memory>
#include <string>

class QWidget;
class ZQAirPlayerViewDelegate;
class ZQMp4Model;
class ZQPanePlayerView;

class ZQVideoPicturePanel {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The picture source, none before the screen's data.
    virtual ZQMp4Model *mp4Model() = 0;
    // The recording's file name: a "_hnvr" one is shown twice as wide.
    virtual std::string fileName() = 0;
    // The screen's width and height in points.
    virtual QSize screenSize() = 0;
  };

  // The mask and the view on `parent`; the view's zoom and drags go to
  // `delegate`.
  ZQVideoPicturePanel(Host &host, QWidget *parent, ZQAirPlayerViewDelegate *delegate);
  ~ZQVideoPicturePanel();
  ZQVideoPicturePanel(const ZQVideoPicturePanel &) = delete;
  ZQVideoPicturePanel &operator=(const ZQVideoPicturePanel &) = delete;

  // The latest stored picture drawn; false when the lock is busy, the
  // picture is larger than the display buffer, a plane is missing or, unless
  // all planes are asked for, no picture was stored yet.
  bool draw(bool requireAllPlanes);
  // The view sized to the picture's shape, centred on the mask.
  void updatePlayerViewFrame();
  // Back at the start after the end of play: the recording's first picture
  // drawn (the first one this panel drew), and drawn again by every draw
  // until the decoder stores a picture after this call, so that the time
  // shown at the start and the picture agree. False before a first picture.
  bool restAtStart();
  bool restingAtStart() const { return restingAtStart_; }

  QWidget *mask = nullptr;
  ZQPanePlayerView *playerView = nullptr;

  // The display buffer and the size last drawn from it.
  const uint8_t *displayData() const { return displayData_.get(); }
  int displayedWidth() const { return displayedWidth_; }
  int displayedHeight() const { return displayedHeight_; }
  int drawCount() const { return drawCount_; }

 private:
  // The display buffer's picture of w×h shown.
  void show(int w, int h);

  Host &host_;
  std::unique_ptr<uint8_t[]> displayData_;
  int displayedWidth_ = 0, displayedHeight_ = 0, drawCount_ = 0;
  // The first picture drawn, kept for the rest at the start.
  std::unique_ptr<uint8_t[]> startPicture_;
  int startWidth_ = 0, startHeight_ = 0;
  bool restingAtStart_ = false;
  uint64_t restSerial_ = 0;  // the record's picture when the rest began
};

#pragma once
// The picture a pane holds between the decode threads that write it and the
// drawing side that reads it: three I420 planes allocated once at their
// largest size and reused, the picture's size, the hand-over of a
// hardware-decoded picture, and the fisheye bowl's parameters. The live pane
// record and the playback pane records are built on it. A live pane whose
// CPU view asks for its pictures at the size it draws them may keep a
// picture only so, scaled from the decoder's planes (`storeScaled`), the
// planes then keeping an older one.
//
// Writers take `lock` only by a try and drop a picture that finds it busy;
// `hardLock` is a hand-over token: held from the moment a hardware picture is
// stored in `pixelBufferRef` until the drawing side has converted it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/foundation/flag_lock.h"
#include "platform/foundation/yuv_color.h"

struct SwsContext;
struct VtPixelBuffer;
struct ZQStridedPicture;

// A pane's picture at the size its CPU view draws it, I420 in one buffer as
// that view scales into: Y rows `stride(width)` bytes apart over
// `rows(height)` rows, then U and V at half of each, then `kPadding` bytes
// the view's conversion may read past the last plane.
struct ZQPaneScaledPicture {
  static constexpr std::size_t kPadding = 64;
  static int32_t stride(int32_t width) { return (width + 15) & ~15; }
  static int32_t rows(int32_t height) { return (height + 1) & ~1; }
  static std::size_t bytesFor(int32_t width, int32_t height);
  // Where the planes of a `width` x `height` picture lie in `bytes` laid
  // out so, with their strides.
  struct Planes {
    uint8_t *plane[3] = {};
    int stride[3] = {};
  };
  static Planes planesIn(uint8_t *bytes, int32_t width, int32_t height);

  // The size drawn, and the size of the picture it was scaled from.
  int32_t width = 0, height = 0;
  int32_t sourceWidth = 0, sourceHeight = 0;
  std::vector<uint8_t> bytes;
  // Whether it holds a picture not yet taken: the pane's latest while the
  // planes do not hold it.
  bool fresh = false;
};

class ZQPanePicture;

// What may put a pane's new picture on the screen from the thread that
// stored it, with no work on the main thread (app/panes/screens'
// ZQPaneDirectDraw).
class ZQPaneDirectSink {
 public:
  virtual ~ZQPaneDirectSink() = default;
  // Under the pane's lock, on the thread that stored the picture: true
  // where the picture was put on the screen.
  virtual bool present(ZQPanePicture &pane) = 0;
};

// The bowl picture's parameters of one pane.
struct tagFishEyeBowlParam {
  int32_t centerX = 0;
  int32_t centerY = 0;
  int32_t radius = 0;
  int32_t width = 0;  // side of the square bowl picture
  bool bFullFlag = false;
  int32_t pictureWidth = 0;  // 0 forces a new computation
  int32_t pictureHeigth = 0;
};

class ZQPanePicture {
 public:
  static constexpr std::size_t kPlaneYBytes = 0xC00000;   // 12,582,912
  static constexpr std::size_t kPlaneUVBytes = 0x300000;  // 3,145,728 each

  ZQPanePicture();
  virtual ~ZQPanePicture();
  ZQPanePicture(const ZQPanePicture &) = delete;
  ZQPanePicture &operator=(const ZQPanePicture &) = delete;

  // The planes, allocated on first use (black while the app-wide fisheye
  // mode is on, else unfilled).
  uint8_t *pucDataY();
  uint8_t *pucDataU();
  uint8_t *pucDataV();
  // Under `lock`: frees the planes; then releases a waiting pixel buffer
  // and its hand-over token.
  void freeYUVBuff();
  // Fills existing planes black; allocates nothing.
  void setYUVDataBackground();
  // Under `lock`: YES while any plane is allocated.
  bool planesAllocated();
  // The picture now in the planes, as one number unique across all panes:
  // every writer of the planes moves it on, so a drawing side that has
  // drawn this number has nothing new to copy. 0 never names a picture.
  uint64_t pictureSerial() const { return pictureSerial_.load(); }
  // A new picture in the planes.
  void pictureChanged();
  // Whether the planes hold the latest picture: not where it was kept only
  // scaled (`storeScaled`).
  bool planesHoldPicture() const { return planesHoldPicture_.load(); }

  // Under `lock`: the size the pane's CPU view draws its pictures at, asked
  // where the view would take them scaled to it rather than in the planes;
  // 0 x 0 (the start) asks for the planes.
  void askScaledSize(int32_t width, int32_t height);
  // Under `lock`: whether a size is asked.
  bool scaledSizeAsked() const { return askedWidth_ > 0; }
  // Under `lock`: a decoded picture scaled (libswscale, bilinear, in YUV,
  // as the CPU view scales) straight into `scaled` at the size asked, in
  // place of its copy into the planes, which keep an older picture. False,
  // nothing changed, where no size is asked, it is the picture's own, a
  // side is odd or the scaler cannot be made.
  bool storeScaled(const ZQStridedPicture &picture);
  // Under `lock`: the picture kept scaled (`fresh` while it is the latest).
  ZQPaneScaledPicture &scaledPicture() { return scaled_; }

  // Under `lock`: where the pane's new pictures may be put on the screen
  // straight; none (the start) leaves them to the drawing's tick.
  void setDirectSink(std::shared_ptr<ZQPaneDirectSink> sink) { directSink_ = std::move(sink); }
  // Under `lock`, on the thread that stored a picture: true where the sink
  // put it on the screen.
  bool presentDirect();
  // Pictures put on the screen so (any thread).
  uint64_t directPresented() const { return directPresented_.load(); }
  // The picture last put so (its pictureSerial); 0 before the first.
  uint64_t directPresentedSerial() const { return directSerial_.load(); }
  // Whether a picture put straight rings the drawing all the same: once a
  // second, so that what the drawing keeps of a playing pane (its health,
  // its counts) moves on.
  bool directBellDue();

  std::mutex lock;  // the planes and picWith, picHeight, picColor, hasFrameData
  platform::FlagLock hardLock;
  std::atomic<int32_t> dwDataType{0};  // 0 planes, 2 pixel buffer
  std::atomic<VtPixelBuffer *> pixelBufferRef{nullptr};
  int32_t picWith = 0;
  int32_t picHeight = 0;
  // The range and matrix the decoder found in the stream; what it did not
  // say the views decide by the picture's height.
  platform::YuvColor picColor;
  std::atomic<bool> hasFrameData{false};
  std::atomic<bool> isFishEyeBowl{false};
  std::atomic<int32_t> fishEyeDataCount{0};
  tagFishEyeBowlParam fisheyeBowlParam;

 protected:
  // `freeYUVBuff` for a caller that holds `lock` (or knows no writer runs).
  void freeYUVBuffHoldingLock();

 private:
  void resetPlanes();
  void releaseWaitingPixelBuffer();
  uint8_t *plane(std::unique_ptr<uint8_t[]> &slot, std::size_t bytes, uint8_t black);
  std::unique_ptr<uint8_t[]> y_, u_, v_;
  std::atomic<uint64_t> pictureSerial_;
  std::atomic<bool> planesHoldPicture_{true};
  // What the view asked, and the scaler from the decoder's size to it.
  int32_t askedWidth_ = 0, askedHeight_ = 0;
  ZQPaneScaledPicture scaled_;
  std::shared_ptr<ZQPaneDirectSink> directSink_;
  std::atomic<uint64_t> directPresented_{0};
  std::atomic<uint64_t> directSerial_{0};
  std::atomic<int64_t> directBellAt_{0};
  SwsContext *scaler_ = nullptr;
  int32_t scalerFrom_[2] = {}, scalerTo_[2] = {};
};

// A decoded picture as a decoder hands it over: three planes and their line
// sizes (bytes from one row to the next), nothing of it trusted yet.
struct ZQStridedPicture {
  int64_t width = 0, height = 0;
  const uint8_t *plane[3] = {};
  int64_t lineSize[3] = {};

  // Sizes in 64 bits: positive, and a Y plane of at most kPlaneYBytes (the
  // chroma planes then take at most a quarter each).
  static bool sizeFitsPanePlanes(int64_t width, int64_t height);
  // The size fits, and the planes and line sizes hold every row copied
  // (chroma only from two rows on).
  bool fitsPanePlanes() const;
  // Packed I420: Y rows of the width, then U and V rows of half the width.
  void copyPacked(uint8_t *y, uint8_t *u, uint8_t *v) const;

  // A decoder's picture record: its first three planes and their line
  // sizes, in whatever types that decoder holds them.
  template <class Plane, std::size_t Planes, class Line, std::size_t Lines>
  static ZQStridedPicture of(int64_t width, int64_t height, const Plane (&planes)[Planes],
                             const Line (&lines)[Lines]) {
    static_assert(Planes >= 3 && Lines >= 3, "an I420 picture has three planes");
    ZQStridedPicture s;
    s.width = width;
    s.height = height;
    for (int i = 0; i < 3; ++i) {
      s.plane[i] = planes[i];
      s.lineSize[i] = static_cast<int64_t>(lines[i]);
    }
    return s;
  }
};

// The app-wide fisheye display flag of the live and playback screens.
bool zqFishEyeModeActive();
void zqSetFishEyeModeActive(bool active);

#pragma once
// The fisheye bowl without GL: a square fisheye picture laid orthographically
// onto the inside of a unit hemisphere around +y and seen through a camera
// the user tilts (vertical drag), turns (horizontal drag) and zooms (pinch).
// `OpenGLView20` owns one, uploads the mesh and the matrices it computes and
// calls its gesture steps, its 48 Hz tick and its animation steps.
//
// Everything runs on the main thread. The two end-of-gesture animations are
// main-loop timer steps: the view's timer calls `step()` until it returns
// false, each step changing the state and then asking for its draw, so a
// draw never sees a half-made step. `finishAnimation()` runs the rest at
// once (tests, and a view that goes away).
//
// "Draw" in the steps means the draw handler the view installs (it repaints
// with the state as it is then); without one nothing is drawn.

#include <array>
#include <cstdint>
#include <functional>

// 4 × 4 float matrix, column-major (m[column * 4 + row]) as GL takes it.
struct ZQBowlMatrix {
  std::array<float, 16> m{};

  static ZQBowlMatrix identity();
  // Right-handed rotations by `degrees` about x, y and z.
  static ZQBowlMatrix rotationX(float degrees);
  static ZQBowlMatrix rotationY(float degrees);
  static ZQBowlMatrix rotationZ(float degrees);
  static ZQBowlMatrix translation(float x, float y, float z);
  static ZQBowlMatrix scale(float e);
  static ZQBowlMatrix orthographic(float left, float right, float bottom, float top, float nearZ,
                                   float farZ);

  float at(int row, int column) const { return m[column * 4 + row]; }
  // this · o: o applies to a vertex first.
  ZQBowlMatrix operator*(const ZQBowlMatrix &o) const;
  // this · (x, y, z, w).
  std::array<float, 4> apply(float x, float y, float z, float w = 1.f) const;
};

struct ZQBowlPoint {
  double x = 0, y = 0;
  bool operator==(const ZQBowlPoint &o) const { return x == o.x && y == o.y; }
  bool operator!=(const ZQBowlPoint &o) const { return !(*this == o); }
};

// The hemisphere: five patches of 41 × 41 vertices (x, y, z, row by row),
// and the quads of a patch listed row by row and column by column. Computed
// once for the process and never changed.
struct ZQFishEyeBowlMesh {
  static constexpr int kSide = 41;
  static constexpr int kVertexCount = kSide * kSide;
  static constexpr int kPatchFloats = kVertexCount * 3;  // 20,172 bytes
  static constexpr int kIndexCount = 9600;
  static constexpr int kHalfIndexCount = 4800;
  enum Patch { kPole = 0, kSide1 = 1, kSide2 = 2, kSide3 = 3, kSide4 = 4, kPatchCount = 5 };

  std::array<std::array<float, kPatchFloats>, kPatchCount> patches{};
  std::array<uint32_t, kIndexCount> rowList{};
  std::array<uint32_t, kIndexCount> columnList{};

  static const ZQFishEyeBowlMesh &shared();
};

// One draw of the bowl: re-fill the array buffer with `patch`, load `face`
// as face_matrix, bind the row or the column list and draw `count` 32-bit
// indices from `firstIndex`. `drawOrder()` gives the five in order.
struct ZQBowlPatchDraw {
  int patch = 0;
  ZQBowlMatrix face;
  bool columnList = false;
  int firstIndex = 0;
  int count = 0;
};

// A GL view port in pixels.
struct ZQBowlViewPort {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ZQBowlViewPort &o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

// The view's bowl state, under the view's names.
struct ZQFishEyeBowlState {
  float moveLength = 0;  // tilt progress 0..85
  float viewAngleX = 0;  // camera tilt in the view matrix (up to 90 in animations)
  float pointZ = 0;      // camera depth offset (0 or negative)
  float bowlScale = 0;   // 0 before the first reset or tilt: no zoom
  float posAngleX = 90;
  float posAngleY = -90;
  ZQBowlPoint oldPoint;  // (0, 0): none
  bool turnLeft = false;
  bool isAutoRotateBowl = false;
  bool isManualBig = false;
  bool isDragBottom = false;
  bool isStopAutoSmallOrBig = false;
  bool isEndAutoBig = true;
  float viewPortX = 0, viewPortY = 0, viewPortWidth = 0, viewPortHeight = 0;  // points
  float whScale = 0;
  float tempScale = 0, tempMoveLength = 0;
};

class ZQFishEyeBowlModel {
 public:
  using Completion = std::function<void(float bowlScale)>;

  // The begin marker of a pan.
  static constexpr double kPanBeginMarker = 100000;
  // A pan shorter than this and wider than kFlickMinWidth starts the
  // automatic turn.
  static constexpr double kFlickMaxSeconds = 0.3;
  static constexpr double kFlickMinWidth = 48;

  ZQFishEyeBowlModel();

  // Draw handler (may be empty).
  void setDrawHandler(std::function<void()> draw) { draw_ = std::move(draw); }
  // The view's bounds in points; the zoom and the view port follow them.
  void setBoundsSize(double width, double height);

  // Set-up of the bowl (the view switched to the bowl model): flags, view
  // port and matrices to their set-up values; pointZ, viewAngleX, bowlScale
  // and turnLeft are kept. `leaveBowl()`: the view is flat again (a running
  // animation is dropped without its completion).
  void setUp();
  void leaveBowl();
  bool isBowlModel() const { return bowl_; }

  // The matrices the bowl shader takes, and the five patch draws.
  const ZQBowlMatrix &posMatrix() const { return posMatrix_; }
  const ZQBowlMatrix &viewMatrix() const { return viewMatrix_; }
  const ZQBowlMatrix &orthMatrix() const { return orthMatrix_; }
  static const ZQBowlMatrix &faceMatrix();  // the base: identity
  // orth · view · pos, the product the vertex shader forms before `face`.
  ZQBowlMatrix modelViewProjection() const;
  static const std::array<ZQBowlPatchDraw, 5> &drawOrder();

  // The view port of a draw, in pixels for `viewScale` (device pixels per
  // point, truncated): the centred square of the shorter side until a zoom
  // sets one; a change of the view's shape re-runs the zoom first.
  ZQBowlViewPort renderViewPort(int viewScale);

  // Gestures, under the view's names. Points in the view's points.
  float dragViewWithPoint(ZQBowlPoint p, bool isStopAutoChange);
  void dragViewEnd(Completion completion);
  void bigWithScale(float s);
  float smallWithScale(float s);
  void smallViewEnd(Completion completion);
  void scaleBowlViewWithScale(float s);
  // One 48 Hz tick of the automatic turn.
  void autoRotateBowl();
  void resumeOriginalBowl();
  void resumeOriginalBowlExceptPosY();

  // A pan on the bowl as the zoomable view hands it on: the begin marker
  // (time taken on the foundation's Clock), the steps, and at its end the
  // flick decision (`isAutoRotateBowl`) and `dragViewEnd`.
  void panBegan(ZQBowlPoint p);
  float panMoved(ZQBowlPoint p);
  void panEnded(ZQBowlPoint p, Completion completion);
  static bool isFlick(double seconds, double horizontalDistance);

  // The running animation, if any. `step()` performs one step (change and
  // draw); false when the animation has ended (its completion called).
  bool isAnimating() const { return animation_ != Animation::None; }
  bool step();
  void finishAnimation();

  const ZQFishEyeBowlState &state() const { return s_; }
  void setAutoRotateBowl(bool on) { s_.isAutoRotateBowl = on; }
  // Tests: reach a state directly.
  ZQFishEyeBowlState &stateForTests() { return s_; }

 private:
  enum class Animation { None, DragEnd, PinchEnd };

  void draw();
  void setView(float angle, float t);
  void turn(float d);
  void recordDrag(ZQBowlPoint p, float dx);
  bool stepDragEnd();
  bool stepPinchEnd();
  void endAnimation();

  ZQFishEyeBowlState s_;
  ZQBowlMatrix posMatrix_, viewMatrix_, orthMatrix_;
  std::function<void()> draw_;
  double width_ = 0, height_ = 0;
  bool bowl_ = false;

  Animation animation_ = Animation::None;
  Completion completion_;
  int dragEndStep_ = 0;
  float dragEndStartLength_ = 0;

  ZQBowlPoint panStart_;
  double panStartTime_ = 0;
};

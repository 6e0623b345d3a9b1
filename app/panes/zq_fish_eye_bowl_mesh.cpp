// The bowl's geometry: plain 4 × 4 matrices and the hemisphere mesh. The
// pole patch is the cube face y = 0.5 pushed onto the unit sphere; the four
// side patches are the upper parts of the side faces, cut by a rim that is
// an exact circle a little above the equator, so that the picture's whole
// inscribed circle lands on the bowl.

#include "app/panes/zq_fish_eye_bowl_model.h"

#include <cmath>

namespace {

constexpr float kZqBowlRadiansPerDegree = static_cast<float>(M_PI / 180.0);
// The rim: its height and radius on the unit sphere, and its angle step.
constexpr float kZqBowlRimHeight = 0.08371579f;
constexpr double kZqBowlRimRadius = 0.8629853708508005 / 0.8660254037844386;
constexpr double kZqBowlRimPi = 3.14159;
// The side patches' rows run from the top edge of a side face down to the
// last row above the rim.
constexpr double kZqBowlSideStep = 0.0225;

void zqBowlSetVertex(std::array<float, ZQFishEyeBowlMesh::kPatchFloats> &patch, int row, int col,
                     double x, double y, double z) {
  const int at = (row * ZQFishEyeBowlMesh::kSide + col) * 3;
  patch[at] = static_cast<float>(x);
  patch[at + 1] = static_cast<float>(y);
  patch[at + 2] = static_cast<float>(z);
}

void zqBowlSetNormalised(std::array<float, ZQFishEyeBowlMesh::kPatchFloats> &patch, int row,
                         int col, double x, double y, double z) {
  const double length = std::sqrt(x * x + y * y + z * z);
  zqBowlSetVertex(patch, row, col, x / length, y / length, z / length);
}

// Spreads the rim points over a quarter circle: k = 0 gives -45°, 20 gives 0° and 40 gives 45°, so
// four sides close the ring.
double zqBowlRimAngle(int k) { return 2.25 * (k - 20) * kZqBowlRimPi / 180.0; }

void zqBowlBuildPatches(ZQFishEyeBowlMesh &mesh) {
  constexpr int n = ZQFishEyeBowlMesh::kSide;
  auto &pole = mesh.patches[ZQFishEyeBowlMesh::kPole];
  auto &side1 = mesh.patches[ZQFishEyeBowlMesh::kSide1];
  auto &side2 = mesh.patches[ZQFishEyeBowlMesh::kSide2];
  auto &side3 = mesh.patches[ZQFishEyeBowlMesh::kSide3];
  auto &side4 = mesh.patches[ZQFishEyeBowlMesh::kSide4];
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const double u = -0.5 + j / 40.0;
      zqBowlSetNormalised(pole, i, j, u, 0.5, 0.5 - i / 40.0);
      if (i < 20) {
        // Row 19 has z = 0.5 - 0.0225 * 19 = 0.0725, which normalises to about 0.143 mid-row and
        // 0.102 at the ends, still above the rim's 0.0837.
        zqBowlSetNormalised(side1, i, j, u, 0.5, 0.5 - kZqBowlSideStep * i);
      } else if (i == 20) {
        const double a = zqBowlRimAngle(j);
        zqBowlSetVertex(side1, i, j, kZqBowlRimRadius * std::sin(a), kZqBowlRimRadius * std::cos(a),
                        kZqBowlRimHeight);
      }
      if (j < 20) {
        zqBowlSetNormalised(side3, i, j, -0.5 + kZqBowlSideStep * j, 0.5, 0.5 - i / 40.0);
      } else if (j == 20) {
        const double a = zqBowlRimAngle(i);
        // The sine is negated because z falls as i grows while the angle rises; otherwise the rim
        // would run against the columns beside it.
        zqBowlSetVertex(side3, i, j, -kZqBowlRimHeight, kZqBowlRimRadius * std::cos(a),
                        -kZqBowlRimRadius * std::sin(a));
      }
    }
  }
  // The mirrored halves: side 2 is side 1 upside down with z negated, side
  // 4 is side 3 left to right with x negated.
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const int to = (i * n + j) * 3;
      // Row 0 of side 1 lands in row 40 and the rim stays in row 20. Reversing the rows and
      // negating z each flip the triangle winding, so together they preserve it.
      const int from2 = ((n - 1 - i) * n + j) * 3;
      side2[to] = side1[from2];
      side2[to + 1] = side1[from2 + 1];
      side2[to + 2] = -side1[from2 + 2];
      const int from4 = (i * n + (n - 1 - j)) * 3;
      side4[to] = -side3[from4];
      side4[to + 1] = side3[from4 + 1];
      side4[to + 2] = side3[from4 + 2];
    }
  }
}

void zqBowlPutQuad(std::array<uint32_t, ZQFishEyeBowlMesh::kIndexCount> &list, int &at, int r,
                   int q) {
  const uint32_t a = static_cast<uint32_t>(ZQFishEyeBowlMesh::kSide * r + q);
  // Two triangles of equal winding: cell (0, 0) gives 0, 1, 41 and 1, 42, 41.
  const uint32_t quad[6] = {a, a + 1, a + 41, a + 1, a + 42, a + 41};
  for (uint32_t v : quad) list[at++] = v;
}

ZQFishEyeBowlMesh zqBowlBuildMesh() {
  ZQFishEyeBowlMesh mesh;
  zqBowlBuildPatches(mesh);
  int rowAt = 0, columnAt = 0;
  for (int outer = 0; outer < 40; ++outer) {
    for (int inner = 0; inner < 40; ++inner) {
      // Both lists hold the same 1600 quads (9600 indices) in different order. The first half of
      // rowList covers the cells of rows 0 to 19, that of columnList those of columns 0 to 19, so
      // half a patch is one contiguous range.
      zqBowlPutQuad(mesh.rowList, rowAt, outer, inner);
      zqBowlPutQuad(mesh.columnList, columnAt, inner, outer);
    }
  }
  return mesh;
}

}  // namespace

ZQBowlMatrix ZQBowlMatrix::identity() {
  ZQBowlMatrix r;
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.f;
  return r;
}

// Storage is column-major, element (row, col) at m[col * 4 + row]; a positive angle turns +y
// toward +z.
ZQBowlMatrix ZQBowlMatrix::rotationX(float degrees) {
  const float a = degrees * kZqBowlRadiansPerDegree, c = std::cos(a), s = std::sin(a);
  ZQBowlMatrix r = identity();
  r.m[1 * 4 + 1] = c;
  r.m[1 * 4 + 2] = s;
  r.m[2 * 4 + 1] = -s;
  r.m[2 * 4 + 2] = c;
  return r;
}

ZQBowlMatrix ZQBowlMatrix::rotationY(float degrees) {
  const float a = degrees * kZqBowlRadiansPerDegree, c = std::cos(a), s = std::sin(a);
  ZQBowlMatrix r = identity();
  r.m[0 * 4 + 0] = c;
  r.m[0 * 4 + 2] = -s;
  r.m[2 * 4 + 0] = s;
  r.m[2 * 4 + 2] = c;
  return r;
}

ZQBowlMatrix ZQBowlMatrix::rotationZ(float degrees) {
  const float a = degrees * kZqBowlRadiansPerDegree, c = std::cos(a), s = std::sin(a);
  ZQBowlMatrix r = identity();
  r.m[0 * 4 + 0] = c;
  r.m[0 * 4 + 1] = s;
  r.m[1 * 4 + 0] = -s;
  r.m[1 * 4 + 1] = c;
  return r;
}

ZQBowlMatrix ZQBowlMatrix::translation(float x, float y, float z) {
  ZQBowlMatrix r = identity();
  r.m[12] = x;
  r.m[13] = y;
  r.m[14] = z;
  return r;
}

ZQBowlMatrix ZQBowlMatrix::scale(float e) {
  ZQBowlMatrix r = identity();
  r.m[0] = r.m[5] = r.m[10] = e;
  return r;
}

// Maps z = -nearZ to -1 and z = -farZ to 1, so depth is measured down the negative z axis.
// Opposite bounds must differ, as their difference is a divisor.
ZQBowlMatrix ZQBowlMatrix::orthographic(float left, float right, float bottom, float top,
                                        float nearZ, float farZ) {
  ZQBowlMatrix r = identity();
  r.m[0] = 2.f / (right - left);
  r.m[5] = 2.f / (top - bottom);
  r.m[10] = -2.f / (farZ - nearZ);
  r.m[12] = -(right + left) / (right - left);
  r.m[13] = -(top + bottom) / (top - bottom);
  r.m[14] = -(farZ + nearZ) / (farZ - nearZ);
  return r;
}

// The right-hand matrix acts first: faceMatrix() * rotationX(-90) turns the patch before the face
// matrix applies.
ZQBowlMatrix ZQBowlMatrix::operator*(const ZQBowlMatrix &o) const {
  ZQBowlMatrix r;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, col);
      r.m[col * 4 + row] = sum;
    }
  }
  return r;
}

std::array<float, 4> ZQBowlMatrix::apply(float x, float y, float z, float w) const {
  const float v[4] = {x, y, z, w};
  std::array<float, 4> r{};
  for (int row = 0; row < 4; ++row) {
    for (int k = 0; k < 4; ++k) r[row] += at(row, k) * v[k];
  }
  return r;
}

const ZQFishEyeBowlMesh &ZQFishEyeBowlMesh::shared() {
  // Built on the first call, with concurrent first calls serialised by the language.
  static const ZQFishEyeBowlMesh mesh = zqBowlBuildMesh();
  return mesh;
}

const ZQBowlMatrix &ZQFishEyeBowlModel::faceMatrix() {
  static const ZQBowlMatrix base = ZQBowlMatrix::identity();
  return base;
}

const std::array<ZQBowlPatchDraw, 5> &ZQFishEyeBowlModel::drawOrder() {
  using M = ZQFishEyeBowlMesh;
  static const std::array<ZQBowlPatchDraw, 5> order = {{
      {M::kPole, faceMatrix(), false, 0, M::kIndexCount},
      {M::kSide1, faceMatrix() * ZQBowlMatrix::rotationX(-90), false, 0, M::kHalfIndexCount},
      {M::kSide2, faceMatrix() * ZQBowlMatrix::rotationX(90), false, M::kHalfIndexCount,
       M::kHalfIndexCount},
      {M::kSide4, faceMatrix() * ZQBowlMatrix::rotationZ(90), true, M::kHalfIndexCount,
       M::kHalfIndexCount},
      {M::kSide3, faceMatrix() * ZQBowlMatrix::rotationZ(-90), true, 0, M::kHalfIndexCount},
  }};
  return order;
}

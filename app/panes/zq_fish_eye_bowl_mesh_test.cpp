// The bowl's mesh and matrices: the hemisphere closes without seams and its
// rim is the picture's circle; the matrices of a few states put the pole
// and two rim points where they were worked out by hand.

#include <gtest/gtest.h>

#include <cmath>

#include "app/panes/zq_fish_eye_bowl_model.h"

namespace {

using BowlMesh = ZQFishEyeBowlMesh;

std::array<float, 3> bowlMeshVertex(int patch, int row, int col) {
  const auto &p = BowlMesh::shared().patches[patch];
  const int at = (row * BowlMesh::kSide + col) * 3;
  return {p[at], p[at + 1], p[at + 2]};
}

// The vertex as the shader sees it after the patch's face matrix.
std::array<float, 3> bowlMeshFaced(int patch, int row, int col) {
  for (const auto &d : ZQFishEyeBowlModel::drawOrder()) {
    if (d.patch != patch) continue;
    const auto v = bowlMeshVertex(patch, row, col);
    const auto r = d.face.apply(v[0], v[1], v[2]);
    return {r[0], r[1], r[2]};
  }
  ADD_FAILURE() << "patch " << patch << " not drawn";
  return {};
}

// Rows (or columns for sides 3 and 4) a patch's draw covers.
bool bowlMeshUsed(int patch, int row, int col) {
  switch (patch) {
    case BowlMesh::kSide1: return row <= 20;
    case BowlMesh::kSide2: return row >= 20;
    case BowlMesh::kSide3: return col <= 20;
    case BowlMesh::kSide4: return col >= 20;
    default: return true;
  }
}

void expectBowlNear(const std::array<float, 4> &got, float x, float y, float z) {
  EXPECT_NEAR(got[0], x, 1e-4);
  EXPECT_NEAR(got[1], y, 1e-4);
  EXPECT_NEAR(got[2], z, 1e-4);
  EXPECT_NEAR(got[3], 1, 1e-6);
}

}  // namespace

TEST(ZQFishEyeBowlMeshTest, UsedVerticesLieOnTheUnitSphereAndTheRestIsZero) {
  EXPECT_EQ(sizeof(BowlMesh::shared().patches[0]), 20172u);
  for (int patch = 0; patch < BowlMesh::kPatchCount; ++patch) {
    for (int row = 0; row < BowlMesh::kSide; ++row) {
      for (int col = 0; col < BowlMesh::kSide; ++col) {
        const auto v = bowlMeshVertex(patch, row, col);
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (bowlMeshUsed(patch, row, col)) {
          ASSERT_NEAR(length, 1, 1e-4) << patch << " " << row << " " << col;
          // After its face matrix every vertex is on or above the rim.
          ASSERT_GE(bowlMeshFaced(patch, row, col)[1], 0.08371579f - 1e-5f);
        } else {
          ASSERT_EQ(length, 0) << patch << " " << row << " " << col;
        }
      }
    }
  }
  const auto pole = bowlMeshVertex(BowlMesh::kPole, 20, 20);
  expectBowlNear({pole[0], pole[1], pole[2], 1}, 0, 1, 0);
}

TEST(ZQFishEyeBowlMeshTest, SidePatchesMeetThePoleAndEachOtherWithoutSeams) {
  for (int k = 0; k < BowlMesh::kSide; ++k) {
    struct Edge {
      int patch, row, col, poleRow, poleCol;
    };
    // Each side's top edge is one of the pole's four edges.
    const Edge edges[] = {{BowlMesh::kSide1, 0, k, 40, k},
                          {BowlMesh::kSide2, 40, k, 0, k},
                          {BowlMesh::kSide3, k, 0, k, 40},
                          {BowlMesh::kSide4, k, 40, k, 0}};
    for (const auto &e : edges) {
      const auto side = bowlMeshFaced(e.patch, e.row, e.col);
      const auto pole = bowlMeshFaced(BowlMesh::kPole, e.poleRow, e.poleCol);
      for (int c = 0; c < 3; ++c) ASSERT_NEAR(side[c], pole[c], 1e-5) << e.patch << " " << k;
    }
  }
  // The rim is one circle: the four rims' ends meet at the corners.
  const auto a = bowlMeshFaced(BowlMesh::kSide1, 20, 0);
  const auto b = bowlMeshFaced(BowlMesh::kSide4, 40, 20);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], 1e-4);
}

TEST(ZQFishEyeBowlMeshTest, ElementListsTakeQuadsByRowsAndByColumns) {
  const auto &mesh = BowlMesh::shared();
  const uint32_t first[6] = {0, 1, 41, 1, 42, 41};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(mesh.rowList[i], first[i]);
    EXPECT_EQ(mesh.columnList[i], first[i]);
  }
  // Second quad: next column in the row list, next row in the column list.
  EXPECT_EQ(mesh.rowList[6], 1u);
  EXPECT_EQ(mesh.columnList[6], 41u);
  // The second half starts at quad row (column) 20.
  EXPECT_EQ(mesh.rowList[4800], 20u * 41u);
  EXPECT_EQ(mesh.columnList[4800], 20u);
  EXPECT_EQ(mesh.rowList[9599], 39u * 41u + 39u + 41u);
  EXPECT_EQ(mesh.columnList[9599], 39u * 41u + 39u + 41u);

  int total = 0;
  for (const auto &d : ZQFishEyeBowlModel::drawOrder()) total += d.count;
  EXPECT_EQ(total, 28800);
}

TEST(ZQFishEyeBowlMeshTest, TextureCoordinatesPutThePictureCentreAtThePole) {
  // tex = (z / 2 + 0.5, x / 2 + 0.5) of the faced vertex.
  const auto pole = bowlMeshFaced(BowlMesh::kPole, 20, 20);
  EXPECT_NEAR(pole[2] / 2 + 0.5f, 0.5f, 1e-6);
  EXPECT_NEAR(pole[0] / 2 + 0.5f, 0.5f, 1e-6);
  // The middle of a rim is at the picture's inscribed circle, almost.
  const auto rim = bowlMeshFaced(BowlMesh::kSide1, 20, 20);
  const float radius = std::hypot(rim[0], rim[2]);
  EXPECT_NEAR(radius, std::sqrt(1 - 0.08371579f * 0.08371579f), 1e-5);
}

// Hand-worked: the pole (0, 1, 0) and the rim points (1, 0, 0), (0, 0, 1)
// through orth · V(a, t) · Rx(90) · Ry(-90) · S(e).
TEST(ZQFishEyeBowlMeshTest, MatricesOfRestFullTiltAndZoom) {
  ZQFishEyeBowlModel bowl;
  bowl.setBoundsSize(300, 300);
  bowl.setUp();
  auto mvp = bowl.modelViewProjection();
  expectBowlNear(mvp.apply(0, 1, 0), 0, 0, -0.5f);
  expectBowlNear(mvp.apply(1, 0, 0), 0, -1, -2.f / 3);
  expectBowlNear(mvp.apply(0, 0, 1), 1, 0, -2.f / 3);

  // Full tilt by drags: 17 steps of 5 (10 points, divided by the scale,
  // limited to 5).
  bowl.dragViewWithPoint({10, 10}, true);
  for (int i = 1; i <= 17; ++i) bowl.dragViewWithPoint({10, 10.0 + 10 * i}, true);
  ASSERT_EQ(bowl.state().moveLength, 85);
  mvp = bowl.modelViewProjection();
  expectBowlNear(mvp.apply(0, 1, 0), 0, -1.4540077f, -0.9633414f);
  expectBowlNear(mvp.apply(1, 0, 0), 0, -0.2419558f, -1.2040860f);
  expectBowlNear(mvp.apply(0, 0, 1), 4.f / 3, -0.1257481f, -0.9827094f);

  // Back to rest, then a pinch to 2: only the bowl's scale changes.
  bowl.resumeOriginalBowl();
  bowl.bigWithScale(2);
  mvp = bowl.modelViewProjection();
  expectBowlNear(mvp.apply(0, 1, 0), 0, 0, -1.f / 3);
  expectBowlNear(mvp.apply(1, 0, 0), 0, -2, -2.f / 3);
  expectBowlNear(mvp.apply(0, 0, 1), 2, 0, -2.f / 3);
}

TEST(ZQFishEyeBowlMeshTest, HalfTiltMatrix) {
  ZQFishEyeBowlModel bowl;
  bowl.setBoundsSize(300, 300);
  bowl.setUp();
  bowl.dragViewWithPoint({10, 10}, true);
  for (int i = 1; i <= 8; ++i) bowl.dragViewWithPoint({10, 10.0 + 10 * i}, true);
  ASSERT_EQ(bowl.state().moveLength, 40);
  const auto mvp = bowl.modelViewProjection();
  expectBowlNear(mvp.apply(0, 1, 0), 0, -1.4164514f, -0.6171565f);
  expectBowlNear(mvp.apply(1, 0, 0), 0, -1.5590426f, -0.8887941f);
  expectBowlNear(mvp.apply(0, 0, 1), 1.1568627f, -0.6728343f, -0.7648579f);
}

// The bowl half of the pane renderer: the hemisphere's buffers, and its draw
// from the mesh, matrices and view port of the headless bowl model.
#include <QOpenGLShaderProgram>
#include <cstdint>

#include "app/panes/screens/open_gl_view20.h"

// Runs after the program is linked. A missing position attribute gives -1, which renders() takes
// as nothing to draw.
void OpenGLView20::setUpBowlLocked() {
  const ZQFishEyeBowlMesh &mesh = ZQFishEyeBowlMesh::shared();
  QOpenGLShaderProgram *program = program_.program();
  bowlPosition_ = program->attributeLocation("position");
  bowlFaceMatrix_ = program->uniformLocation("face_matrix");
  bowlPosMatrix_ = program->uniformLocation("pos_matrix");
  bowlViewMatrix_ = program->uniformLocation("view_matrix");
  bowlOrthMatrix_ = program->uniformLocation("orth_matrix");
  glGenBuffers(1, &bowlVertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, bowlVertexBuffer_);
  // Sized and filled with the first patch only; renders() loads each patch into this same buffer
  // in turn, while the two index lists are never rewritten.
  glBufferData(GL_ARRAY_BUFFER, sizeof mesh.patches[0], mesh.patches[0].data(), GL_DYNAMIC_DRAW);
  glGenBuffers(2, bowlElementBuffers_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, bowlElementBuffers_[0]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof mesh.rowList, mesh.rowList.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, bowlElementBuffers_[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof mesh.columnList, mesh.columnList.data(),
               GL_STATIC_DRAW);
  // Unbound again, since a pointer to client memory would be read as an offset into whichever
  // buffer is still bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glClearDepthf(1.0f);
  glEnable(GL_DEPTH_TEST);
  // Equal depth passes, so where patches meet at the same depth the later one is drawn.
  glDepthFunc(GL_LEQUAL);
  glLineWidth(1.0f);
  // The bowl model gets the current size before its set-up, in points as from resizeGL().
  bowl_.setBoundsSize(width(), height());
  bowl_.setUp();
}

// Can be called repeatedly or with no bowl set up: names of 0 are skipped and deleted ones go back
// to 0. The two index buffers are made together, so testing the first covers both.
void OpenGLView20::releaseBowlLocked() {
  if (bowlVertexBuffer_ != 0) glDeleteBuffers(1, &bowlVertexBuffer_);
  if (bowlElementBuffers_[0] != 0) glDeleteBuffers(2, bowlElementBuffers_);
  bowlVertexBuffer_ = 0;
  bowlElementBuffers_[0] = bowlElementBuffers_[1] = 0;
  bowlPosition_ = -1;
}

void OpenGLView20::renders() {
  // Uses the pixel scale that paintGL() has just stored.
  const ZQBowlViewPort port = bowl_.renderViewPort(viewScale_);
  glViewport(port.x, port.y, port.width, port.height);
  // The bowl's square view port keeps it round; in a pane that keeps its
  // pictures' shape, what lies around it is the pane's bars.
  if (keepsAspect_ && !cleared_)
    glClearColor(static_cast<float>(barColour_.redF()), static_cast<float>(barColour_.greenF()),
                 static_cast<float>(barColour_.blueF()), 1.0f);
  else
    glClearColor(clearColour_[0], clearColour_[1], clearColour_[2], 1.0f);
  // Covers the whole frame buffer, not just the square view port, so it also paints the bars.
  // Depth has to go too, or the previous frame's values would hide parts of this one.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (cleared_ || !program_.ready() || !program_.hasPicture() || bowlPosition_ < 0) return;
  program_.bind();
  // The matrices go in column by column; GL ES 2.0 accepts no transposing here.
  glUniformMatrix4fv(bowlPosMatrix_, 1, GL_FALSE, bowl_.posMatrix().m.data());
  glUniformMatrix4fv(bowlViewMatrix_, 1, GL_FALSE, bowl_.viewMatrix().m.data());
  glUniformMatrix4fv(bowlOrthMatrix_, 1, GL_FALSE, bowl_.orthMatrix().m.data());
  const ZQFishEyeBowlMesh &mesh = ZQFishEyeBowlMesh::shared();
  const auto position = static_cast<GLuint>(bowlPosition_);
  glBindBuffer(GL_ARRAY_BUFFER, bowlVertexBuffer_);
  // The attribute keeps pointing at the buffer, not at its contents, so it is set once and stays
  // good while the loop refills the buffer.
  glVertexAttribPointer(position, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glEnableVertexAttribArray(position);
  for (const ZQBowlPatchDraw &d : ZQFishEyeBowlModel::drawOrder()) {
    glBufferData(GL_ARRAY_BUFFER, sizeof mesh.patches[d.patch], mesh.patches[d.patch].data(),
                 GL_DYNAMIC_DRAW);
    glUniformMatrix4fv(bowlFaceMatrix_, 1, GL_FALSE, d.face.m.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, bowlElementBuffers_[d.columnList ? 1 : 0]);
    // The last argument is a byte offset into the bound index buffer. Indices are 4 bytes each, so
    // a first index of 300 starts at byte 1200.
    glDrawElements(GL_TRIANGLES, d.count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void *>(static_cast<uintptr_t>(d.firstIndex) * 4));
  }
  glDisableVertexAttribArray(position);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

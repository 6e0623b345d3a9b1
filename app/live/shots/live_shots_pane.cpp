// The pane view's shots: grids of 1, 4, 9 and 16 playing panes
// ("live.panes_N") and one pane in each of its states ("live.pane_*").
// Pictures are ffmpeg's test pattern put into the panes' records as the
// stream callbacks would, drawn by the tick the owner screen runs.
#include <QGridLayout>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/live/shots/live_shots.h"
#include "app/panes/screens/open_gl_view20.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/panes/zq_live_pane_test_support.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"

namespace {

// Builds pages of live pane cells holding test pictures, either a square grid of playing panes or
// one pane put into a chosen state. Both builders prepare a record first, bind it to its cell with
// cellSetDelegate(), and then adjust the cell's covers and labels by hand. Both end in
// paneShotDraw(), which shows the page, waits for the renderers and draws the pictures. That order
// matters: a picture has to be in the record before the draw, and a renderer has to be set up
// before it can take one.
constexpr int kPaneShotWidth = 720;
constexpr int kPaneShotHeight = 405;
constexpr int kPanePictureWidth = 640;
constexpr int kPanePictureHeight = 360;

// Shows the page, waits for the renderers' set-up, then draws each pane's
// picture as the owner's tick would.
void paneShotDraw(QWidget *page, const std::vector<ZQLiveCollectionViewCell *> &cells) {
  // Showing comes first because an OpenGL widget is not initialised until it is shown; waiting on
  // a hidden page would only run out the time limit.
  page->show();
  platform::ui::pumpUntil(
      [&] {
        for (auto *cell : cells) {
          // A cell without a renderer counts as ready, so it cannot hold up the page. One renderer
          // that exists but is not yet valid keeps the whole wait going.
          OpenGLView20 *gl = cell->playerView->renderer();
          if (gl && !gl->isValid()) return false;
        }
        return true;
      },
      10.0);
  // The work is done in the loop condition: drawing stops at the first success and after three
  // refusals, so a pane with nothing to draw cannot loop forever. The result of the wait above is
  // not consulted, so drawing is tried even after a timeout.
  for (auto *cell : cells)
    for (int tries = 0; tries < 3 && !cell->drawCurrentPicture(); ++tries) {
    }
}

QWidget *paneGridShot(int panes) {
  auto *page = new QWidget;
  page->setStyleSheet("background: #202225;");
  page->resize(kPaneShotWidth, kPaneShotHeight);
  auto *grid = new QGridLayout(page);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  // The side of the square grid, rounded so that a root falling just under a whole number is not
  // cut down. Nine panes give 3, and pane 5 then lands in row 5 / 3 = 1, column 5 % 3 = 2.
  const int side = static_cast<int>(std::lround(std::sqrt(panes)));
  const auto pictures = zq_pane_pictures::testPattern(kPanePictureWidth, kPanePictureHeight, panes);
  std::vector<ZQLiveCollectionViewCell *> cells;
  for (int i = 0; i < panes; ++i) {
    auto *cell = new ZQLiveCollectionViewCell;
    auto record = zq_live_pane_test::paneWithChannel("大门", "通道" + std::to_string(i + 1));
    record->liveIndex = i;
    // Each pane takes the picture of its own index, which is why the pattern was asked for `panes`
    // pictures. The record is filled before it is bound to the cell below.
    zq_pane_pictures::fill(*record, pictures[i], kPanePictureWidth, kPanePictureHeight);
    cell->cellSetDelegate(nullptr, panes, {0, i}, record, false, panes);
    cell->coverView->hide();  // the owner lifts the cover once pictures arrive
    cell->setSelected(i == 0);
    grid->addWidget(cell, i / side, i % side);
    cells.push_back(cell);
  }
  paneShotDraw(page, cells);
  return page;
}

enum class PaneShotState { Empty, Loading, Error, Playing, Badges, Sound };

QWidget *paneStateShot(PaneShotState state) {
  auto *page = new QWidget;
  page->setStyleSheet("background: #202225;");
  auto *grid = new QGridLayout(page);
  grid->setContentsMargins(0, 0, 0, 0);
  auto *cell = new ZQLiveCollectionViewCell;
  grid->addWidget(cell);
  const bool streaming = state == PaneShotState::Playing || state == PaneShotState::Badges ||
                         state == PaneShotState::Sound;
  auto record = zq_live_pane_test::paneWithChannel("前门摄像机", "通道1", streaming ? 3 : 1);
  // Empty starts from the same record as Loading and Error, and is set apart by this status before
  // the cell is bound.
  if (state == PaneShotState::Empty) record->cellStatus = 0;
  if (streaming) {
    const auto pictures = zq_pane_pictures::testPattern(kPanePictureWidth, kPanePictureHeight, 1);
    zq_pane_pictures::fill(*record, pictures[0], kPanePictureWidth, kPanePictureHeight);
  }
  // Badges and Sound differ from Playing only by these record flags. They are set before
  // cellSetDelegate() and updateRightMarkStatus() run, so both calls find them in place.
  if (state == PaneShotState::Badges) {  // recording while talking
    record->isRecording = true;
    record->isMicro = true;
  }
  if (state == PaneShotState::Sound) record->isPlayAudio = true;
  cell->cellSetDelegate(nullptr, 4, {0, 0}, record, false, 4);
  cell->setSelected(true);
  // These changes come after cellSetDelegate(), so that binding the record cannot undo them.
  // Loading leaves the cover alone and only sets its text, while Error and the streaming states
  // hide it.
  switch (state) {
    case PaneShotState::Empty:
      cell->infoLabel->clear();
      cell->addButton->show();
      break;
    case PaneShotState::Loading: cell->percentageLable->setText("45%"); break;
    case PaneShotState::Error:
      cell->coverView->hide();
      cell->coverView3->show();
      cell->errorLabel->setText("连接失败，请检查网络后重试");
      break;
    case PaneShotState::Playing:
    case PaneShotState::Badges:
    case PaneShotState::Sound:
      cell->coverView->hide();
      cell->updateRightMarkStatus();
      cell->fullScreenButton->show();
      break;
  }
  // Integer halves give 360 x 202, the same expression as in the registered size. The page gets it
  // before it is shown, so the cell is laid out at its final size.
  page->resize(kPaneShotWidth / 2, kPaneShotHeight / 2);
  paneShotDraw(page, {cell});
  return page;
}

}  // namespace

void registerPaneShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  // `panes` is captured by value, because the lambda runs after the loop variable is gone.
  for (int panes : {1, 4, 9, 16})
    ShotRegistry::add(Shot{"live.panes_" + std::to_string(panes),
                           [panes] { return paneGridShot(panes); },
                           QSize(kPaneShotWidth, kPaneShotHeight)});
  const std::pair<const char *, PaneShotState> states[] = {
      {"live.pane_empty", PaneShotState::Empty},   {"live.pane_loading", PaneShotState::Loading},
      {"live.pane_error", PaneShotState::Error},   {"live.pane_playing", PaneShotState::Playing},
      {"live.pane_badges", PaneShotState::Badges}, {"live.pane_sound", PaneShotState::Sound},
  };
  // The init-capture copies the state into the lambda; before C++20 a structured binding cannot be
  // captured by its plain name.
  for (const auto &[name, state] : states)
    ShotRegistry::add(Shot{name, [state = state] { return paneStateShot(state); },
                           QSize(kPaneShotWidth / 2, kPaneShotHeight / 2)});
}

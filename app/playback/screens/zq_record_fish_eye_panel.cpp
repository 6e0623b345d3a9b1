/*
 * Builds the panel and its mark lazily into pointers the caller passes by reference, and opens or
 * closes them by the screen's current side. In landscape the caller's slide does the moving and
 * the mark is left alone; in portrait the panel is shown or hidden directly, with the mark just
 * beneath it.
 */
#include "app/playback/screens/zq_record_fish_eye_panel.h"

#include <QRectF>

#include "app/files/zq_pane_picture.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/live/zq_live_screen_fisheye.h"
#include "app/panes/zq_video_screen_modes.h"

namespace zq_record_fish_eye {

void setModeFlags(bool on) {
  zqSetVideoFishEyeMode(on);
  zqSetFishEyeModeActive(on);
}

zq_live::ZQFishEyeView *panel(zq_live::ZQFishEyeView *&view, QWidget *screen,
                              zq_live::ZQFishEyeViewDelegate *delegate, int middleBarBottom,
                              int collectionBottom) {
  const bool land = zqVideoLandScreen();
  // Frame and delegate are set only here, so a later call with another delegate or middleBarBottom
  // changes neither. The panel starts hidden, which makes the first toggle open it.
  if (!view) {
    const QSize size = zqkit::screenSize();
    // The app's current settings hold each channel's choice and the guide's step.
    view = new zq_live::ZQFishEyeView(screen, ZQPublicUtil::storage());
    view->setObjectName("fishEyeView");
    const zq_live::ZQFishEyeRect f =
        zq_live::zqFishEyePanelFrame(land, size.width(), size.height(), middleBarBottom);
    view->setGeometry(zq_live_layout::toRect({f.x, f.y, f.width, f.height}));
    view->setFrameWithIsPortrait(!land);
    view->setDelegate(delegate);
    view->hide();
    view->setIsLive(false);
    view->raise();
  }
  view->setIsLandScreen(land);
  view->setMiddleViewTop(collectionBottom);
  return view;
}

QWidget *markView(QWidget *&mark, QWidget *screen) {
  if (!mark) {
    mark = new QWidget(screen);
    mark->setObjectName("fisheyeMarkView");
    // Clear; a press on it passes on to the screen, which closes the panel.
    mark->setAttribute(Qt::WA_NoSystemBackground);
    mark->setGeometry(QRect(QPoint(0, 0), zqkit::screenSize()));
    mark->hide();
  }
  return mark;
}

void toggle(zq_live::ZQFishEyeView *panel, QWidget *&mark, QWidget *screen, const Slide &slide) {
  if (zqVideoLandScreen()) {
    // A hidden panel gives show = true, an open one false. The slide must not be empty here, since
    // calling an empty std::function throws.
    slide(panel, panel->isHidden());
  } else {
    panel->setVisible(panel->isHidden());
    // The mark catches the presses beside the open panel; with the panel
    // closed it would only swallow the screen's.
    QWidget *catcher = markView(mark, screen);
    // Read after the flip above, so the mark follows the panel's new state.
    catcher->setVisible(!panel->isHidden());
    // Panel to the top first, then the mark directly under it: the mark covers the rest of the
    // screen without taking the panel's own presses. stackUnder needs both to be children of the
    // same screen.
    panel->raise();
    catcher->stackUnder(panel);
  }
  panel->updateButtonFrame();
}

void hide(zq_live::ZQFishEyeView *panel, QWidget *mark, const Slide &slide) {
  if (!zqVideoLandScreen()) {
    hidePortrait(panel, mark);
    return;
  }
  if (panel) slide(panel, false);
}

void hidePortrait(zq_live::ZQFishEyeView *panel, QWidget *mark) {
  if (mark) mark->hide();
  if (panel) panel->hide();
}

void hideWithTouch(zq_live::ZQFishEyeView *panel, QWidget *mark, QWidget *screen, QPointF point,
                   const Slide &slide) {
  if (!panel || panel->isHidden()) return;
  // The press is moved into the panel's coordinates, so `screen` must be an ancestor of the panel.
  // With the panel at (0, 400), a press at (10, 390) becomes (10, -10), lies outside and closes
  // it.
  if (!QRectF(panel->rect()).contains(panel->mapFrom(screen, point))) hide(panel, mark, slide);
}

}  // namespace zq_record_fish_eye

// The fisheye panel both recordings screens keep (the recordings list's and
// the segment playing one's): made once with its frame and delegate, the
// clear mark view that catches presses beside the open portrait panel, and
// showing and hiding them. Each screen owns the two pointers; the slide of
// the landscape panel is the screen's own.
#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/panes/screens/zq_fish_eye_view.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/playback/zq_recording_view_data_bean.h"

namespace zq_record_fish_eye {

// The selected pane and its view, as the panel asks for them.
class Pane : public zq_live::ZQFishEyePane {
 public:
  QPointer<ZQLiveCollectionViewCell> view;
  std::shared_ptr<ZQRecordingViewDataBean> pane;
  ZQPanePicture *liveCellBean() override { return pane.get(); }
  void resumeZoom() override {
    if (view) view->resumeZoom();
  }
};

// The screens' flag and the pane pictures' (which the pane views and the
// facades read) always move together.
void setModeFlags(bool on);

// How a screen slides its landscape side panel in or out.
using Slide = std::function<void(QWidget *view, bool show)>;

// The panel, made on first use in `screen`; the side and the middle view's
// top are brought up to date on every call.
zq_live::ZQFishEyeView *panel(zq_live::ZQFishEyeView *&view, QWidget *screen,
                              zq_live::ZQFishEyeViewDelegate *delegate, int middleBarBottom,
                              int collectionBottom);
QWidget *markView(QWidget *&mark, QWidget *screen);

// Opens a closed panel and closes an open one.
void toggle(zq_live::ZQFishEyeView *panel, QWidget *&mark, QWidget *screen, const Slide &slide);
void hide(zq_live::ZQFishEyeView *panel, QWidget *mark, const Slide &slide);
void hidePortrait(zq_live::ZQFishEyeView *panel, QWidget *mark);
// A press at `point` (in `screen`'s coordinates) outside the open panel
// closes it.
void hideWithTouch(zq_live::ZQFishEyeView *panel, QWidget *mark, QWidget *screen, QPointF point,
                   const Slide &slide);

}  // namespace zq_record_fish_eye

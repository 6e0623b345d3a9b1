#include "app/playback/screens/zq_record_tool_views.h"

#include <QPushButton>
#include <initializer_list>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/zq_record_bars_layout.h"

namespace {

using zq_playback::ZQRecordToolBar;

// Each button into `bar` at its slot, in the set's look for the bar.
void toolViewsTake(ZQrecordButton &tools, QWidget *bar, ZQRecordToolBar kind,
                   std::initializer_list<QPushButton *> buttons, bool portrait) {
  const QSize screen = zqkit::screenSize();
  int i = 0;
  for (QPushButton *button : buttons) {
    zq_live_layout::placeIn(button, bar);
    button->setGeometry(zq_live_layout::toRect(zq_playback::zqRecordToolBarSlot(
        kind, i++, screen.width(), screen.height(), bar->height())));
    tools.setButtonFrameWithIsPortrait(portrait, button);
  }
}

}  // namespace

ZQRecordMiddleView::ZQRecordMiddleView(ZQrecordButton *tools, QWidget *parent)
    : QWidget(parent), tools_(tools) {
  setObjectName("ZQRecordMiddleView");
  zq_live_layout::setViewColor(this, Qt::white);
}

void ZQRecordMiddleView::addButton() {
  if (!tools_) return;
  ZQrecordButton &b = *tools_;
  toolViewsTake(
      b, this, ZQRecordToolBar::Middle,
      {b.cameraButton(), b.videoButton(), b.screenButton(), b.streamButton(), b.soundButton()},
      true);
}

ZQRecordbottomView::ZQRecordbottomView(ZQrecordButton *tools, QWidget *parent)
    : QWidget(parent), tools_(tools) {
  setObjectName("ZQRecordbottomView");
  zq_live_layout::setViewColor(this, ZQKitStyle::colour(ZQKitPalette::kToolBarDark));
}

void ZQRecordbottomView::addButton() {
  if (!tools_) return;
  ZQrecordButton &b = *tools_;
  toolViewsTake(b, this, ZQRecordToolBar::Bottom,
                {b.liveButton(), b.sectionRecordButton(), b.pauseButton(), b.speedSelectButton(),
                 b.rememberButton()},
                true);
}

ZQLeftToolView::ZQLeftToolView(ZQrecordButton *tools, QWidget *parent)
    : QWidget(parent), tools_(tools) {
  setObjectName("ZQLeftToolView");
}

void ZQLeftToolView::addButton() {
  if (!tools_) return;
  ZQrecordButton &b = *tools_;
  toolViewsTake(b, this, ZQRecordToolBar::Left,
                {b.screenButton(), b.rememberButton(), b.sectionRecordButton(), b.liveButton()},
                false);
}

ZQRightToolView::ZQRightToolView(ZQrecordButton *tools, QWidget *parent)
    : QWidget(parent), tools_(tools) {
  setObjectName("ZQRightToolView");
  addButton();
}

void ZQRightToolView::addButton() {
  if (!tools_) return;
  ZQrecordButton &b = *tools_;
  toolViewsTake(b, this, ZQRecordToolBar::Right,
                {b.cameraButton(), b.videoButton(), b.streamButton()}, false);
}

ZQFullSreenToolView::ZQFullSreenToolView(ZQrecordButton *tools, QWidget *parent)
    : QWidget(parent), tools_(tools) {
  setObjectName("ZQFullSreenToolView");
  addButton();
}

void ZQFullSreenToolView::addButton() {
  if (!tools_) return;
  ZQrecordButton &b = *tools_;
  toolViewsTake(
      b, this, ZQRecordToolBar::FullScreen,
      {b.cameraButton(), b.videoButton(), b.streamButton(), b.speedSelectButton(), b.pauseButton()},
      false);
}

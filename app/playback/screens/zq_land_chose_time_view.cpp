/*
 * Moves buttons borrowed from the shared tool set into a strip and draws thin lines between them.
 * Each update method picks the buttons in strip order, and placeButtons_ then sizes the strip,
 * places the buttons and has the lines rebuilt. The strip makes no buttons of its own, only the
 * lines, so either update can be repeated when the layout changes.
 */
#include "app/playback/screens/zq_land_chose_time_view.h"

#include <QPushButton>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/zq_record_bars_layout.h"
#include "app/playback/zq_recordings_screen_layout.h"

ZQLandChoseTimeView::ZQLandChoseTimeView(ZQrecordButton *tools, QWidget *parent)
    : QWidget(parent), tools_(tools) {
  setObjectName("ZQLandChoseTimeView");
  zq_live_layout::setViewColor(this, ZQKitStyle::colour(ZQKitPalette::kChooserDark));
}

void ZQLandChoseTimeView::updateLandChoseTimeViewWith(bool showAlarmEvent) {
  // The QPointer goes null when the tool set is destroyed; the strip's frame and lines then stay
  // as they were.
  if (!tools_) return;
  ZQrecordButton &b = *tools_;
  std::vector<QWidget *> buttons = {b.searchButton(), b.speedSelectButton(), b.pauseButton()};
  b.alarmEventButton()->setVisible(showAlarmEvent);
  // Second place, right after search: four buttons with the alarm one, otherwise three.
  if (showAlarmEvent) buttons.insert(buttons.begin() + 1, b.alarmEventButton());
  placeButtons_(buttons, false);
}

void ZQLandChoseTimeView::updateFullScreenChoseTimeViewWith(bool showAlarmEvent) {
  if (!tools_) return;
  ZQrecordButton &b = *tools_;
  // A fresh strip: what an earlier layout left in it goes.
  b.takeBackFrom(this);
  std::vector<QWidget *> buttons = {b.searchButton()};
  b.alarmEventButton()->setVisible(showAlarmEvent);
  if (showAlarmEvent) buttons.push_back(b.alarmEventButton());
  placeButtons_(buttons, true);
}

void ZQLandChoseTimeView::placeButtons_(const std::vector<QWidget *> &buttons, bool fullScreen) {
  const int n = static_cast<int>(buttons.size());
  // The frame comes first because createSeprarteLine measures the lines from this widget's width
  // and height.
  setGeometry(zq_live_layout::toRect(
      zq_playback::zqRecordingsChooserFrame(zq_live_layout::profile(), n, fullScreen)));
  for (int i = 0; i < n; ++i) {
    // The cast is unchecked, so every widget in the list has to be a QPushButton.
    auto *button = static_cast<QPushButton *>(buttons[i]);
    button->setGeometry(zq_live_layout::toRect(zq_playback::zqStripButton(i)));
    zq_live_layout::placeIn(button, this);
    tools_->setButtonFrameWithIsPortrait(true, button);
  }
  createSeprarteLine(n);
}

void ZQLandChoseTimeView::createSeprarteLine(int count) {
  // The lines of an earlier layout go first, so that none is left where
  // this one has no button boundary.
  for (QWidget *line : separators_) delete line;
  separators_.clear();
  for (const zq_playback::ZQRecordingsRect &frame :
       zq_playback::zqStripSeparators(count, width(), height())) {
    auto *line = new QWidget(this);
    line->setObjectName("separator");
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    zq_live_layout::setViewColor(line, ZQKitStyle::colour(ZQKitPalette::kWhite, 51));
    line->setGeometry(zq_live_layout::toRect(frame));
    // A child made after its parent is on screen stays hidden until shown.
    line->show();
    separators_.push_back(line);
  }
}

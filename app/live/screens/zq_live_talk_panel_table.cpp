// The talk panel is data source and delegate of the chooser's table: one
// row per device that may talk, its switch on for the talking device.
#include <QMargins>

#include "app/live/screens/zq_live_talk_delegates.h"
#include "app/live/screens/zq_live_talk_panel.h"
#include "app/live/screens/zq_voice_intercom_device_table_view_cell.h"

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;

namespace {
constexpr int kTalkTableRowHeight = 44;
}

int ZQLiveTalkPanel::numberOfRowsInSection(TableView *table, int) {
  if (table == nullptr || table != voiceIntercomTableView) return 0;
  return static_cast<int>(voiceIntercomDevListDeviceNum());
}

// A tap on the row itself does nothing; its switch speaks for it.
TableViewCell *ZQLiveTalkPanel::cellForRowAtIndexPath(TableView *table, IndexPath indexPath) {
  if (table == nullptr || table != voiceIntercomTableView) return nullptr;
  auto *cell = static_cast<ZQVoiceIntercomDeviceTableViewCell *>(
      table->dequeueReusableCell(ZQVoiceIntercomDeviceTableViewCell::kReuseIdentifier));
  if (!cell) return nullptr;
  const int row = indexPath.row;
  cell->voiceIntercomSwitch->setChecked(false);
  if (row < voiceIntercomDevListDeviceNum()) {
    cell->deviceNameLabel->clear();
    cell->setCellWithDelegate(ZQLiveTalkDelegates_::of(*this), isVoiceIntercomStateWithIndex(row),
                              {0, row}, voiceIntercomDevList[size_t(row)]);
  }
  // The row's separator and margins reach the table's edges.
  cell->setSeparatorInset(QMargins());
  cell->setLayoutMargins(QMargins());
  return cell;
}

int ZQLiveTalkPanel::heightForRowAtIndexPath(TableView *, IndexPath) { return kTalkTableRowHeight; }

#pragma once
// A pane view's switch button, handed on by the grid panel (its
// delegate): the pane's camera moved to the newer protocol. The talk panel
// answers; the screen wires it to the grid once.
#include "app/panes/screens/zq_live_collection_view_cell.h"

class ZQRecordingsProtocolSwitch {
 public:
  virtual void switchProtocolForIPCSDK2PlaybackWithIndexPath(ZQPaneIndexPath indexPath) = 0;

 protected:
  ~ZQRecordingsProtocolSwitch() = default;
};

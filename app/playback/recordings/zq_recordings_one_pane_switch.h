#pragma once
// One pane alone if the page shows four, four if it shows one, the pane at
// `item` selected (full screen is left instead while on): the pane views'
// and the tool bar's one-screen switch, which the grid panel makes and
// fisheye mode asks for on its way in and out. The screen wires the grid to
// the asking panels once.
#include <cstdint>

class ZQRecordingsOnePaneSwitch {
 public:
  virtual void switchOnePane(int64_t item) = 0;

 protected:
  ~ZQRecordingsOnePaneSwitch() = default;
};

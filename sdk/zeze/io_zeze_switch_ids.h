// Switch IDs of alarm inputs and outputs. A device names each switch by one
// integer; recorders pack channel x 100 + index into it, cameras do not, and
// each operation has its own reading of which device types pack.
#pragma once

#include <cstdint>

namespace ns_RirIRE {

enum class SwitchIdUse {
  InputSwitch,      // one input: composed from channel and index
  InputList,        // the input list: split
  AlarmOutDetail,   // an output channel's detail: channel and the output's own ID
  AlarmOutputList,  // the alarm-output list: split
  AlarmOutputSet,   // one alarm output: composed, whatever the device
  ManualStatus,     // the manual-alarm status list: split
  SwitchWeekPlan,   // an input's or output's week plan: composed
};

// The ID a request names; `part` is the index, or the output's own ID for
// AlarmOutDetail.
int32_t composeSwitchId(SwitchIdUse use, uint32_t deviceType, int32_t channel, int32_t part);
// Splits a reply's ID into channel and index; a part the rule does not give
// is left as it was.
void splitSwitchId(SwitchIdUse use, uint32_t deviceType, int32_t id, int32_t &channel,
                   int32_t &index);

}  // namespace ns_RirIRE

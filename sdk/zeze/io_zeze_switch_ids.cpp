#include "sdk/zeze/io_zeze_switch_ids.h"

#include <algorithm>
#include <iterator>

namespace ns_RirIRE {

namespace {

// What a device whose type is not packing does with an ID.
enum class Otherwise {
  Whole,        // the channel is the ID (compose); the index holds the ID, channel kept (split)
  ChannelOne,   // channel 1, index ID % 100 (split)
  Pack,         // packs as well (no type exception)
  IndexAlone,   // the ID is the index (compose)
  SmallIsZero,  // channel ID / 100 from 100 on, else 0; index kept (split)
};

struct SwitchRule {
  SwitchIdUse use;
  bool listedPack;  // true: the listed types pack; false: all but the listed types pack
  uint32_t types[3];
  Otherwise otherwise;
};

constexpr SwitchRule kRules[] = {
    {SwitchIdUse::InputSwitch, true, {101, 102, 103}, Otherwise::Whole},
    {SwitchIdUse::InputList, false, {1, 2, 3}, Otherwise::ChannelOne},
    {SwitchIdUse::AlarmOutDetail, false, {501, 501, 501}, Otherwise::Whole},
    {SwitchIdUse::AlarmOutputList, true, {101, 103, 103}, Otherwise::Whole},
    {SwitchIdUse::AlarmOutputSet, true, {}, Otherwise::Pack},
    {SwitchIdUse::ManualStatus, true, {}, Otherwise::SmallIsZero},
    {SwitchIdUse::SwitchWeekPlan, true, {101, 102, 103}, Otherwise::IndexAlone},
};

const SwitchRule &ruleOf(SwitchIdUse use) {
  return *std::find_if(std::begin(kRules), std::end(kRules),
                       [use](const SwitchRule &r) { return r.use == use; });
}

bool packs(const SwitchRule &r, uint32_t type) {
  if (r.otherwise == Otherwise::Pack) return true;
  const bool listed = std::find(std::begin(r.types), std::end(r.types), type) != std::end(r.types);
  return listed == r.listedPack;
}

}  // namespace

int32_t composeSwitchId(SwitchIdUse use, uint32_t deviceType, int32_t channel, int32_t part) {
  const SwitchRule &r = ruleOf(use);
  if (packs(r, deviceType)) return channel * 100 + part;
  return r.otherwise == Otherwise::IndexAlone ? part : channel;
}

void splitSwitchId(SwitchIdUse use, uint32_t deviceType, int32_t id, int32_t &channel,
                   int32_t &index) {
  const SwitchRule &r = ruleOf(use);
  if (r.otherwise == Otherwise::SmallIsZero) {
    channel = id >= 100 ? id / 100 : 0;
    return;
  }
  if (packs(r, deviceType)) {
    channel = id / 100;
    index = id % 100;
  } else if (r.otherwise == Otherwise::ChannelOne) {
    channel = 1;
    index = id % 100;
  } else {
    index = id;
  }
}

}  // namespace ns_RirIRE

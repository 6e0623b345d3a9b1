// The smart-event subscription of one channel, as the caller hands it to the
// subscription operations and gets it filled, and the condition naming the
// smart event types to subscribe to.
//
// Fixed layout in natural alignment, shared with C callers.
#pragma once

#include <cstdint>

struct tagstTALVEXSmartInfo {
  int32_t dwChannelID;      // set by the caller
  uint32_t udwSubscribeID;  // the device's identity of the subscription ("ID")
  uint32_t udwCurrentTime;  // device time when subscribed ("CurrrntTime")
  uint32_t udwEndTime;      // end of validity ("EndTime")
  int32_t bWanSubscribe;    // 1 made over the WAN alarm connection, 0 on the local network
  unsigned char szReserved[124];
};
static_assert(sizeof(tagstTALVEXSmartInfo) == 144);

// The smart event types of a subscription over the WAN alarm connection.
struct tagTALVEXSmartSubscribeCond {
  uint32_t udwNum;            // number of codes in pdwSmartTypeList
  int32_t *pdwSmartTypeList;  // udwNum smart event type codes
};

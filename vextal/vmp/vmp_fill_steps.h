// The steps every request filler shares, so that the device operations and
// the media fillers stamp headers and sessions the same way.
#pragma once

#include <cstdint>
#include <cstring>

#include "vextal/base/sdk_client.h"
#include "vextal/vmp/vmp_cls.h"
#include "vextal/vmp/vmp_msg.h"

namespace vextal::vmp {

// Creates the class (`constructFail` when it cannot), lets `setup` choose
// rows, encodes, stamps the header with the user's next sequence number,
// copies the session element into every session IE and lets `write` fill
// the values.
template <typename Setup, typename Write>
int fill(SdkUser &user, uint16_t code, int constructFail, MsgCls **out, Setup setup, Write write) {
  MsgCls *cls = newMsgCls(code);
  if (cls == nullptr) return constructFail;
  setup(*cls);
  int rc = encodeReq(*cls);
  if (rc != 0) {
    freeMsgCls(cls);
    return rc;
  }
  uint32_t seq = user.vmp.seq.fetch_add(1) + 1;
  fillReqHeader(cls->req, code, seq, 0, 254, 0);
  int row = cls->rowOf(2, false);
  if (row >= 0 && cls->reqPlace[row] != 0) {
    uint32_t n = (cls->def->req[row].flags & kArray) ? cls->reqCount[row] : 1;
    for (uint32_t i = 0; i < n; ++i) std::memcpy(cls->reqValue(row, i) - 4, user.vmp.session, 48);
  }
  write(*cls);
  *out = cls;
  return 0;
}

// A `setup` or `write` step that does nothing.
inline void none(MsgCls &) {}

}  // namespace vextal::vmp

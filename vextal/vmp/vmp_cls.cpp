/*
 * Keeps one table row per message code and serves every class from it with the same encoder and
 * decoder. A MsgCls carries the state between the steps: encodeReq turns reqOn and reqCount into
 * reqPlace, which reqValue relies on, and the decoders turn rsp into rspPlace and rspCount, which
 * rspValue and rspField rely on. So a request must be encoded before its values are written, and a
 * response decoded before its values are read. Results are plain numbers with 0 for success.
 */
#include "vextal/vmp/vmp_cls.h"

namespace vextal::vmp {

namespace {

constexpr Row R(uint16_t id, uint8_t flags = kRequired) { return Row{id, ieLen(id), flags}; }
// For an IE whose layout depends on the class: 503 takes 4 bytes in code 100 and 24 bytes in code
// 1715.
constexpr Row RL(uint16_t id, uint16_t len, uint8_t flags = kRequired) {
  return Row{id, len, flags};
}
constexpr uint8_t O = kOptional;
constexpr uint8_t A = kArray;
constexpr uint8_t OA = kOptional | kArray;
// Capability rows are also optional, so one that is absent passes findRow and only the class rule
// judges the set as a whole.
constexpr uint8_t C = kCapability | kOptional;
constexpr uint8_t CA = kCapability | kOptional | kArray;

// clang-format off
constexpr ClassDef kClasses[] = {
    {0, 5, {R(0), R(1), R(581), R(697, O), R(820, O)},
        7, {R(2), R(500), R(11), R(692, O), R(693, O), R(818, O), R(819, O)},
        Rule::kById, 0, 5, 12},
    {1, 2, {R(2), R(581)}, 0, {}, Rule::kNone, 0, 5, 12},
    {2, 1, {R(2)}, 0, {}, Rule::kNone, 0, 5, 12},
    {3, 1, {R(2)}, 0, {}, Rule::kNone, 0, 5, 3},
    {4, 1, {R(2)}, 0, {}, Rule::kNone, 0, 5, 3},
    {5, 2, {R(5), R(505)}, 0, {}, Rule::kById, 0, 5, 3},
    {6, 0, {},
        11, {R(617), R(619), R(621), R(622), R(620), R(618, OA), R(689, OA), R(690, OA),
             R(691, O), R(8, O), R(698, O)},
        Rule::kById, 0, 5, 12},
    {7, 2, {R(5), R(644)}, 0, {}, Rule::kById, 0, 5, 3},
    {100, 6, {R(2), R(5), R(501), R(502), RL(503, 4), R(1008, O)},
        5, {R(501), R(3), R(573), R(626, OA), R(1160, O)},
        Rule::kById, 0, 4, 12},
    {102, 2, {R(2, O), R(3)}, 0, {}, Rule::kNone, 0, 5, 12},
    {105, 2, {R(2), R(3)}, 0, {}, Rule::kNone, 0, 5, 12},
    {201, 5, {R(2), R(5), R(507, O), R(4), R(629, O)},
        1, {R(510, OA)}, Rule::kById, 0, 5, 3},
    {202, 6, {R(2), R(5), R(501), R(510), R(629, O), R(1008, O)},
        4, {R(3), R(501), R(573), R(1160, O)}, Rule::kInOrder, 3, 5, 3},
    {204, 3, {R(2), R(3), R(511)}, 0, {}, Rule::kNone, 0, 5, 3},
    {205, 2, {R(2), R(3)}, 0, {}, Rule::kNone, 0, 5, 3},
    {206, 2, {R(2), R(3)}, 2, {R(3), R(511)}, Rule::kInOrder, 2, 5, 3},
    {240, 6, {R(2), R(5, A), R(4), R(629), R(3), R(860)},
        1, {R(986, OA)}, Rule::kById, 0, 5, 100},
    {400, 3, {R(2), R(5), R(555)}, 0, {}, Rule::kNone, 0, 5, 12},
    {407, 3, {R(2), R(5), R(560)}, 0, {}, Rule::kNone, 0, 5, 12},
    {501, 1, {R(2)}, 1, {R(575, OA)}, Rule::kById, 0, 5, 12},
    {506, 3, {R(2), R(6), R(592)},
        14, {R(593, C), R(594, C), R(595, C), R(596, C), R(597, C), R(598, CA), R(599, C),
             R(600, C), R(680, C), R(717, C), R(797, C), R(633, OA), R(635, OA), R(632, O)},
        Rule::kCapabilities, 0, 112, 12},
    {706, 2, {R(2, O), R(5)},
        5, {R(6), R(523, A), R(635, O), R(629, O), R(669, OA)},
        Rule::kById, 0, 5, 12},
    {707, 8, {R(2), R(5), R(7, OA), R(522, OA), R(523, OA), R(635, O), R(629, O), R(669, OA)},
        0, {}, Rule::kNone, 0, 5, 12},
    {781, 1, {R(2)}, 1, {R(1040, OA)}, Rule::kById, 0, 5, 12},
    {1004, 3, {R(2, A), R(536), R(5, A)}, 0, {}, Rule::kNone, 0, 5, 12},
    {1005, 2, {R(2), R(5, OA)}, 2, {R(536, A), R(5, OA)}, Rule::kAlarmOutStates, 0, 5, 12},
    {1602, 5, {R(2, O), R(553), R(4), R(636), R(638, O)},
        2, {R(554, OA), R(637)}, Rule::kById, 0, 5, 12},
    {1715, 2, {R(5), RL(503, 24)}, 0, {}, Rule::kNone, 0, 5, 12},
};
// clang-format on

// Each row count must cover exactly the rows written: every IE a class
// carries has a known length, unused rows have none.
constexpr bool countsMatchRows() {
  for (const auto &d : kClasses) {
    // Rows not written are zero-initialized, so their len is 0. For code 3, row 0 needs a length
    // and rows 1 to 15 must have none.
    for (int i = 0; i < kMaxRows; ++i) {
      if ((i < d.nreq) != (d.req[i].len != 0)) return false;
      if ((i < d.nrsp) != (d.rsp[i].len != 0)) return false;
    }
  }
  return true;
}
static_assert(countsMatchRows(), "a class's row count does not match its rows");

// Every IE of a run must hold its whole layout before anything reads it.
bool runFits(const std::vector<uint8_t> &m, size_t place, uint16_t count, uint16_t len) {
  const ByteReader r = blockOf(m);
  size_t pos = place;
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t have = rdHost16(r, pos + 2);
    if (have < len) return false;
    pos += 4u + have;
  }
  return true;
}

// Place and count are cleared first, so a row absent from this message keeps nothing from an
// earlier decode. An absent optional row gives 0, but one that is present and too short still
// gives 20.
int findRow(MsgCls &cls, const std::vector<uint8_t> &m, int i) {
  const Row &row = cls.def->rsp[i];
  cls.rspPlace[i] = 0;
  cls.rspCount[i] = 0;
  if (row.flags & kArray) {
    findIEArray(m.data(), m.size(), row.id, &cls.rspPlace[i], &cls.rspCount[i]);
  } else if (findIE(m.data(), m.size(), row.id, &cls.rspPlace[i]) == 0) {
    cls.rspCount[i] = 1;
  }
  if (cls.rspCount[i] == 0) return (row.flags & kOptional) ? 0 : cls.def->missing;
  return runFits(m, cls.rspPlace[i], cls.rspCount[i], row.len) ? 0 : 20;
}

// `first` skips rows the caller has already placed. The first failing row ends the loop, so later
// rows are not looked up.
int decodeRows(MsgCls &cls, const std::vector<uint8_t> &m, int first) {
  const ClassDef &d = *cls.def;
  for (int i = first; i < d.nrsp; ++i) {
    int rc = findRow(cls, m, i);
    if (rc != 0) return rc;
    // The bit number is the row's index: 594 of code 506 is row 1 and sets value 2, 598 is row 5
    // and sets 32.
    if ((d.rsp[i].flags & kCapability) && cls.rspCount[i] > 0) cls.capBits |= 1u << i;
  }
  return 0;
}

int decodeWith(MsgCls &cls, const std::vector<uint8_t> &m) {
  const ClassDef &d = *cls.def;
  cls.capBits = 0;
  switch (d.rule) {
    case Rule::kNone: return 0;
    case Rule::kById: return decodeRows(cls, m, 0);
    case Rule::kInOrder: {
      const ByteReader r = blockOf(m);
      size_t pos = 0;
      for (int i = 0; i < d.ordered; ++i) {
        // Each step must land on the id the table names next. For code 206, meeting 511 where 3 is
        // expected gives 5, even if 3 follows later.
        if (nextIE(m.data(), m.size(), pos, &pos) != 0 || rdHost16(r, pos) != d.rsp[i].id) return 5;
        if (rdHost16(r, pos + 2) < d.rsp[i].len) return 20;
        cls.rspPlace[i] = pos;
        cls.rspCount[i] = 1;
      }
      // The remaining rows may lie anywhere: for code 202 that is row 3, while code 206 has none
      // left.
      return decodeRows(cls, m, d.ordered);
    }
    case Rule::kCapabilities: {
      int rc = decodeRows(cls, m, 0);
      if (rc != 0) return rc;
      // No row of code 506 is required, so decodeRows cannot report one missing. A response with
      // only 633, which has no capability flag, ends here with 112.
      return cls.capBits ? 0 : d.missing;
    }
    case Rule::kAlarmOutStates: {
      int rc = decodeRows(cls, m, 0);
      if (rc != 0) return rc;
      // An absent run of 5 passes as optional in decodeRows with count 0, but 536 is required and
      // counts at least 1, so the comparison still rejects that response.
      return cls.rspCount[1] == cls.rspCount[0] ? 0 : 5;
    }
  }
  return 5;
}

}  // namespace

// The result points into the constant table, so a MsgCls may keep it for its whole life.
const ClassDef *findClassDef(uint16_t code) {
  for (const auto &d : kClasses)
    if (d.code == code) return &d;
  return nullptr;
}

// The caller owns the result and releases it with freeMsgCls. Optional rows start switched off,
// and an optional array that is only switched on goes out with one element.
MsgCls *newMsgCls(uint16_t code) {
  const ClassDef *def = findClassDef(code);
  if (def == nullptr) return nullptr;
  auto *cls = new MsgCls;
  cls->def = def;
  cls->req = createMsg();
  for (int i = 0; i < def->nreq; ++i) {
    cls->reqOn[i] = !(def->req[i].flags & kOptional);
    cls->reqCount[i] = 1;
  }
  return cls;
}

void freeMsgCls(MsgCls *cls) { delete cls; }

// The same id can stand in both lists at different rows, hence `response`: 501 of code 100 is
// request row 2 but response row 0. Gives -1 when the id is not in the chosen list.
int MsgCls::rowOf(uint16_t id, bool response) const {
  int n = response ? def->nrsp : def->nreq;
  const Row *rows = response ? def->rsp : def->req;
  for (int i = 0; i < n; ++i)
    if (rows[i].id == id) return i;
  return -1;
}

// Encoded elements of a row all have the table's length, so the position is computed directly:
// with len 4, element 2 has its value at place + 2 * 8 + 4. A row that was not encoded has place
// 0, which would point into the start of the message, so check reqPlace for rows that may be off.
uint8_t *MsgCls::reqValue(int row, uint32_t element) {
  return req.data() + reqPlace[row] + element * (4u + def->req[row].len) + 4;
}

namespace {
// The place of element `element` of a run that starts at `place`.
size_t elementPlace(const std::vector<uint8_t> &m, size_t place, uint32_t element) {
  const ByteReader r = blockOf(m);
  // Received elements may differ in length, so they have to be walked one by one. The caller keeps
  // `element` below the row's count.
  for (uint32_t i = 0; i < element; ++i) place += 4u + rdHost16(r, place + 2);
  return place;
}
}  // namespace

const uint8_t *MsgCls::rspValue(int row, uint32_t element) const {
  return rsp.data() + elementPlace(rsp, rspPlace[row], element) + 4;
}

ByteReader MsgCls::rspField(int row, uint32_t element) const {
  if (rspPlace[row] == 0) return ByteReader(nullptr, 0);
  const size_t place = elementPlace(rsp, rspPlace[row], element);
  const ByteReader r = blockOf(rsp);
  const size_t len = rdHost16(r, place + 2);
  // An IE whose stated length runs past the end of the message gives an empty block.
  if (!r.Has(place + 4, len)) return ByteReader(nullptr, 0);
  return ByteReader(rsp.data() + place + 4, len);
}

// Appends rows in table order, which makes that order the wire order. Each call appends again, so
// run it once per request.
int encodeReq(MsgCls &cls) {
  const ClassDef &d = *cls.def;
  for (int i = 0; i < d.nreq; ++i) {
    cls.reqPlace[i] = 0;
    if (!cls.reqOn[i]) continue;
    uint32_t n = (d.req[i].flags & kArray) ? cls.reqCount[i] : 1;
    if (n == 0) continue;
    // One call appends the whole run, so the place is that of its first element and reqValue
    // reaches the others from there.
    cls.reqPlace[i] = addIE(cls.req, d.req[i].id, d.req[i].len, n);
  }
  return 0;
}

int decodeRsp(MsgCls &cls) {
  if (!cls.hasRsp) return 5;
  return decodeWith(cls, cls.rsp);
}

int decodeDeviceMsg(MsgCls &cls, const uint8_t *msg, size_t size) {
  // Device messages are few and small: decoding a copy keeps the class's
  // places valid after the receive buffer moves on.
  cls.rsp.assign(msg, msg + size);
  cls.hasRsp = true;
  const ClassDef &d = *cls.def;
  // Every request row is treated as a required single IE, whatever its flags. Values are then read
  // by request row number: 644 of code 7 is row 1, as rowOf(644, false) gives it.
  for (int i = 0; i < d.nreq; ++i) {
    size_t place = 0;
    if (findIE(cls.rsp.data(), cls.rsp.size(), d.req[i].id, &place) != 0) return d.missing;
    if (rdHost16(blockOf(cls.rsp), place + 2) < d.req[i].len) return 20;
    cls.rspPlace[i] = place;
    cls.rspCount[i] = 1;
  }
  return 0;
}

// Only stores the bytes; places and counts stay as they were until decodeRsp runs.
void setRspMsg(MsgCls &cls, const uint8_t *msg, size_t size) {
  cls.rsp.assign(msg, msg + size);
  cls.hasRsp = true;
}

}  // namespace vextal::vmp

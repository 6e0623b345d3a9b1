// VMP message classes as tables: per message code the request's IEs in wire
// order (optional and array flags) and the response's IEs with the rule that
// accepts or rejects it. One encoder and one decoder serve every class.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "vextal/vmp/vmp_msg.h"

namespace vextal::vmp {

enum RowFlag : uint8_t {
  kRequired = 0,
  kOptional = 1,    // sent only when its flag is set; found or not
  kArray = 2,       // a run of one id; the count decides (0 sends none)
  kCapability = 4,  // code 506: one of these must be present
};

struct Row {
  uint16_t id;
  uint16_t len;
  uint8_t flags;
};

enum class Rule : uint8_t {
  kNone,            // no IEs read
  kById,            // each row found wherever it lies
  kInOrder,         // the first rows must come in this order, then by id
  kCapabilities,    // code 506
  kAlarmOutStates,  // code 1005: the 536 and 5 runs have one count
};

constexpr int kMaxRows = 16;

struct ClassDef {
  uint16_t code;
  uint8_t nreq;
  Row req[kMaxRows];
  uint8_t nrsp;
  Row rsp[kMaxRows];
  Rule rule;
  uint8_t ordered;  // kInOrder: how many leading rows are ordered
  int missing;      // decode result when a required row is absent
  int encodeFail;   // encode result when an append fails
};

const ClassDef *findClassDef(uint16_t code);

// One exchange's class: the request being built and, once it arrived, the
// response with the places of its IEs.
struct MsgCls {
  const ClassDef *def = nullptr;
  Msg req;
  // Filled before encoding: which optional rows go out and array counts.
  std::array<bool, kMaxRows> reqOn{};
  std::array<uint32_t, kMaxRows> reqCount{};
  // Set by encoding: the place of each request row's first IE (0 = absent).
  std::array<size_t, kMaxRows> reqPlace{};
  // The response (flat, host order) and what decoding found.
  std::vector<uint8_t> rsp;
  bool hasRsp = false;
  std::array<size_t, kMaxRows> rspPlace{};
  std::array<uint16_t, kMaxRows> rspCount{};
  uint32_t capBits = 0;

  uint8_t *reqValue(int row, uint32_t element = 0);
  const uint8_t *rspValue(int row, uint32_t element = 0) const;
  // The same value as a block of the IE's own length (empty for a row not
  // found), so that its fields are read through ByteReader.
  ByteReader rspField(int row, uint32_t element = 0) const;
  int rowOf(uint16_t id, bool response) const;
};

// A class for `code` with a fresh request; required rows on, arrays count 1.
// Null for an unknown code.
MsgCls *newMsgCls(uint16_t code);
void freeMsgCls(MsgCls *cls);

int encodeReq(MsgCls &cls);
// Decodes `cls.rsp`. 20 when an IE found is shorter than its layout, before
// any of its fields is read; otherwise 0 or the class's rule result.
int decodeRsp(MsgCls &cls);
// Decodes a message the device sent unasked (codes 5 and 7): its request
// rows are looked up by id, their places kept as response places.
int decodeDeviceMsg(MsgCls &cls, const uint8_t *msg, size_t size);
// Attaches a copy of a received flat message as the response.
void setRspMsg(MsgCls &cls, const uint8_t *msg, size_t size);

}  // namespace vextal::vmp

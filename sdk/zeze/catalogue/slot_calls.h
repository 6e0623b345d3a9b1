// One entry per slot of CZevAdoice (0 to 1012) with what the ZEZE device
// object does there and, where the slot can be called with made-up
// arguments, a call of it. Generated for the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace ns_RirIRE {

class CZevAdoice;

enum class SlotKind {
  kDestructor,
  kNoSignature,   // parameters not known yet: no code for the slot
  kNotSupported,  // 203 at once
  kNoOp,
  kNull,
  kForward,        // to a family operation that answers through the hook
  kForwardOpaque,  // to a manager or family body written by hand
  kDispatch,
  kUnserved,  // the device operation itself answers through the hook
  kHand,      // the device's own body
};

// What a call delivered to the unserved hook is compared with.
struct SlotArg {
  enum Kind { kValue, kSameObject, kString, kAny };
  const void *p;
  size_t size;
  Kind kind;
};

struct SlotProbe {
  alignas(64) unsigned char buffer[64 * 16] = {};
  std::vector<SlotArg> expected;
  int calls = 0;
  int lastId = -1;
  bool argsMatch = true;
  bool stringsKept = true;
  int answer = 4242;

  unsigned char *slot(int i) { return buffer + 64 * i; }
  void expect(std::initializer_list<SlotArg> args) { expected = args; }
  // Called from the hook with the arguments as the receiving body saw them.
  int onCall(int id, std::initializer_list<const void *> args) {
    ++calls;
    lastId = id;
    if (args.size() != expected.size()) {
      argsMatch = false;
      return answer;
    }
    size_t i = 0;
    for (const void *a : args) {
      const SlotArg &e = expected[i++];
      switch (e.kind) {
        case SlotArg::kValue: argsMatch = argsMatch && std::memcmp(a, e.p, e.size) == 0; break;
        case SlotArg::kSameObject: argsMatch = argsMatch && a == e.p; break;
        case SlotArg::kString:
          argsMatch = argsMatch && *static_cast<const std::string *>(a) ==
                                       *static_cast<const std::string *>(e.p);
          break;
        case SlotArg::kAny: break;
      }
    }
    return answer;
  }
};

struct SlotCall {
  int slot;
  const char *name;
  SlotKind kind;
  int target;              // hook id a forwarding or unserved call reaches, else -1
  const int *codeTargets;  // dispatch: hook id per command code (-1: not probed)
  int codeCount;
  bool intResult;  // the result is an integer the caller sees unchanged
  int64_t (*call)(CZevAdoice *dev, SlotProbe &p, int64_t code);  // null: not callable
};

extern const SlotCall kSlotCalls[];
extern const size_t kSlotCallCount;

}  // namespace ns_RirIRE

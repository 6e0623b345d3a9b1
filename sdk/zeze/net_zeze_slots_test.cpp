/*
 * Runs through the table of slot calls and checks, entry by entry, that the device object treats
 * the slot as the entry's kind says. Each call gets a fresh SlotProbe that supplies the arguments
 * and the expected answer, and probeHook, installed just for that call, hands it the operation and
 * arguments that arrive on the unserved path. Dispatch entries are run for their codes and for
 * codes outside the range, other callable entries once. Entries without a call are only counted,
 * and the totals at the end pin how many slots some of the kinds have.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <type_traits>

#include "sdk/zeze/catalogue/slot_calls.h"
#include "sdk/factory/device_factory.h"
#include "sdk/zeze/net_zeze.h"
#include "sdk/zeze/zeze_unserved.h"

namespace ns_RirIRE {
namespace {

// Turns an interface slot left without a body into a build error.
static_assert(!std::is_abstract_v<CNetZEZE>);

// The context is the probe given to setZezeUnservedHook; what it returns is the result the slot is
// expected to pass on.
int probeHook(int opId, std::initializer_list<const void *> args, void *ctx) {
  return static_cast<SlotProbe *>(ctx)->onCall(opId, args);
}

// Every slot of the device interface, called through CZevAdoice with made-up
// arguments; the unserved hook stands in for the device.
TEST(NetZezeSlots, EverySlotDoesWhatItsDispositionSays) {
  ASSERT_EQ(kSlotCallCount, 1013u);
  std::unique_ptr<CZevAdoice> dev(createDeviceObject(1, 0));
  std::map<SlotKind, int> seen;
  for (size_t i = 0; i < kSlotCallCount; ++i) {
    const SlotCall &c = kSlotCalls[i];
    // The position in the table is the slot number, so a missing or swapped row stops the test
    // here.
    ASSERT_EQ(c.slot, static_cast<int>(i));
    ++seen[c.kind];
    // Counted above before being skipped, so kinds that cannot be called still show in the totals.
    if (c.call == nullptr) continue;
    const std::string what = std::string(c.name) + " slot " + std::to_string(c.slot);

    auto run = [&](SlotProbe &p, int64_t code) {
      setZezeUnservedHook(&probeHook, &p);
      const int64_t r = c.call(dev.get(), p, code);
      // The probe lives for one call only; a hook left installed would keep a pointer to a
      // destroyed one.
      setZezeUnservedHook(nullptr, nullptr);
      return r;
    };

    if (c.kind == SlotKind::kDispatch) {
      for (int code = 0; code < c.codeCount; ++code) {
        // A negative target marks a code inside the range that leads to no operation.
        if (c.codeTargets[code] < 0) continue;
        auto p = std::make_unique<SlotProbe>();
        EXPECT_EQ(run(*p, code), p->answer) << what << " code " << code;
        EXPECT_EQ(p->calls, 1) << what << " code " << code;
        EXPECT_EQ(p->lastId, c.codeTargets[code]) << what << " code " << code;
        EXPECT_TRUE(p->argsMatch) << what << " code " << code;
      }
      // The nearest codes on either side of the range: with a codeCount of 5 these are 5 and -1.
      // Both must give 102 without reaching the hook.
      for (int64_t code : {static_cast<int64_t>(c.codeCount), int64_t{-1}}) {
        auto p = std::make_unique<SlotProbe>();
        EXPECT_EQ(run(*p, code), 102) << what << " code " << code;
        EXPECT_EQ(p->calls, 0) << what;
      }
      continue;
    }

    auto p = std::make_unique<SlotProbe>();
    const int64_t r = run(*p, 0);
    switch (c.kind) {
      case SlotKind::kNotSupported:
        // A slot without an integer result has no 203 to show, so only the absence of a call and
        // the untouched strings are checked.
        if (c.intResult) {
          EXPECT_EQ(r, 203) << what;
        }
        EXPECT_EQ(p->calls, 0) << what;
        EXPECT_TRUE(p->stringsKept) << what;
        break;
      case SlotKind::kNoOp:
        if (c.intResult) {
          EXPECT_EQ(r, 0) << what;
        }
        EXPECT_EQ(p->calls, 0) << what;
        EXPECT_TRUE(p->stringsKept) << what;
        break;
      case SlotKind::kNull:
        EXPECT_EQ(r, 0) << what;
        EXPECT_EQ(p->calls, 0) << what;
        break;
      case SlotKind::kForward:
      case SlotKind::kUnserved:
        EXPECT_EQ(p->calls, 1) << what;
        EXPECT_EQ(p->lastId, c.target) << what;
        EXPECT_TRUE(p->argsMatch) << what;
        if (c.intResult) {
          EXPECT_EQ(r, p->answer) << what;
        }
        break;
      // Reports a callable kind that has no case above, which would otherwise pass unchecked.
      default: ADD_FAILURE() << what << " is callable but has no check";
    }
  }
  std::printf(
      "slots: forward %d, through the unserved path %d, 203 %d, no-op %d, null %d, "
      "dispatch %d, own bodies %d, opaque forwards %d, no signature %d\n",
      seen[SlotKind::kForward], seen[SlotKind::kUnserved], seen[SlotKind::kNotSupported],
      seen[SlotKind::kNoOp], seen[SlotKind::kNull], seen[SlotKind::kDispatch],
      seen[SlotKind::kHand], seen[SlotKind::kForwardOpaque], seen[SlotKind::kNoSignature]);
  EXPECT_EQ(seen[SlotKind::kDestructor], 2);
  EXPECT_EQ(seen[SlotKind::kDispatch], 4);
  EXPECT_EQ(seen[SlotKind::kNotSupported], 76);  // and 548, whose parameters are not known yet
  EXPECT_EQ(seen[SlotKind::kNoOp], 11);
  EXPECT_EQ(seen[SlotKind::kNull], 12);
}

}  // namespace
}  // namespace ns_RirIRE

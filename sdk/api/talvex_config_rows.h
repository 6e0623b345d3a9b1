// The dispatch tables of TALVEX_GetDeviceCapability, TALVEX_GetDevConfig and
// TALVEX_SetDevConfig: one row per command code with the label logged when
// the caller's buffer is too small, the smallest buffer accepted, the way the
// caller's channel and buffer become the device operation's arguments, and
// the call itself. The flat functions and their tests read the same rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <tuple>
#include <type_traits>

#include "sdk/device/zev_adoice.h"

namespace ns_RirIRE {

// How a row hands the caller's channel and buffer to its device operation.
enum class CTalvexArgForm : uint8_t {
  kChannel,         // (channel, buffer)
  kBuffer,          // (buffer)
  kFixed255,        // (255, buffer): the device reads it as its compatibility mode
  kChannelCommand,  // (channel, command, buffer): the command names the detection kind
  kChannelWord,     // (channel, first word of the buffer)
  kWordOnly,        // (first word of the buffer)
  kSwitchWord,      // (channel, first word, command, the record after the word)
  kChannel100Word,  // (channel * 100 + first word, command, the record after the word)
  kDiskMerge,       // two disk lists merged into the caller's one
};

using CTalvexConfigCall = int32_t (*)(CZevAdoice *device, uint32_t channel, uint32_t command,
                                      void *buffer);

struct CTalvexConfigRow {
  uint32_t code;
  const char *label;
  uint32_t need;
  CTalvexArgForm form;
  CTalvexConfigCall call;
  // Capability rows only: the byte count stored in *pdwBytesReturned after
  // the call (0: left as the caller set it).
  uint32_t bytesReturned;
  // Set rows only: the size failure speaks of the "in buffer".
  bool inBufferWording;
};

std::span<const CTalvexConfigRow> TalvexCapabilityRows();
std::span<const CTalvexConfigRow> TalvexGetConfigRows();
std::span<const CTalvexConfigRow> TalvexSetConfigRows();
// The row of `code` in `rows`, or null.
const CTalvexConfigRow *TalvexFindConfigRow(std::span<const CTalvexConfigRow> rows, uint32_t code);

namespace talvex_config_detail {

template <class>
struct OpShape;
template <class R, class... A>
struct OpShape<R (CZevAdoice::*)(A...)> {
  using Args = std::tuple<A...>;
  template <size_t I>
  using Arg = std::tuple_element_t<I, Args>;
  static constexpr size_t kArity = sizeof...(A);
  using Last = std::remove_pointer_t<Arg<kArity - 1>>;
};

// A record the device object alone declares (its family is not built yet,
// or only the ONVIF device object fills it) is checked where it is defined.
template <class T>
constexpr size_t RecordBytes() {
  if constexpr (std::is_void_v<T>) {
    return 0;
  } else if constexpr (requires { sizeof(T); }) {
    return sizeof(T);
  } else {
    return 0;
  }
}

inline uint32_t FirstWord(const void *buffer) {
  uint32_t word;
  std::memcpy(&word, buffer, sizeof(word));
  return word;
}

// The call of one row. The static_asserts keep each row's record (with the
// word in front of it, where the form has one) within the row's need, so a
// buffer that passed the size test always holds what the operation touches.
template <auto Op, CTalvexArgForm Form, uint32_t Need>
int32_t Call(CZevAdoice *device, uint32_t channel, uint32_t command, void *buffer) {
  using Shape = OpShape<decltype(Op)>;
  using Rec = typename Shape::Last;
  auto *bytes = static_cast<unsigned char *>(buffer);
  if constexpr (Form == CTalvexArgForm::kChannel) {
    static_assert(Shape::kArity == 2 && RecordBytes<Rec>() <= Need);
    return static_cast<int32_t>((device->*Op)(static_cast<typename Shape::template Arg<0>>(channel),
                                              static_cast<Rec *>(buffer)));
  } else if constexpr (Form == CTalvexArgForm::kBuffer) {
    static_assert(Shape::kArity == 1 && RecordBytes<Rec>() <= Need);
    return static_cast<int32_t>((device->*Op)(static_cast<Rec *>(buffer)));
  } else if constexpr (Form == CTalvexArgForm::kFixed255) {
    static_assert(Shape::kArity == 2 && RecordBytes<Rec>() <= Need);
    return static_cast<int32_t>(
        (device->*Op)(typename Shape::template Arg<0>(255), static_cast<Rec *>(buffer)));
  } else if constexpr (Form == CTalvexArgForm::kChannelCommand) {
    static_assert(Shape::kArity == 3 && RecordBytes<Rec>() <= Need);
    return static_cast<int32_t>((device->*Op)(static_cast<typename Shape::template Arg<0>>(channel),
                                              command, static_cast<Rec *>(buffer)));
  } else if constexpr (Form == CTalvexArgForm::kChannelWord) {
    static_assert(Shape::kArity == 2 && sizeof(uint32_t) <= Need);
    return static_cast<int32_t>(
        (device->*Op)(static_cast<typename Shape::template Arg<0>>(channel),
                      static_cast<typename Shape::template Arg<1>>(FirstWord(buffer))));
  } else if constexpr (Form == CTalvexArgForm::kWordOnly) {
    static_assert(Shape::kArity == 1 && sizeof(uint32_t) <= Need);
    return static_cast<int32_t>(
        (device->*Op)(static_cast<typename Shape::template Arg<0>>(FirstWord(buffer))));
  } else if constexpr (Form == CTalvexArgForm::kSwitchWord) {
    static_assert(Shape::kArity == 4 && sizeof(uint32_t) + RecordBytes<Rec>() <= Need);
    static_assert(alignof(Rec) <= sizeof(uint32_t), "the record after the word is 4-aligned");
    return static_cast<int32_t>(
        (device->*Op)(static_cast<typename Shape::template Arg<0>>(channel),
                      static_cast<typename Shape::template Arg<1>>(FirstWord(buffer)), command,
                      reinterpret_cast<Rec *>(bytes + sizeof(uint32_t))));
  } else if constexpr (Form == CTalvexArgForm::kChannel100Word) {
    static_assert(Shape::kArity == 3 && sizeof(uint32_t) + RecordBytes<Rec>() <= Need);
    static_assert(alignof(Rec) <= sizeof(uint32_t), "the record after the word is 4-aligned");
    return static_cast<int32_t>((device->*Op)(
        static_cast<typename Shape::template Arg<0>>(channel * 100 + FirstWord(buffer)), command,
        reinterpret_cast<Rec *>(bytes + sizeof(uint32_t))));
  } else {
    static_assert(Form != Form, "the disk merge has its own call");
  }
}

}  // namespace talvex_config_detail
}  // namespace ns_RirIRE

// Reads of big-endian (network, FLV, MP4, SEI, STUN) and little-endian
// (AVI, ZQRD, VMP) fields out of a block of known size: the one byte reader
// of the SDK, the player, the cloud and the VexTal SDK. Every read names its
// offset in the block, so a field that would run past the block's end is
// refused instead of read: the At forms answer false and leave the output
// alone, the plain forms answer 0 and clear Ok() until the next Reset.
#pragma once

#include <cstddef>
#include <cstdint>

class ByteReader {
 public:
  ByteReader(const uint8_t *pucData, size_t ulSize)
      : pucData_(pucData), ulSize_(pucData != nullptr ? ulSize : 0) {}

  size_t Size() const { return ulSize_; }
  // True when the ulLen bytes at ulOff lie inside the block.
  bool Has(size_t ulOff, size_t ulLen) const {
    return ulOff <= ulSize_ && ulLen <= ulSize_ - ulOff;
  }

  bool U8At(size_t ulOff, uint32_t *pulOut) const { return BeAt(ulOff, 1, pulOut); }
  bool Be16At(size_t ulOff, uint32_t *pulOut) const { return BeAt(ulOff, 2, pulOut); }
  bool Be24At(size_t ulOff, uint32_t *pulOut) const { return BeAt(ulOff, 3, pulOut); }
  bool Be32At(size_t ulOff, uint32_t *pulOut) const { return BeAt(ulOff, 4, pulOut); }
  bool Be64At(size_t ulOff, uint64_t *pullOut) const {
    uint32_t ulHigh = 0;
    uint32_t ulLow = 0;
    if (!Has(ulOff, 8) || !Be32At(ulOff, &ulHigh) || !Be32At(ulOff + 4, &ulLow)) {
      return false;
    }
    *pullOut = (static_cast<uint64_t>(ulHigh) << 32) | ulLow;
    return true;
  }
  bool Le16At(size_t ulOff, uint32_t *pulOut) const { return LeAt(ulOff, 2, pulOut); }
  bool Le24At(size_t ulOff, uint32_t *pulOut) const { return LeAt(ulOff, 3, pulOut); }
  bool Le32At(size_t ulOff, uint32_t *pulOut) const { return LeAt(ulOff, 4, pulOut); }
  bool Le64At(size_t ulOff, uint64_t *pullOut) const {
    uint32_t ulLow = 0;
    uint32_t ulHigh = 0;
    if (!Has(ulOff, 8) || !Le32At(ulOff, &ulLow) || !Le32At(ulOff + 4, &ulHigh)) {
      return false;
    }
    *pullOut = (static_cast<uint64_t>(ulHigh) << 32) | ulLow;
    return true;
  }

  uint32_t U8(size_t ulOff) { return Value(BeAt(ulOff, 1, &ulLast_)); }
  uint32_t Be16(size_t ulOff) { return Value(BeAt(ulOff, 2, &ulLast_)); }
  uint32_t Be24(size_t ulOff) { return Value(BeAt(ulOff, 3, &ulLast_)); }
  uint32_t Be32(size_t ulOff) { return Value(BeAt(ulOff, 4, &ulLast_)); }
  uint32_t Le16(size_t ulOff) { return Value(LeAt(ulOff, 2, &ulLast_)); }
  uint32_t Le32(size_t ulOff) { return Value(LeAt(ulOff, 4, &ulLast_)); }
  uint64_t Le64(size_t ulOff) {
    uint64_t ullValue = 0;
    if (!Le64At(ulOff, &ullValue)) {
      bOk_ = false;
    }
    return ullValue;
  }

  // False once a plain read was refused.
  bool Ok() const { return bOk_; }
  void Reset() { bOk_ = true; }

 private:
  bool BeAt(size_t ulOff, size_t ulLen, uint32_t *pulOut) const {
    if (!Has(ulOff, ulLen)) {
      return false;
    }
    uint32_t ulValue = 0;
    for (size_t i = 0; i < ulLen; ++i) {
      ulValue = (ulValue << 8) | pucData_[ulOff + i];
    }
    *pulOut = ulValue;
    return true;
  }
  bool LeAt(size_t ulOff, size_t ulLen, uint32_t *pulOut) const {
    if (!Has(ulOff, ulLen)) {
      return false;
    }
    uint32_t ulValue = 0;
    for (size_t i = ulLen; i > 0; --i) {
      ulValue = (ulValue << 8) | pucData_[ulOff + i - 1];
    }
    *pulOut = ulValue;
    return true;
  }
  uint32_t Value(bool bRead) {
    if (!bRead) {
      bOk_ = false;
      return 0;
    }
    return ulLast_;
  }

  const uint8_t *pucData_;
  size_t ulSize_;
  uint32_t ulLast_ = 0;
  bool bOk_ = true;
};

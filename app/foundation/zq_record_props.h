#pragma once
// Properties of records that several threads read and write at once:
// numbers and flags are atomics, texts and sub-records sit behind the
// record's own mutex `m_` and their getters hand out a copy.

#include <atomic>
#include <mutex>
#include <utility>

#define ZQ_ATOMIC_PROP(type, name, setter, init) \
 private:                                        \
  std::atomic<type> name##_{init};               \
                                                 \
 public:                                         \
  type name() const { return name##_.load(); }   \
  void setter(type v) { name##_.store(v); }

#define ZQ_LOCKED_PROP(type, name, setter)       \
 private:                                        \
  type name##_{};                                \
                                                 \
 public:                                         \
  type name() const {                            \
    std::lock_guard<std::mutex> name##Guard(m_); \
    return name##_;                              \
  }                                              \
  void setter(type v) {                          \
    std::lock_guard<std::mutex> name##Guard(m_); \
    name##_ = std::move(v);                      \
  }

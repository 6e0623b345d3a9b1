#pragma once
// A thread-safe array: every operation runs on the wrapper's serial queue in
// call order, so a read sees every write made before it from any thread.
// Writes return at once; reads wait for their answer. An index out of range
// changes nothing and reads as nothing.

#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "app/foundation/jx_multi_thread_object.h"

template <class T>
class JXMutableArray : public JXMultiThreadObject<std::vector<T>> {
 public:
  JXMutableArray() { this->setContainer(std::make_shared<std::vector<T>>()); }

  std::optional<T> lastObject() {
    return this->perform([](std::vector<T> &v) -> std::optional<T> {
      if (v.empty()) return std::nullopt;
      return v.back();
    });
  }
  std::optional<T> objectAtIndex(size_t index) {
    return this->perform([index](std::vector<T> &v) -> std::optional<T> {
      if (index >= v.size()) return std::nullopt;
      return v[index];
    });
  }
  size_t count() {
    return this->perform([](std::vector<T> &v) { return v.size(); });
  }
  void addObject(T object) {
    this->perform(
        [o = std::move(object)](std::vector<T> &v) mutable { v.push_back(std::move(o)); });
  }
  void insertObject(T object, size_t index) {
    this->perform([o = std::move(object), index](std::vector<T> &v) mutable {
      if (index <= v.size()) v.insert(v.begin() + static_cast<std::ptrdiff_t>(index), std::move(o));
    });
  }
  void removeLastObject() {
    this->perform([](std::vector<T> &v) {
      if (!v.empty()) v.pop_back();
    });
  }
  void removeObjectAtIndex(size_t index) {
    this->perform([index](std::vector<T> &v) {
      if (index < v.size()) v.erase(v.begin() + static_cast<std::ptrdiff_t>(index));
    });
  }
  void replaceObjectAtIndex(size_t index, T object) {
    this->perform([index, o = std::move(object)](std::vector<T> &v) mutable {
      if (index < v.size()) v[index] = std::move(o);
    });
  }
  // A copy of the elements as they are after every earlier call.
  std::vector<T> allObjects() {
    return this->perform([](std::vector<T> &v) { return v; });
  }
};

#pragma once
// Removing the records whose property reads a given text (the device lists
// drop devices by serial number or name this way).

#include <algorithm>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace zq_detail {

template <typename T, typename = void>
struct EqualityComparable : std::false_type {};
template <typename T>
struct EqualityComparable<
    T, std::void_t<decltype(std::declval<const T &>() == std::declval<const T &>())>>
    : std::true_type {};

// The property as a text, or nothing when it is not one.
inline std::optional<std::string> asText(const std::string &v) { return v; }
inline std::optional<std::string> asText(const char *v) {
  return v ? std::optional<std::string>(v) : std::nullopt;
}
inline std::optional<std::string> asText(const std::optional<std::string> &v) { return v; }
template <typename V>
std::optional<std::string> asText(const V &) {
  return std::nullopt;
}

}  // namespace zq_detail

// Removes every element whose `key(element)` is a text equal to `value`, all
// in one step after the search. Where records compare equal, an element
// equal to a found one goes too. Nothing is removed when nothing matches.
template <typename T, typename Key>
void removeObjectsByKey(std::vector<T> &array, Key key, const std::string &value) {
  std::vector<T> found;
  for (const T &element : array) {
    std::optional<std::string> text = zq_detail::asText(key(element));
    if (text && *text == value) found.push_back(element);
  }
  if (found.empty()) return;
  array.erase(std::remove_if(array.begin(), array.end(),
                             [&](const T &element) {
                               if constexpr (zq_detail::EqualityComparable<T>::value) {
                                 return std::find(found.begin(), found.end(), element) !=
                                        found.end();
                               } else {
                                 std::optional<std::string> text = zq_detail::asText(key(element));
                                 return text && *text == value;
                               }
                             }),
              array.end());
}

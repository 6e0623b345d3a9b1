#pragma once
// Reading a ZEZE reply's members without trusting their types: a member
// that is missing or of another type reads as nothing, 0 or "".

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace zqfacade {

const nlohmann::json *member(const nlohmann::json &j, const char *key);
// A number, or a text that starts with one; true and false as 1 and 0.
std::optional<int64_t> intOf(const nlohmann::json *v);
// The same, clamped to 32 bits; 0 for nothing.
int32_t int32Of(const nlohmann::json *v);
// A text, or a number's text.
std::string textOf(const nlohmann::json *v);
// The array at "Data".key of a reply, or nothing.
const nlohmann::json *dataList(const nlohmann::json &reply, const char *key);

}  // namespace zqfacade

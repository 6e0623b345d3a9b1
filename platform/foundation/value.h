#pragma once
// The platform's property-list value: what settings, secure items, keyed
// archives and notification user info hold. Replies stay nlohmann::json;
// toJson/fromJson convert between the two.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class Value {
public:
    using Bytes = std::vector<uint8_t>;
    using Array = std::vector<Value>;
    using Dict = std::map<std::string, Value>;
    enum class Type { Null, Bool, Int, Double, String, Bytes, Array, Dict };

    // Deepest nesting a parsed text may have; deeper text is refused.
    static constexpr int kMaxDepth = 256;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int n) : v_(static_cast<int64_t>(n)) {}
    Value(long n) : v_(static_cast<int64_t>(n)) {}
    Value(long long n) : v_(static_cast<int64_t>(n)) {}
    Value(unsigned n) : v_(static_cast<int64_t>(n)) {}
    Value(unsigned long n) { setUnsigned(n); }
    Value(unsigned long long n) { setUnsigned(n); }
    Value(double d) : v_(d) {}
    Value(float f) : v_(static_cast<double>(f)) {}
    Value(const char *s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(Bytes b) : v_(std::move(b)) {}
    Value(Array a) : v_(std::move(a)) {}
    Value(Dict d) : v_(std::move(d)) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }

    // Scalar readings with the platform's conversions: numbers and booleans
    // convert into each other, texts are read as numbers ("12", "true");
    // anything else reads as the default.
    bool asBool(bool def = false) const;
    int64_t asInt(int64_t def = 0) const;
    double asDouble(double def = 0) const;
    // Texts as they are, numbers in decimal; anything else the default.
    std::string asString(const std::string &def = {}) const;

    // Typed access without conversion; nullptr when the type differs.
    const std::string *string() const { return std::get_if<std::string>(&v_); }
    const Bytes *bytes() const { return std::get_if<Bytes>(&v_); }
    const Array *array() const { return std::get_if<Array>(&v_); }
    Array *array() { return std::get_if<Array>(&v_); }
    const Dict *dict() const { return std::get_if<Dict>(&v_); }
    Dict *dict() { return std::get_if<Dict>(&v_); }

    // A dictionary's member; null when absent or this is no dictionary.
    const Value &operator[](const std::string &key) const;
    // Makes this a dictionary when it is not one.
    Value &operator[](const std::string &key);
    bool contains(const std::string &key) const;

    bool operator==(const Value &o) const;
    bool operator!=(const Value &o) const { return !(*this == o); }

    // Bytes become a JSON binary value (which CBOR keeps; text JSON does not).
    nlohmann::json toJson() const;
    // Integers beyond int64 become doubles; binary values become bytes.
    static Value fromJson(const nlohmann::json &j);

    // The stored text: JSON, lossless for every Value (bytes, texts that are
    // not UTF-8 and non-finite numbers are tagged objects; dictionary keys
    // starting with "$" are escaped).
    std::string serialize(bool pretty = false) const;
    // Nothing when the text is not such a document or nests too deeply.
    static std::optional<Value> deserialize(std::string_view text);

private:
    void setUnsigned(unsigned long long n);
    std::variant<std::monostate, bool, int64_t, double, std::string, Bytes, Array, Dict> v_;
};

std::string base64Encode(const uint8_t *data, size_t n);
std::optional<Value::Bytes> base64Decode(std::string_view text);
// Nesting depth of JSON text counted outside strings; false past `max`.
bool jsonDepthWithin(std::string_view text, int max);

}  // namespace platform

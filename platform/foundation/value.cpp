/*
 * Reads a Value as a bool, number or text with a fallback, and carries whole trees to and from
 * JSON by two routes. toJson and fromJson map types directly. serialize and deserialize go through
 * toStored and fromStored, which wrap what JSON text cannot hold (raw bytes, strings that are not
 * UTF-8, NaN and the infinities) in one-member objects whose key starts with '$', and escape
 * ordinary keys that start that way. deserialize measures the nesting of the text before it
 * parses, and gives nothing at all when a part is malformed.
 */
#include "platform/foundation/value.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace platform {

namespace {
// The const operator[] returns a reference even when it finds nothing, so the null it refers to
// has to outlive the call; one constant serves all misses.
const Value &nullValue() {
    static const Value v;
    return v;
}

// Tags of the stored text's special objects.
constexpr const char *kTagData = "$data";
constexpr const char *kTagText = "$text";
// NaN and the infinities, for which JSON has no number.
constexpr const char *kTagReal = "$real";

// Reads a decimal integer, cutting a fraction off: "12.9" gives 12, while "12x" and "1e3" fail. A
// number beyond 64 bits fails too, rather than being clamped. On failure out is left as it was.
bool parseInt(const std::string &s, int64_t &out) {
    if (s.empty()) return false;
    // strtoll sets errno on overflow but never clears it, so an older error would make a good
    // number fail.
    errno = 0;
    char *end = nullptr;
    long long n = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || end == s.c_str()) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // After the number and any blanks, only the end or a '.' may follow; what comes after the '.'
    // is not looked at.
    if (*end != '\0' && *end != '.') return false;
    out = n;
    return true;
}

// Looser than parseInt: text after the number is ignored, so "12 kg" gives 12 here and fails
// there. strtod also takes "inf", "nan" and exponents.
bool parseDouble(const std::string &s, double &out) {
    if (s.empty()) return false;
    char *end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    if (end == s.c_str()) return false;
    out = d;
    return true;
}

// Lets the JSON library judge: dump() throws a type_error on a string that is not UTF-8. toStored
// asks this for texts and keys alike, so that the final dump cannot throw on them.
bool validUtf8(const std::string &s) {
    try {
        (void)nlohmann::json(s).dump();
        return true;
    } catch (const nlohmann::json::type_error &) {
        return false;
    }
}

nlohmann::json toStored(const Value &v);
std::optional<Value> fromStored(const nlohmann::json &j, int depth);
}  // namespace

// A number above the int64_t maximum becomes a double, which keeps its size but may lose its last
// digits, instead of wrapping to a negative one.
void Value::setUnsigned(unsigned long long n) {
    if (n > static_cast<unsigned long long>(std::numeric_limits<int64_t>::max()))
        v_ = static_cast<double>(n);
    else
        v_ = static_cast<int64_t>(n);
}

// Null, bytes, arrays and dicts give def, as does a string that is neither a listed word nor an
// integer; the words are case-sensitive, so "True" gives def. A string counts by its whole part:
// "0.7" is false, though the double 0.7 is true.
bool Value::asBool(bool def) const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_);
        case Type::Int: return std::get<int64_t>(v_) != 0;
        case Type::Double: return std::get<double>(v_) != 0;
        case Type::String: {
            const std::string &s = std::get<std::string>(v_);
            if (s == "true" || s == "YES" || s == "yes") return true;
            if (s == "false" || s == "NO" || s == "no") return false;
            int64_t n;
            return parseInt(s, n) ? n != 0 : def;
        }
        default: return def;
    }
}

int64_t Value::asInt(int64_t def) const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
        case Type::Int: return std::get<int64_t>(v_);
        case Type::Double: {
            double d = std::get<double>(v_);
            if (!std::isfinite(d)) return def;
            // The bound is 2^63, one more than the int64_t maximum, which a double cannot hold
            // exactly. Casting a double out of range is undefined, so 1e19 is clamped here before
            // the cast.
            if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
            if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
            return static_cast<int64_t>(d);  // toward zero
        }
        case Type::String: {
            int64_t n;
            const std::string &s = std::get<std::string>(v_);
            // Only these two words count; "YES", which asBool knows, gives def here.
            if (s == "true") return 1;
            if (s == "false") return 0;
            return parseInt(s, n) ? n : def;
        }
        default: return def;
    }
}

// Strings go straight to parseDouble, so "true" gives def, unlike in asInt. An integer beyond 2^53
// may be rounded.
double Value::asDouble(double def) const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
        case Type::Int: return static_cast<double>(std::get<int64_t>(v_));
        case Type::Double: return std::get<double>(v_);
        case Type::String: {
            double d;
            return parseDouble(std::get<std::string>(v_), d) ? d : def;
        }
        default: return def;
    }
}

std::string Value::asString(const std::string &def) const {
    switch (type()) {
        case Type::String: return std::get<std::string>(v_);
        case Type::Int: return std::to_string(std::get<int64_t>(v_));
        // The JSON writer gives the shortest text that reads back as the same double, 0.1 as "0.1"
        // and 2 as "2.0".
        case Type::Double: return nlohmann::json(std::get<double>(v_)).dump();
        case Type::Bool: return std::get<bool>(v_) ? "1" : "0";
        default: return def;
    }
}

// A missing key, or a value that is no dict, gives the shared null, so lookups can be chained
// without checks. Nothing is inserted; contains() tells a stored null from a missing key.
const Value &Value::operator[](const std::string &key) const {
    const Dict *d = dict();
    if (!d) return nullValue();
    auto it = d->find(key);
    return it == d->end() ? nullValue() : it->second;
}

// Writing through a key turns a value of any other type into an empty dict, dropping what it held.
// A missing key is added as null, even if the caller only reads it.
Value &Value::operator[](const std::string &key) {
    if (!dict()) v_ = Dict{};
    return std::get<Dict>(v_)[key];
}

bool Value::contains(const std::string &key) const {
    const Dict *d = dict();
    return d && d->count(key) != 0;
}

// Types must match, so the integer 1 and the double 1.0 differ. NaN equals NaN here, unlike in
// C++, so that a value holding one still equals its copy; arrays compare their elements by this
// same rule.
bool Value::operator==(const Value &o) const {
    if (type() != o.type()) return false;
    if (type() == Type::Double) {
        double a = std::get<double>(v_), b = std::get<double>(o.v_);
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    return v_ == o.v_;
}

nlohmann::json Value::toJson() const {
    switch (type()) {
        case Type::Null: return nullptr;
        case Type::Bool: return std::get<bool>(v_);
        case Type::Int: return std::get<int64_t>(v_);
        case Type::Double: return std::get<double>(v_);
        case Type::String: return std::get<std::string>(v_);
        // The library's binary type is meant for its binary formats, not for JSON text; serialize
        // writes bytes through toStored instead.
        case Type::Bytes: return nlohmann::json::binary(std::get<Bytes>(v_));
        case Type::Array: {
            nlohmann::json a = nlohmann::json::array();
            for (const Value &e : std::get<Array>(v_)) a.push_back(e.toJson());
            return a;
        }
        case Type::Dict: {
            nlohmann::json o = nlohmann::json::object();
            for (const auto &[k, e] : std::get<Dict>(v_)) o[k] = e.toJson();
            return o;
        }
    }
    return nullptr;
}

namespace {
// depth counts the containers around j. An array or object at kMaxDepth becomes null while the
// rest of the tree is kept, where fromStored would refuse the whole.
Value fromJsonAt(const nlohmann::json &j, int depth) {
    using T = nlohmann::json::value_t;
    switch (j.type()) {
        case T::boolean: return Value(j.get<bool>());
        case T::number_integer: return Value(j.get<int64_t>());
        // The parser marks every integer without a minus sign as unsigned, so a plain 5 comes this
        // way too.
        case T::number_unsigned: return Value(j.get<uint64_t>());
        case T::number_float: return Value(j.get<double>());
        case T::string: return Value(j.get<std::string>());
        case T::binary: return Value(Value::Bytes(j.get_binary().begin(), j.get_binary().end()));
        case T::array: {
            if (depth >= Value::kMaxDepth) return Value();
            Value::Array a;
            a.reserve(j.size());
            for (const auto &e : j) a.push_back(fromJsonAt(e, depth + 1));
            return Value(std::move(a));
        }
        case T::object: {
            if (depth >= Value::kMaxDepth) return Value();
            Value::Dict d;
            for (auto it = j.begin(); it != j.end(); ++it)
                d.emplace(it.key(), fromJsonAt(it.value(), depth + 1));
            return Value(std::move(d));
        }
        default: return Value();
    }
}

// Builds the JSON that fromStored reads back; a change to a tag or to the key escape has to be
// made in both.
nlohmann::json toStored(const Value &v) {
    switch (v.type()) {
        case Value::Type::Double: {
            double d = v.asDouble();
            if (std::isfinite(d)) return d;
            return {{kTagReal, std::isnan(d) ? "nan" : (d > 0 ? "inf" : "-inf")}};
        }
        case Value::Type::String: {
            const std::string &s = *v.string();
            // Valid text stays readable in the output; only the rest pays for base64.
            if (validUtf8(s)) return s;
            return {
                {kTagText, base64Encode(reinterpret_cast<const uint8_t *>(s.data()), s.size())}};
        }
        case Value::Type::Bytes:
            return {{kTagData, base64Encode(v.bytes()->data(), v.bytes()->size())}};
        case Value::Type::Array: {
            nlohmann::json a = nlohmann::json::array();
            for (const Value &e : *v.array()) a.push_back(toStored(e));
            return a;
        }
        case Value::Type::Dict: {
            nlohmann::json o = nlohmann::json::object();
            for (const auto &[k, e] : *v.dict()) {
                // An extra '$' keeps a caller's key from passing for a tag: "$data" is stored as
                // "$$data", and "$" as "$$".
                std::string key = !k.empty() && k[0] == '$' ? "$" + k : k;
                if (!validUtf8(key)) continue;  // JSON keys are text; such a key cannot be kept
                o[key] = toStored(e);
            }
            return o;
        }
        default: return v.toJson();
    }
}

// The reverse of toStored. A failure at any level gives nullopt all the way up, so a caller never
// gets a tree with parts missing.
std::optional<Value> fromStored(const nlohmann::json &j, int depth) {
    using T = nlohmann::json::value_t;
    if (depth > Value::kMaxDepth) return std::nullopt;
    if (j.type() == T::array) {
        Value::Array a;
        a.reserve(j.size());
        for (const auto &e : j) {
            auto v = fromStored(e, depth + 1);
            if (!v) return std::nullopt;
            a.push_back(std::move(*v));
        }
        return Value(std::move(a));
    }
    // Scalars look the same in both forms, so fromJsonAt can take them; no container reaches it
    // from here.
    if (j.type() != T::object) return fromJsonAt(j, depth);
    if (j.size() == 1) {
        auto it = j.begin();
        // A tag is the sole member and starts with exactly one '$'; a second '$' marks an escaped
        // ordinary key. For an empty key, [0] reads the terminating NUL, which is no '$'.
        if (it.key()[0] == '$' && (it.key().size() < 2 || it.key()[1] != '$')) {
            if (!it.value().is_string()) return std::nullopt;
            const std::string &s = it.value().get_ref<const std::string &>();
            if (it.key() == kTagData) {
                auto b = base64Decode(s);
                return b ? std::optional<Value>(Value(std::move(*b))) : std::nullopt;
            }
            if (it.key() == kTagText) {
                auto b = base64Decode(s);
                return b ? std::optional<Value>(Value(std::string(b->begin(), b->end())))
                         : std::nullopt;
            }
            if (it.key() == kTagReal) {
                if (s == "nan") return Value(std::numeric_limits<double>::quiet_NaN());
                if (s == "inf") return Value(std::numeric_limits<double>::infinity());
                if (s == "-inf") return Value(-std::numeric_limits<double>::infinity());
            }
            // An unknown tag, or a word "$real" does not know, refuses the text rather than
            // passing as a dict.
            return std::nullopt;
        }
    }
    Value::Dict d;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string &k = it.key();
        // Among several members a key with a single '$' is refused, since toStored would have
        // escaped it.
        if (!k.empty() && k[0] == '$' && (k.size() < 2 || k[1] != '$')) return std::nullopt;
        auto v = fromStored(it.value(), depth + 1);
        if (!v) return std::nullopt;
        // Takes off the one '$' that toStored added: "$$data" becomes "$data" again.
        d.emplace(!k.empty() && k[0] == '$' ? k.substr(1) : k, std::move(*v));
    }
    return Value(std::move(d));
}
}  // namespace

// Tags mean nothing on this route: an object with the key "$data" stays a dict.
Value Value::fromJson(const nlohmann::json &j) { return fromJsonAt(j, 0); }

// An indent of 2 spreads the text over lines; -1 keeps it on one.
std::string Value::serialize(bool pretty) const { return toStored(*this).dump(pretty ? 2 : -1); }

std::optional<Value> Value::deserialize(std::string_view text) {
    // Must come before the parse, so that text nested too deep is turned away before any tree is
    // built from it.
    if (!jsonDepthWithin(text, kMaxDepth)) return std::nullopt;
    // No callback and no exceptions: bad text, empty text included, yields a discarded value,
    // which the next line checks.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return fromStored(j, 0);
}

// Counts open brackets without parsing: with max 2, "[[1]]" passes and "[[[" fails at its third
// bracket. It does not check that brackets match; that is left to the parser.
bool jsonDepthWithin(std::string_view text, int max) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets behind it are still not counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// Every 3 bytes become 24 bits and then four characters of 6 bits each; a short last group is
// filled up with '='. The single byte "M" (0x4D) gives "TQ==". With n 0 data is not read and the
// result is empty.
std::string base64Encode(const uint8_t *data, size_t n) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // The exact length: 7 bytes make 3 groups, 12 characters.
    out.reserve((n + 2) / 3 * 4);
    for (size_t i = 0; i < n; i += 3) {
        uint32_t chunk = static_cast<uint32_t>(data[i]) << 16;
        if (i + 1 < n) chunk |= static_cast<uint32_t>(data[i + 1]) << 8;
        if (i + 2 < n) chunk |= data[i + 2];
        out += kAlphabet[(chunk >> 18) & 63];
        out += kAlphabet[(chunk >> 12) & 63];
        out += i + 1 < n ? kAlphabet[(chunk >> 6) & 63] : '=';
        out += i + 2 < n ? kAlphabet[chunk & 63] : '=';
    }
    return out;
}

// Strict: no line breaks or blanks, and '=' only at the very end. Empty text gives empty bytes,
// not nullopt.
std::optional<Value::Bytes> base64Decode(std::string_view text) {
    auto sextet = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    if (text.size() % 4 != 0) return std::nullopt;
    Value::Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        int s[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + k];
            // Only the last two places of the last group may be '='. In "T===" the second
            // character fails this test and is then refused as no base64 digit.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                s[k] = 0;
                ++pad;
            } else {
                if (pad) return std::nullopt;  // data after padding
                s[k] = sextet(c);
                if (s[k] < 0) return std::nullopt;
            }
        }
        uint32_t chunk = (s[0] << 18) | (s[1] << 12) | (s[2] << 6) | s[3];
        out.push_back(static_cast<uint8_t>(chunk >> 16));
        // Each '=' stands for one byte less: "TQ==" makes the chunk 0x4D0000 with pad 2, so only
        // 0x4D is kept.
        if (pad < 2) out.push_back(static_cast<uint8_t>(chunk >> 8));
        if (pad < 1) out.push_back(static_cast<uint8_t>(chunk));
    }
    return out;
}

}  // namespace platform

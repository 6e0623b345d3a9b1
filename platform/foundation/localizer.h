// Localised texts. The app's texts are written in Chinese and the Chinese
// text is also the key of each translation; a key without a translation in
// the language in use is shown as it stands. The preferred-language list and
// the string tables are injectable; tables also load from ".strings" files.
//
// The app's format texts use the phone's conversions ("%@" for a text,
// "%ld", "%lu", "%i", "%02i", "%.1f", "%1$@", "%%"); stringWithFormat takes
// them as they stand and formats each argument by its own type, so a
// mismatched or missing argument never reads memory it should not.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class Localizer {
public:
    using Table = std::map<std::string, std::string>;

    // The translation of `key` in the language in use; the key when there is none.
    static std::string localizedString(const std::string &key);

    // The user's languages, most preferred first ("zh-Hans-CN", "en-GB").
    // Until set: the environment's, as gettext reads it: $LANGUAGE's list
    // unless the messages locale (the first set of $LC_ALL, $LC_MESSAGES,
    // $LANG) is C or unset, else that locale ("zh_CN.UTF-8" reads as
    // "zh-Hans-CN"); "en" under the C locale.
    static std::vector<std::string> preferredLanguages();
    static void setPreferredLanguages(const std::vector<std::string> &languages);
    // Back to the environment's list (a test's setting undone).
    static void resetPreferredLanguages();
    // The table the lookups use: the first preferred language with a table,
    // matched exactly or by dropping trailing subtags ("zh-Hans-CN" finds
    // "zh-Hans"); "" when none matches (every key then stands for itself).
    static std::string languageInUse();

    static void setStringTable(const std::string &language, Table table);
    // The app's own table: the texts of the keys that name a text rather
    // than spell it (a hint's name, a default's name). A language whose
    // table lacks such a key, or no table at all, gets this text, never the
    // name. clearStringTables() leaves it.
    static void setAppTable(Table table);
    // The app's own texts of such keys in one language (a screen's own
    // wording where the app carries no table of that language): they come
    // before the table above while `language` is preferred, and make no
    // language the one in use.
    static void setAppTable(const std::string &language, Table table);
    static void clearStringTables();
    // Reads a ".strings" file ("key" = "value"; with /* */ and // comments)
    // into the language's table. False, and nothing changed, when the file
    // cannot be read or is malformed.
    static bool loadStringsFile(const std::string &language, const std::string &path);
    static bool parseStrings(const std::string &text, Table &out);
    // Loads "<folder>/<language>.lproj/Localizable.strings" of every language
    // found there (the resource folder's layout); answers how many loaded.
    static int loadTablesFrom(const std::string &folder);
};

// The language list read from a POSIX locale name ("zh_TW.UTF-8" -> "zh-Hant-TW").
std::string languageFromLocaleName(const std::string &locale);

class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Real, Text };

    template <typename T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    FormatArg(T v) {  // NOLINT: implicit on purpose
        if constexpr (std::is_signed_v<T>) {
            kind_ = Kind::Signed;
            s_ = static_cast<long long>(v);
        } else {
            kind_ = Kind::Unsigned;
            u_ = static_cast<unsigned long long>(v);
        }
    }
    template <typename T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    FormatArg(T v) : kind_(Kind::Real), d_(static_cast<double>(v)) {}         // NOLINT
    FormatArg(const char *v) : kind_(Kind::Text), text_(v ? v : "(null)") {}  // NOLINT
    FormatArg(std::string v) : kind_(Kind::Text), text_(std::move(v)) {}      // NOLINT
    FormatArg(std::string_view v) : kind_(Kind::Text), text_(v) {}            // NOLINT

    Kind kind() const { return kind_; }
    long long asSigned() const;
    unsigned long long asUnsigned() const;
    double asReal() const;
    std::string asText() const;

private:
    Kind kind_;
    long long s_ = 0;
    unsigned long long u_ = 0;
    double d_ = 0;
    std::string text_;
};

// Formats `format` (the phone's conversions, see above) with `args`. A
// conversion without an argument gives "", an unknown one stands as written.
std::string formatString(const std::string &format, const std::vector<FormatArg> &args);

template <typename... Args>
std::string stringWithFormat(const std::string &format, const Args &...args) {
    return formatString(format, std::vector<FormatArg>{FormatArg(args)...});
}

}  // namespace platform

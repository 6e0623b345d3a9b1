/*
 * Looks up user-facing texts by key and language, reads the tables of texts from .strings files,
 * and fills in printf-style formats. A lookup picks one language from the preferences, set by the
 * program or taken from the environment, searches that language's table, then the app's own
 * tables, and ends with the key itself, so a missing text still shows something. All tables,
 * preferences and cached environment values are shared process-wide behind one mutex that the
 * public methods take and the helpers expect to be held. Files are parsed into a local table
 * before the lock is taken, so a malformed file never replaces texts already in place. Formatting
 * shares no state with the lookup.
 */
#include "platform/foundation/localizer.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

namespace platform {

namespace {

// Guards everything shared here, including the function-local tables and the environment cache. It
// is not recursive, so a method holding it must not call another that locks it.
std::mutex g_mutex;
// Empty means follow the environment. A set but empty list is different: no language matches, and
// lookups go straight to the app table that has no language.
std::optional<std::vector<std::string>> g_languages;
std::map<std::string, Localizer::Table> g_tables;

// A function's static: filled by the app's start-up objects, whatever order
// they are made in.
Localizer::Table &appTable() {
    static Localizer::Table table;
    return table;
}

// The app's own texts by language, for the preferred languages.
std::map<std::string, Localizer::Table> &appTables() {
    static std::map<std::string, Localizer::Table> tables;
    return tables;
}

const std::vector<std::string> &environmentLanguages();

// Caller holds g_mutex.
std::string fromAppTable(const std::string &key) {
    // Unlike chooseLanguage, this search goes on key by key: a language whose table lacks the key
    // is passed over for its shorter form, then for the next preference.
    if (!appTables().empty()) {
        const std::vector<std::string> &prefs = g_languages ? *g_languages : environmentLanguages();
        // A copy, because the tag is shortened in place: "zh-Hans-CN" is tried first, then
        // "zh-Hans", then "zh".
        for (std::string lang : prefs) {
            while (!lang.empty()) {
                auto table = appTables().find(lang);
                if (table != appTables().end()) {
                    auto it = table->second.find(key);
                    if (it != table->second.end()) return it->second;
                }
                std::size_t dash = lang.rfind('-');
                if (dash == std::string::npos) break;
                lang.resize(dash);
            }
        }
    }
    const Localizer::Table &table = appTable();
    auto it = table.find(key);
    return it == table.end() ? key : it->second;
}

// Treats a variable set to the empty string as unset, so an empty LC_ALL does not hide LANG.
const char *variable(const char *name) {
    const char *v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// As gettext reads them: the messages locale is the first set of LC_ALL,
// LC_MESSAGES and LANG; LANGUAGE ("zh_CN:en") comes before it, except
// under the C locale (or none), which means untranslated texts.
std::vector<std::string> languagesFromEnvironment() {
    std::string locale;
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char *v = variable(name)) {
            locale = v;
            break;
        }
    }
    const std::string language = languageFromLocaleName(locale);
    // The result is never empty. This return also comes before LANGUAGE is read, so LC_ALL=C with
    // LANGUAGE=fr still gives "en".
    if (language.empty()) return {"en"};
    std::vector<std::string> out;
    if (const char *list = variable("LANGUAGE")) {
        std::stringstream items(list);
        std::string one;
        while (std::getline(items, one, ':')) {
            // Empty items, as in "fr::de", and "C" entries come back empty and are dropped.
            std::string lang = languageFromLocaleName(one);
            if (!lang.empty()) out.push_back(lang);
        }
    }
    // The locale's own language is used only if LANGUAGE gave nothing: LANGUAGE=fr with LANG=de
    // yields just "fr", not "fr" then "de".
    if (out.empty()) out.push_back(language);
    return out;
}

// The environment's languages, read again only when one of the variables
// they come from changed: every pane's title asks for its texts on each tick
// of live view. Caller holds g_mutex.
const std::vector<std::string> &environmentLanguages() {
    // The returned reference points into this static list, which a later call may overwrite, so it
    // must be used or copied before g_mutex is released.
    static std::string seen;
    static std::vector<std::string> languages;
    static bool read = false;
    std::string now;
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
        if (const char *v = variable(name)) now += v;
        // The separator is added for unset variables too, so the same value moving from one
        // variable to another still counts as a change: "de" in LC_ALL gives "de\n\n\n\n", in LANG
        // "\n\nde\n\n".
        now += '\n';
    }
    if (!read || now != seen) {
        languages = languagesFromEnvironment();
        seen = std::move(now);
        read = true;
    }
    return languages;
}

// The first preferred language with a table; caller holds g_mutex.
std::string chooseLanguage() {
    const std::vector<std::string> &prefs = g_languages ? *g_languages : environmentLanguages();
    for (std::string lang : prefs) {
        while (!lang.empty()) {
            if (g_tables.count(lang)) return lang;
            std::size_t dash = lang.rfind('-');
            if (dash == std::string::npos) break;
            lang.resize(dash);
        }
    }
    return "";
}

}  // namespace

// Turns a POSIX locale name into a dashed tag, cutting the encoding and modifier first:
// "pt_BR.UTF-8" becomes "pt-BR" and "de@euro" becomes "de". Empty, "C" and "POSIX", also as
// "C.UTF-8", give an empty string.
std::string languageFromLocaleName(const std::string &locale) {
    std::string name = locale.substr(0, locale.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return "";
    std::string lang = name.substr(0, name.find('_'));
    std::string region = name.find('_') == std::string::npos ? "" : name.substr(name.find('_') + 1);
    // Chinese needs its script named, chosen by region: "zh_TW" becomes "zh-Hant-TW", "zh_CN"
    // becomes "zh-Hans-CN", and a bare "zh" becomes "zh-Hans". Dropping the region then still
    // leaves the right script to match a table.
    if (lang == "zh") {
        const bool traditional = region == "TW" || region == "HK" || region == "MO";
        lang += traditional ? "-Hant" : "-Hans";
    }
    return region.empty() ? lang : lang + "-" + region;
}

std::string Localizer::localizedString(const std::string &key) {
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::string lang = chooseLanguage();
    if (lang.empty()) return fromAppTable(key);
    // The subscript cannot add an entry here, as chooseLanguage returned a tag found in g_tables
    // under the same lock.
    const Table &table = g_tables[lang];
    auto it = table.find(key);
    // A key missing from the chosen table goes to the app's texts, not to the table of the next
    // preferred language.
    return it == table.end() ? fromAppTable(key) : it->second;
}

std::vector<std::string> Localizer::preferredLanguages() {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The list is copied into the result before the lock is released, so the caller's copy is
    // unaffected by later changes.
    return g_languages ? *g_languages : environmentLanguages();
}

void Localizer::setPreferredLanguages(const std::vector<std::string> &languages) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_languages = languages;
}

void Localizer::resetPreferredLanguages() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_languages.reset();
}

// Reports the language of the table localizedString searches first, or an empty string when it
// would use only the app's texts.
std::string Localizer::languageInUse() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return chooseLanguage();
}

// Replaces the language's whole table; keys of an earlier one are not merged in. Even an empty
// table makes its language eligible for chooseLanguage.
void Localizer::setStringTable(const std::string &language, Table table) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_tables[language] = std::move(table);
}

void Localizer::setAppTable(Table table) {
    std::lock_guard<std::mutex> lock(g_mutex);
    appTable() = std::move(table);
}

void Localizer::setAppTable(const std::string &language, Table table) {
    std::lock_guard<std::mutex> lock(g_mutex);
    appTables()[language] = std::move(table);
}

// Drops the per-language tables only; the app's texts and the language preferences stay.
void Localizer::clearStringTables() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_tables.clear();
}

// Takes no lock itself, since setStringTable does. If the file can't be opened or parsed, the
// language keeps the table it had.
bool Localizer::loadStringsFile(const std::string &language, const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    Table table;
    if (!parseStrings(ss.str(), table)) return false;
    setStringTable(language, std::move(table));
    return true;
}

// Loads each "<language>.lproj/Localizable.strings" directly under the folder and returns how many
// succeeded. A file that fails is left out of the count without stopping the rest.
int Localizer::loadTablesFrom(const std::string &folder) {
    namespace fs = std::filesystem;
    int loaded = 0;
    std::error_code ec;
    // The error-code forms are used so that a missing or unreadable folder ends the loop, giving
    // 0, instead of throwing.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path dir = it->path();
        if (dir.extension() != ".lproj" || !it->is_directory(ec)) continue;
        // The folder's stem is the language tag as is, so "zh-Hans.lproj" fills "zh-Hans" and must
        // be spelled like the tags being looked up.
        if (loadStringsFile(dir.stem().string(), (dir / "Localizable.strings").string())) ++loaded;
    }
    return loaded;
}

namespace {

// A cursor over the text, which it holds by reference, so the text must outlive it. After a failed
// read the position is unspecified and parsing has to stop.
struct StringsReader {
    const std::string &t;
    std::size_t i = 0;

    // Skips blanks and comments; false on an unclosed comment.
    bool skip() {
        while (i < t.size()) {
            if (std::isspace(static_cast<unsigned char>(t[i]))) {
                ++i;
            } else if (t.compare(i, 2, "//") == 0) {
                while (i < t.size() && t[i] != '\n') ++i;
            } else if (t.compare(i, 2, "/*") == 0) {
                std::size_t end = t.find("*/", i + 2);
                if (end == std::string::npos) return false;
                i = end + 2;
            } else {
                // Anything else is left for the caller, which expects a quote, '=' or ';' and
                // rejects the rest.
                break;
            }
        }
        return true;
    }

    // Three bytes are enough, as the caller passes at most four hex digits. For example, 0xE9
    // becomes C3 A9 and 0x20AC becomes E2 82 AC.
    static void appendUtf8(std::string &out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Expects the cursor on the opening quote and leaves it just past the closing one, appending
    // the unescaped text to out. Fails if either quote is missing.
    bool quoted(std::string &out) {
        if (i >= t.size() || t[i] != '"') return false;
        ++i;
        while (i < t.size() && t[i] != '"') {
            char c = t[i++];
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i >= t.size()) return false;
            char e = t[i++];
            switch (e) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'U':
                case 'u': {
                    // Exactly four digits are required; this check keeps the loop below inside the
                    // text.
                    if (i + 4 > t.size()) return false;
                    unsigned cp = 0;
                    for (int k = 0; k < 4; ++k) {
                        char h = t[i++];
                        if (!std::isxdigit(static_cast<unsigned char>(h))) return false;
                        cp = cp * 16 + static_cast<unsigned>(
                                           std::isdigit(h) ? h - '0' : std::tolower(h) - 'a' + 10);
                    }
                    appendUtf8(out, cp);
                    break;
                }
                // Covers escaped quotes and backslashes; an unknown escape simply loses its
                // backslash.
                default: out += e;
            }
        }
        if (i >= t.size()) return false;
        ++i;
        return true;
    }
};

}  // namespace

// Reads a series of "key" = "value"; entries with blanks and comments allowed between the parts.
// The result is built aside, so out is untouched on failure; empty text succeeds with an empty
// table.
bool Localizer::parseStrings(const std::string &text, Table &out) {
    Table table;
    StringsReader r{text};
    // A UTF-8 byte-order mark is allowed at the start.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) r.i = 3;
    for (;;) {
        if (!r.skip()) return false;
        if (r.i >= text.size()) break;
        std::string key;
        std::string value;
        // The order of the tests matters: each bounds check comes before the read that also steps
        // over '=' or ';'. The final ';' is required even on the last entry.
        if (!r.quoted(key) || !r.skip() || r.i >= text.size() || text[r.i++] != '=' || !r.skip() ||
            !r.quoted(value) || !r.skip() || r.i >= text.size() || text[r.i++] != ';') {
            return false;
        }
        // When a key is repeated, the last value wins.
        table[key] = value;
    }
    out = std::move(table);
    return true;
}

// Converts whatever is stored, so a conversion that doesn't match the argument's kind still gets a
// defined type. Reals lose their fraction (2.9 gives 2); text is read up to the first non-digit,
// so "12abc" gives 12 and "abc" gives 0.
long long FormatArg::asSigned() const {
    switch (kind_) {
        case Kind::Signed: return s_;
        case Kind::Unsigned: return static_cast<long long>(u_);
        case Kind::Real: return static_cast<long long>(d_);
        case Kind::Text: return std::strtoll(text_.c_str(), nullptr, 10);
    }
    return 0;
}

unsigned long long FormatArg::asUnsigned() const {
    switch (kind_) {
        case Kind::Signed: return static_cast<unsigned long long>(s_);
        case Kind::Unsigned: return u_;
        // Goes through the signed type because converting a negative double straight to unsigned
        // is undefined; -1.5 becomes -1 and then wraps to the largest value.
        case Kind::Real: return static_cast<unsigned long long>(static_cast<long long>(d_));
        case Kind::Text: return std::strtoull(text_.c_str(), nullptr, 10);
    }
    return 0;
}

double FormatArg::asReal() const {
    switch (kind_) {
        case Kind::Signed: return static_cast<double>(s_);
        case Kind::Unsigned: return static_cast<double>(u_);
        case Kind::Real: return d_;
        case Kind::Text: return std::strtod(text_.c_str(), nullptr);
    }
    return 0;
}

std::string FormatArg::asText() const {
    char buf[64];
    switch (kind_) {
        case Kind::Signed: return std::to_string(s_);
        case Kind::Unsigned: return std::to_string(u_);
        // Fifteen significant digits keep 0.1 as "0.1" instead of exposing its binary rounding.
        case Kind::Real: std::snprintf(buf, sizeof buf, "%.15g", d_); return buf;
        case Kind::Text: return text_;
    }
    return "";
}

// Each specification is parsed here and rebuilt for snprintf with a length that fits the fetched
// value, so the format can't make it read an argument of the wrong type. A conversion with no
// matching argument prints nothing.
std::string formatString(const std::string &format, const std::vector<FormatArg> &args) {
    std::string out;
    std::size_t next = 0;  // the next argument in order
    const std::size_t n = format.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        const std::size_t start = i++;
        if (i < n && format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // Optional "N$" position.
        std::optional<std::size_t> position;
        // Looks ahead without moving i, since digits not followed by '$' are a flag or width:
        // "%2$d" picks the second argument, "%05d" pads to five.
        std::size_t j = i;
        while (j < n && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
        if (j > i && j < n && format[j] == '$') {
            position = std::strtoul(format.substr(i, j - i).c_str(), nullptr, 10);
            i = j + 1;
        }
        std::string head = "%";
        while (i < n && std::string_view("-+ #0'").find(format[i]) != std::string_view::npos) {
            // The grouping apostrophe is accepted but not passed on.
            if (format[i] != '\'') head += format[i];
            ++i;
        }
        std::size_t digits = 0;
        // At most three digits are taken, which bounds the width at 999 and lets the text buffer
        // below be sized for it.
        while (i < n && std::isdigit(static_cast<unsigned char>(format[i])) && digits < 3) {
            head += format[i++];
            ++digits;
        }
        if (i < n && format[i] == '.') {
            head += format[i++];
            digits = 0;
            while (i < n && std::isdigit(static_cast<unsigned char>(format[i])) && digits < 3) {
                head += format[i++];
                ++digits;
            }
        }
        while (i < n && std::string_view("hlqLzjt").find(format[i]) != std::string_view::npos) ++i;
        // The format ended inside a specification, so it is copied as written: "50%" stays "50%".
        if (i >= n) {
            out += format.substr(start);
            break;
        }
        const char conv = format[i++];
        const FormatArg *arg = nullptr;
        // Positions count from 1, and 0 is mapped to an index with no argument. A positional
        // argument doesn't advance the running count, so in "%2$@ %@" the second one takes the
        // first argument.
        const std::size_t index =
            position ? (*position == 0 ? args.size() : *position - 1) : next++;
        if (index < args.size()) arg = &args[index];
        char buf[512];
        switch (conv) {
            case 'd':
            case 'i':
                if (!arg) break;
                // Length modifiers from the format were skipped above; "ll" is put in their place
                // because the value is always a long long. Output beyond 511 characters is cut.
                std::snprintf(buf, sizeof buf, (head + "lld").c_str(), arg->asSigned());
                out += buf;
                break;
            case 'u':
            case 'o':
            case 'x':
            case 'X':
                if (!arg) break;
                std::snprintf(buf, sizeof buf, (head + "ll" + conv).c_str(), arg->asUnsigned());
                out += buf;
                break;
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G':
            case 'a':
            case 'A':
                if (!arg) break;
                std::snprintf(buf, sizeof buf, (head + conv).c_str(), arg->asReal());
                out += buf;
                break;
            case 'c':
            case 'C':
                if (!arg) break;
                out += arg->kind() == FormatArg::Kind::Text
                           ? arg->asText().substr(0, 1)
                           : std::string(1, static_cast<char>(arg->asSigned()));
                break;
            case '@':
            case 's':
            case 'S': {
                if (!arg) break;
                const std::string text = arg->asText();
                // Plain "%@" or "%s" bypasses snprintf, so the text is copied whole, including any
                // null bytes.
                if (head == "%") {
                    out += text;
                } else {
                    // Room for the whole text or for the widest padding, 999, plus the terminator.
                    std::vector<char> big(text.size() + 1024);
                    std::snprintf(big.data(), big.size(), (head + "s").c_str(), text.c_str());
                    out += big.data();
                }
                break;
            }
            default:
                // Not a conversion we know: leave it as written.
                out += format.substr(start, i - start);
                // Gives back the argument taken above, so an unknown conversion doesn't shift the
                // ones after it.
                if (!position) --next;
        }
    }
    return out;
}

}  // namespace platform

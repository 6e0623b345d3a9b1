/*
 * Checks string-table lookup, locale-name reading, ".strings" parsing and loading, and the
 * phone-style formatter, mostly by running lists of cases with expected answers. The tables, the
 * app tables and the preferred-language list are static state shared by the whole process, so a
 * test sets what it needs before a lookup and clears tables afterwards. The environment test works
 * on the process's real variables and restores them at its end. The parsing and formatting tests
 * touch no shared state, and the loading test writes its files under the system's temporary
 * folder.
 */
#include "platform/foundation/localizer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

using platform::Localizer;
using platform::stringWithFormat;

namespace {

class LocalizerTest : public ::testing::Test {
protected:
    // Clearing first keeps tables left by another test out of the language matching. The "zh-Hant"
    // table lacks "未知错误", which the missing-key case depends on.
    void SetUp() override {
        Localizer::clearStringTables();
        Localizer::setStringTable(
            "en", {{"网络连接超时", "Network timeout"}, {"未知错误", "Unknown error"}});
        Localizer::setStringTable("zh-Hant", {{"网络连接超时", "網絡連接超時"}});
    }
    void TearDown() override { Localizer::clearStringTables(); }
};

TEST_F(LocalizerTest, AnswersFromTheTableOfTheFirstMatchingLanguage) {
    struct Case {
        std::vector<std::string> languages;
        const char *key;
        const char *want;
        const char *inUse;
    };
    // Matching drops trailing subtags: "zh-Hant-TW" has no table, "zh-Hant" has one and is used.
    // "zh-Hans-CN" shortens without meeting a table, so the language in use is "" and the key
    // comes back. With {"fr", "en-US"}, "fr" finds nothing and the second entry shortens to "en".
    const Case cases[] = {
        {{"en-GB"}, "网络连接超时", "Network timeout", "en"},
        {{"zh-Hant-TW", "en"}, "网络连接超时", "網絡連接超時", "zh-Hant"},
        // A key missing from the chosen table stands as it is, even when
        // another language would have it.
        {{"zh-Hant-TW", "en"}, "未知错误", "未知错误", "zh-Hant"},
        {{"zh-Hans-CN"}, "网络连接超时", "网络连接超时", ""},
        {{"fr", "en-US"}, "未知错误", "Unknown error", "en"},
        {{}, "未知错误", "未知错误", ""},
        {{"en"}, "不在表里", "不在表里", "en"},
    };
    for (const Case &c : cases) {
        Localizer::setPreferredLanguages(c.languages);
        EXPECT_EQ(Localizer::localizedString(c.key), c.want) << c.key;
        EXPECT_EQ(Localizer::languageInUse(), c.inUse);
    }
}

TEST_F(LocalizerTest, AKeyThatNamesATextTakesTheAppTablesTextUnlessTheLanguageHasOne) {
    Localizer::setStringTable("en", {{"诊断提示1", "Check the power"}});
    Localizer::setAppTable({{"诊断提示1", "请检查电源"}});
    struct Case {
        std::vector<std::string> languages;
        const char *key;
        const char *want;
    };
    const Case cases[] = {
        {{"zh-Hans-CN"}, "诊断提示1", "请检查电源"},  // no table of the language
        {{"zh-Hant-TW"}, "诊断提示1", "请检查电源"},  // a table without the key
        {{"en-GB"}, "诊断提示1", "Check the power"},
        {{"zh-Hans-CN"}, "网络连接超时", "网络连接超时"},
    };
    for (const Case &c : cases) {
        Localizer::setPreferredLanguages(c.languages);
        EXPECT_EQ(Localizer::localizedString(c.key), c.want) << c.languages.front();
    }
    // With the "en" table gone, "Check the power" can no longer be the answer, so the lookup shows
    // whether the app table outlived the clearing.
    Localizer::clearStringTables();
    Localizer::setPreferredLanguages({"en"});
    EXPECT_EQ(Localizer::localizedString("诊断提示1"), "请检查电源") << "kept by the clearing";
    // The fixture's teardown clears only the string tables, which leaves the app table alone, so
    // it is emptied here to keep its texts out of later tests.
    Localizer::setAppTable({});
    Localizer::resetPreferredLanguages();
}

// The app's own texts of a language: a page's wording in that language,
// before the app's own table while the language is preferred, without
// making it the language in use or hiding a language table's text.
TEST(LocalizerAppTables, APagesOwnWordingFollowsThePreferredLanguage) {
    Localizer::clearStringTables();
    Localizer::setAppTable({{"页标题字段", "时间设置"}, {"诊断提示1", "请检查电源"}});
    Localizer::setAppTable("en", {{"页标题字段", "Time settings"}});
    // No string table exists during these cases, so the language in use stays "" even where an
    // English wording is found. "诊断提示1" under "en-US" is missing from the English wording and
    // falls back to the general app table; "确定" is in neither and stands for itself.
    struct Case {
        std::vector<std::string> languages;
        const char *key;
        const char *want;
        const char *inUse;
    } cases[] = {
        {{"en-US"}, "页标题字段", "Time settings", ""},
        {{"fr", "en"}, "页标题字段", "Time settings", ""},
        {{"zh-Hans-CN"}, "页标题字段", "时间设置", ""},
        {{"en-US"}, "诊断提示1", "请检查电源", ""},
        {{"en-US"}, "确定", "确定", ""},
    };
    for (const Case &c : cases) {
        Localizer::setPreferredLanguages(c.languages);
        EXPECT_EQ(Localizer::localizedString(c.key), c.want) << c.languages.front();
        EXPECT_EQ(Localizer::languageInUse(), c.inUse) << c.languages.front();
    }
    // A language's table still wins.
    Localizer::setStringTable("en", {{"页标题字段", "Time"}});
    Localizer::setPreferredLanguages({"en-US"});
    EXPECT_EQ(Localizer::localizedString("页标题字段"), "Time");
    Localizer::clearStringTables();
    // The wording of one language and the general app table are set separately, so each is emptied
    // by its own call.
    Localizer::setAppTable("en", {});
    Localizer::setAppTable({});
    Localizer::resetPreferredLanguages();
}

TEST(LocaleNames, ReadAsLanguages) {
    struct Case {
        const char *locale;
        const char *want;
    };
    // Chinese gets its script from the region: CN gives "Hans", TW and HK give "Hant". The codeset
    // after "." and the modifier after "@" are dropped, and the C and POSIX locales give an empty
    // name.
    const Case cases[] = {{"zh_CN.UTF-8", "zh-Hans-CN"},
                          {"zh_TW.UTF-8", "zh-Hant-TW"},
                          {"zh_HK", "zh-Hant-HK"},
                          {"en_US.UTF-8", "en-US"},
                          {"de_DE@euro", "de-DE"},
                          {"ja", "ja"},
                          {"C", ""},
                          {"POSIX", ""},
                          {"C.UTF-8", ""}};
    for (const Case &c : cases) EXPECT_EQ(platform::languageFromLocaleName(c.locale), c.want);
}

// The desktop's languages, as gettext reads its variables: LANGUAGE's list
// first unless the messages locale is C, LC_ALL before LC_MESSAGES before
// LANG, empty ones skipped.
TEST(PreferredLanguages, FollowTheEnvironment) {
    // The order here must match that of `values` below, because setting and restoring pair the two
    // by index.
    const char *names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved;
    for (const char *name : names) {
        const char *v = std::getenv(name);
        // The value is copied, since a later setenv may invalidate getenv's pointer. The optional
        // keeps an unset variable apart from one set to "", so that each is restored as it was.
        saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
    struct Case {
        const char *language, *all, *messages, *lang;  // nullptr: unset
        std::vector<std::string> want;
    };
    // LANGUAGE is split at colons and each part is read as a locale name: "zh_CN:en" gives
    // "zh-Hans-CN" then "en", and LANG's "en_US" is not added behind them.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "zh_CN.UTF-8", {"zh-Hans-CN"}},
        {nullptr, nullptr, nullptr, "zh_TW.UTF-8", {"zh-Hant-TW"}},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", {"de-DE"}},
        {nullptr, nullptr, nullptr, "C.UTF-8", {"en"}},
        {nullptr, nullptr, nullptr, nullptr, {"en"}},
        {nullptr, nullptr, "zh_CN.UTF-8", "en_US.UTF-8", {"zh-Hans-CN"}},
        {nullptr, "en_GB.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", {"en-GB"}},
        {nullptr, "", "", "zh_CN.UTF-8", {"zh-Hans-CN"}},
        // LC_ALL=C overrides a Chinese LANG.
        {nullptr, "C", nullptr, "zh_CN.UTF-8", {"en"}},
        {"zh_CN:en", nullptr, nullptr, "en_US.UTF-8", {"zh-Hans-CN", "en"}},
        {"", nullptr, nullptr, "zh_CN.UTF-8", {"zh-Hans-CN"}},
        // Under the C locale LANGUAGE is not read.
        {"zh_CN", nullptr, nullptr, "C", {"en"}},
        {"zh_CN", nullptr, nullptr, nullptr, {"en"}},
    };
    // A list set by an earlier test would hide the environment. One reset serves all the cases, so
    // the variables must be read afresh on each call.
    Localizer::resetPreferredLanguages();
    for (const Case &c : cases) {
        const char *values[] = {c.language, c.all, c.messages, c.lang};
        std::string trace;
        for (int i = 0; i < 4; ++i) {
            if (values[i])
                setenv(names[i], values[i], 1);
            else
                unsetenv(names[i]);
            trace += std::string(names[i]) + "=" + (values[i] ? values[i] : "(unset)") + " ";
        }
        EXPECT_EQ(Localizer::preferredLanguages(), c.want) << trace;
    }
    // The loop above uses EXPECT, not ASSERT, so a failed case still reaches this restoring.
    for (int i = 0; i < 4; ++i) {
        if (saved[i])
            setenv(names[i], saved[i]->c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

TEST(StringsFiles, ParseAndRefuseMalformedFiles) {
    Localizer::Table t;
    // The text starts with a UTF-8 byte order mark and has both comment styles, an escaped quote
    // inside a key, and an entry with no spaces around "=". ASSERT stops the test here because the
    // checks below read `t`.
    ASSERT_TRUE(
        Localizer::parseStrings("\xEF\xBB\xBF/* header */\n\"确定\" = \"OK\";\n// note\n\"a\\\"b\" "
                                "= \"line\\nnext \\u00e9\";\n"
                                "\"%@(%i)\"=\"%1$@ (%2$i)\" ;",
                                t));
    // Counted before the lookups, because operator[] on a map would add a missing key and change
    // the size.
    EXPECT_EQ(t.size(), 3u);
    EXPECT_EQ(t["确定"], "OK");
    EXPECT_EQ(t["a\"b"], "line\nnext \xC3\xA9");
    EXPECT_EQ(t["%@(%i)"], "%1$@ (%2$i)");
    const char *bad[] = {"\"a\" = \"b\"", "\"a\" \"b\";", "\"a\" = \"b;",
                         "/* open",       "a = b;",       "\"a\" = \"\\u12\";"};
    for (const char *text : bad) {
        // The table starts with one entry, so a refused text that cleared it or added to it would
        // show in the size.
        Localizer::Table keep = {{"x", "y"}};
        EXPECT_FALSE(Localizer::parseStrings(text, keep)) << text;
        EXPECT_EQ(keep.size(), 1u);
    }
    // Empty text is valid and replaces what the table held: `t` goes from three entries to none.
    EXPECT_TRUE(Localizer::parseStrings("", t));
    EXPECT_TRUE(t.empty());
}

TEST(StringsFiles, LoadIntoALanguage) {
    // The process id in the name keeps test processes running side by side off each other's files.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("loc." + std::to_string(getpid()))).string();
    // The temporary stream is destroyed at the end of the statement, so the text is on file before
    // the load reads it.
    std::ofstream(path) << "\"删除\" = \"Delete\";\n";
    Localizer::clearStringTables();
    EXPECT_TRUE(Localizer::loadStringsFile("en", path));
    EXPECT_FALSE(Localizer::loadStringsFile("de", path + ".missing"));
    Localizer::setPreferredLanguages({"en"});
    EXPECT_EQ(Localizer::localizedString("删除"), "Delete");
    std::filesystem::remove(path);
    // Without this clearing, the "en" text loaded above could satisfy the folder checks below.
    Localizer::clearStringTables();

    // The resource folder's layout: one "<language>.lproj" per language.
    const std::filesystem::path res = path + ".res";
    std::filesystem::create_directories(res / "en.lproj");
    std::filesystem::create_directories(res / "zh-Hant.lproj");
    std::filesystem::create_directories(res / "de.lproj");
    std::filesystem::create_directories(res / "images");
    std::ofstream(res / "en.lproj/Localizable.strings") << "\"删除\" = \"Delete\";";
    std::ofstream(res / "zh-Hant.lproj/Localizable.strings") << "\"删除\" = \"刪除\";";
    std::ofstream(res / "de.lproj/Localizable.strings") << "broken";
    // Only "en" and "zh-Hant" count: the "de" file is malformed and "images" is not an ".lproj"
    // folder. One bad file does not stop the others from loading.
    EXPECT_EQ(Localizer::loadTablesFrom(res.string()), 2);
    Localizer::setPreferredLanguages({"zh-Hant-HK"});
    EXPECT_EQ(Localizer::localizedString("删除"), "刪除");
    // The refused "de" file left no table for that language, so the lookup moves on to "en".
    Localizer::setPreferredLanguages({"de", "en"});
    EXPECT_EQ(Localizer::localizedString("删除"), "Delete");
    EXPECT_EQ(Localizer::loadTablesFrom((res / "missing").string()), 0);
    std::filesystem::remove_all(res);
    Localizer::clearStringTables();
}

TEST(StringWithFormat, TakesThePhonesConversions) {
    struct Case {
        std::string got;
        const char *want;
    };
    // 2 to the power 40 does not fit in 32 bits, so a formatter that narrowed its argument would
    // fail the "%llu" case.
    const long long big = 1LL << 40;
    // Arguments are converted to fit the conversion: "%d" reads the leading number of "17 apples",
    // and "%c" takes a character or a text. In "%05.1f", 3.14159 rounds to "3.1" and is
    // zero-padded to five places, "003.1". The unknown "%k" uses up no argument, so the "%d" after
    // it still gets 4.
    const Case cases[] = {
        {stringWithFormat("%@(%i)", std::string("未知错误"), -1), "未知错误(-1)"},
        {stringWithFormat("%s [Line %d]\n\t%@", "fn", 42, "msg"), "fn [Line 42]\n\tmsg"},
        {stringWithFormat("%i-%i-%i %02i:%02i:%02i", 2024, 3, 5, 8, 9, 10), "2024-3-5 08:09:10"},
        {stringWithFormat("%ld-%ld", 2021L, 3L), "2021-3"},
        {stringWithFormat("%llu", big), "1099511627776"},
        {stringWithFormat("%lu", 7u), "7"},
        {stringWithFormat("%.1f%%", 12.345), "12.3%"},
        {stringWithFormat("%2$@ %1$@", "a", "b"), "b a"},
        {stringWithFormat("%@/%d.jpg", "/x/12", 3), "/x/12/3.jpg"},
        {stringWithFormat("%@", 5), "5"},
        {stringWithFormat("%@", 1.5), "1.5"},
        {stringWithFormat("%d", "17 apples"), "17"},
        {stringWithFormat("%05.1f|%-4s|%4s", 3.14159, "ab", "cd"), "003.1|ab  |  cd"},
        {stringWithFormat("%x %X %o", 255, 255, 8), "ff FF 10"},
        {stringWithFormat("%c%c", 'o', "k"), "ok"},
        // Missing arguments give nothing; unknown conversions stay as written.
        {stringWithFormat("%@ and %@", "one"), "one and "},
        {stringWithFormat("%9$@"), ""},
        {stringWithFormat("50%", 1), "50%"},
        {stringWithFormat("%k%d", 4), "%k4"},
        {stringWithFormat("array index=%lu、%lu,over err!", 5u, 9u), "array index=5、9,over err!"},
    };
    for (const Case &c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace

// Qt's file dialogs read in the app's words while the words are in place,
// and in Qt's own again once they are gone.
#include "platform/ui/file_dialog_words.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

TEST(FileDialogWords, QtsDialogTextsReadInTheAppsWordsWhileInPlace) {
    const std::pair<const char *, const char *> cases[] = {
        {"QFileSystemModel", "Name"},
        {"QFileDialog", "Files of type:"},
        {"QFileDialog", "&Open"},
    };
    const char *chinese[] = {"名称", "文件类型：", "打开"};
    {
        const platform::ui::FileDialogWords words;
        for (size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(QCoreApplication::translate(cases[i].first, cases[i].second),
                      QString::fromUtf8(chinese[i]))
                << cases[i].second;
        // A text of another part of Qt is left as it is.
        EXPECT_EQ(QCoreApplication::translate("QLineEdit", "Name"), QString("Name"));
    }
    for (const auto &[context, english] : cases)
        EXPECT_EQ(QCoreApplication::translate(context, english), QString(english)) << english;
}

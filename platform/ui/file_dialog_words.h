#pragma once
// Qt's own file dialogs in the app's language. Qt ships no tables with the
// program, so while a FileDialogWords lives, the texts of Qt's file dialogs
// are looked up by their English words in the app's texts.

#include <memory>

class QTranslator;

namespace platform::ui {

class FileDialogWords {
public:
    FileDialogWords();
    ~FileDialogWords();
    FileDialogWords(const FileDialogWords &) = delete;
    FileDialogWords &operator=(const FileDialogWords &) = delete;

private:
    std::unique_ptr<QTranslator> translator_;
};

}  // namespace platform::ui

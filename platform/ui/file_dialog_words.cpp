#include "platform/ui/file_dialog_words.h"

#include <QCoreApplication>
#include <QString>
#include <QTranslator>
#include <map>
#include <string>

#include "platform/foundation/localizer.h"

namespace platform::ui {

namespace {

QString dialogText(const char *key) {
    return QString::fromStdString(Localizer::localizedString(key));
}

// The texts of Qt's file dialogs and of the model behind their lists, by
// their English words; any other text is Qt's own.
class DialogTranslator : public QTranslator {
public:
    QString translate(const char *context, const char *source, const char *, int) const override {
        static const std::map<std::string, const char *> texts = {
            {"Look in:", "查找范围："},
            {"Back", "后退"},
            {"Go back", "后退"},
            {"Forward", "前进"},
            {"Go forward", "前进"},
            {"Parent Directory", "上一级文件夹"},
            {"Go to the parent directory", "上一级文件夹"},
            {"Create New Folder", "新建文件夹"},
            {"Create a New Folder", "新建文件夹"},
            {"New Folder", "新建文件夹"},
            {"&New Folder", "新建文件夹"},
            {"List View", "列表"},
            {"Change to list view mode", "列表"},
            {"Detail View", "详细信息"},
            {"Change to detail view mode", "详细信息"},
            {"Sidebar", "位置"},
            {"List of places and bookmarks", "位置"},
            {"Files", "文件"},
            {"Directory:", "文件夹："},
            {"File &name:", "文件名："},
            {"Files of type:", "文件类型："},
            {"Directories", "文件夹"},
            {"&Choose", "选择"},
            {"&Open", "打开"},
            {"Open", "打开"},
            {"Cancel", "取消"},
            {"&Cancel", "取消"},
            {"&Rename", "重命名"},
            {"&Delete", "删除"},
            {"Show &hidden files", "显示隐藏文件"},
            {"Name", "名称"},
            {"Size", "大小"},
            {"Type", "类型"},
            {"Kind", "类型"},
            {"Date Modified", "修改日期"},
            {"My Computer", "计算机"},
            {"Computer", "计算机"},
            {"Unknown", "未知"},
            {"All Files (*)", "所有文件 (*)"},
        };
        const std::string where = context ? context : "";
        if (where != "QFileDialog" && where != "QFileSystemModel" && where != "QPlatformTheme" &&
            where != "QGnomeTheme")
            return {};
        const auto it = texts.find(source ? source : "");
        return it == texts.end() ? QString() : dialogText(it->second);
    }
    bool isEmpty() const override { return false; }
};

}  // namespace

FileDialogWords::FileDialogWords() : translator_(std::make_unique<DialogTranslator>()) {
    QCoreApplication::installTranslator(translator_.get());
}

FileDialogWords::~FileDialogWords() { QCoreApplication::removeTranslator(translator_.get()); }

}  // namespace platform::ui

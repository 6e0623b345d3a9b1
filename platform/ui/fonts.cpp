#include "platform/ui/fonts.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

namespace platform::ui {

void applyAppFonts() {
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans"),
                      QStringLiteral("DejaVu Sans")});
    QApplication::setFont(font);
}

}  // namespace platform::ui

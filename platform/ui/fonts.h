#pragma once
// The application font: Noto Sans CJK SC first, so that Chinese draws with
// simplified glyphs whatever the locale, Latin from the same family.

namespace platform::ui {

void applyAppFonts();

}  // namespace platform::ui

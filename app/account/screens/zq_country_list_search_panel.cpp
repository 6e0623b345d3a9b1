/*
 * Turns what happens to the search field into calls on the host: edited text becomes a result from
 * the country tables, and an empty text or an ended search brings the whole list back. Text edits
 * arrive through signals, while focus, Esc and taps on the cover arrive through eventFilter. The
 * cover is shown while editing starts or the text is emptied, and hidden once there is a result.
 * Ending the editing from code comes back here as a focus-out event, so the ways of ending a
 * search can lead into one another, and cancelling_ stops the repeat.
 */
#include "app/account/screens/zq_country_list_search_panel.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <algorithm>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/zq_theme_manager.h"

namespace zq_country_list_search_panel {

// Shared by the constructor and layOut: the corner radius is half of it, 14, which gives the field
// fully round ends at this height.
constexpr int kFieldHeight = 28;

// The field's pictures from the theme, else drawn here in `ink` so that the
// field never shows an empty icon.
QPixmap fieldPicture(const char *name, ZQKitIcon glyph, const QColor &ink) {
  QPixmap picture = themeImageWithName(name);
  if (!picture.isNull()) return picture;
  return ZQKitPictures::icon(glyph, QSize(40, 40), ink);
}

}  // namespace zq_country_list_search_panel

ZQCountryListSearchPanel::ZQCountryListSearchPanel(std::unique_ptr<Host> host, QWidget *bar,
                                                   QWidget *listParent)
    : host_(std::move(host)) {
  using zq_country_list_search_panel::fieldPicture;
  using zq_country_list_search_panel::kFieldHeight;
  const QColor ink = themeColorWithName("navigation.search.textcolor");
  QColor ground = themeColorWithName("navigation.search.backgroundcolor");
  // The theme keeps the opacity apart from the colour. It reaches the style sheet through
  // QColor::HexArgb below; the plain colour name would drop it.
  ground.setAlphaF(static_cast<float>(
      ZQThemeManager::sharedInstance().themeAlphaWithName("navigation.search.background.alpha")));
  searchTextField = new QLineEdit(bar);
  searchTextField->setObjectName("searchTextField");
  searchTextField->setLayoutDirection(Qt::LeftToRight);
  searchTextField->setPlaceholderText(localizedText("地区名称"));
  searchTextField->setFont(systemFontOfSize(14));
  searchTextField->setStyleSheet(
      QString("#searchTextField { background: %1; border: none; border-radius: %2px;"
              " color: %3; padding-right: 4px; }")
          .arg(ground.name(QColor::HexArgb))
          .arg(kFieldHeight / 2)
          .arg(ink.name()));
  // The sheet sets no selection colour, so the highlight is given through the palette, along with
  // the placeholder's ink.
  QPalette palette = searchTextField->palette();
  palette.setColor(QPalette::Text, ink);
  palette.setColor(QPalette::PlaceholderText, ink);
  palette.setColor(QPalette::Highlight, ink);
  searchTextField->setPalette(palette);
  searchTextField->addAction(QIcon(fieldPicture("icon_search", ZQKitIcon::kBarSearch, ink)),
                             QLineEdit::LeadingPosition);
  QAction *clear =
      searchTextField->addAction(QIcon(fieldPicture("clear_text", ZQKitIcon::kBarClearText, ink)),
                                 QLineEdit::TrailingPosition);
  clear->setObjectName("clearTextAction");
  // The field starts empty and textChanged has not fired yet, so the button has to be hidden by
  // hand.
  clear->setVisible(false);
  // QLineEdit::clear does not emit textEdited, so the empty search is started here explicitly.
  connect(clear, &QAction::triggered, this, [this] {
    searchTextField->clear();
    searchTextDidChange(QString());
  });
  // Listens to textChanged, not textEdited, so the button also follows text set or cleared by
  // code.
  connect(searchTextField, &QLineEdit::textChanged, this,
          [clear](const QString &t) { clear->setVisible(!t.isEmpty()); });
  // What the user types or commits through the input method; the screen's
  // own changes of the text are not searches.
  connect(searchTextField, &QLineEdit::textEdited, this,
          [this](const QString &t) { searchTextDidChange(t); });
  // Focus changes and Esc are read from the field's events in eventFilter.
  searchTextField->installEventFilter(this);

  coverView = new QWidget(listParent);
  coverView->setObjectName("coverView");
  coverView->setAttribute(Qt::WA_StyledBackground);
  coverView->setStyleSheet(
      QString("#coverView { background: %1; }").arg(ZQKitStyle::cover(ZQKitPalette::kCoverAlpha)));
  coverView->installEventFilter(this);
  coverView->hide();
}

// The field and the cover belong to the parents given and can live on after the panel, so both
// stop reporting here first.
ZQCountryListSearchPanel::~ZQCountryListSearchPanel() {
  searchTextField->removeEventFilter(this);
  coverView->removeEventFilter(this);
}

void ZQCountryListSearchPanel::showCover(bool shown) {
  coverView->setVisible(shown);
  if (shown) coverView->raise();
}

// If the field has focus, this sends a focus-out that runs searchBarTextDidEndEditing before it
// returns.
void ZQCountryListSearchPanel::endEditing() { searchTextField->clearFocus(); }

// An empty value does not search: the whole list returns under the cover, as when editing begins.
// Any other value is searched, and the result is stored in result_ before the host gets it,
// because the host receives a reference that has to stay valid while shown.
void ZQCountryListSearchPanel::searchTextDidChange(const QString &value) {
  if (value.isEmpty()) {
    host_->showWholeList();
    showCover(true);
    return;
  }
  showCover(false);
  result_ = host_->countryList().searchResult(value.toStdString());
  host_->showResult(result_);
}

// Dims the list whatever the field holds: coming back to a field that still says "ger" covers its
// result until the next edit.
void ZQCountryListSearchPanel::searchBarTextDidBeginEditing() { showCover(true); }

// Text left in the field keeps its result on screen; an empty field is treated as a cancelled
// search.
void ZQCountryListSearchPanel::searchBarTextDidEndEditing() {
  if (!searchTextField->text().isEmpty()) return;
  searchBarCancelButtonClicked();
}

// endEditing below takes the focus away, which leads back here through searchBarTextDidEndEditing
// because the text is already empty. The flag makes that second call return at once, so the host
// is asked for the whole list once.
void ZQCountryListSearchPanel::searchBarCancelButtonClicked() {
  if (cancelling_) return;
  cancelling_ = true;
  host_->showWholeList();
  searchTextField->clear();
  // Nothing is being searched any more: the list is not left dimmed.
  showCover(false);
  endEditing();
  // Cleared after showWholeList, since until then the host may still be showing these sections.
  result_.clear();
  cancelling_ = false;
}

// The text is emptied before the focus goes, so the focus-out finds an empty field and runs the
// cancel as well. That clears result_ and asks the host for the whole list a second time.
void ZQCountryListSearchPanel::coverViewTapped() {
  host_->showWholeList();
  showCover(false);
  searchTextField->clear();
  endEditing();
}

void ZQCountryListSearchPanel::layOut(int barHeight, int room, int width, const QRect &list) {
  using zq_country_list_search_panel::kFieldHeight;
  // Centres the field in the bar's lowest 44 pixels: a bar 64 high gives 64 - 44 + 8 = 28 for the
  // top. With 60 kept on either side of a 390 wide bar the width is 270, and a bar too narrow for
  // both margins gives 0.
  searchTextField->setGeometry(room, barHeight - 44 + (44 - kFieldHeight) / 2,
                               std::max(0, width - 2 * room), kFieldHeight);
  coverView->setGeometry(list);
  // Views raised in the same parent since showCover would otherwise lie over the cover.
  if (coverView->isVisible()) coverView->raise();
}

// Focus events are passed on so that the field still handles them; Esc and a left release on the
// cover are consumed.
bool ZQCountryListSearchPanel::eventFilter(QObject *watched, QEvent *event) {
  if (watched == searchTextField) {
    if (event->type() == QEvent::FocusIn) searchBarTextDidBeginEditing();
    if (event->type() == QEvent::FocusOut) searchBarTextDidEndEditing();
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
      searchBarCancelButtonClicked();
      return true;
    }
  } else if (watched == coverView && event->type() == QEvent::MouseButtonRelease &&
             static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
    coverViewTapped();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

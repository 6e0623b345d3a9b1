#include "app/devices/screens/zq_devices_manager_search_panel.h"

#include <QAction>
#include <QFontMetricsF>
#include <algorithm>
#include <optional>
#include <utility>

#include "app/devices/screens/zq_devices_manager_pictures.h"
#include "app/devices/zq_device_manager_list_rows.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/zq_theme_manager.h"
#include "platform/ui/screen_metrics.h"

namespace {

bool notched() {
  const auto mode = platform::ui::ScreenMetrics::modePixelSize();
  return mode && zq_device_manager_list::isNotchedPhone(mode->width(), mode->height());
}

}  // namespace

ZQDevicesManagerSearchPanel::ZQDevicesManagerSearchPanel(std::unique_ptr<Host> host)
    : host_(std::move(host)) {}

ZQDevicesManagerSearchPanel::~ZQDevicesManagerSearchPanel() {
  // The widgets belong to the bar and may outlive the panel by a moment.
  if (bgView) bgView->removeEventFilter(this);
  if (searchTextField) {
    searchTextField->removeEventFilter(this);
    searchTextField->disconnect(this);
  }
}

void ZQDevicesManagerSearchPanel::makeViews(QWidget *bar) {
  const QColor ink = themeColorWithName("navigation.search.textcolor");
  QColor ground = themeColorWithName("navigation.search.backgroundcolor");
  ground.setAlphaF(static_cast<float>(
      ZQThemeManager::sharedInstance().themeAlphaWithName("navigation.search.background.alpha")));
  bgView = new QWidget(bar);
  bgView->setObjectName("bgView");
  bgView->setAttribute(Qt::WA_StyledBackground);
  bgView->setStyleSheet(
      ZQKitStyle::searchBarGround(ground.name(QColor::HexArgb), kSearchBarHeight / 2));
  bgView->installEventFilter(this);
  searchImage = new QLabel(bgView);
  searchImage->setObjectName("searchImage");
  zqDevicesManagerSetPicture(searchImage, "search_2", QSize(18, 18));
  searchTextField = new QLineEdit(bgView);
  searchTextField->setObjectName("searchTextField");
  searchTextField->setPlaceholderText(localizedText("设备名称"));
  searchTextField->setFont(systemFontOfSize(14, true));
  searchTextField->setFrame(false);
  searchTextField->setStyleSheet(
      QString("#searchTextField { background: transparent; border: none; color: %1; }")
          .arg(ink.name()));
  QPalette palette = searchTextField->palette();
  palette.setColor(QPalette::Text, ink);
  palette.setColor(QPalette::PlaceholderText, ink);
  searchTextField->setPalette(palette);
  QAction *clear = searchTextField->addAction(
      QIcon(zqDevicesManagerPicture("device_delete", {16, 16})), QLineEdit::TrailingPosition);
  clear->setObjectName("clearTextAction");
  clear->setVisible(false);
  connect(clear, &QAction::triggered, this, [this] {
    if (textFieldShouldClear()) searchTextField->clear();
  });
  connect(searchTextField, &QLineEdit::textChanged, this,
          [clear](const QString &t) { clear->setVisible(!t.isEmpty()); });
  connect(searchTextField, &QLineEdit::textEdited, this,
          [this](const QString &t) { searchTextEditingChange(t); });
  connect(searchTextField, &QLineEdit::returnPressed, this,
          [this] { searchTextField->clearFocus(); });
  searchTextField->installEventFilter(this);
}

void ZQDevicesManagerSearchPanel::layout(const QRect &frame, int screenWidth, bool landscape) {
  if (!bgView) return;
  screenWidth_ = screenWidth;
  landscape_ = landscape;
  bgView->setGeometry(frame);
  placeSearchImage();
}

void ZQDevicesManagerSearchPanel::placeSearchImage() {
  if (!bgView) return;
  const int wide = landscape_ && notched() ? 208 : 120;
  QFont bold = systemFontOfSize(14, true);
  const double placeholder =
      QFontMetricsF(bold).horizontalAdvance(searchTextField->placeholderText());
  leftConstrant = (screenWidth_ - wide - placeholder - 18 - 5) / 2;
  int x = 11;
  if (!isEditing && placeholder <= screenWidth_ - 168) x = static_cast<int>(leftConstrant);
  x = std::clamp(x, 11, std::max(11, bgView->width() - 18 - 5 - static_cast<int>(placeholder)));
  searchImage->setGeometry(x, (kSearchBarHeight - 18) / 2, 18, 18);
  const int fieldLeft = x + 18 + 5;
  searchTextField->setGeometry(fieldLeft, 0, std::max(0, bgView->width() - fieldLeft - 4),
                               kSearchBarHeight);
}

int ZQDevicesManagerSearchPanel::searchImageLeft() const {
  return searchImage ? searchImage->x() : 0;
}

void ZQDevicesManagerSearchPanel::textFieldDidBeginEditing() {
  isEditing = true;
  placeSearchImage();
  if (searchTextField && !searchTextField->hasFocus()) searchTextField->setFocus();
}

void ZQDevicesManagerSearchPanel::textFieldDidEndEditing() {
  if (!searchTextField->text().trimmed().isEmpty()) return;
  isEditing = false;
  placeSearchImage();
  host_->searchEnded();
}

bool ZQDevicesManagerSearchPanel::textFieldShouldClear() {
  host_->searchEnded();
  return true;
}

void ZQDevicesManagerSearchPanel::searchTextEditingChange(const QString &text) {
  host_->searchTyped(text.toStdString());
}

bool ZQDevicesManagerSearchPanel::eventFilter(QObject *watched, QEvent *event) {
  if (watched == bgView && event->type() == QEvent::MouseButtonPress) {
    textFieldDidBeginEditing();
  } else if (watched == searchTextField && event->type() == QEvent::FocusIn) {
    if (!isEditing) textFieldDidBeginEditing();
  } else if (watched == searchTextField && event->type() == QEvent::FocusOut) {
    textFieldDidEndEditing();
  }
  return QObject::eventFilter(watched, event);
}

/*
 * Builds a bar with a row of three checkable buttons and keeps the one at index `fileStyle`
 * checked. A click runs its button's handler, which passes a fixed index to selectFilter; that
 * sets the checks, stores the index and then tells the host. zqFilesManagerBar makes the empty
 * bar, and the constructor fills its row layout.
 */
#include "app/files/screens/zq_files_manager_filter_bar_panel.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QWidget>

#include "app/file_cells/screens/zq_files_bar_buttons.h"
#include "app/kit/screens/zq_kit_style.h"

QWidget *zqFilesManagerBar(QWidget *parent, const char *objectName) {
  auto *bar = new QWidget(parent);
  bar->setObjectName(objectName);
  // A plain QWidget paints a style sheet's background only with this attribute set.
  bar->setAttribute(Qt::WA_StyledBackground);
  bar->setStyleSheet(
      ZQKitStyle::sheet("QWidget#%1 { background: $bar; border-top: 1px solid $toolbarLine; }")
          .arg(objectName));
  auto *row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 0, 8, 0);
  return bar;
}

ZQFilesManagerFilterBarPanel::ZQFilesManagerFilterBarPanel(Host &host, QWidget *parent)
    : host_(host) {
  bottomStyleView = zqFilesManagerBar(parent, "bottomStyleView");
  bottomTimeStyleButton = zqFilesBarButton(bottomStyleView, "bottomTimeStyleButton",
                                           "time_alarm_selected", "时间", ZQFilesBarStyle::Toggle);
  bottomPictureStyleButton =
      zqFilesBarButton(bottomStyleView, "bottomPictureStyleButton", "picture_alarm_selected",
                       "图片", ZQFilesBarStyle::Toggle);
  bottomVideoStyleButton =
      zqFilesBarButton(bottomStyleView, "bottomVideoStyleButton", "video_alarm_selected", "视频",
                       ZQFilesBarStyle::Toggle);
  for (QPushButton *b : {bottomTimeStyleButton, bottomPictureStyleButton, bottomVideoStyleButton}) {
    b->setCheckable(true);
    bottomStyleView->layout()->addWidget(b);
  }
  // `this` as context ends the connections with the panel, since the buttons belong to the bar and
  // can outlive it.
  connect(bottomTimeStyleButton, &QPushButton::clicked, this, [this] { onTimeStyleButtonClick(); });
  connect(bottomPictureStyleButton, &QPushButton::clicked, this, [this] { onCameraButtonClick(); });
  connect(bottomVideoStyleButton, &QPushButton::clicked, this, [this] { onPlaybackButtonClick(); });
  // The clicks keep the checked state the panel sets.
  bottomTimeStyleButton->setChecked(true);
}

// The bar is the screen's child and goes with it.
ZQFilesManagerFilterBarPanel::~ZQFilesManagerFilterBarPanel() = default;

void ZQFilesManagerFilterBarPanel::selectFilter(int32_t style) {
  QPushButton *buttons[] = {bottomTimeStyleButton, bottomPictureStyleButton,
                            bottomVideoStyleButton};
  if (style == fileStyle) {
    // The click has already unchecked the button by the time this runs, so it is checked again;
    // setChecked emits no clicked signal and can't re-enter.
    buttons[style]->setChecked(true);  // a second tap changes nothing
    return;
  }
  for (int i = 0; i < 3; ++i) buttons[i]->setChecked(i == style);
  // Stored before the host is told, because the host reads `fileStyle` to choose the files.
  fileStyle = style;
  host_.filterChanged();
}

void ZQFilesManagerFilterBarPanel::onTimeStyleButtonClick() { selectFilter(0); }
void ZQFilesManagerFilterBarPanel::onCameraButtonClick() { selectFilter(1); }
void ZQFilesManagerFilterBarPanel::onPlaybackButtonClick() { selectFilter(2); }

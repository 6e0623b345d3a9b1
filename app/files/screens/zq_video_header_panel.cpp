/*
 * Builds the header's widgets once and afterwards only moves, shows or hides them. Both title
 * forms are filled in at construction, so turning the screen swaps visibility and never rebuilds
 * text. Geometry comes from a layout computed elsewhere, and place() covers the whole header while
 * ending in placeButtons(), which can also run alone. Placing and showing are independent: a turn
 * needs place() as well as one of the show methods. Clicks go straight to the host, which must
 * outlive the panel.
 */
#include "app/files/screens/zq_video_header_panel.h"

#include <QLabel>
#include <QPushButton>

#include "app/files/screens/zq_video_view_pictures.h"
#include "app/files/zq_video_player_rules.h"
#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"

ZQVideoHeaderPanel::ZQVideoHeaderPanel(Host &host, QWidget *parent, double creationTimestamp)
    : host_(host) {
  headView = new QWidget(parent);
  zqSetRole(headView, "clear");
  headimageView = new QLabel(headView);
  headimageView->setPixmap(zqVideoPicture("遮罩上", QSize(375, 88)));
  // Stretches the 375x88 picture over whatever header size place() gives the label.
  headimageView->setScaledContents(true);
  leftBarButton = new ZQBaseNavigationBackButton(headView);
  leftBarButton->setIcon(QIcon(zqVideoPicture("return", QSize(22, 22))));
  leftBarButton->setIconSize(QSize(22, 22));
  QFont bold16;
  bold16.setBold(true);
  bold16.setPixelSize(ZQKitPalette::kButtonSize);
  // Copies of the bold font, so only the pixel size differs between the three.
  QFont bold14 = bold16, bold12 = bold16;
  bold14.setPixelSize(ZQKitPalette::kDetailSize);
  bold12.setPixelSize(ZQKitPalette::kCaptionSize);
  const auto titles = ZQVideoPlayerRules::titleTexts(creationTimestamp);
  dayTitleLabel = zqVideoLabel(headView, bold14, Qt::AlignCenter);
  dayTitleLabel->setText(QString::fromStdString(titles.first));
  timeTitleLabel = zqVideoLabel(headView, bold12, Qt::AlignCenter);
  timeTitleLabel->setText(QString::fromStdString(titles.second));
  titleLabel = zqVideoLabel(headView, bold16, Qt::AlignCenter);
  titleLabel->setText(QString::fromStdString(titles.first + " " + titles.second));
  // The file buttons share this holder, so hiding it hides all three at once.
  navView = new QWidget(headView);
  zqSetRole(navView, "clear");
  navShareButton = zqVideoButton(navView, "share_file_normal", "share_file_seleted", 0, 30);
  navExportButton = zqVideoButton(navView, "save_file_normal", "save_file_seleted", 0, 30);
  navDeleteButton = zqVideoButton(navView, "delete_file_normal", "delete_file_selected", 0, 30);

  // With `this` as context, the connections end with the panel, so no click reaches a dead host_
  // reference through it.
  connect(navShareButton, &QPushButton::clicked, this, [this] { host_.shareFile(); });
  connect(navExportButton, &QPushButton::clicked, this, [this] { host_.exportFile(); });
  connect(navDeleteButton, &QPushButton::clicked, this, [this] { host_.deleteFile(); });
  connect(leftBarButton, &QPushButton::clicked, this, [this] { host_.goBack(); });
}

ZQVideoHeaderPanel::~ZQVideoHeaderPanel() = default;

void ZQVideoHeaderPanel::place(const ZQVideoPlayerLayout &l) {
  zqVideoSetFrame(headView, l.header);
  // The label is a child of headView, so its origin is 0,0 and not the header's own.
  zqVideoSetFrame(headimageView, {0, 0, l.header.width, l.header.height});
  zqVideoSetFrame(dayTitleLabel, l.dayTitle);
  zqVideoSetFrame(timeTitleLabel, l.timeTitle);
  zqVideoSetFrame(titleLabel, l.title);
  zqVideoSetFrame(navView, l.navHolder);
  placeButtons(l);
}

void ZQVideoHeaderPanel::placeButtons(const ZQVideoPlayerLayout &l) {
  zqVideoSetFrame(leftBarButton, l.backButton);
  // The order must match l.navButtons: 0 share, 1 export, 2 delete. These frames are relative to
  // navView, the back button's to headView.
  QPushButton *nav[3] = {navShareButton, navExportButton, navDeleteButton};
  for (int k = 0; k < 3; ++k) zqVideoSetFrame(nav[k], l.navButtons[k]);
}

void ZQVideoHeaderPanel::showUpright() {
  navView->hide();
  titleLabel->hide();
  dayTitleLabel->show();
  timeTitleLabel->show();
}

void ZQVideoHeaderPanel::showTurned(bool controlsShown) {
  // Only the file buttons follow the controls; the one-line title stays either way.
  navView->setVisible(controlsShown);
  titleLabel->show();
  dayTitleLabel->hide();
  timeTitleLabel->hide();
}

QRect ZQVideoHeaderPanel::shareButtonFrame() const {
  // Adds the holder's offset to the button's: a holder at (600, 20) with the button at (10, 5)
  // gives (610, 25) in headView.
  return QRect(navView->pos() + navShareButton->pos(), navShareButton->size());
}

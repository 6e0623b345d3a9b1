#pragma once
// The recording player's header over the picture: the back button, the
// recording's day and time (two lines upright, one title turned) and, in
// landscape, the share, export and delete buttons the upright tool bar
// holds otherwise. Main thread only.

#include <QObject>
#include <QRect>

class QLabel;
class QPushButton;
class QWidget;
class ZQBaseNavigationBackButton;
struct ZQVideoPlayerLayout;

class ZQVideoHeaderPanel : public QObject {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    virtual void goBack() = 0;
    // The header's file buttons: the same actions as the tool bar's.
    virtual void shareFile() = 0;
    virtual void exportFile() = 0;
    virtual void deleteFile() = 0;
  };

  // The header on `parent`, titled with the day and time of
  // `creationTimestamp` (seconds since 1970).
  ZQVideoHeaderPanel(Host &host, QWidget *parent, double creationTimestamp);
  ~ZQVideoHeaderPanel() override;

  // Every view of the header where the rules put it.
  void place(const ZQVideoPlayerLayout &layout);
  // Only the back button and the file buttons (each layout pass).
  void placeButtons(const ZQVideoPlayerLayout &layout);
  // Upright: the two-line title, no file buttons. Turned: the one-line
  // title, the file buttons while the controls are shown.
  void showUpright();
  void showTurned(bool controlsShown);
  // The share button in its parent's parent's coordinates.
  QRect shareButtonFrame() const;

  QWidget *headView = nullptr;
  QLabel *headimageView = nullptr;
  ZQBaseNavigationBackButton *leftBarButton = nullptr;
  QLabel *titleLabel = nullptr, *dayTitleLabel = nullptr, *timeTitleLabel = nullptr;
  QWidget *navView = nullptr;  // the file buttons' holder
  QPushButton *navShareButton = nullptr, *navExportButton = nullptr, *navDeleteButton = nullptr;

 private:
  Host &host_;
};

#pragma once
// The files manager's filter bar: all files by time, pictures or videos,
// the chosen one's button checked. A tap on the chosen one changes
// nothing; another tells the screen, which shows that filter's files.
// Main thread only.

#include <QObject>
#include <cstdint>

class QPushButton;
class QWidget;

// A bottom bar of the files manager (the filter bar, the edit bar): the
// bar's colour, a line above, its buttons in a row.
QWidget *zqFilesManagerBar(QWidget *parent, const char *objectName);

class ZQFilesManagerFilterBarPanel : public QObject {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // `fileStyle` has just changed.
    virtual void filterChanged() = 0;
  };

  // The bar on `parent`, the time filter chosen.
  ZQFilesManagerFilterBarPanel(Host &host, QWidget *parent);
  ~ZQFilesManagerFilterBarPanel() override;

  void onTimeStyleButtonClick();
  void onCameraButtonClick();
  void onPlaybackButtonClick();

  int32_t fileStyle = 0;  // 0 all by time, 1 pictures, 2 videos
  QWidget *bottomStyleView = nullptr;
  QPushButton *bottomTimeStyleButton = nullptr;
  QPushButton *bottomPictureStyleButton = nullptr;
  QPushButton *bottomVideoStyleButton = nullptr;

 private:
  void selectFilter(int32_t style);

  Host &host_;
};

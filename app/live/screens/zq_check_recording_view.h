#pragma once
// The live screen's small overlay that invites the user to open the
// recordings: a title the live screen sets, the theme's picture and the
// button whose corner and action the live screen gives.

#include <QLabel>
#include <QPushButton>
#include <QWidget>

class ZQCheckRecordingView : public QWidget {
 public:
  // A new overlay, set up by initView().
  static ZQCheckRecordingView *instanceView(QWidget *parent = nullptr);
  explicit ZQCheckRecordingView(QWidget *parent = nullptr);
  // The title in the theme's portrait bar colour, the picture "playback_2".
  void initView();

  QLabel *titleLabel = nullptr;
  QLabel *checkImageView = nullptr;
  QPushButton *checkRecordingBtn = nullptr;
};

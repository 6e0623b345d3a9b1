#pragma once
// The buttons the picture grids' bars share (the local files and the alarm
// gallery): the top bar's text buttons and the bottom bars' picture-over-title
// buttons.

#include <QPushButton>
#include <QWidget>

// White text on the top bar ("编辑", "取消").
QPushButton *zqFilesNavButton(QWidget *parent, const char *objectName, const char *titleKey);

// How a bottom-bar button shows itself.
enum class ZQFilesBarStyle {
  // Blue, its "_selected" picture; grey and the "_normal" one when disabled.
  Action,
  // Grey and the "_normal" picture until checked (or pressed), then blue and
  // the "_selected" one.
  Toggle,
};

// `picture` names the "_selected" picture.
QPushButton *zqFilesBarButton(QWidget *parent, const char *objectName, const char *picture,
                              const char *titleKey, ZQFilesBarStyle style);

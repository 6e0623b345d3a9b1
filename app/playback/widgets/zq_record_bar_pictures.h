#pragma once
// The recordings screen's pictures by name (the tool buttons, the speed
// selector, the head bar, the zoom button), drawn in code: the app ships no
// picture files. The drawings the live screen has (snapshot, record,
// sound, pane counts, stream, remember, back, full screen, fisheye,
// dustbin) are its own, in this screen's colours; speed, play and pause,
// live view, segments, the record search and the time line's zoom are drawn
// here.
//
// Colours by name: "selected" the theme's bar colour, "disable" a light
// grey, dark grey for the buttons on light ground (the portrait middle bar
// "portrait_...", the date chooser, the portrait speed strip, the portrait
// stream looks), white for those on the dark bars. Null for a name it does
// not know.

#include <QPixmap>
#include <QPushButton>
#include <QSize>
#include <string>
#include <vector>

#include "app/kit/screens/zq_button_categories.h"

QPixmap zqRecordBarPicture(const std::string &name, QSize size = {});

// Every picture name the recordings screen's bars and tool set use.
const std::vector<std::string> &zqRecordBarPictureNames();

// The picture of `name` for a state of the button: the bundle's (the
// theme's with `theme`), else the drawn one. The name stays on the button
// as the live screen's buttons keep theirs (zqLiveButtonImage reads it).
void zqRecordSetButtonImage(QPushButton *button, ZQControlState state, const std::string &name,
                            bool theme = false);

#pragma once
// The live screen's pictures by name (its tool buttons, choosers, dustbin,
// bars and its panes' marks), from the kit's picture set: the app ships no picture files, so
// every name the screen sets has a drawn picture here. Null for a name it
// does not know.
//
// The name gives the drawing (snapshot, videotape, pictureN, PTZ, ...) and
// its colour: "selected" the theme's bar colour, "disable" a light grey,
// otherwise dark grey for the buttons on the white portrait bars and white
// for those on the dark and coloured bars. Drawn at the app's pixel ratio;
// without a size, 30 x 30 for the pane-count choices ("picture...") and
// 44 x 44 for the others.

#include <QPixmap>
#include <QSize>
#include <string>
#include <vector>

QPixmap zqLiveViewPicture(const std::string &name, QSize size = {});

// Every picture name the live screen sets on its buttons, bars and panes.
const std::vector<std::string> &zqLiveViewPictureNames();

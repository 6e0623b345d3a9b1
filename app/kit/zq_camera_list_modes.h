#pragma once
// What a channel tree (the camera-list screens of app/devices and their
// pickers) is opened for, and how many channels it takes: its
// `cameraListTypeMode` and `cameraListMode`. Here, below the screens'
// inputs, the favourites presenter and the tree, which all read them.

// What the tree is opened for (its cameraListTypeMode): which devices and
// channels it shows and what a tap on them does.
enum class ZQCameraListPurpose {
  Live = 0,             // the live panes (the default)
  Playback = 1,         // the channels to play back, at most four
  FavoriteEditing = 2,  // a favourite group's channels
  RemoteConfig = 3,     // the device to configure, without its channels
  AlarmFilter = 4,      // the devices and channels whose alarms are shown
  NewDevice = 5,        // the channels of the device just added
};

// How many channels the tree takes (its cameraListMode).
enum class ZQCameraPickCount {
  One = 0,      // one channel, for one pane: no check buttons
  Several = 1,  // several, with check buttons
};

#pragma once
// What a device edit of app/devices reaches in the layers above it. The
// LAN edit's save updates the stream types of the live view's automatic
// favourites and of the playback's saved panes, renames the talk bar and
// closes an open talk through the live screen; the fisheye view's switch to
// "SDK3" runs the LAN edit screen without showing it, stopping the streams
// of the screen that shows the fisheye view.

// Fills ZQModifyLocalDeviceNeighbours with the live model's favourites, the
// record manager, the talk manager and the live screen's talk closing.
void zqInstallDeviceEditNeighbours();

// Hands the fisheye view the maker of its protocol-switch screen: the LAN
// edit screen of the storyboard. The cloud device's edit screen is not
// built, so a cloud device gets none (the view logs it).
void zqInstallFishEyeDeviceEditor();

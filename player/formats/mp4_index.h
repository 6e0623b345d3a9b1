// Sample index of the MP4 reader: one record per sample of the video track
// and of the sound tracks, in file order, with each sample's place, size,
// key flag and 90 kHz time stamp on its own track's clock.
#pragma once

#include "player/formats/mp4_boxes.h"

// Builds pstParser->samples from the sample tables. 0 on success (an empty
// list included), -1 when the file has no tracks or a table is refused.
int mp4_build_sample_index(mp4_parser *pstParser);

// Track kinds as the index and the frame maker tell them apart.
bool mp4_track_is_video(const mp4_trak_box *pstTrak);
bool mp4_track_is_sound(const mp4_trak_box *pstTrak);

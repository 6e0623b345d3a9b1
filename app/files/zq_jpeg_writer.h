#pragma once
// The snapshot JPEG writer: one decoded I420 picture (Y plane of width x
// height bytes, then U and V of width/2 x height/2, no row padding) to a
// baseline JFIF file, encoded by libjpeg from the planes (raw 4:2:0 input,
// fast integer DCT), their samples taken from the video range the decoders
// give (BT.601, luma 16..235) to the full range JFIF means. The live and
// playback snapshots and the channel thumbnails go through it, all at
// quality 100.

#include <cstdint>

// 1 when the file holds the whole JPEG stream; -1 when it cannot be opened
// or written (a partly written file is removed); -2 when the picture cannot
// be encoded (no data, a size under 2 x 2 or past the format's limit).
int32_t mrtv_write_JPEG_file(const char *path, const uint8_t *yuv420, int32_t quality,
                             int32_t width, int32_t height);

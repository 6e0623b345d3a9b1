/*
 * Holds one JSON text which the simulator tests hand to the simulator's config call before they
 * log in, so that a first read finds known streams and limits.
 */
#pragma once
// The simulated camera the user-defined stream's simulator tests share:
// three streams, the third offering two resolutions and running at
// 704 × 576, 20 fps, 512 kbit/s.

namespace live_stream_define_sim_test {

// The third stream is the entry with ID 2, though it comes second of the two in `default_streams`.
// The order of its resolutions matters: the tests expect the list as "1280*720", "704*576" and a
// bit rate limit of 2048, which is the last entry's and not the larger 4096.
constexpr const char *kThreeStreamCamera = R"({"family_state": {
  "system": {"device_info": {"DeviceType": 0}, "channels": 1},
  "media_config": {
    "video_cap": {"IsSupportCfg": 1, "EncodeFormatNum": 1, "EncodeFormatList": [1],
      "GOPTypeNum": 1, "GOPTypeList": [0], "VideoModeNum": 1,
      "VideoModeInfoList": [{"Resolution": {"Width": 1920, "Height": 1080}, "FrameRate": 25}],
      "StreamCapabilityNum": 3, "StreamCapabilityList": [
        {"ID": 0, "ResolutionNum": 0, "ResolutionCapabilityList": []},
        {"ID": 1, "ResolutionNum": 0, "ResolutionCapabilityList": []},
        {"ID": 2, "ResolutionNum": 2, "ResolutionCapabilityList": [
          {"Width": 1280, "Height": 720, "MinBitRate": 256, "MaxBitRate": 4096, "DefaultBitRate": 1024},
          {"Width": 704, "Height": 576, "MinBitRate": 128, "MaxBitRate": 2048, "DefaultBitRate": 512}]}]},
    "default_streams": {"Num": 2, "VideoStreamInfos": [
      {"ID": 0, "MainStreamType": 0, "Enabled": 1, "VideoEncodeInfo": {"EncodeFormat": 1,
        "Resolution": {"Width": 1920, "Height": 1080}, "BitRate": 4096, "FrameRate": 25}},
      {"ID": 2, "MainStreamType": 0, "Enabled": 1, "VideoEncodeInfo": {"EncodeFormat": 1,
        "Resolution": {"Width": 704, "Height": 576}, "BitRate": 512, "FrameRate": 20}}]},
    "default_mode": {"Resolution": {"Width": 1920, "Height": 1080}, "FrameRate": 25}}}})";

}  // namespace live_stream_define_sim_test

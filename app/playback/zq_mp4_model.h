#pragma once
// Plays one local media file (the app's own MP4 recordings) through a port
// of the media player and keeps the file's latest decoded picture in a
// play-data record, from which the local recording screen draws: open, play
// and pause, seek, the file's total and current time, close. Times are the
// player's whole seconds.
//
// The player's decoding thread reaches the model through one process-wide
// reference that each new model takes over, so the model made last receives
// the pictures of every file. The reference names the model's record, not
// the model: a picture being copied keeps the record alive, never the model,
// so a model is never destroyed on the decoding thread, and a model going
// away takes the reference back under the lock the callback takes to read
// it.
//
// All calls but the callback are made on one thread (the screen's).

#include <cstdint>
#include <memory>
#include <string>

#include "app/files/pcm_data_player.h"
#include "app/playback/zq_play_data_bean.h"
#include "player/base/player_types.h"

class ZQMp4Model {
 public:
  // No file; a new record with its buffers; the PCM player (for files, no
  // sound is played through it); the process-wide reference; a player log
  // sink that drops every line.
  ZQMp4Model();
  // Closes a file still open, so that its port and decoding thread go too.
  ~ZQMp4Model();
  ZQMp4Model(const ZQMp4Model &) = delete;
  ZQMp4Model &operator=(const ZQMp4Model &) = delete;

  // Takes a port, opens the file on it (the path's UTF-8 bytes) and installs
  // the picture callback; 1 when open, 0 when no port was free or the file
  // did not open (the port is given back, the handle stays as it was).
  int32_t openFile(const std::string &path);
  // The first play starts decoding without a window (1 on success); until
  // then a pause request answers 1 and does nothing. Once started, it pauses
  // or resumes. 0 without a file.
  int32_t play(bool play);
  // Removes the picture callback and closes the file; when the close
  // succeeds the port is freed and the model has no file. The close's
  // result; 0 without a file.
  int32_t closeFile();
  // The file's length and the play time; 0 without a file, -1 when the
  // player cannot tell.
  int32_t getTotalTime();
  int32_t getPlayTime();
  // Seeks; the player's result, 0 without a file.
  int32_t setPlayTime(int32_t time);

  const std::shared_ptr<ZQPlayDataBean> &PlayData() const { return PlayData_; }
  int32_t mediaFileHandle() const { return mediaFileHandle_; }  // -1: no file
  // Decoding was started once on the open file; cleared by the next open.
  bool filePlayStarted() const { return filePlayStarted_; }
  const std::shared_ptr<PCMDataPlayer> &player() const { return player_; }

  // The decoded-picture callback, on the player's decoding thread (public
  // so that tests can hand it pictures the player never makes). Into the
  // current model's record when its lock is free, else dropped: the size,
  // then the planes, packed (Y rows of the width, U and V rows of half of
  // it). A picture whose size or line sizes do not fit the record's planes
  // is dropped whole. A hardware picture (type 2) is copied from its pixel
  // buffer.
  static void decodedPicture(u32 port, TQPLAYER_PICTURE_DATA_S *picture, void *user, void *extra);

 private:
  std::shared_ptr<ZQPlayDataBean> PlayData_;
  std::shared_ptr<PCMDataPlayer> player_;
  int32_t mediaFileHandle_ = -1;
  bool filePlayStarted_ = false;
};

#include "app/files/screens/zq_video_view_hosts.h"

#include "app/files/screens/zq_video_view_controller.h"
#include "app/playback/zq_mp4_model.h"

ZQMp4Model *ZQVideoViewHosts::mp4Model() { return s_.Mp4Model.get(); }

std::string ZQVideoViewHosts::fileName() { return s_.fileBean.fileName; }

QSize ZQVideoViewHosts::screenSize() { return s_.screenSize(); }

bool ZQVideoViewHosts::landscape() { return s_.isLandScreen; }

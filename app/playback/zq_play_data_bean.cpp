#include "app/playback/zq_play_data_bean.h"

ZQPlayDataBean::ZQPlayDataBean() = default;
ZQPlayDataBean::~ZQPlayDataBean() = default;

void ZQPlayDataBean::freeYUVBuff() { ZQPanePicture::freeYUVBuff(); }
uint8_t *ZQPlayDataBean::pucPictureData() { return nullptr; }

#include "platform/audio/pcm_audio.h"

// The URL toolkit is the wire library's (wire/url.h); SDK code keeps
// including it from here.
#pragma once

#include "wire/url.h"

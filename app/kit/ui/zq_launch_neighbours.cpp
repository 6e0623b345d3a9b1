#include "app/kit/ui/zq_launch_neighbours.h"

ZQLaunchSearchUtils *ZQLaunchSearchUtils::sharedInstance() {
  static ZQLaunchSearchUtils *const instance = new ZQLaunchSearchUtils;
  return instance;
}

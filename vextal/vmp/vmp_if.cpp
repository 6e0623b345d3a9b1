#include "vextal/vmp/vmp_if.h"

namespace vextal::vmp {

int VMP_Init() { return 0; }

}  // namespace vextal::vmp

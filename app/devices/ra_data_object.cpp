#include "app/devices/ra_data_object.h"

RADataObject::Node RADataObject::dataObjectWithName(
    const std::string &name, const std::string &serialNumber, uint64_t cellType,
    uint64_t deviceType, const std::string &deviceId, bool isSupportAlarmSetting,
    const std::string &keepLivingState, const std::string &camerThumbImageFile) {
  auto node = std::make_shared<RADataObject>();
  node->name = name;
  node->serialNumber = serialNumber;
  node->cellType = cellType;
  node->deviceType = deviceType;
  node->deviceId = deviceId;
  node->isSupportAlarmSetting = isSupportAlarmSetting;
  node->keepLivingState = keepLivingState;
  node->camerThumbImageFile = camerThumbImageFile;
  return node;
}

void RADataObject::addChild(const Node &child) {
  if (child) children.push_back(child);
}

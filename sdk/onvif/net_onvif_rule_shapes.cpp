// The lines and areas of the ONVIF device object's analytics rules, which
// travel as literal tt:Polyline / tt:PolygonConfiguration texts. Points are
// read as the elements they are, never by searching the text, so a point
// element written open-and-closed counts once. Apart from the rest of the
// rules so that the readers link on their own (the fuzz harnesses).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "sdk/base/address.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/onvif/onvif_xml.h"
#include "sdk/records/talvex_camera_setting_records.h"

namespace ns_RirIRE {

namespace {

int32_t numberOf(const char *text) { return text != nullptr ? SafeAtoi(text) : 0; }

// The points of a fragment in document order; false when it does not load.
bool readPoints(const std::string &xml, std::vector<tagTALVEXPoint> &points, size_t limit) {
  COnvifXmlReader reader;
  if (reader.load(xml.c_str()) != OnvifXmlStatus::kOk) return false;
  mxml_node_t *at = reader.top();
  while (points.size() < limit && (at = reader.firstAfter(at, "Point")) != nullptr) {
    points.push_back({numberOf(COnvifXmlReader::attribute(at, "x")),
                      numberOf(COnvifXmlReader::attribute(at, "y"))});
  }
  return true;
}

std::string pointText(const tagTALVEXPoint &p) {
  char text[64] = {};
  snprintf(text, sizeof(text), "<tt:Point x=\"%d\" y=\"%d\"/>", p.dwX, p.dwY);
  return text;
}

}  // namespace

std::string CNetOnvif::polylineText(const tagTALVEXPoint &start, const tagTALVEXPoint &end) {
  return "<tt:Polyline>" + pointText(start) + pointText(end) + "</tt:Polyline>";
}

bool CNetOnvif::readPolyline(const std::string &xml, tagTALVEXPoint &start, tagTALVEXPoint &end) {
  std::vector<tagTALVEXPoint> points;
  // A polyline of many points gives its first and its last.
  if (!readPoints(xml, points, SIZE_MAX) || points.empty()) return false;
  start = points.front();
  end = points.back();
  return true;
}

std::string CNetOnvif::polygonText(const tagTALVEXPoint *points, int32_t count) {
  std::string text = "<tt:PolygonConfiguration><tt:Polygon>";
  for (int32_t i = 0; i < count; ++i) text += pointText(points[i]);
  return text + "</tt:Polygon></tt:PolygonConfiguration>";
}

int32_t CNetOnvif::readPolygon(const std::string &xml, tagTALVEXPoint *points) {
  std::vector<tagTALVEXPoint> read;
  if (!readPoints(xml, read, TALVEX_MAX_AREA_POINTS)) return -1;
  for (size_t i = 0; i < read.size(); ++i) points[i] = read[i];
  return static_cast<int32_t>(read.size());
}

}  // namespace ns_RirIRE

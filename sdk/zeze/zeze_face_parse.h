// Face snapshot and vehicle notifications, the face-library member and
// snapshot picture objects of the face record queries, and the
// face-detection capabilities of a channel.
//
// Stateless. Picture data and the vehicle entry array that a parser
// allocates belong to the record; releaseZezeRecord frees them.
#pragma once

#include <cJSON.h>

#include <cstdint>

#include "sdk/records/talvex_alarm_records.h"

namespace ns_RirIRE {

struct ZezeTable;

// A vehicle pass but its pictures, as the notifications and the record
// queries (smart_zeze_records.cpp) read it: the pass with its alarm and
// vehicle, and its plate ("PlateAttr" with "Plate").
namespace vehicle_pass {
extern const ZezeTable kPass;
extern const ZezeTable kPassPlate;
}  // namespace vehicle_pass

// Fills a cleared `record` from a face snapshot notification. 0; 102 for a
// null argument; 202 for a text that is not JSON; 210 when the comparison
// carries no snapshot picture (the record is still good); else the code of
// the member or snapshot parser that failed.
int32_t parseFaceSnapshotZEZEMsg(const char *text, tagstTALVEXFaceRecordSnapshotInfo *record);

// Fills `image` from a snapshot picture object. The small picture goes
// through the caller's working buffers, `capacity` bytes each: a Base64
// text that does not fit the text buffer, or decodes to more than the data
// buffer holds, leaves the picture without data. 0; -1 for a null buffer, a
// zero capacity or a null record; 204 without "Area"; 105 when memory
// cannot be had.
int32_t parseSnapshotImageInfo(const cJSON *object, char *textBuffer, unsigned char *dataBuffer,
                               uint32_t capacity, tagstTALVEXSnapshotImageInfo *image);

// Identity, region, custom values (at most 5) and library IDs (at most 48)
// of a face-library member. 0, or 204 for a null argument.
int32_t parseFaceMemberBasicInfo(const cJSON *object, tagstTALVEXFaceMemberInfo *member);

// The member's face picture and its second picture ("Semi"), through the
// caller's working buffers as above. 0; 130 for a null argument or zero
// capacity; 210 without "Image"; 105 when memory cannot be had.
int32_t parseFaceMemberImageInfo(const cJSON *object, char *textBuffer, unsigned char *dataBuffer,
                                 uint32_t capacity, tagstTALVEXFaceMemberInfo *member);

// Face-detection capabilities (at most 16 attribute skills). 0, or 102.
int32_t praseFaceDetection(const cJSON *object, tagTALVEXFaceDetectionCap *cap);

// Fills a cleared `event` from a vehicle notification, one heap entry per
// element of its vehicle list. 0; 102 for a null argument; 202 for a text
// that is not JSON.
int32_t parseVehicleSnapshotZEZEMsg(const char *text, tagstTALVEXVehRecognitionEvent *event);

// One vehicle pass; plate and vehicle pictures are decoded up to 8 MiB each,
// the panorama picture keeps name, size and URL only; a picture that cannot
// be decoded or stored keeps no data. Returns 0.
int32_t praseVehPassRecordInfo(const cJSON *object, tagstTALVEXVehicleRcordInfo *record);

}  // namespace ns_RirIRE

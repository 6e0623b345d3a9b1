/*
 * Parses the box tree of an MP4 file into an mp4_parser. mp4_read_root_box takes one top-level box
 * per call, records the mdat range and descends into moov; from there walk_children steps through
 * a container and its visitor picks a reader by four-character type, down to the sample tables and
 * decoder configurations. A reader starts at the current file position, which must be the first
 * byte of the box body, and gets the body size without the header. Most leaf bodies are loaded
 * whole and decoded through Cursor, and table counts are checked against the bytes present before
 * vectors are sized.
 */
#include "player/formats/mp4_boxes.h"

#include <cstring>

#include "player/base/byte_reader.h"
#include "player/base/player_os.h"

namespace {

#undef PLAYER_LOG_FILE
#define PLAYER_LOG_FILE "mp4_boxes"

// Turns a type code into text for the log, most significant byte first: 0x6D6F6F76 gives "moov".
// Bytes outside printable ASCII become '?', so a damaged type cannot put control characters into a
// log line. pcOut needs room for 5 chars.
void fourcc_text(u32 ulType, char *pcOut) {
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((ulType >> (24 - 8 * i)) & 0xFF);
        pcOut[i] = (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    pcOut[4] = '\0';
}

// A position in a box body held in memory, read through ByteReader: a field
// that would run past the end is refused (it yields 0), the position moves
// to the end and the view is marked as overrun.
class Cursor {
public:
    // Keeps the raw pointer, so the buffer has to stay alive and keep its size while the Cursor is
    // in use.
    Cursor(const u8 *pucData, u64 ullLen)
        : m_stBody(pucData, static_cast<size_t>(ullLen)), m_pucData(pucData) {}
    // Cannot wrap below zero: the position advances only over bytes that exist, and Overrun() sets
    // it exactly to the size.
    u64 left() const { return m_stBody.Size() - m_ullPos; }
    bool overrun() const { return m_bOverrun; }
    u64 pos() const { return m_ullPos; }
    const u8 *here() const { return m_pucData + m_ullPos; }
    // Compares n with what is left instead of adding it to the position first, so a huge n cannot
    // wrap around. Skipping exactly to the end is not an overrun.
    void skip(u64 n) {
        if (n > left()) {
            Overrun();
        } else {
            m_ullPos += n;
        }
    }
    // The argument is evaluated before Take() runs, so the field is already in m_ulField, or known
    // to be refused, when Take() moves the position and returns it. The narrowing casts here and
    // below lose nothing, as the field is no wider than the result.
    u8 u8v() { return static_cast<u8>(Take(1, m_stBody.U8At(m_ullPos, &m_ulField))); }
    u16 be16() { return static_cast<u16>(Take(2, m_stBody.Be16At(m_ullPos, &m_ulField))); }
    u16 le16() { return static_cast<u16>(Take(2, m_stBody.Le16At(m_ullPos, &m_ulField))); }
    u32 be32() { return Take(4, m_stBody.Be32At(m_ullPos, &m_ulField)); }
    // Does not go through Take(), because m_ulField holds only 32 bits.
    u64 be64() {
        u64 ullValue = 0;
        if (!m_stBody.Be64At(m_ullPos, &ullValue)) {
            Overrun();
            return 0;
        }
        m_ullPos += 8;
        return ullValue;
    }
    // Reads byte by byte, so when the body ends early the bytes that exist are kept and the rest
    // of pucOut is filled with zeros.
    void bytes(u8 *pucOut, u64 n) {
        for (u64 i = 0; i < n; ++i) pucOut[i] = u8v();
    }
    // Reads a descriptor length of 7 bits per byte, where a set top bit means that another byte
    // follows. It stops after four bytes, so the result stays below 2^28. The bytes 0x81 0x05 give
    // (1 << 7) | 5 = 133.
    u32 descr_size() {
        u32 v = 0;
        for (int i = 0; i < 4; ++i) {
            const u8 b = u8v();
            v = (v << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) break;
        }
        return v;
    }

private:
    u32 Take(u64 ullWidth, bool bRead) {
        if (!bRead) {
            Overrun();
            return 0;
        }
        m_ullPos += ullWidth;
        return m_ulField;
    }
    // Moving to the end makes later field reads fail as well, and nothing clears the flag, so a
    // caller can read a run of fields and test overrun() once afterwards.
    void Overrun() {
        m_bOverrun = true;
        m_ullPos = m_stBody.Size();
    }

    ByteReader m_stBody;
    // Not owned; here() hands out addresses inside this buffer.
    const u8 *m_pucData;
    u64 m_ullPos = 0;
    // Scratch for the field read last, filled by the ByteReader call and returned by Take().
    u32 m_ulField = 0;
    bool m_bOverrun = false;
};

// Reads a box body whose size the caller has already bounded by its
// container (and so by the file).
bool read_body(FILE *pFile, u64 ullSize, std::vector<u8> *pBody) {
    // The whole size is allocated before a byte is read, which is why the size must already be
    // bounded. A short read returns false.
    pBody->resize(static_cast<size_t>(ullSize));
    // data() of an empty vector may be null, so an empty body counts as read without calling
    // fread.
    if (ullSize == 0) return true;
    return fread(pBody->data(), 1, static_cast<size_t>(ullSize), pFile) == ullSize;
}

// Reads the 4 bytes that open a full box: one of version, three of flags.
void read_version_flags(Cursor *c, u8 *pucVersion, u8 *pucFlags) {
    *pucVersion = c->u8v();
    c->bytes(pucFlags, 3);
}

// One child box header inside [llPos, llEnd).
struct ChildHead {
    u32 type = 0;
    u64 size = 0;    // whole box, header included
    u32 header = 8;  // 8, or 16 with a 64-bit size
};

// Reads the header of the child at llPos. False when it does not describe a
// box that fits in the container.
bool read_child_head(FILE *pFile, i64 llPos, i64 llEnd, ChildHead *pHead, bool *pbShortType) {
    *pbShortType = false;
    if (fseeko(pFile, llPos, SEEK_SET) != 0) return false;
    const u64 ullRoom = static_cast<u64>(llEnd - llPos);
    const u32 ulSize = mp4_read_be32(pFile);
    u8 aucType[4];
    // mp4_read_be32 returns 0 both for a stored zero and for a failed read, so the end of the file
    // is detected here, on the type field.
    if (fread(aucType, 1, 4, pFile) != 4) {
        *pbShortType = true;
        return false;
    }
    pHead->type = (static_cast<u32>(aucType[0]) << 24) | (static_cast<u32>(aucType[1]) << 16) |
                  (static_cast<u32>(aucType[2]) << 8) | aucType[3];
    pHead->header = 8;
    // A 32-bit size of 1 means that the real size follows the type as 64 bits, which makes the
    // header 16 bytes long. If that read fails the size becomes too small or wrong, and the check
    // at the end judges it like a stored one.
    if (ulSize == 1) {
        pHead->size = mp4_read_be64(pFile);
        pHead->header = 16;
    } else if (ulSize == 0) {
        // A size of 0 runs to the end of the enclosing box.
        pHead->size = ullRoom;
    } else {
        pHead->size = ulSize;
    }
    // The lower bound keeps size - header from wrapping and guarantees that a walk moves forward.
    // The upper bound keeps the child inside its parent: at position 120 of a container ending at
    // 160, a size of 40 is accepted and 41 is refused.
    return pHead->size >= pHead->header && pHead->size <= ullRoom;
}

// kDone means the container was walked to its end, kOverflow that a child header did not describe
// a box that fits, and kFailed that a seek or the visitor failed, or a type could not be read
// while bLogShortType was set. Callers differ in whether they accept kOverflow.
enum class WalkEnd { kDone, kOverflow, kFailed };

// Walks the children of a container whose body is [llBegin, llEnd); the
// visitor returns 0 to go on or -1 to stop the walk as failed. A trailing
// run shorter than a box header is ignored.
template <typename Visit>
WalkEnd walk_children(FILE *pFile, i64 llBegin, i64 llEnd, const char *pcName, bool bLogShortType,
                      Visit visit) {
    i64 llPos = llBegin;
    // At least 8 bytes must remain, so the size and type fields of the header always lie inside
    // the container.
    while (llEnd - llPos >= 8) {
        ChildHead head;
        bool bShortType = false;
        if (!read_child_head(pFile, llPos, llEnd, &head, &bShortType)) {
            // Without bLogShortType a missing type field is reported as an overflow, which the
            // more lenient callers accept.
            if (bShortType && bLogShortType) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "fread data != need size[%d]", 4);
                return WalkEnd::kFailed;
            }
            PLAYER_LOG(PLAYER_LOG_ERROR, "%s Failed, Box Size OverFlow", pcName);
            return WalkEnd::kOverflow;
        }
        // Puts the file at the first byte of the child's body, as the readers expect. Since
        // positions are computed from llPos, a visitor may leave the file position anywhere, or
        // read nothing at all.
        if (fseeko(pFile, llPos + head.header, SEEK_SET) != 0) return WalkEnd::kFailed;
        if (visit(head, head.size - head.header) != 0) return WalkEnd::kFailed;
        // Steps by the size in the header, not by what the visitor read. The size is at least 8
        // here, so the loop ends.
        llPos += static_cast<i64>(head.size);
    }
    return WalkEnd::kDone;
}

void unknown_child(const char *pcName, u32 ulType) {
    char szType[5];
    fourcc_text(ulType, szType);
    PLAYER_LOG(PLAYER_LOG_WARN, "%s Warning, Unknow Box Type[%s]", pcName, szType);
}

// Tells whether ullCount entries fit in ullRoom, by dividing so that no product can wrap. With 20
// bytes of room and 8-byte entries the limit is 20 / 8 = 2, so a count of 3 is refused. A count of
// 0 passes, and an entry size of 0 is refused before it can be a divisor. The two sizes may be in
// any unit as long as it is the same one.
bool count_fits(u64 ullCount, u64 ullEntrySize, u64 ullRoom, const char *pcName) {
    if (ullEntrySize != 0 && ullCount <= ullRoom / ullEntrySize) return true;
    PLAYER_LOG(PLAYER_LOG_ERROR, "%s Failed, Entry Count[%llu] OverFlow.", pcName,
               static_cast<unsigned long long>(ullCount));
    return false;
}

// Reads one parameter set of a decoder configuration, its length bounded by
// what is left of the configuration.
bool read_param_set(Cursor *c, std::vector<mp4_param_set> *pList, const char *pcName,
                    bool bLogLength) {
    mp4_param_set ps;
    ps.length = c->be16();
    if (bLogLength) PLAYER_LOG(PLAYER_LOG_INFO, "sequenceParameterSetLength: %u", ps.length);
    // The overrun test is needed besides the length test: a failed be16() yields length 0 with
    // nothing left, which would otherwise pass as an empty set. A stored length of 0 is accepted.
    if (c->overrun() || ps.length > c->left()) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "%s Failed, Parameter Set Length[%u] OverFlow.", pcName,
                   ps.length);
        return false;
    }
    // Copies the bytes, since the body buffer is gone once the box has been read. This has to come
    // before skip(), which moves here().
    ps.bytes.assign(c->here(), c->here() + ps.length);
    c->skip(ps.length);
    pList->push_back(std::move(ps));
    return true;
}

// Decodes an AVC decoder configuration: five fixed bytes, a counted list of SPS, then a counted
// list of PPS. Bytes after the last PPS are ignored. On failure the structure may be partly
// filled, and the caller has to discard it.
int parse_avcC(const std::vector<u8> &body, mp4_avcC_box *pstAvcC) {
    Cursor c(body.data(), body.size());
    pstAvcC->configurationVersion = c.u8v();
    PLAYER_LOG(PLAYER_LOG_INFO, "configurationVersion:%u", pstAvcC->configurationVersion);
    pstAvcC->AVCProfileIndication = c.u8v();
    PLAYER_LOG(PLAYER_LOG_INFO, "AVCProfileIndication: %x", pstAvcC->AVCProfileIndication);
    pstAvcC->profile_compatibility = c.u8v();
    pstAvcC->AVCLevelIndication = c.u8v();
    // The low two bits hold the length size minus one, so 0xFF gives (0xFF & 3) + 1 = 4 bytes in
    // front of each NAL unit.
    pstAvcC->nal_length_size = static_cast<u8>((c.u8v() & 3) + 1);
    PLAYER_LOG(PLAYER_LOG_INFO, "lengthSizeMinusOne:%u", pstAvcC->nal_length_size);
    // Only the low five bits are the count; 0xE1 means one SPS.
    pstAvcC->sps_count = c.u8v() & 0x1F;
    PLAYER_LOG(PLAYER_LOG_INFO, "numOfSequenceParameterSet:%x", pstAvcC->sps_count);
    // Refused reads yield 0, so a cut body would look like a valid configuration without SPS.
    // Testing here tells the two apart; the PPS count below is tested for the same reason.
    if (c.overrun()) return MP4_BOX_FAIL;
    for (u32 i = 0; i < pstAvcC->sps_count; ++i) {
        if (!read_param_set(&c, &pstAvcC->sps, "mp4_read_avcC_box", true)) return MP4_BOX_FAIL;
    }
    // Unlike the SPS count, this one uses the full byte.
    pstAvcC->pps_count = c.u8v();
    PLAYER_LOG(PLAYER_LOG_INFO, "numOfPictureParameterSets:%u", pstAvcC->pps_count);
    if (c.overrun()) return MP4_BOX_FAIL;
    for (u32 i = 0; i < pstAvcC->pps_count; ++i) {
        if (!read_param_set(&c, &pstAvcC->pps, "mp4_read_avcC_box", false)) return MP4_BOX_FAIL;
    }
    return MP4_BOX_OK;
}

// Decodes an HEVC decoder configuration into the structure shared with AVC. A fixed part of 23
// bytes is followed by arrays, each holding NAL units of a single type.
int parse_hvcC(const std::vector<u8> &body, mp4_avcC_box *pstHvcC) {
    Cursor c(body.data(), body.size());
    pstHvcC->configurationVersion = c.u8v();
    // The profile is in the low five bits; the upper three hold the profile space and tier.
    pstHvcC->AVCProfileIndication = c.u8v() & 0x1F;
    // Four bytes of compatibility flags and six of constraint flags, not kept.
    c.skip(4 + 6);
    pstHvcC->AVCLevelIndication = c.u8v();
    // Segmentation, parallelism, chroma format, the two bit depths and the average frame rate, 8
    // bytes together, not kept.
    c.skip(2 + 1 + 1 + 1 + 1 + 2);
    pstHvcC->nal_length_size = static_cast<u8>((c.u8v() & 3) + 1);
    const u8 ucArrays = c.u8v();
    if (c.overrun()) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "mp4_read_hvcC_box Failed, Box Size OverFlow");
        return MP4_BOX_FAIL;
    }
    // An array starts with a type byte, of which the low six bits are the NAL unit type, and a
    // 16-bit unit count.
    for (u32 a = 0; a < ucArrays; ++a) {
        const u8 ucNalType = c.u8v() & 0x3F;
        const u16 usCount = c.be16();
        // A unit takes at least the 2 bytes of its length field, so a count above left / 2 cannot
        // be real. read_param_set() then checks the lengths one by one.
        if (c.overrun() || !count_fits(usCount, 2, c.left(), "mp4_read_hvcC_box"))
            return MP4_BOX_FAIL;
        // pList may point at scratch, which lives for one pass of the loop, so the pointer must
        // not be kept beyond it.
        std::vector<mp4_param_set> *pList = nullptr;
        std::vector<mp4_param_set> scratch;
        if (ucNalType == 32) {
            pList = &pstHvcC->vps;
        } else if (ucNalType == 33) {
            pList = &pstHvcC->sps;
        } else if (ucNalType == 34) {
            pList = &pstHvcC->pps;
        } else {
            pList = &scratch;  // SEI and others: kept in units only
        }
        for (u32 i = 0; i < usCount; ++i) {
            if (!read_param_set(&c, pList, "mp4_read_hvcC_box", false)) return MP4_BOX_FAIL;
            // units gets a copy of each unit, whatever its type, in the order of the file, while
            // vps, sps and pps hold them sorted by type. back() is valid because a successful
            // read_param_set() has just appended an entry.
            pstHvcC->units.push_back(pList->back());
        }
    }
    // Several arrays may carry the same type, so the counts come from the lists. They are capped
    // because a plain cast to u8 would turn 256 into 0; the lists themselves keep their full
    // length.
    pstHvcC->sps_count = static_cast<u8>(pstHvcC->sps.size() > 255 ? 255 : pstHvcC->sps.size());
    pstHvcC->pps_count = static_cast<u8>(pstHvcC->pps.size() > 255 ? 255 : pstHvcC->pps.size());
    return MP4_BOX_OK;
}

// Reads the 78-byte visual sample entry body and then looks among the
// entry's children for its decoder configuration (avcC or hvcC).
int read_visual_entry(FILE *pFile, u64 ullSize, mp4_visual_entry *pstEntry, u32 ulType) {
    // 'hev1' is stored as 'hvc1', so users of the entry have two types to tell apart. The type in
    // the enclosing sample entry keeps the original code.
    pstEntry->type =
        (ulType == MP4_FOURCC('a', 'v', 'c', '1')) ? ulType : MP4_FOURCC('h', 'v', 'c', '1');
    pstEntry->size = static_cast<u32>(ullSize + 8);
    const i64 llBody = ftello(pFile);
    // Without the fixed 78 bytes there is no start for the child boxes, so a shorter entry fails.
    if (llBody < 0 || ullSize < 78) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "mp4_read_stsd_box Failed, Box Size OverFlow");
        return MP4_BOX_FAIL;
    }
    std::vector<u8> body;
    if (!read_body(pFile, 78, &body)) return MP4_BOX_FAIL;
    Cursor c(body.data(), body.size());
    c.bytes(pstEntry->reserved, 6);
    pstEntry->data_reference_index = c.be16();
    pstEntry->pre_defined = c.le16();
    pstEntry->reserved2 = c.le16();
    c.bytes(pstEntry->pre_defined1, 12);
    pstEntry->width = c.be16();
    pstEntry->height = c.be16();
    pstEntry->horizresolution = c.be32();
    pstEntry->vertresolution = c.be32();
    pstEntry->reserved3 = c.be32();
    pstEntry->frame_count = c.be16();
    // The name field is 32 bytes and the depth that follows is 16 bits wide. Taking 33 bytes here
    // swallows the high byte of the depth, so bit_depth receives the low one: 24 for a stored
    // 0x0018.
    c.bytes(pstEntry->compressor_name, 33);
    pstEntry->bit_depth = c.u8v();
    pstEntry->pre_defined2 = c.le16();
    PLAYER_LOG(PLAYER_LOG_INFO, "data_reference_index:%x", pstEntry->data_reference_index);
    PLAYER_LOG(PLAYER_LOG_INFO, "width:%u", pstEntry->width);
    PLAYER_LOG(PLAYER_LOG_INFO, "height:%u", pstEntry->height);
    PLAYER_LOG(PLAYER_LOG_INFO, "frames_count:%x", pstEntry->frame_count);
    PLAYER_LOG(PLAYER_LOG_INFO, "bit_depth:%u", pstEntry->bit_depth);
    PLAYER_LOG(PLAYER_LOG_INFO, "pre_defined2: %x", pstEntry->pre_defined2);

    const bool bAvc = ulType == MP4_FOURCC('a', 'v', 'c', '1');
    const u32 ulWant = bAvc ? MP4_FOURCC('a', 'v', 'c', 'C') : MP4_FOURCC('h', 'v', 'c', 'C');
    const WalkEnd end =
        walk_children(pFile, llBody + 78, llBody + static_cast<i64>(ullSize), "mp4_read_stsd_box",
                      false, [&](const ChildHead &head, u64 ullBody) -> int {
                          // The first matching configuration wins; later ones and other children
                          // are passed over.
                          if (head.type != ulWant || pstEntry->config != nullptr) return 0;
                          auto *pstConfig = new mp4_avcC_box();
                          pstConfig->size = static_cast<u32>(head.size);
                          pstConfig->type = head.type;
                          const int lRet = bAvc ? mp4_read_avcC_box(pFile, ullBody, pstConfig)
                                                : mp4_read_hvcC_box(pFile, ullBody, pstConfig);
                          if (lRet != MP4_BOX_OK) {
                              // Until it is attached to the entry the configuration belongs to
                              // this visitor, so a failed one is deleted here.
                              delete pstConfig;
                              return -1;
                          }
                          pstEntry->config = pstConfig;
                          return 0;
                      });
    // An overflowing child is tolerated and keeps what was found before it. The entry may
    // therefore succeed with config still null, which users have to check.
    return end == WalkEnd::kFailed ? MP4_BOX_FAIL : MP4_BOX_OK;
}

// Elementary stream descriptor of an 'esds' body.
void parse_esds(const std::vector<u8> &body, mp4_audio_entry *pstEntry) {
    Cursor c(body.data(), body.size());
    c.skip(4);  // version and flags
    // A descriptor needs at least a tag and one length byte, so each round consumes data and the
    // loop ends.
    while (c.left() >= 2 && !c.overrun()) {
        const u8 ucTag = c.u8v();
        const u32 ulLen = c.descr_size();
        // Taken right after the length field, this is the end of the descriptor. It is used only
        // for tags that are skipped as a whole.
        const u64 ullEnd = c.pos() + ulLen;
        if (ucTag == 3) {
            c.be16();  // ES_ID
            const u8 ucFlags = c.u8v();
            // The three top flag bits announce optional fields, which have to be stepped over in
            // this order to reach the sub-descriptors.
            if (ucFlags & 0x80) c.skip(2);
            // The inner u8v() runs first, so the skip starts behind the length byte and covers the
            // text it measures.
            if (ucFlags & 0x40) c.skip(c.u8v());
            if (ucFlags & 0x20) c.skip(2);
            continue;  // its sub-descriptors follow
        }
        if (ucTag == 4) {
            const u8 ucIndication = c.u8v();
            // For other indications the parse ends, and the audio fields of the entry keep their
            // earlier values.
            if (ucIndication != 0x40) return;
            pstEntry->object_type_indication = 0x40;
            c.skip(1 + 3 + 4 + 4);  // stream type, buffer size, max and average bit rate
            continue;
        }
        if (ucTag == 5) {
            const u8 b0 = c.u8v();
            const u8 b1 = c.u8v();
            // Both bytes have to be present, otherwise zeros from a refused read would be stored
            // as a configuration.
            if (c.overrun()) return;
            // The fields are packed across the two bytes as 5, 4 and 4 bits. 0x12 0x10 gives
            // object type 0x12 >> 3 = 2, frequency index (2 << 1) | 0 = 4 and channel
            // configuration 0x10 >> 3 = 2.
            pstEntry->audio_object_type = static_cast<u8>(b0 >> 3);
            pstEntry->sampling_frequency_index = static_cast<u8>(((b0 & 7) << 1) | (b1 >> 7));
            pstEntry->channel_configuration = static_cast<u8>((b1 >> 3) & 0x0F);
            return;
        }
        // Nothing of this descriptor's content has been read yet, so this holds when its length is
        // 0, and the parse ends there.
        if (ullEnd <= c.pos()) return;
        c.skip(ullEnd - c.pos());
    }
}

}  // namespace

// The file readers below return 0 when the data ends early, which looks the same as a stored zero.
// A caller that has to tell them apart needs another check, such as the fread of the type field
// after a box size.
u8 mp4_read_u8(FILE *pFile) {
    u8 b = 0;
    return fread(&b, 1, 1, pFile) == 1 ? b : 0;
}

u16 mp4_read_be16(FILE *pFile) {
    u8 b[2] = {};
    if (fread(b, 1, 2, pFile) != 2) return 0;
    return static_cast<u16>((b[0] << 8) | b[1]);
}

u16 mp4_read_le16(FILE *pFile) {
    u8 b[2] = {};
    if (fread(b, 1, 2, pFile) != 2) return 0;
    return static_cast<u16>(b[0] | (b[1] << 8));
}

u32 mp4_read_be32(FILE *pFile) {
    u8 b[4] = {};
    if (fread(b, 1, 4, pFile) != 4) return 0;
    return (static_cast<u32>(b[0]) << 24) | (static_cast<u32>(b[1]) << 16) |
           (static_cast<u32>(b[2]) << 8) | b[3];
}

u64 mp4_read_be64(FILE *pFile) {
    // The high half is read in its own statement because the order of two calls within one
    // expression is not fixed, and both move the file position.
    const u64 hi = mp4_read_be32(pFile);
    return (hi << 32) | mp4_read_be32(pFile);
}

// The same length coding as Cursor::descr_size(), read from the file: at most four bytes with 7
// bits each.
u32 mp4_read_descr_size(FILE *pFile) {
    u32 v = 0;
    for (int i = 0; i < 4; ++i) {
        const u8 b = mp4_read_u8(pFile);
        v = (v << 7) | (b & 0x7F);
        if ((b & 0x80) == 0) break;
    }
    return v;
}

// Handles the top-level box at the current position and stores in *pllStep how far the next box is
// from its start. The file position is not restored, so the caller has to seek to start plus step.
// Returns 1 when moov could not be parsed and 0 otherwise, also for boxes that are passed over.
int mp4_read_root_box(FILE *pFile, mp4_parser *pstParser, i64 *pllStep) {
    const i64 llStart = ftello(pFile);
    const i64 llFileEnd = static_cast<i64>(pstParser->file_size);
    // Stays 0 when the position is unknown or at or behind the end, so the difference cannot
    // become a huge unsigned number.
    const u64 ullRoom =
        llStart >= 0 && llStart < llFileEnd ? static_cast<u64>(llFileEnd - llStart) : 0;
    const u32 ulSize = mp4_read_be32(pFile);
    u8 aucType[4] = {};
    const size_t got = fread(aucType, 1, 4, pFile);
    const u32 ulType = (static_cast<u32>(aucType[0]) << 24) | (static_cast<u32>(aucType[1]) << 16) |
                       (static_cast<u32>(aucType[2]) << 8) | aucType[3];
    u32 ulHeader = 8;
    u64 ullSize = ulSize;
    // Sizes 1 and 0 have the same meaning as for child boxes: 64-bit size follows, and runs to the
    // end.
    if (ulSize == 1) {
        ullSize = mp4_read_be64(pFile);
        ulHeader = 16;
    } else if (ulSize == 0) {
        ullSize = ullRoom;  // the last box of the file
    }
    // The upper limit keeps the casts to i64 below from turning negative. A size beyond the end of
    // the file is let through here, unlike in read_child_head(), so that a cut file can still be
    // used.
    if (got != 4 || ullSize < ulHeader || ullSize > static_cast<u64>(INT64_MAX)) {
        // Nothing usable here: step over the rest of the file.
        *pllStep = static_cast<i64>(ullRoom > 0 ? ullRoom : 1);
        // An mdat without a usable size still counts as media data, from behind its 8-byte header
        // to the end of the file.
        if (ulType == MP4_FOURCC('m', 'd', 'a', 't') && got == 4) {
            pstParser->data_start = llStart + 8;
            pstParser->data_end = llFileEnd;
            pstParser->seen_mdat = true;
        }
        return 0;
    }
    *pllStep = static_cast<i64>(ullSize);

    if (ulType == MP4_FOURCC('m', 'o', 'o', 'v')) {
        if (ullSize > ullRoom) ullSize = ullRoom;  // a cut file: read what is there
        // mp4_read_moov_box expects the file right behind the header, where the reads above have
        // left it.
        if (mp4_read_moov_box(pFile, ullSize - ulHeader, pstParser) != MP4_BOX_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "mp4_read_moov_box Failed");
            return 1;
        }
        return 0;
    }
    if (ulType == MP4_FOURCC('f', 't', 'y', 'p') || ulType == MP4_FOURCC('f', 'r', 'e', 'e'))
        return 0;
    if (ulType == MP4_FOURCC('m', 'd', 'a', 't')) {
        // With several media data boxes the range spans all of them.
        const i64 llBegin = llStart + ulHeader;
        const i64 llEnd = llStart + static_cast<i64>(ullSize);
        // seen_mdat decides whether the stored range means anything yet. Boxes with data at [100,
        // 1100) and [5000, 6000) give 100 to 6000, including whatever lies between them.
        if (!pstParser->seen_mdat || llBegin < pstParser->data_start)
            pstParser->data_start = llBegin;
        if (!pstParser->seen_mdat || llEnd > pstParser->data_end) pstParser->data_end = llEnd;
        pstParser->seen_mdat = true;
        return 0;
    }
    char szType[5];
    fourcc_text(ulType, szType);
    // Other types are logged and passed over; *pllStep already leads behind them.
    PLAYER_LOG(PLAYER_LOG_INFO, "%s==mark Undifined", szType);
    return 0;
}

// Reads the movie header and the tracks. It is strict: an overflowing child fails the box just
// like a refused one, while the containers from mdia downwards accept an overflow.
int mp4_read_moov_box(FILE *pFile, u64 ullMoovSize, mp4_parser *pstParser) {
    const i64 llBegin = ftello(pFile);
    if (llBegin < 0) return MP4_BOX_FAIL;
    // Five bytes, so the terminating zero is copied too.
    memcpy(pstParser->moov_type, "moov", 5);
    pstParser->moov_size = static_cast<u32>(ullMoovSize + 8);
    const WalkEnd end = walk_children(
        pFile, llBegin, llBegin + static_cast<i64>(ullMoovSize), "mp4_read_moov_box", true,
        [&](const ChildHead &head, u64 ullBody) -> int {
            switch (head.type) {
                case MP4_FOURCC('m', 'v', 'h', 'd'):
                    if (mp4_read_mvhd_box(pFile, ullBody, &pstParser->mvhd) != MP4_BOX_OK) {
                        PLAYER_LOG(PLAYER_LOG_ERROR, "mp4_read_mvhd_box Failed");
                        return -1;
                    }
                    return 0;
                // A track is added to the parser only after it was read in full, and the list
                // holds the pointer from then on. A failed one is deleted here and ends the walk.
                case MP4_FOURCC('t', 'r', 'a', 'k'): {
                    auto *pstTrak = new mp4_trak_box();
                    if (mp4_read_trak_box(pFile, ullBody, pstTrak) != MP4_BOX_OK) {
                        delete pstTrak;
                        PLAYER_LOG(PLAYER_LOG_ERROR, "mp4_read_trak_box Failed");
                        return -1;
                    }
                    pstParser->tracks.push_back(pstTrak);
                    return 0;
                }
                case MP4_FOURCC('i', 'o', 'd', 's'): return mp4_read_iods_box(pFile, ullBody);
                case MP4_FOURCC('u', 'd', 't', 'a'): return 0;
                default: unknown_child("mp4_read_moov_box", head.type); return 0;
            }
        });
    return end == WalkEnd::kDone ? MP4_BOX_OK : MP4_BOX_FAIL;
}

// The body has 100 bytes in version 0 and 112 in version 1, where the two times and the duration
// grow from 4 to 8 bytes. Extra bytes are ignored.
int mp4_read_mvhd_box(FILE *pFile, u64 ullSize, mp4_mvhd_box *pstMvhd) {
    std::vector<u8> body;
    // The limit is tested first, so an oversized box is refused before memory is allocated for it.
    if (ullSize > 4096 || !read_body(pFile, ullSize, &body)) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "fread data != need size[%d]", 3);
        return MP4_BOX_FAIL;
    }
    Cursor c(body.data(), body.size());
    *pstMvhd = {};
    memcpy(pstMvhd->type, "mvhd", 5);
    pstMvhd->size = static_cast<u32>(ullSize + 8);
    read_version_flags(&c, &pstMvhd->version, pstMvhd->flags);
    // Also shifts the fields behind the wide ones, so the version has to be read before anything
    // else.
    const bool bWide = pstMvhd->version == 1;
    pstMvhd->creation_time = bWide ? c.be64() : c.be32();
    pstMvhd->modification_time = bWide ? c.be64() : c.be32();
    pstMvhd->timescale = c.be32();
    pstMvhd->duration = bWide ? c.be64() : c.be32();
    pstMvhd->rate = c.be32();
    pstMvhd->volume = c.le16();
    c.bytes(pstMvhd->reserved, 10);
    c.bytes(pstMvhd->matrix, 36);
    c.bytes(pstMvhd->pre_defined, 24);
    pstMvhd->next_track_ID = c.be32();
    // One test covers the reads above. A short movie header is an error, while the track and media
    // headers below accept one with zeros in the missing fields.
    if (c.overrun()) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "fread data != need size[%d]", static_cast<int>(ullSize));
        return MP4_BOX_FAIL;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "timescale: %u", pstMvhd->timescale);
    PLAYER_LOG(PLAYER_LOG_INFO, "duration: %llu",
               static_cast<unsigned long long>(pstMvhd->duration));
    PLAYER_LOG(PLAYER_LOG_INFO, "rate: [%x.%x]", pstMvhd->rate >> 16, pstMvhd->rate & 0xFFFF);
    PLAYER_LOG(PLAYER_LOG_INFO, "volume: [%x.%x]", pstMvhd->volume >> 8, pstMvhd->volume & 0xFF);
    PLAYER_LOG(PLAYER_LOG_INFO, "mp4_read_mvhd_box, Next Track ID: %u", pstMvhd->next_track_ID);
    return MP4_BOX_OK;
}

// The readers' results go straight to the walk as the visitor's result, here and in the containers
// below, which relies on MP4_BOX_OK being 0.
int mp4_read_trak_box(FILE *pFile, u64 ullSize, mp4_trak_box *pstTrak) {
    const i64 llBegin = ftello(pFile);
    if (llBegin < 0) return MP4_BOX_FAIL;
    const WalkEnd end =
        walk_children(pFile, llBegin, llBegin + static_cast<i64>(ullSize), "mp4_read_trak_box",
                      true, [&](const ChildHead &head, u64 ullBody) -> int {
                          switch (head.type) {
                              case MP4_FOURCC('t', 'k', 'h', 'd'):
                                  return mp4_read_tkhd_box(pFile, ullBody, &pstTrak->tkhd);
                              case MP4_FOURCC('m', 'd', 'i', 'a'):
                                  return mp4_read_mdia_box(pFile, ullBody, &pstTrak->mdia);
                              case MP4_FOURCC('e', 'd', 't', 's'):
                              case MP4_FOURCC('u', 'd', 't', 'a'): return 0;
                              default: unknown_child("mp4_read_trak_box", head.type); return 0;
                          }
                      });
    return end == WalkEnd::kDone ? MP4_BOX_OK : MP4_BOX_FAIL;
}

// The walks below mdia keep what they read when a child overflows (a partial
// track is still useful), but a refused table fails the whole file.
int mp4_read_mdia_box(FILE *pFile, u64 ullSize, mp4_mdia_box *pstMdia) {
    // A track may come out of here without some of its parts, since neither missing children nor
    // an overflow make the box fail.
    const i64 llBegin = ftello(pFile);
    if (llBegin < 0) return MP4_BOX_FAIL;
    memcpy(pstMdia->type, "mdia", 5);
    pstMdia->size = static_cast<u32>(ullSize + 8);
    const WalkEnd end =
        walk_children(pFile, llBegin, llBegin + static_cast<i64>(ullSize), "mp4_read_mdia_box",
                      false, [&](const ChildHead &head, u64 ullBody) -> int {
                          switch (head.type) {
                              case MP4_FOURCC('m', 'd', 'h', 'd'):
                                  return mp4_read_mdhd_box(pFile, ullBody, &pstMdia->mdhd);
                              case MP4_FOURCC('h', 'd', 'l', 'r'):
                                  return mp4_read_hdlr_box(pFile, ullBody, &pstMdia->hdlr);
                              case MP4_FOURCC('m', 'i', 'n', 'f'):
                                  return mp4_read_minf_box(pFile, ullBody, &pstMdia->minf);
                              default: unknown_child("mp4_read_mdia_box", head.type); return 0;
                          }
                      });
    return end == WalkEnd::kFailed ? MP4_BOX_FAIL : MP4_BOX_OK;
}

int mp4_read_minf_box(FILE *pFile, u64 ullSize, mp4_minf_box *pstMinf) {
    const i64 llBegin = ftello(pFile);
    if (llBegin < 0) return MP4_BOX_FAIL;
    const WalkEnd end =
        walk_children(pFile, llBegin, llBegin + static_cast<i64>(ullSize), "mp4_read_minf_box",
                      false, [&](const ChildHead &head, u64 ullBody) -> int {
                          switch (head.type) {
                              case MP4_FOURCC('v', 'm', 'h', 'd'):
                              case MP4_FOURCC('d', 'i', 'n', 'f'): return 0;
                              case MP4_FOURCC('s', 'm', 'h', 'd'): {
                                  auto *pstSmhd = new mp4_smhd_box();
                                  // The result is not needed: the reader reports success even for
                                  // a short body, so a damaged sound header does not cost the
                                  // track.
                                  mp4_read_smhd_box(pFile, ullBody, pstSmhd);
                                  // Frees the header of an earlier smhd, so a repeated box
                                  // replaces it without a leak.
                                  delete pstMinf->smhd;
                                  pstMinf->smhd = pstSmhd;
                                  return 0;
                              }
                              case MP4_FOURCC('s', 't', 'b', 'l'):
                                  return mp4_read_stbl_box(pFile, ullBody, &pstMinf->stbl);
                              default: unknown_child("mp4_read_minf_box", head.type); return 0;
                          }
                      });
    return end == WalkEnd::kFailed ? MP4_BOX_FAIL : MP4_BOX_OK;
}

// Fills the sample tables. A table is set back to a new object before it is read, so a repeated
// box replaces the earlier one instead of mixing with it. A table that is absent keeps its initial
// state.
int mp4_read_stbl_box(FILE *pFile, u64 ullSize, mp4_stbl_box *pstStbl) {
    const i64 llBegin = ftello(pFile);
    if (llBegin < 0) return MP4_BOX_FAIL;
    const WalkEnd end = walk_children(
        pFile, llBegin, llBegin + static_cast<i64>(ullSize), "mp4_read_stbl_box", false,
        [&](const ChildHead &head, u64 ullBody) -> int {
            switch (head.type) {
                case MP4_FOURCC('s', 't', 's', 'd'):
                    pstStbl->stsd = mp4_stsd_box();
                    return mp4_read_stsd_box(pFile, ullBody, &pstStbl->stsd);
                case MP4_FOURCC('s', 't', 't', 's'):
                    pstStbl->stts = mp4_stts_box();
                    return mp4_read_stts_box(pFile, ullBody, &pstStbl->stts);
                case MP4_FOURCC('s', 't', 's', 's'):
                    pstStbl->stss = mp4_stss_box();
                    // Records that the box was present, so an stss with no entries can be told
                    // from a missing one.
                    pstStbl->has_stss = true;
                    return mp4_read_stss_box(pFile, ullBody, &pstStbl->stss);
                case MP4_FOURCC('s', 't', 's', 'c'):
                    pstStbl->stsc = mp4_stsc_box();
                    return mp4_read_stsc_box(pFile, ullBody, &pstStbl->stsc);
                case MP4_FOURCC('s', 't', 's', 'z'):
                case MP4_FOURCC('s', 't', 'z', '2'):
                    pstStbl->stsz = mp4_stsz_box();
                    // The marker has to be set after the reset above and before the reader runs,
                    // which tests it and then overwrites it with the real size.
                    if (head.type == MP4_FOURCC('s', 't', 'z', '2'))
                        pstStbl->stsz.size = 0xFFFFFFFFu;
                    return mp4_read_stsz_box(pFile, ullBody, &pstStbl->stsz);
                case MP4_FOURCC('s', 't', 'c', 'o'):
                case MP4_FOURCC('c', 'o', '6', '4'):
                    pstStbl->stco = mp4_stco_box();
                    // Both forms fill the same 64-bit list; the flag only selects the width of the
                    // stored entries.
                    return mp4_read_stco_box(pFile, ullBody, &pstStbl->stco,
                                             head.type == MP4_FOURCC('c', 'o', '6', '4'));
                case MP4_FOURCC('c', 't', 't', 's'): return 0;  // time stamps are decoding times
                default: unknown_child("mp4_read_stbl_box", head.type); return 0;
            }
        });
    return end == WalkEnd::kFailed ? MP4_BOX_FAIL : MP4_BOX_OK;
}

// The body has 84 bytes in version 0 and 96 in version 1. The box is treated as optional
// information: success is returned in every case, and fields behind a short end read as 0.
int mp4_read_tkhd_box(FILE *pFile, u64 ullSize, mp4_tkhd_box *pstTkhd) {
    std::vector<u8> body;
    // Returns before the structure is reset, so an oversized or unreadable box leaves *pstTkhd as
    // it was.
    if (ullSize > 4096 || !read_body(pFile, ullSize, &body)) return MP4_BOX_OK;
    Cursor c(body.data(), body.size());
    *pstTkhd = {};
    pstTkhd->size = static_cast<u32>(ullSize + 8);
    read_version_flags(&c, &pstTkhd->version, pstTkhd->flags);
    const bool bWide = pstTkhd->version == 1;
    pstTkhd->creation_time = bWide ? c.be64() : c.be32();
    pstTkhd->modification_time = bWide ? c.be64() : c.be32();
    pstTkhd->track_ID = c.be32();
    pstTkhd->reserved = c.be32();
    pstTkhd->duration = bWide ? c.be64() : c.be32();
    c.bytes(pstTkhd->reserved2, 8);
    pstTkhd->layer = c.le16();
    pstTkhd->alternate_group = c.le16();
    pstTkhd->volume = c.le16();
    pstTkhd->reserved3 = c.le16();
    c.bytes(pstTkhd->matrix, 36);
    pstTkhd->width = c.be32();
    pstTkhd->height = c.be32();
    return MP4_BOX_OK;
}

int mp4_read_mdhd_box(FILE *pFile, u64 ullSize, mp4_mdhd_box *pstMdhd) {
    std::vector<u8> body;
    *pstMdhd = {};
    // The structure has been reset by now, so an oversized or unreadable box leaves default
    // values. Together with zeros from a short body this means that timescale may be 0 on success,
    // and it has to be tested before it is used as a divisor.
    if (ullSize > 4096 || !read_body(pFile, ullSize, &body)) return MP4_BOX_OK;
    Cursor c(body.data(), body.size());
    pstMdhd->size = static_cast<u32>(ullSize + 8);
    read_version_flags(&c, &pstMdhd->version, pstMdhd->flags);
    const bool bWide = pstMdhd->version == 1;
    pstMdhd->creation_time = bWide ? c.be64() : c.be32();
    pstMdhd->modification_time = bWide ? c.be64() : c.be32();
    pstMdhd->timescale = c.be32();
    pstMdhd->duration = bWide ? c.be64() : c.be32();
    pstMdhd->language = c.le16();
    pstMdhd->pre_defined = c.le16();
    PLAYER_LOG(PLAYER_LOG_INFO, "timescale: %u", pstMdhd->timescale);
    PLAYER_LOG(PLAYER_LOG_INFO, "duration: %llu",
               static_cast<unsigned long long>(pstMdhd->duration));
    PLAYER_LOG(PLAYER_LOG_INFO, "language: %u", pstMdhd->language);
    return MP4_BOX_OK;
}

// Loads at most 12 bytes: version and flags, a 32-bit field and the handler type. The name text
// behind them is left unread, as the walk seeks to the next box by itself.
int mp4_read_hdlr_box(FILE *pFile, u64 ullSize, mp4_hdlr_box *pstHdlr) {
    *pstHdlr = {};
    memcpy(pstHdlr->type, "hdlr", 5);
    pstHdlr->size = static_cast<u32>(ullSize + 8);
    std::vector<u8> body;
    if (!read_body(pFile, ullSize < 12 ? ullSize : 12, &body)) return MP4_BOX_OK;
    Cursor c(body.data(), body.size());
    read_version_flags(&c, &pstHdlr->version, pstHdlr->flags);
    pstHdlr->pre_defined = c.be32();
    // Missing characters become '\0', so handler_type is a terminated string in either case.
    for (int i = 0; i < 4; ++i) pstHdlr->handler_type[i] = static_cast<char>(c.u8v());
    pstHdlr->handler_type[4] = '\0';
    return MP4_BOX_OK;
}

// Loads at most the 8 bytes it needs and accepts less, with zeros for what is missing.
int mp4_read_smhd_box(FILE *pFile, u64 ullSize, mp4_smhd_box *pstSmhd) {
    *pstSmhd = {};
    memcpy(pstSmhd->type, "smhd", 5);
    pstSmhd->size = static_cast<u32>(ullSize + 8);
    std::vector<u8> body;
    if (!read_body(pFile, ullSize < 8 ? ullSize : 8, &body)) return MP4_BOX_OK;
    Cursor c(body.data(), body.size());
    read_version_flags(&c, &pstSmhd->version, pstSmhd->flags);
    pstSmhd->balance = c.le16();
    pstSmhd->reserved = c.le16();
    return MP4_BOX_OK;
}

// Reads the 8-byte head and then the sample entries. These are boxes, but counted, so they are
// stepped through here and not by walk_children(): the count decides how many there are, and
// running out of room early is a failure.
int mp4_read_stsd_box(FILE *pFile, u64 ullSize, mp4_stsd_box *pstStsd) {
    const i64 llBegin = ftello(pFile);
    if (llBegin < 0 || ullSize < 8) return MP4_BOX_FAIL;
    pstStsd->size = static_cast<u32>(ullSize + 8);
    pstStsd->version = mp4_read_u8(pFile);
    if (fread(pstStsd->flags, 1, 3, pFile) != 3) return MP4_BOX_FAIL;
    pstStsd->entry_count = mp4_read_be32(pFile);
    PLAYER_LOG(PLAYER_LOG_INFO, "Number of Entries: %u", pstStsd->entry_count);
    // An entry takes at least its 8-byte header, which bounds the count by the box size before
    // memory is reserved for it.
    if (!count_fits(pstStsd->entry_count, 8, ullSize - 8, "mp4_read_stsd_box")) return MP4_BOX_FAIL;
    pstStsd->entries.reserve(pstStsd->entry_count);
    // Entries are stepped by their own sizes, inside the stsd body.
    i64 llPos = llBegin + 8;
    const i64 llEnd = llBegin + static_cast<i64>(ullSize);
    for (u32 i = 0; i < pstStsd->entry_count; ++i) {
        ChildHead head;
        bool bShort = false;
        // No seek follows, because read_child_head() leaves the file right behind an 8-byte
        // header, where the entry readers take their start from the current position. The 64-bit
        // form is refused, which also makes the fixed 8 below correct.
        if (!read_child_head(pFile, llPos, llEnd, &head, &bShort) || head.header != 8) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "mp4_read_stsd_box Failed, Box Size OverFlow");
            return MP4_BOX_FAIL;
        }
        mp4_sample_entry entry;
        entry.size = static_cast<u32>(head.size);
        entry.type = head.type;
        const u64 ullBody = head.size - 8;
        int lRet = MP4_BOX_OK;
        if (head.type == MP4_FOURCC('m', 'p', '4', 'a')) {
            entry.audio = new mp4_audio_entry();
            lRet = mp4_read_mp4a_box(pFile, ullBody, entry.audio);
        } else if (head.type == MP4_FOURCC('a', 'v', 'c', '1')) {
            entry.visual = new mp4_visual_entry();
            lRet = mp4_read_avc1_box(pFile, ullBody, entry.visual);
        } else if (head.type == MP4_FOURCC('h', 'e', 'v', '1') ||
                   head.type == MP4_FOURCC('h', 'v', 'c', '1')) {
            entry.visual = new mp4_visual_entry();
            lRet = read_visual_entry(pFile, ullBody, entry.visual, head.type);
        } else {
            // An unknown entry is still added, with its type and size but neither audio nor visual
            // data, so positions in entries match the numbering of the file.
            char szType[5];
            fourcc_text(head.type, szType);
            PLAYER_LOG(PLAYER_LOG_WARN, "mp4_read_stbl_box warm, Unknow Box Type[%s]", szType);
        }
        if (lRet != MP4_BOX_OK) return MP4_BOX_FAIL;
        pstStsd->entries.push_back(std::move(entry));
        llPos += static_cast<i64>(head.size);
    }
    return MP4_BOX_OK;
}

// Reads runs of samples that share a duration, as pairs of 32-bit count and delta.
int mp4_read_stts_box(FILE *pFile, u64 ullSize, mp4_stts_box *pstStts) {
    std::vector<u8> body;
    if (ullSize < 8 || !read_body(pFile, ullSize, &body)) return MP4_BOX_FAIL;
    Cursor c(body.data(), body.size());
    pstStts->size = static_cast<u32>(ullSize + 8);
    read_version_flags(&c, &pstStts->version, pstStts->flags);
    pstStts->entry_count = c.be32();
    PLAYER_LOG(PLAYER_LOG_INFO, "mp4_read_stts_box, number of entries: %u", pstStts->entry_count);
    if (!count_fits(pstStts->entry_count, 8, c.left(), "mp4_read_stts_box")) return MP4_BOX_FAIL;
    pstStts->cumulative_counts.resize(pstStts->entry_count);
    pstStts->deltas.resize(pstStts->entry_count);
    u64 ullSum = 0;
    for (u32 i = 0; i < pstStts->entry_count; ++i) {
        // Stores running totals instead of the single counts: the runs (3, 1000) and (2, 500) give
        // totals 3 and 5, so samples 0 to 2 use the first delta and samples 3 and 4 the second.
        // The 64-bit sum cannot wrap with 32-bit counts and a 32-bit number of entries.
        ullSum += c.be32();
        pstStts->cumulative_counts[i] = ullSum;
        pstStts->deltas[i] = c.be32();
    }
    return MP4_BOX_OK;
}

// Copies the list of sync sample numbers as stored, without sorting it or comparing it with the
// number of samples.
int mp4_read_stss_box(FILE *pFile, u64 ullSize, mp4_stss_box *pstStss) {
    std::vector<u8> body;
    if (ullSize < 8 || !read_body(pFile, ullSize, &body)) return MP4_BOX_FAIL;
    Cursor c(body.data(), body.size());
    pstStss->size = static_cast<u32>(ullSize + 8);
    read_version_flags(&c, &pstStss->version, pstStss->flags);
    pstStss->entry_count = c.be32();
    PLAYER_LOG(PLAYER_LOG_INFO, "mp4_read_stss_box, Number of Entries: %u", pstStss->entry_count);
    if (!count_fits(pstStss->entry_count, 4, c.left(), "mp4_read_stss_box")) return MP4_BOX_FAIL;
    pstStss->sync_samples.resize(pstStss->entry_count);
    for (u32 i = 0; i < pstStss->entry_count; ++i) pstStss->sync_samples[i] = c.be32();
    return MP4_BOX_OK;
}

// Reads the map from chunks to samples, three 32-bit fields or 12 bytes per entry. The values are
// kept as stored and not compared with the chunk or sample tables.
int mp4_read_stsc_box(FILE *pFile, u64 ullSize, mp4_stsc_box *pstStsc) {
    std::vector<u8> body;
    if (ullSize < 8 || !read_body(pFile, ullSize, &body)) return MP4_BOX_FAIL;
    Cursor c(body.data(), body.size());
    read_version_flags(&c, &pstStsc->version, pstStsc->flags);
    pstStsc->entry_count = c.be32();
    PLAYER_LOG(PLAYER_LOG_INFO, "map-amount: %u", pstStsc->entry_count);
    if (!count_fits(pstStsc->entry_count, 12, c.left(), "mp4_read_stsc_box")) return MP4_BOX_FAIL;
    pstStsc->entries.resize(pstStsc->entry_count);
    for (auto &e : pstStsc->entries) {
        e.first_chunk = c.be32();
        e.samples_per_chunk = c.be32();
        e.sample_description_index = c.be32();
    }
    return MP4_BOX_OK;
}

// Also reads the compact form ('stz2'), which the stbl walk marks by a size
// field of all ones.
int mp4_read_stsz_box(FILE *pFile, u64 ullSize, mp4_stsz_box *pstStsz) {
    // Has to be taken before the size field gets its real value a few lines down.
    const bool bCompact = pstStsz->size == 0xFFFFFFFFu;
    std::vector<u8> body;
    // Both forms have 12 fixed bytes: version and flags, a 32-bit size or three reserved bytes
    // with a field width, and the sample count.
    if (ullSize < 12 || !read_body(pFile, ullSize, &body)) return MP4_BOX_FAIL;
    Cursor c(body.data(), body.size());
    pstStsz->size = static_cast<u32>(ullSize + 8);
    read_version_flags(&c, &pstStsz->version, pstStsz->flags);
    u32 ulFieldBits = 32;
    if (bCompact) {
        c.skip(3);
        ulFieldBits = c.u8v();
        // There is no common size in the compact form; 0 sends it to the table code below.
        pstStsz->sample_size = 0;
        if (ulFieldBits != 4 && ulFieldBits != 8 && ulFieldBits != 16) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "mp4_read_stsz_box Failed, Field Size[%u] Invalid.",
                       ulFieldBits);
            return MP4_BOX_FAIL;
        }
    } else {
        pstStsz->sample_size = c.be32();
    }
    pstStsz->sample_count = c.be32();
    // A size other than 0 applies to all samples, so no table follows and sizes stays empty. The
    // box size then says nothing about the count, which is why a fixed limit takes the place of
    // count_fits().
    if (pstStsz->sample_size != 0) {
        if (pstStsz->sample_count > MP4_MAX_SAMPLES) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "mp4_read_stsz_box Failed, Entry Count[%u] OverFlow.",
                       pstStsz->sample_count);
            return MP4_BOX_FAIL;
        }
        return MP4_BOX_OK;
    }
    // Room in bits, compared without overflow.
    if (!count_fits(pstStsz->sample_count, ulFieldBits, c.left() * 8, "mp4_read_stsz_box"))
        return MP4_BOX_FAIL;
    pstStsz->sizes.resize(pstStsz->sample_count);
    for (u32 i = 0; i < pstStsz->sample_count; ++i) {
        if (ulFieldBits == 32) {
            pstStsz->sizes[i] = c.be32();
        } else if (ulFieldBits == 16) {
            pstStsz->sizes[i] = c.be16();
        } else if (ulFieldBits == 8) {
            pstStsz->sizes[i] = c.u8v();
        } else {
            // Two samples share a byte, the high half first: 0x12 0x30 with a count of 3 gives 1,
            // 2 and 3. The position moves on after the odd index only. This look at the byte does
            // not pass through the checked reads and relies on count_fits() having proved that the
            // bytes exist.
            const u8 b = c.here()[0];
            pstStsz->sizes[i] = (i & 1) ? (b & 0x0F) : (b >> 4);
            if (i & 1) c.skip(1);
        }
    }
    return MP4_BOX_OK;
}

// Reads chunk offsets, 4 bytes each in 'stco' and 8 in 'co64', into one 64-bit list. The offsets
// are not compared with the mdat range or the file size.
int mp4_read_stco_box(FILE *pFile, u64 ullSize, mp4_stco_box *pstStco, bool b64Bit) {
    std::vector<u8> body;
    if (ullSize < 8 || !read_body(pFile, ullSize, &body)) return MP4_BOX_FAIL;
    Cursor c(body.data(), body.size());
    read_version_flags(&c, &pstStco->version, pstStco->flags);
    pstStco->entry_count = c.be32();
    if (!count_fits(pstStco->entry_count, b64Bit ? 8 : 4, c.left(), "mp4_read_stco_box"))
        return MP4_BOX_FAIL;
    pstStco->chunk_offsets.resize(pstStco->entry_count);
    for (u32 i = 0; i < pstStco->entry_count; ++i)
        pstStco->chunk_offsets[i] = b64Bit ? c.be64() : c.be32();
    return MP4_BOX_OK;
}

int mp4_read_avc1_box(FILE *pFile, u64 ullSize, mp4_visual_entry *pstEntry) {
    return read_visual_entry(pFile, ullSize, pstEntry, MP4_FOURCC('a', 'v', 'c', '1'));
}

int mp4_read_hvc1_box(FILE *pFile, u64 ullSize, mp4_visual_entry *pstEntry) {
    return read_visual_entry(pFile, ullSize, pstEntry, MP4_FOURCC('h', 'v', 'c', '1'));
}

// Looks for the stream descriptor among the children of a sound entry. It reports success whatever
// it finds, so an entry without a usable descriptor keeps the values of the fresh mp4_audio_entry.
int mp4_read_mp4a_box(FILE *pFile, u64 ullSize, mp4_audio_entry *pstEntry) {
    *pstEntry = mp4_audio_entry();
    const i64 llBody = ftello(pFile);
    if (llBody < 0 || ullSize < 28) return MP4_BOX_OK;
    // The sound entry body is 28 bytes in version 0, 44 in version 1 and 64
    // in version 2 (QuickTime layouts).
    fseeko(pFile, llBody + 8, SEEK_SET);
    // The version follows 6 reserved bytes and a 2-byte data reference index. It decides where the
    // child boxes start, so a wrong value would make the walk read sound fields as box headers.
    const u16 usVersion = mp4_read_be16(pFile);
    u64 ullHead = 28;
    if (usVersion == 1) ullHead = 44;
    if (usVersion == 2) ullHead = 64;
    // Keeps the walk from starting behind its own end when the entry is too short for its version.
    if (ullHead > ullSize) return MP4_BOX_OK;
    // The result is dropped on purpose: the visitor returns -1 to end the search after a hit as
    // well, so kFailed does not mean an error here.
    walk_children(pFile, llBody + static_cast<i64>(ullHead), llBody + static_cast<i64>(ullSize),
                  "mp4_read_stsd_box", false, [&](const ChildHead &head, u64 ullChild) -> int {
                      if (head.type != MP4_FOURCC('e', 's', 'd', 's')) return 0;
                      std::vector<u8> body;
                      if (!read_body(pFile, ullChild, &body)) return -1;
                      parse_esds(body, pstEntry);
                      return -1;  // found: stop looking
                  });
    return MP4_BOX_OK;
}

// Loads the configuration from the current position and parses it. The size and type fields are
// not set here; read_visual_entry() fills them from the child header.
int mp4_read_avcC_box(FILE *pFile, u64 ullSize, mp4_avcC_box *pstAvcC) {
    PLAYER_LOG(PLAYER_LOG_INFO, "avcC_size:%u", static_cast<u32>(ullSize + 8));
    PLAYER_LOG(PLAYER_LOG_INFO, "type:avcC");
    std::vector<u8> body;
    if (!read_body(pFile, ullSize, &body)) return MP4_BOX_FAIL;
    return parse_avcC(body, pstAvcC);
}

// As for avcC, the size and type fields are left to the caller.
int mp4_read_hvcC_box(FILE *pFile, u64 ullSize, mp4_avcC_box *pstHvcC) {
    std::vector<u8> body;
    if (!read_body(pFile, ullSize, &body)) return MP4_BOX_FAIL;
    return parse_hvcC(body, pstHvcC);
}

// Reads nothing and returns 0, so the moov walk goes on and seeks past the box.
int mp4_read_iods_box(FILE *, u64) {
    PLAYER_LOG(PLAYER_LOG_INFO, "mp4_read_iods_box Warning Iods Undefined");
    return 0;
}

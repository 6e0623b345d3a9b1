/*
 * Turns a port's fisheye pictures into dewarped ones, steered by three inputs that meet in one
 * record per port: the lens circle from the stream's SEI, the chosen modes, and pointer and wheel
 * events. FE_FishEyeWork copies modes and lens under the record's mutex, gets or rebuilds the
 * engine handle, fits the picture to the engine's layout, adds a PTZ command and runs the engine.
 * Handle, last result and chroma buffer are used there without the mutex, so its calls must not
 * overlap each other or FE_CleanupFisheyeInfo on one record. FE_InitFisheyeInfo must come first
 * because it makes the mutex.
 */
#include "player/core/module_fisheye.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "player/core/codec.h"
#include "player/core/com_report.h"
#include "player/core/module_sei.h"
#include "player/core/player_manager.h"

namespace {

// Key frames without the fisheye SEI a fisheye stream may pass before it is
// judged not fisheye on the next one.
constexpr u32 kFramesWithoutSei = 3;
// A stream is reported as fisheye on each of its first key frames with the
// SEI, up to this many reports over the port's life.
constexpr u32 kMaxFisheyeReports = 5;
// A drag counts in a direction only beyond this distance.
constexpr int kDragThreshold = 150;
// Highest mode numbers FE_PlayerModeToIsf accepts, both inclusive. 0 is valid for either type; as
// PTZ mode it means that no dewarping takes place.
constexpr u32 kLastFixMode = 2;
constexpr u32 kLastPtzMode = 12;
// Taken from the array itself, so the bound in GetWndIdFromPoint follows the engine's struct if
// its table changes size.
constexpr size_t kMaxWindows = sizeof(ISF_UD_OUTPUT_S::windows) / sizeof(ISF_UD_WINDOW_S);

int P(u32 ulPort) { return static_cast<int>(ulPort); }

// The dewarp engine's own error lines join the player's log.
void FisheyeEngineLog(const char *pcText) { PLAYER_LOG(PLAYER_LOG_ERROR, "%s", pcText); }

// Holds the record's mutex for the enclosing scope, so early returns release it too. The record
// must stay initialised until the scope ends, because the destructor still uses its mutex.
class RecordLock {
public:
    explicit RecordLock(tagFisheyeInfoS *pstFisheye) : pstMutex_(&pstFisheye->stMutex) {
        JQP_MutexLock(pstMutex_);
    }
    ~RecordLock() { JQP_MutexUnlock(pstMutex_); }
    // A copy would unlock the same mutex a second time.
    RecordLock(const RecordLock &) = delete;
    RecordLock &operator=(const RecordLock &) = delete;

private:
    JQP_MUTEX_T *pstMutex_;
};

// The port and its fisheye record, or the port-failure code.
u32 FisheyeOfPort(u32 ulPort, tagFisheyeInfoS **ppstFisheye) {
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    if (pstPort == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Get Port[%03d] Failed.", P(ulPort));
        return PLAYER_ERR_PORT;
    }
    if (pstPort->pstFisheyeInfo == nullptr) {
        // The record could not be made with the port.
        return PLAYER_ERR_NOMEM;
    }
    *ppstFisheye = pstPort->pstFisheyeInfo;
    return PLAYER_OK;
}

u32 SendFisheyeReport(u32 ulPort, u32 ulCode) {
    return Report_PostMsg(PLAYER_MSG_STREAM, ulPort, ulCode, 0, nullptr);
}

// Clears the last result together with the handle: its window table describes the old view, and
// with windowCount back at 0 GetWndIdFromPoint finds no window until the next dewarp fills the
// table. The handle's lens fields may stay as they are, since FE_CheckResource tests for a null
// handle first.
void ReleaseHandle(tagFisheyeInfoS *pstFisheye, int *piRet) {
    *piRet = ISF_Undistort_InterfaceDestroy(pstFisheye->pstHandle);
    // Whatever the engine answered, the handle is not used again.
    pstFisheye->pstHandle = nullptr;
    pstFisheye->ulHandleWidth = 0;
    pstFisheye->ulHandleHeight = 0;
    pstFisheye->ulHandleStride = 0;
    std::memset(&pstFisheye->stResult, 0, sizeof(pstFisheye->stResult));
}

// Copy of the lens values taken in one go under the lock. The handle is then built from, and later
// compared with, one consistent circle even if the decode thread stores a new one meanwhile.
struct LensS {
    u32 ulRadius;
    u16 usCenterX;
    u16 usCenterY;
    u64 ulReserved;
};

// Keeps the handle as long as picture size, Y line size and lens circle all equal those it was
// made for; a change in one of them destroys it and makes a new one. On failure the record holds
// no handle, so the next picture tries again from the start.
u32 FE_CheckResource(tagFisheyeInfoS *pstFisheye, const QUEUE_DECODED_NODE_S *pstPicture,
                     const LensS &stLens) {
    if (pstFisheye->pstHandle != nullptr && pstFisheye->ulHandleWidth == pstPicture->ulWidth &&
        pstFisheye->ulHandleHeight == pstPicture->ulHeight &&
        pstFisheye->ulHandleStride == pstPicture->ulYLineSize &&
        pstFisheye->ulHandleRadius == stLens.ulRadius &&
        pstFisheye->usHandleCenterX == stLens.usCenterX &&
        pstFisheye->usHandleCenterY == stLens.usCenterY) {
        return PLAYER_OK;
    }
    if (pstFisheye->pstHandle != nullptr) {
        // The handle is already null when this error returns. The current picture is lost, but the
        // next call skips the destroy step and goes straight to making a new handle.
        int iRet = 0;
        ReleaseHandle(pstFisheye, &iRet);
        if (iRet != ISF_UD_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "FE_CheckResource Failed, ISF_Undistort_InterfaceDestroy Failed, Error[%d].",
                       iRet);
            return PLAYER_ERR_FISHEYE_ENGINE;
        }
    }
    ISF_SetLogCallBack(&FisheyeEngineLog);
    char szVersion[64] = {0};
    if (ISF_UDGetVersion(szVersion) == ISF_UD_OK) {
        // Guarantees that %s stops inside the array even if the engine filled it to the last byte.
        szVersion[sizeof(szVersion) - 1] = '\0';
        PLAYER_LOG(PLAYER_LOG_INFO, "Fish Eye Version: %s .", szVersion);
    }
    // The radius comes from the camera: computed wide so that no product
    // wraps into a plausible value; the engine refuses what it cannot use.
    const u64 ulPixels = static_cast<u64>(stLens.ulRadius) * pstPicture->ulWidth / 10000;
    ISF_UD_INIT_PARAM_S stParam;
    std::memset(&stParam, 0, sizeof(stParam));
    stParam.width = pstPicture->ulWidth;
    stParam.height = pstPicture->ulHeight;
    stParam.stride = pstPicture->ulYLineSize;
    // The radius arrives in 1/10000 of the picture width and is passed on in pixels: 5000 at width
    // 1920 gives 5000 * 1920 / 10000 = 960. Results above the int32_t range are capped at its
    // maximum instead of turning negative. The centre is handed over unconverted.
    stParam.radius = ulPixels > 0x7FFFFFFFULL ? 0x7FFFFFFF : static_cast<int32_t>(ulPixels);
    stParam.centerX = stLens.usCenterX;
    stParam.centerY = stLens.usCenterY;
    stParam.reserved = stLens.ulReserved;
    stParam.queryCallback = FE_QueryRsltCB;
    // The engine gives this pointer back to FE_QueryRsltCB, so the record must neither move nor be
    // freed while the handle exists.
    stParam.userParam = pstFisheye;
    ISF_UD_PARAM_S *pstHandle = nullptr;
    const int iRet = ISF_Undistort_InterfaceInit(&stParam, &pstHandle);
    if (iRet != ISF_UD_OK || pstHandle == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "FE_CheckResource Failed, ISF_Undistort_InterfaceInit Failed, Error[%d].", iRet);
        return PLAYER_ERR_FISHEYE_ENGINE;
    }
    // Stored only after the engine succeeded, so the size and lens fields describe a handle that
    // really exists.
    pstFisheye->pstHandle = pstHandle;
    pstFisheye->ulHandleWidth = pstPicture->ulWidth;
    pstFisheye->ulHandleHeight = pstPicture->ulHeight;
    pstFisheye->ulHandleStride = pstPicture->ulYLineSize;
    pstFisheye->ulHandleRadius = stLens.ulRadius;
    pstFisheye->usHandleCenterX = stLens.usCenterX;
    pstFisheye->usHandleCenterY = stLens.usCenterY;
    return PLAYER_OK;
}

// The engine reads V right after U, both at half the Y line size. Decoded
// pictures with other chroma line sizes or separate planes are copied into
// that layout first, so that the engine never reads past a plane.
u32 FE_YuvDataInput(tagFisheyeInfoS *pstFisheye, const QUEUE_DECODED_NODE_S *pstPicture,
                    u32 ulFixMode, u32 ulPtzMode, i16 sVoice, ISF_UD_FRAME_S *pstFrame) {
    // With a Y line of 1920 and 1080 rows this gives 960 bytes by 540 rows per chroma plane. The
    // picture is used in place only if V starts exactly 518400 bytes after U and both chroma lines
    // are 960 bytes long.
    const size_t nHalf = pstPicture->ulYLineSize / 2;
    const size_t nRows = pstPicture->ulHeight / 2;
    u8 *pucChroma = pstPicture->pucU;
    const bool bPacked = pstPicture->pucV == pstPicture->pucU + nHalf * nRows &&
                         pstPicture->ulULineSize == nHalf && pstPicture->ulVLineSize == nHalf;
    if (!bPacked) {
        // Each source line must hold at least half the picture width, because that is the most the
        // copy below takes from it.
        if (pstPicture->pucV == nullptr || pstPicture->ulULineSize < pstPicture->ulWidth / 2 ||
            pstPicture->ulVLineSize < pstPicture->ulWidth / 2) {
            return PLAYER_ERR_PARAM;
        }
        const size_t nNeed = 2 * nHalf * nRows;
        // The buffer only grows and is kept for later pictures, so a steady stream allocates once.
        // The new block is obtained before the old one is freed; if that fails, the old buffer and
        // its size still match.
        if (pstFisheye->ulChromaBufSize < nNeed) {
            u8 *pucBuf = static_cast<u8 *>(std::malloc(nNeed == 0 ? 1 : nNeed));
            if (pucBuf == nullptr) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "Malloc (Size:%d) Failed", static_cast<int>(nNeed));
                return PLAYER_ERR_NOMEM;
            }
            std::free(pstFisheye->pucChromaBuf);
            pstFisheye->pucChromaBuf = pucBuf;
            pstFisheye->ulChromaBufSize = nNeed;
        }
        // The smaller of the two widths keeps the copy inside both the source and the target line.
        // For width 1920 and a Y line of 2048, 960 of the 1024 bytes are copied and the other 64
        // are set to 128, the neutral chroma value, so the padding carries no colour.
        const size_t nCopy = std::min<size_t>(nHalf, pstPicture->ulWidth / 2);
        const u8 *apucSrc[2] = {pstPicture->pucU, pstPicture->pucV};
        const size_t anLine[2] = {pstPicture->ulULineSize, pstPicture->ulVLineSize};
        for (int p = 0; p < 2; ++p) {
            // U starts at offset 0 and V directly behind it, at nHalf * nRows.
            u8 *pucDst = pstFisheye->pucChromaBuf + p * nHalf * nRows;
            for (size_t r = 0; r < nRows; ++r) {
                std::memcpy(pucDst + r * nHalf, apucSrc[p] + r * anLine[p], nCopy);
                std::memset(pucDst + r * nHalf + nCopy, 128, nHalf - nCopy);
            }
        }
        pucChroma = pstFisheye->pucChromaBuf;
    }
    // Wipes the whole frame record, pointer event included, so FE_ParseMouseEven has to run after
    // this function.
    std::memset(pstFrame, 0, sizeof(*pstFrame));
    pstFrame->y = pstPicture->pucY;
    pstFrame->chroma = pucChroma;
    pstFrame->width = pstPicture->ulWidth;
    pstFrame->height = pstPicture->ulHeight;
    pstFrame->stride = pstPicture->ulYLineSize;
    pstFrame->installMode = ulFixMode;
    pstFrame->mode = ulPtzMode;
    // -1 ("none") reads as a value above 360, which the engine ignores.
    pstFrame->voiceAngle = static_cast<uint16_t>(sVoice);
    return PLAYER_OK;
}

// Runs the engine without holding the record's lock, because FE_QueryRsltCB, which the engine was
// given as its callback, takes that lock itself. The result stays in the record, where the next
// picture's pointer event looks up its window.
u32 FE_YuvDataAdjust(tagFisheyeInfoS *pstFisheye, ISF_UD_FRAME_S *pstFrame) {
    const int iRet =
        ISF_Undistort_InterfaceWork(pstFisheye->pstHandle, pstFrame, &pstFisheye->stResult);
    if (iRet != ISF_UD_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "FE_YuvDataAdjust Failed, ISF_Undistort_InterfaceWork Failed, Error[%d].", iRet);
        return PLAYER_ERR_FISHEYE_DEWARP;
    }
    return PLAYER_OK;
}

tagFisheyeInfoS *PortFisheye(const tagPlayerPortS *pstPort) {
    return pstPort == nullptr ? nullptr : pstPort->pstFisheyeInfo;
}

// Stores the pointer state and sends nothing to the engine; FE_ParseMouseEven picks it up with the
// next picture. Several moves between two pictures therefore leave just the last position.
u32 PointerEvent(u32 ulPort, u32 ulPoint, int iKind) {
    tagFisheyeInfoS *pstFisheye = nullptr;
    const u32 ulRet = FisheyeOfPort(ulPort, &pstFisheye);
    if (ulRet != PLAYER_OK) {
        return ulRet;
    }
    // The point packs x in the low and y in the high 16 bits: 0x012C0064 is x = 100, y = 300.
    const u16 usX = static_cast<u16>(ulPoint & 0xFFFFu);
    const u16 usY = static_cast<u16>(ulPoint >> 16);
    RecordLock lock(pstFisheye);
    switch (iKind) {
        case 0:  // move
            // While the button is held, only the current position moves, so the press point stays
            // the start of the drag. Without a button the press point follows the pointer, which
            // lets a wheel turn find the window under it.
            if (pstFisheye->bPointerHeld == 1) {
                pstFisheye->usCurX = usX;
                pstFisheye->usCurY = usY;
            } else {
                pstFisheye->usPressX = usX;
                pstFisheye->usPressY = usY;
            }
            break;
        case 1:  // press
            pstFisheye->usPressX = usX;
            pstFisheye->usPressY = usY;
            // Starts the drag at distance 0. Otherwise the current position left by an earlier
            // drag could count as movement at once.
            pstFisheye->usCurX = usX;
            pstFisheye->usCurY = usY;
            pstFisheye->bPointerHeld = 1;
            break;
        default:  // release
            pstFisheye->usPressX = usX;
            pstFisheye->usPressY = usY;
            pstFisheye->bPointerHeld = 0;
            break;
    }
    return PLAYER_OK;
}

}  // namespace

// Meant for a record that holds nothing yet: a handle or chroma buffer already in it would be lost
// by the memset. In the query cache -1 marks an empty slot, and as voice location it means none.
// bMutexReady is set last and tells the cleanup that there is something to undo.
void FE_InitFisheyeInfo(tagFisheyeInfoS *pstFisheye) {
    if (pstFisheye == nullptr) {
        return;
    }
    std::memset(pstFisheye, 0, sizeof(*pstFisheye));
    for (i32 &lSlot : pstFisheye->alQueryCache) {
        lSlot = -1;
    }
    pstFisheye->sVoiceLocation = -1;
    JQP_MutexInit(&pstFisheye->stMutex);
    pstFisheye->bMutexReady = 1;
}

// A second call, or one on a record that was zeroed but never initialised, returns at once because
// bMutexReady is 0. An engine error is only logged, and the rest is still released.
void FE_CleanupFisheyeInfo(tagFisheyeInfoS *pstFisheye) {
    if (pstFisheye == nullptr || pstFisheye->bMutexReady == 0) {
        return;
    }
    {
        RecordLock lock(pstFisheye);
        if (pstFisheye->pstHandle != nullptr) {
            int iRet = 0;
            ReleaseHandle(pstFisheye, &iRet);
            if (iRet != ISF_UD_OK) {
                PLAYER_LOG(PLAYER_LOG_WARN,
                           "FE_CleanupFisheyeInfo Warning: ISF_Undistort_InterfaceDestroy Failed, "
                           "Error[%d].",
                           iRet);
            }
        }
        std::free(pstFisheye->pucChromaBuf);
        pstFisheye->pucChromaBuf = nullptr;
    }
    // The inner scope has ended by now, so the mutex is unlocked before it is destroyed.
    JQP_MutexDestroy(&pstFisheye->stMutex);
    std::memset(pstFisheye, 0, sizeof(*pstFisheye));
}

// Stores the values unconverted and marks the stream as fisheye, one of the two conditions, next
// to a PTZ mode other than 0, under which FE_FishEyeWork dewarps.
u32 FE_SetFisheyeParam(u16 usCenterX, u16 usCenterY, u32 ulRadius, tagFisheyeInfoS *pstFisheye) {
    if (pstFisheye == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    RecordLock lock(pstFisheye);
    pstFisheye->usCenterX = usCenterX;
    pstFisheye->usCenterY = usCenterY;
    pstFisheye->ulRadius = ulRadius;
    pstFisheye->bFisheyeStream = 1;
    return PLAYER_OK;
}

u32 FE_SetVoiceLocation(int16_t sLocation, tagFisheyeInfoS *pstFisheye) {
    if (pstFisheye == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    RecordLock lock(pstFisheye);
    pstFisheye->sVoiceLocation = sLocation;
    return PLAYER_OK;
}

// The mode passes through unchanged; the work done here is the range check, 0 to 2 for the fix
// type and 0 to 12 for the PTZ type. A null pulIsfMode makes it a pure check, and on failure the
// output is left untouched.
u32 FE_PlayerModeToIsf(u32 ulModeType, u32 ulPlayerMode, u32 *pulIsfMode) {
    u32 ulLast = 0;
    if (ulModeType == FE_MODE_TYPE_FIX) {
        ulLast = kLastFixMode;
    } else if (ulModeType == FE_MODE_TYPE_PTZ) {
        ulLast = kLastPtzMode;
    } else {
        PLAYER_LOG(PLAYER_LOG_ERROR, "FE_PlayerModeToIsf Failed, ModeType Invalid.");
        return PLAYER_ERR_PARAM;
    }
    if (ulPlayerMode > ulLast) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "FE_PlayerModeToIsf Failed, ModeType[%d] PlayerMode[%d] Invalid.",
                   static_cast<int>(ulModeType), static_cast<int>(ulPlayerMode));
        return PLAYER_ERR_PARAM;
    }
    if (pulIsfMode != nullptr) {
        *pulIsfMode = ulPlayerMode;
    }
    return PLAYER_OK;
}

// Both modes are checked before either is stored, so an invalid one leaves the previous pair in
// force, and the render thread sees the new pair together.
u32 FE_SetPtzAndFixMode(u32 ulPtzMode, u32 ulFixMode, tagFisheyeInfoS *pstFisheye) {
    if (pstFisheye == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    u32 ulIsfPtz = 0;
    u32 ulIsfFix = 0;
    if (FE_PlayerModeToIsf(FE_MODE_TYPE_PTZ, ulPtzMode, &ulIsfPtz) != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "FE_PlayerModeToIsf Failed, FIX PlayerMode[%d] Invalid.",
                   static_cast<int>(ulPtzMode));
        return PLAYER_ERR_PARAM;
    }
    if (FE_PlayerModeToIsf(FE_MODE_TYPE_FIX, ulFixMode, &ulIsfFix) != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "FE_PlayerModeToIsf Failed, FIX PlayerMode[%d] Invalid.",
                   static_cast<int>(ulFixMode));
        return PLAYER_ERR_PARAM;
    }
    RecordLock lock(pstFisheye);
    pstFisheye->ulPtzMode = ulIsfPtz;
    pstFisheye->ulFixMode = ulIsfFix;
    return PLAYER_OK;
}

// Levels step every 150 pixels with inclusive upper bounds: 300 gives 1, 301 gives 2, 750 gives 4
// and 751 gives 5.
u32 FE_GetMoveSpeed(u32 ulDistance) {
    if (ulDistance <= 300) return 1;
    if (ulDistance <= 450) return 2;
    if (ulDistance <= 600) return 3;
    if (ulDistance <= 750) return 4;
    return 5;
}

u32 GetWndIdFromPoint(const ISF_UD_OUTPUT_S *pstResult, u16 usX, u16 usY, i32 *plWndId) {
    if (pstResult == nullptr || plWndId == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    // A view with one window or none counts as having no window to pick, so PTZ commands need at
    // least two windows in the last result.
    if (pstResult->windowCount <= 1) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "GetWndIdFromPoint Failed, PtzNum[%d].",
                   static_cast<int>(pstResult->windowCount));
        return PLAYER_ERR_FISHEYE_NO_WINDOW;
    }
    // The table has room for a fixed number of windows whatever the count says.
    const size_t nCount = std::min<size_t>(pstResult->windowCount, kMaxWindows);
    const int x = usX;
    const int y = usY;
    for (size_t k = 0; k < nCount; ++k) {
        const ISF_UD_WINDOW_S &w = pstResult->windows[k];
        // Left and top belong to the window, right and bottom do not. Of two neighbours that meet
        // at x = 640, the point 640 falls into the right one alone.
        if (w.left <= x && x < w.right && w.top <= y && y < w.bottom) {
            *plWndId = w.id;
            return PLAYER_OK;
        }
    }
    return PLAYER_ERR_FISHEYE_NO_WINDOW;
}

// The wheel goes before a drag, and at most one command is written per picture. With neither, or
// with a drag too short in both directions, the command stays zero and only the pointer position
// is passed on.
void FE_ParseMouseEven(tagFisheyeInfoS *pstFisheye, ISF_UD_FRAME_S *pstFrame) {
    i16 sDelta = 0;
    int sx = 0, sy = 0, cx = 0, cy = 0;
    bool bHeld = false;
    {
        RecordLock lock(pstFisheye);
        sDelta = pstFisheye->sWheelDelta;
        // A wheel turn is used up by one picture, even if no window is found for it below. A held
        // drag is not consumed and repeats its command on every picture until the button is
        // released.
        pstFisheye->sWheelDelta = 0;
        sx = pstFisheye->usPressX;
        sy = pstFisheye->usPressY;
        cx = pstFisheye->usCurX;
        cy = pstFisheye->usCurY;
        bHeld = pstFisheye->bPointerHeld == 1;
    }
    UD_PTZ_COMMAND_S &stCmd = pstFrame->ptzCommand;
    std::memset(&stCmd, 0, sizeof(stCmd));
    pstFrame->pointX = static_cast<uint16_t>(bHeld ? cx : sx);
    pstFrame->pointY = static_cast<uint16_t>(bHeld ? cy : sy);
    if (sDelta != 0) {
        // Only the sign of the delta counts, so the amount of wheel movement does not change the
        // zoom step.
        stCmd.command = sDelta > 0 ? FE_CMD_ZOOM_IN : FE_CMD_ZOOM_OUT;
        stCmd.panSpeed = 1;
        stCmd.tiltSpeed = 0;
    } else {
        if (!bHeld) {
            return;
        }
        // The distance must exceed the threshold: 150 pixels is no drag yet, 151 is. Pressed at
        // (100, 100) and now at (500, 200), x is 400 away and counts, y is 100 away and does not,
        // so the result is FE_CMD_RIGHT with pan speed 2 and tilt speed 0.
        const bool bRight = cx > sx + kDragThreshold;
        const bool bLeft = cx + kDragThreshold < sx;
        const bool bDown = cy > sy + kDragThreshold;
        const bool bUp = cy + kDragThreshold < sy;
        const i32 lH = static_cast<i32>(FE_GetMoveSpeed(static_cast<u32>(std::abs(cx - sx))));
        const i32 lV = static_cast<i32>(FE_GetMoveSpeed(static_cast<u32>(std::abs(cy - sy))));
        // The first rule that applies wins, so the diagonals must stay ahead of the single
        // directions; a right-down drag would otherwise match plain right first.
        struct {
            bool bApplies;
            i32 lCommand;
            i32 lSpeed1;
            i32 lSpeed2;
        } const astRules[] = {
            {bRight && bDown, FE_CMD_RIGHT_DOWN, lH, lV},
            {bRight && bUp, FE_CMD_RIGHT_UP, lH, lV},
            {bLeft && bDown, FE_CMD_LEFT_DOWN, lH, lV},
            {bLeft && bUp, FE_CMD_LEFT_UP, lH, lV},
            {bRight, FE_CMD_RIGHT, lH, 0},
            {bLeft, FE_CMD_LEFT, lH, 0},
            {bDown, FE_CMD_DOWN, 0, lV},
            {bUp, FE_CMD_UP, 0, lV},
        };
        bool bAny = false;
        for (const auto &stRule : astRules) {
            if (stRule.bApplies) {
                stCmd.command = stRule.lCommand;
                stCmd.panSpeed = stRule.lSpeed1;
                stCmd.tiltSpeed = stRule.lSpeed2;
                bAny = true;
                break;
            }
        }
        if (!bAny) {
            return;
        }
    }
    // The window comes from the press point, so a drag that crosses into a neighbour still steers
    // the window it began in. The table searched is that of the previous dewarp; after a new
    // handle it is empty and the command is dropped for that picture.
    i32 lWnd = 0;
    const u32 ulRet =
        GetWndIdFromPoint(&pstFisheye->stResult, static_cast<u16>(sx), static_cast<u16>(sy), &lWnd);
    if (ulRet != PLAYER_OK) {
        std::memset(&stCmd, 0, sizeof(stCmd));
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "FE_ParseMouseEven Failed, GetWndIdFromPoint Failed, Error[%d].",
                   static_cast<int>(ulRet));
        return;
    }
    stCmd.windowId = lWnd;
}

// Called by the engine with the record as user parameter. While the pointer is held, each slot
// keeps its first answer: if markDx arrives as 40 and later as 55, both calls return 40. As -1
// marks an empty slot, a slot that received -1 takes the next value instead. The cache empties at
// a query that arrives with the pointer up, not at the release itself. A null query counts as all
// zeros.
UD_QUERY_S FE_QueryRsltCB(UD_QUERY_S *pstQuery, void *pvUserParam) {
    UD_QUERY_S stIn = {0, 0, 0, 0, 0};
    if (pstQuery != nullptr) {
        stIn = *pstQuery;
    }
    if (pvUserParam == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "FE_QueryRsltCB Failed, UserParam Is NULL.");
        return UD_QUERY_S{stIn.markWindow, 0, 0, 0, 0};
    }
    auto *pstFisheye = static_cast<tagFisheyeInfoS *>(pvUserParam);
    i32 alIn[5] = {stIn.markWindow, stIn.hitWindow, stIn.hitKind, stIn.markDx, stIn.markDy};
    RecordLock lock(pstFisheye);
    if (pstFisheye->bPointerHeld == 1) {
        // The answers stay those of the first query after the press.
        for (int k = 0; k < 5; ++k) {
            if (pstFisheye->alQueryCache[k] == -1) {
                pstFisheye->alQueryCache[k] = alIn[k];
            }
            alIn[k] = pstFisheye->alQueryCache[k];
        }
    } else {
        for (i32 &lSlot : pstFisheye->alQueryCache) {
            lSlot = -1;
        }
    }
    return UD_QUERY_S{alIn[0], alIn[1], alIn[2], alIn[3], alIn[4]};
}

// Moves between two states, reported and not reported, held in ulFisheyeReported. The state
// changes only after a report was sent, so a failed one is tried again on a later qualifying
// frame. Failed reports and missing records still return PLAYER_OK.
u32 Player_CatchFishState(tagPlayerPortS *pstPort) {
    if (pstPort == nullptr || pstPort->pstFisheyeInfo == nullptr ||
        pstPort->pstSeiInfo == nullptr) {
        return PLAYER_OK;
    }
    const PLAYER_CUR_FRAME_S &stCur = pstPort->stCurFrame;
    const bool bJpeg = stCur.enCodec == CODEC_JPEG;
    // Only frames of type 0 are judged, except JPEG pictures, which are judged whatever their
    // type.
    if (stCur.lFrameType != 0 && !bJpeg) {
        return PLAYER_OK;
    }
    tagFisheyeInfoS *pstFisheye = pstPort->pstFisheyeInfo;
    tagSeiInfoS *pstSei = pstPort->pstSeiInfo;
    const int iPort = static_cast<int>(pstPort->ulPort);
    if ((pstSei->ulFlags & SEI_FLAG_FISHEYE) != 0) {
        FE_SetFisheyeParam(pstSei->usFishCenterX, pstSei->usFishCenterY, pstSei->ulFishRadius,
                           pstFisheye);
        // The flag is consumed here, so a later key frame counts as having the SEI only if the
        // flag has been set anew. The counter restarts too, which means only consecutive key
        // frames without it add up.
        pstSei->ulFlags &= ~SEI_FLAG_FISHEYE;
        pstFisheye->ulFramesWithoutSei = 0;
        // Either condition is enough: a stream that was withdrawn as not fisheye is reported again
        // when the SEI returns, even if the report limit has been reached.
        if (pstPort->ulFisheyeReported.load() == 0 ||
            pstFisheye->ulReportsSent < kMaxFisheyeReports) {
            const u32 ulSend = SendFisheyeReport(pstPort->ulPort, PLAYER_MSG_CODE_FISHEYE);
            if (ulSend != PLAYER_OK) {
                PLAYER_LOG(PLAYER_LOG_WARN,
                           "Port[%03d] Player_CatchFishState Warning: Send Report Failed, "
                           "Error[0x%x].",
                           iPort, ulSend);
                return PLAYER_OK;
            }
            PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Send Report This is Fisheye Stream.", iPort);
            pstPort->ulFisheyeReported.store(1);
            ++pstFisheye->ulReportsSent;
        }
        return PLAYER_OK;
    }
    // A stream that was never reported as fisheye has nothing to withdraw, so the counter does not
    // move either.
    if (pstPort->ulFisheyeReported.load() != 1) {
        return PLAYER_OK;
    }
    // The counter goes 0, 1, 2, 3 over three key frames without the SEI, and the fourth finds 3
    // and withdraws the state. A JPEG picture without it withdraws at once.
    if (pstFisheye->ulFramesWithoutSei >= kFramesWithoutSei || bJpeg) {
        {
            RecordLock lock(pstFisheye);
            // Cleared before the report is sent, so dewarping stops even if the report fails. The
            // lens values stay in the record.
            pstFisheye->bFisheyeStream = 0;
        }
        const u32 ulSend = SendFisheyeReport(pstPort->ulPort, PLAYER_MSG_CODE_NOT_FISHEYE);
        if (ulSend != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_WARN,
                       "Port[%03d] Player_CatchFishState Warning: Send Report Failed, Error[0x%x].",
                       iPort, ulSend);
            return PLAYER_OK;
        }
        pstPort->ulFisheyeReported.store(0);
        PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Send Report This is Not Fisheye Stream.", iPort);
    } else {
        ++pstFisheye->ulFramesWithoutSei;
    }
    return PLAYER_OK;
}

// Follows the reports sent, not bFisheyeStream: if the not-fisheye report fails, this still
// answers 1 although dewarping has already stopped. It does not take the record's lock.
u32 FE_IsFishEyeStream(const tagPlayerPortS *pstPort) {
    return pstPort != nullptr && pstPort->ulFisheyeReported.load() == 1 ? 1 : 0;
}

u32 FE_IsFishEyeWorkOn(const tagPlayerPortS *pstPort) {
    tagFisheyeInfoS *pstFisheye = PortFisheye(pstPort);
    if (pstFisheye == nullptr) {
        return 0;
    }
    RecordLock lock(pstFisheye);
    return pstFisheye->bWorkOn == 1 ? 1 : 0;
}

// The steps depend on their order: FE_CheckResource may clear the last result that
// FE_ParseMouseEven searches, and FE_YuvDataInput wipes the frame that FE_ParseMouseEven fills. A
// missing picture is reported as a parameter error even when dewarping is off.
u32 FE_FishEyeWork(const QUEUE_DECODED_NODE_S *pstPicture, tagFisheyeInfoS *pstFisheye,
                   FE_RESULT_S *pstResult) {
    if (pstFisheye == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    u32 ulPtzMode = 0;
    u32 ulFixMode = 0;
    u32 bStream = 0;
    i16 sVoice = -1;
    LensS stLens = {};
    {
        // The lock covers only this copy. Mode or lens changes arriving later take effect with the
        // next picture.
        RecordLock lock(pstFisheye);
        ulPtzMode = pstFisheye->ulPtzMode;
        ulFixMode = pstFisheye->ulFixMode;
        sVoice = pstFisheye->sVoiceLocation;
        bStream = pstFisheye->bFisheyeStream;
        stLens = {pstFisheye->ulRadius, pstFisheye->usCenterX, pstFisheye->usCenterY,
                  pstFisheye->ulReserved};
    }
    if (pstPicture == nullptr || pstPicture->pucY == nullptr || pstPicture->pucU == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    if (ulPtzMode == 0 || bStream == 0) {
        return PLAYER_ERR_FISHEYE_INACTIVE;
    }
    u32 ulRet = FE_CheckResource(pstFisheye, pstPicture, stLens);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "FE_FishEyeWork Failed, FE_CheckResource Failed, Error[0x%x].",
                   ulRet);
        return ulRet;
    }
    ISF_UD_FRAME_S stFrame;
    ulRet = FE_YuvDataInput(pstFisheye, pstPicture, ulFixMode, ulPtzMode, sVoice, &stFrame);
    if (ulRet != PLAYER_OK) {
        return ulRet;
    }
    FE_ParseMouseEven(pstFisheye, &stFrame);
    ulRet = FE_YuvDataAdjust(pstFisheye, &stFrame);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "FE_FishEyeWork Failed, FE_YuvDataAdjust Failed, Error[0x%x].",
                   ulRet);
        return ulRet;
    }
    if (pstResult != nullptr) {
        // Hands over pointers, not pixel copies, so the caller has to finish with the planes
        // before the next dewarp or a handle release, which may change what they point to.
        const ISF_UD_OUTPUT_S &stOut = pstFisheye->stResult;
        pstResult->pucY = stOut.y;
        pstResult->pucUV = stOut.chroma;
        pstResult->ulWidth = static_cast<u32>(stOut.width);
        pstResult->ulHeight = static_cast<u32>(stOut.height);
        pstResult->ulStride = static_cast<u32>(stOut.stride);
    }
    return PLAYER_OK;
}

// pusCenter must have room for two values, x then y. All values are in 1/10000 as the stream gave
// them, 0 before the first fisheye SEI, and they remain readable after the stream was judged not
// fisheye.
u32 Player_GetFishEyeParam(u32 ulPort, u16 *pusCenter, u32 *pulRadius) {
    tagFisheyeInfoS *pstFisheye = nullptr;
    const u32 ulRet = FisheyeOfPort(ulPort, &pstFisheye);
    if (ulRet != PLAYER_OK) {
        return ulRet;
    }
    if (pusCenter == nullptr || pulRadius == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    RecordLock lock(pstFisheye);
    pusCenter[0] = pstFisheye->usCenterX;
    pusCenter[1] = pstFisheye->usCenterY;
    *pulRadius = pstFisheye->ulRadius;
    return PLAYER_OK;
}

u32 Player_SetPtzAndFixMode(u32 ulPort, u32 ulPtzMode, u32 ulFixMode) {
    tagFisheyeInfoS *pstFisheye = nullptr;
    u32 ulRet = FisheyeOfPort(ulPort, &pstFisheye);
    if (ulRet != PLAYER_OK) {
        return ulRet;
    }
    ulRet = FE_SetPtzAndFixMode(ulPtzMode, ulFixMode, pstFisheye);
    if (ulRet != PLAYER_OK) {
        return ulRet;
    }
    // FE_SetPtzAndFixMode has released the lock by now, so it is taken anew. bWorkOn only answers
    // FE_IsFishEyeWorkOn; FE_FishEyeWork tests the PTZ mode itself.
    RecordLock lock(pstFisheye);
    pstFisheye->bWorkOn = ulPtzMode != 0 ? 1 : 0;
    return PLAYER_OK;
}

u32 Player_OnMouseMove(u32 ulPort, u32 /*ulFlag*/, u32 ulPoint) {
    return PointerEvent(ulPort, ulPoint, 0);
}

u32 Player_OnLButtonDown(u32 ulPort, u32 /*ulFlag*/, u32 ulPoint) {
    return PointerEvent(ulPort, ulPoint, 1);
}

u32 Player_OnLButtonUp(u32 ulPort, u32 /*ulFlag*/, u32 ulPoint) {
    return PointerEvent(ulPort, ulPoint, 2);
}

// Replaces a delta not yet used instead of adding to it, so of several turns between two pictures
// the last one counts. The event's own point is ignored; the window is found from the position the
// move and button events stored.
u32 Player_OnMouseWheel(u32 ulPort, u32 /*ulFlag*/, i32 lDelta, u32 /*ulPoint*/) {
    tagFisheyeInfoS *pstFisheye = nullptr;
    const u32 ulRet = FisheyeOfPort(ulPort, &pstFisheye);
    if (ulRet != PLAYER_OK) {
        return ulRet;
    }
    RecordLock lock(pstFisheye);
    pstFisheye->sWheelDelta = static_cast<i16>(lDelta);
    return PLAYER_OK;
}

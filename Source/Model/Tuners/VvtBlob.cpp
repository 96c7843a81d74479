/*
 * Decodes a camshaft measurement blob into a local record, which replaces this one only when every
 * read stayed inside the data.
 */
#include "Model/Tuners/VvtBlob.h"

#include "Common/Bytes.h"
#include "Model/Tuners/TunerBlob.h"

bool eVvtBlobData::parseData(uint8_t blobId, eByteSpan data)
{
    if (!isExpectedTunerBlob("eVvtBlobData", blobId, vvtBlobKind, data.size()))
        return false;
    eByteReader in{data};
    eVvtBlobData record;
    record.camshaftPosition = in.s16();
    // Amplitude before period, unlike the order of the members; exchanging these reads would
    // exchange the two values without any error.
    record.relayAmplitude = in.u16();
    record.relayPeriod = in.u16();
    record.engineSpeed = in.u16();
    record.status = in.u8();
    record.spareByte = in.u8();
    record.dutyCycle = in.s16();
    record.stepDeadTime = in.u16();
    record.stepTimeConstant = in.u16();
    record.positionAtLowDuty = in.s16();
    record.positionAtHighDuty = in.s16();
    record.steadyStateDuty = in.u16();
    if (in.overran())
        return false;
    *this = record;
    return true;
}

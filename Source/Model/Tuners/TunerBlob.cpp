/*
 * Compares a blob's kind and length with what a tuner expects; a wrong kind does not end the
 * check, so one blob can trace two warnings.
 */
#include "Model/Tuners/TunerBlob.h"

#include "Common/Trace.h"

bool isExpectedTunerBlob(const char* recordName, uint8_t blobId, uint8_t expectedKind, size_t length)
{
    bool accepted = true;
    if (blobId != expectedKind)
    {
        debugTrace("WARNING: %s::parseData(): wrong blobId=0x%02X (expected: %i)\n", recordName, int{blobId},
                   int{expectedKind});
        accepted = false;
    }
    if (length != tunerBlobLength)
    {
        // The size_t length is cast to match the %i.
        debugTrace("WARNING: %s::parseData(): wrong length=%i (expected: %i) \n", recordName, static_cast<int>(length),
                   int{tunerBlobLength});
        accepted = false;
    }
    return accepted;
}

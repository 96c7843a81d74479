// What the throttle, pedal and camshaft tuners share about the measurement blobs that the unit streams to them.
#pragma once

#include <cstddef>
#include <cstdint>

// Blob kinds of the measurement streams, and the one payload length that both have.
constexpr uint8_t positionSensorBlobKind = 2;
constexpr uint8_t vvtBlobKind = 3;
constexpr uint8_t tunerBlobLength = 22;

// Stream parameters of the position sensor blob: which sensor the unit reports.
constexpr uint32_t throttle1StreamParameter = 0;
constexpr uint32_t throttle2StreamParameter = 257;
constexpr uint32_t pedalStreamParameter = 512;

// True when the blob is of the expected kind and exactly the tuners' length. Otherwise traces a warning for each
// mismatch, the kind first, naming the record that refused it.
bool isExpectedTunerBlob(const char* recordName, uint8_t blobId, uint8_t expectedKind, size_t length);

// Blobs counted since a timed step's start: 0 while those that waited at its start are still handed on. The counter
// may wrap.
constexpr int tunerBlobsSince(uint16_t start, uint16_t counter)
{
    const int since = static_cast<int16_t>(counter - start);
    return since < 0 ? 0 : since;
}

#pragma once

// The base buffer: a base map as the bytes of a log packet. eLogBaseMap::readBaseBuffer() is the other direction.

#include "Common/Bytes.h"

#include <optional>

struct eLogBaseMap;

// The uncompressed form. Nothing, after a warning, when the map does not fit.
std::optional<eBytes> writeBaseBuffer(const eLogBaseMap& map);

// Both give no bytes when they fail.
eBytes compressBaseBuffer(eByteSpan uncompressed);
eBytes decompressBaseBuffer(eByteSpan compressed);

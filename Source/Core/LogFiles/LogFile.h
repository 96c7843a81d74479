#pragma once

// Log files (".vellixlog"): a header and the packets of a log, written with gzip and read with or without.

#include "Common/Bytes.h"
#include "Model/Log/LogStore.h"

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class eLogFileWriter;

constexpr const char* logFileExtension = "vellixlog";

// Offsets in eLogFileHeader. Numbers are big-endian.
namespace logHeader
{
constexpr size_t formatVersion = 4;
constexpr size_t platform = 5;
constexpr size_t recordCount = 8;      // u32, one record a frame
constexpr size_t firmwareVersion = 12; // u16, in tenths
constexpr size_t clientVersion = 14;   // u16, in tenths
constexpr size_t userAreaSizeCode = 16;
constexpr size_t counterCount = 17;
constexpr size_t variableCount = 18;
constexpr size_t clientBuild = 19;
constexpr size_t identityStamp = 20;
constexpr size_t userArea = 32;

constexpr uint32_t magic = 0xEF71616C; // 0xEF, "qal"
constexpr uint8_t currentFormat = 2;
constexpr uint8_t thisPlatform = 3;
constexpr uint32_t unknownRecordCount = 0xFFFFFFFF;
} // namespace logHeader

// The device that a log came from.
struct eLogSource
{
    uint16_t firmwareVersion = 0; // In tenths.
    std::array<uint8_t, 8> identityStamp{};

    bool operator==(const eLogSource&) const = default;
};

eLogFileHeader makeLogFileHeader(const eLogSource& source, uint32_t recordCount);

// Nothing, with the reason traced, when the file is no log of this product.
std::optional<eLogFileHeader> readLogFileHeader(const wxString& path);

// Decodes a file into the log store and finds its laps. A damaged file gives what is readable and one warning. One
// that gives nothing leaves the store as it was, and returns false with the reason in `error`.
bool loadLogFile(const wxString& path, bool append, wxString& error);

// Replaces the file, whole or not at all, with what `writeContent` writes: the header first.
bool writeLogFile(const wxString& path, const std::function<void(eLogFileWriter&)>& writeContent, wxString& error);

// Writes a loaded file again, with more bookmarks. `path` may be that of the source.
bool copyLogFile(const eLogFileInfo& source, const wxString& path, std::vector<eLogBookmark> bookmarks,
                 wxString& error);

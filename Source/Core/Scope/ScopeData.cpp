/*
 * Holds a capture and moves it between memory and gzip-compressed files. Reading checks the first
 * header block, takes the rest in the order that its format uses and converts older captures, so
 * that they reach assign in the current layout. readFile works on local copies until then, so a
 * failed read leaves the held capture alone. New content passes through assign, which keeps the
 * sample count in the header, the path and the generation in step with it.
 */
#include "Core/Scope/ScopeData.h"

#include "Common/Files.h"
#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Core/LogFiles/LogFile.h"

#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zstream.h>

namespace
{
// What the formats up to the one named do differently.
constexpr uint8_t oldestFormat = 5;        // A fixed number of slots, between the header's two blocks.
constexpr uint8_t lastWithoutRowTable = 6; // Two bytes hold the flags of the trigger rows.
constexpr uint8_t lastWithLinearTimes = 7; // Times are 22-bit tick counts.

constexpr size_t oldestFormatSlots = 1024;
constexpr size_t oldestFormatRowFlags = 16;
constexpr size_t oldRowFlags = 136;
constexpr size_t oldRowFlagsSize = 5;

// An empty span counts as read, so that a capture without samples loads.
bool readExactly(wxInputStream& in, eMutableByteSpan bytes)
{
    return bytes.empty() || in.ReadAll(bytes.data(), bytes.size());
}

std::optional<std::vector<eScopeSample>> readSamples(wxInputStream& in, size_t count)
{
    eBytes bytes(count * eScopeSample::size);
    return readExactly(in, bytes) ? std::optional{readScopeSamples(bytes)} : std::nullopt;
}

// Empty when a file with this first block can be read.
wxString refusal(const eScopeHeader& header)
{
    const int format = header[scopeHeader::formatVersion];
    // Stored in tenths: 57 is shown as 5.7.
    const int needed = loadU16(&header[scopeHeader::minimumClientVersion]);
    // The signature comes first, since the other fields mean nothing in a foreign file.
    if (loadU32(header.data()) != scopeHeader::magic)
        return "Scope file has wrong signature.";
    if (format > scopeHeader::currentFormat)
        return wxString::Format("Scope file requires Client version %s to open.\n"
                                "Please download the latest software version from %s",
                                wxString::Format("%d.%d", needed / 10, needed % 10), getWebAddress());
    if (format < oldestFormat)
        return wxString::Format("Scope data format %i no longer supported.", format);
    return {};
}

// Reads what follows the header's first block.
std::optional<std::vector<eScopeSample>> readBody(wxInputStream& in, eScopeHeader& header)
{
    const eMutableByteSpan block2 = eMutableByteSpan{header}.subspan(scopeHeader::block2);
    if (header[scopeHeader::formatVersion] != oldestFormat)
    {
        // Limits what is allocated and read to maxSamples, whatever count the file states.
        const size_t count = std::min<size_t>(loadU32(&header[scopeHeader::count]), eScopeData::maxSamples);
        return readExactly(in, block2) ? readSamples(in, count) : std::nullopt;
    }

    // The stream only runs forward, so the slots have to be read before the second block here.
    auto samples = readSamples(in, oldestFormatSlots);
    if (!samples || !readExactly(in, block2))
        return std::nullopt;
    // The first sample equal to a default one ends the capture: if that is slot 300, 300 samples
    // stay. Without one, all 1024 do.
    samples->erase(std::ranges::find(*samples, eScopeSample{}), samples->end());
    // Moves the flags to where convertToCurrentFormat looks for them, so that it can treat formats
    // 5 and 6 alike.
    std::copy_n(&header[oldestFormatRowFlags], oldRowFlagsSize, &header[oldRowFlags]);
    std::fill_n(&header[oldestFormatRowFlags], oldRowFlagsSize, 0);
    return samples;
}

// The time lies above ten flag bits: a first word of 0x1401 holds time 5 and a set marker bit. The
// result is packed anew with the current flags.
eScopeSample fromLinearTimes(eScopeSample old)
{
    constexpr int timeShift = 10;
    constexpr uint32_t oldEventFlag = 0x200;
    constexpr uint32_t oldSignalMask = 0x0F;
    constexpr uint32_t oldMarkerFlag = 0x01;

    const bool isEvent = old.word1 & oldEventFlag;
    const uint32_t edgeFlags = (old.word1 & oldSignalMask) << eScopeSample::signalShift |
                               (old.word0 & oldMarkerFlag ? eScopeSample::marker1Flag : 0);
    // The signal bits move from the second word to the first, beside the marker. An event gets
    // only the event flag there, and an edge gets noTooth in its second word.
    return {eScopeSample::pack(old.word0 >> timeShift, isEvent ? eScopeSample::eventFlag : edgeFlags),
            eScopeSample::pack(old.word1 >> timeShift, isEvent ? old.word1 : eScopeSample::noTooth)};
}

// A capture of format 5 or 6 goes through both steps, while format 7 only has its times converted.
// The old number is kept for these tests, as the header gets the new one at once.
void convertToCurrentFormat(eScopeHeader& header, std::span<eScopeSample> samples)
{
    const uint8_t format = std::exchange(header[scopeHeader::formatVersion], scopeHeader::currentFormat);
    if (format <= lastWithoutRowTable)
    {
        // Copied out before the old bytes are cleared, in pairs of a row and its flags.
        const uint8_t triggerRows[] = {1, header[oldRowFlags], 2, header[oldRowFlags + 1]};
        std::ranges::copy(triggerRows, &header[scopeHeader::rowTable]);
        std::fill_n(&header[oldRowFlags], oldRowFlagsSize, 0);
    }
    if (format <= lastWithLinearTimes)
        std::ranges::transform(samples, samples.begin(), fromLinearTimes);
    if (format != scopeHeader::currentFormat)
        header[scopeHeader::converted] = 1;
}

// Returns what is wrong with the file, or an empty text.
wxString readCapture(const wxString& path, eScopeHeader& header, std::vector<eScopeSample>& samples)
{
    // Silences the library's own log messages, as the returned text tells the user what failed.
    const wxLogNull quiet;
    wxFile file;
    if (!wxFile::Exists(path) || !file.Open(path))
        return wxString::Format("Could not open file '%s'.", path);

    wxFileInputStream compressed{file};
    wxZlibInputStream in{compressed, wxZLIB_GZIP};
    if (!readExactly(in, eMutableByteSpan{header}.first(scopeHeader::block2)))
        return "Scope file is truncated (1).";
    if (const wxString reason = refusal(header); !reason.empty())
        return reason;

    auto body = readBody(in, header);
    in.GetC(); // Reaching the end of the stream checks its CRC.
    // Having reached the end is expected here and no failure, so only a read error is tested for.
    if (!body || in.GetLastError() == wxSTREAM_READ_ERROR)
        return "Scope file is truncated (2).";
    // Set only on success, whereas the header may be partly filled after a failure, so the caller
    // passes one that it can discard.
    samples = std::move(*body);
    convertToCurrentFormat(header, samples);
    return {};
}

// Closing writes out what the compressor still holds, so its result counts too, and it has to come
// before writeFile commits.
bool writeCompressed(eSafeFile& file, eByteSpan bytes)
{
    const wxLogNull quiet;
    wxZlibOutputStream out{file, wxZ_DEFAULT_COMPRESSION, wxZLIB_GZIP};
    return out.WriteAll(bytes.data(), bytes.size()) && out.Close();
}
}

std::vector<eScopeSample> readScopeSamples(eByteSpan bytes)
{
    std::vector<eScopeSample> samples(bytes.size() / eScopeSample::size);
    eByteReader in{bytes};
    // Braces evaluate from left to right, which guarantees that word0 is read before word1.
    for (eScopeSample& sample : samples)
        sample = {in.u32(), in.u32()};
    return samples;
}

void eScopeData::assign(const eScopeHeader& header, std::vector<eScopeSample> samples)
{
    m_header = header;
    m_samples = std::move(samples);
    // Cut before the count is stored, so that 70000 samples become 65536 in the vector and the
    // header alike.
    m_samples.resize(std::min(m_samples.size(), maxSamples));
    storeU32(&m_header[scopeHeader::count], static_cast<uint32_t>(m_samples.size()));
    m_path.clear();
    ++m_generation;
}

// Goes through assign to get a new generation, which also forgets the path.
void eScopeData::markDownloaded()
{
    eScopeHeader header = m_header;
    header[scopeHeader::platform] = logHeader::thisPlatform;
    storeU16(&header[scopeHeader::clientVersion], clientVersion);
    header[scopeHeader::clientRevision] = 0;
    assign(header, std::move(m_samples));
}

bool eScopeData::readFile(const wxString& path)
{
    eScopeHeader header{};
    std::vector<eScopeSample> samples;
    if (const wxString error = readCapture(path, header, samples); !error.empty())
    {
        showErrorBox(error);
        return false;
    }
    const wxString source = path; // It may be our own.
    assign(header, std::move(samples));
    m_path = source;
    return true;
}

bool eScopeData::writeFile(const wxString& path)
{
    // The sample count in the header is right already, as assign keeps it.
    eBytes bytes{m_header.begin(), m_header.end()};
    eByteWriter out{bytes};
    for (const eScopeSample& sample : m_samples)
        out.u32(sample.word0).u32(sample.word1);

    eSafeFile file{path};
    const bool created = file.isOpen();
    if (!created || !writeCompressed(file, bytes) || !file.commit())
    {
        showErrorBox(wxString::Format(created ? "Could not write file '%s'." : "Could not create file '%s'.", path));
        return false;
    }
    // Reached only after the commit, so a failed save leaves the earlier path. The generation
    // stays, as the capture is unchanged.
    m_path = path;
    return true;
}

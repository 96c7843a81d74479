#pragma once

#include "Common/Bytes.h"
#include "Protocol/ScopeLayout.h"

#include <array>

// Kept byte for byte, so that what this client does not understand is written back.
using eScopeHeader = std::array<uint8_t, scopeHeader::size>;

constexpr const char* scopeFileExtension = ".vellixscp";

// One capture of the trigger scope, and the file that it was last read from or written to. The link holds one, which
// needs none of its other parts.
class eScopeData
{
public:
    static constexpr size_t maxSamples = 65536;

    const eScopeHeader& header() const { return m_header; }
    std::span<const eScopeSample> samples() const { return m_samples; }
    const wxString& path() const { return m_path; }

    // Changes whenever the header or the samples do, so that a view decodes each capture once.
    unsigned generation() const { return m_generation; }

    void clear() { assign({}, {}); }
    // Keeps at most `maxSamples`, puts their number into the header and forgets the path.
    void assign(const eScopeHeader& header, std::vector<eScopeSample> samples);
    // Stamps the capture as one that this client took from a unit.
    void markDownloaded();

    // Both tell the user of a failure, which changes neither the capture nor the file.
    bool readFile(const wxString& path);
    bool writeFile(const wxString& path);

private:
    eScopeHeader m_header{};
    std::vector<eScopeSample> m_samples;
    wxString m_path;
    unsigned m_generation = 0;
};

// As many samples as the bytes hold whole.
std::vector<eScopeSample> readScopeSamples(eByteSpan bytes);

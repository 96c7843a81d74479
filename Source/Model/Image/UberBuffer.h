#pragma once

#include "Common/Single.h"
#include "Model/Image/UberEditor.h"

// The uberBuffer: the part of the working image whose size changes while the user works, with names, log request,
// tables and the user-defined elements. It is made of five parts, each of which uses only those before it:
//
//   eUberRegionTable   which regions and arrays of items there are, from the firmware description
//   eUberBytes         the bytes of the regions, their edits, and the request items that carry those to the device
//   eUnifiedPools      the three pools of unified channels, and what the names and records say of each slot
//   eUberItemIndex     where each element item lies, read anew from the bytes after every change
//   eUberEditor        applies working copies of items whole or not at all, and sends the result
//
// Code that needs one part takes that part; the whole is the program's single uberBuffer.
class eUberBuffer : public eUberRegionTable,
                    public eUberBytes,
                    public eUnifiedPools,
                    public eUberItemIndex,
                    public eUberEditor
{
public:
    // `window` is the uberBuffer inside the working image, and outlives this object.
    explicit eUberBuffer(eMutableByteSpan window);

    // The parts keep references to each other.
    eUberBuffer(const eUberBuffer&) = delete;
    eUberBuffer& operator=(const eUberBuffer&) = delete;

    // Derives the regions from the element structures, which must be laid out, and then empties the index until the
    // next postOpenProject. False, with the reason in `error` and nothing changed, when a structure is too large for
    // an array.
    bool buildRegions(wxString* error = nullptr);

    // Sets up the pools from the log description, and empties the buffer.
    void resetToDefaults();

    // For the status bar: how full the buffer and the pools are.
    wxString formatUsage() const;

    // For developers: the regions, pools and arrays as the firmware's C header.
    bool writeUberRegionHeader(const wxString& path) const;
};

inline eSingle<eUberBuffer> theUberBuffer;

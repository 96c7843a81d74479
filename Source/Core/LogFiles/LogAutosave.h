#pragma once

#include "Core/LogFiles/LogFileWriter.h"

#include <wx/file.h>

// A new log file in the user's folder "LogAutosave" that grows as packets arrive. It is flushed after every second of
// log time, so a crash of the program loses no more than that. The packets of that second are compressed together as
// it is flushed: the compressor's cost is then that of the bytes, not of a call for each small packet.
class eLogAutosave
{
public:
    eLogAutosave();
    ~eLogAutosave();

    // Held until the next flush, with the frames.
    void write(eByteSpan bytes);
    // False when the file cannot be written, which shows at a flush.
    bool writeFrame(eByteSpan frame);

    const wxString& path() const { return m_path; }
    int frameCount() const { return m_frameCount; }

private:
    wxString m_path;
    wxFile m_file;
    eLogFileWriter m_writer;
    eBytes m_unflushed;
    int m_frameCount = 0;
};

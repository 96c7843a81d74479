#pragma once

#include "Core/LogFiles/LogFileWriter.h"

#include <wx/file.h>

// A new log file in the user's folder "LogAutosave" that grows as packets arrive. It is flushed after every second of
// log time, so a crash of the program loses no more than that.
class eLogAutosave
{
public:
    eLogAutosave();
    ~eLogAutosave();

    // False when the file cannot be written.
    bool write(eByteSpan bytes) { return m_writer.write(bytes); }
    bool writeFrame(eByteSpan frame);

    const wxString& path() const { return m_path; }
    int frameCount() const { return m_frameCount; }

private:
    wxString m_path;
    wxFile m_file;
    eLogFileWriter m_writer;
    int m_frameCount = 0;
};

/*
 * Gathers the packets of a live log in memory and passes them to the gzip writer with the first
 * frame and then once every framesPerSecond frames. The writer's sink appends to the file. If that
 * could not be created, the sink returns false, which the first flush reports.
 */
#include "Core/LogFiles/LogAutosave.h"

#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/Text.h"
#include "Core/LogFiles/LogFile.h"

#include <wx/log.h>

eLogAutosave::eLogAutosave()
    : m_writer{[this](eByteSpan bytes) {
          const wxLogNull quiet;
          return m_file.IsOpened() && m_file.Write(bytes.data(), bytes.size()) == bytes.size();
      }}
{
    const wxLogNull quiet;
    const wxString folder = userPath("LogAutosave");
    const wxString stem = joinPath(folder, makeTimestampName());
    m_path = stem + "." + logFileExtension;
    for (int number = 2; wxFile::Exists(m_path); ++number)
        m_path = wxString::Format("%s_%d.%s", stem, number, logFileExtension);

    if (createFolders(folder))
        m_file.Create(m_path, false);
}

eLogAutosave::~eLogAutosave()
{
    // What came after the last flush goes out here, and the gzip stream gets its proper end.
    m_writer.finish(m_unflushed);
}

void eLogAutosave::write(eByteSpan bytes)
{
    m_unflushed.insert(m_unflushed.end(), bytes.begin(), bytes.end());
}

bool eLogAutosave::writeFrame(eByteSpan frame)
{
    write(frame);
    // The first frame is flushed too: it makes the file a log.
    if (m_frameCount++ % framesPerSecond != 0)
        return true;
    const bool written = m_writer.flush(m_unflushed);
    m_unflushed.clear();
    return written;
}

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
    m_writer.finish();
}

bool eLogAutosave::writeFrame(eByteSpan frame)
{
    // The first frame is flushed too: it makes the file a log.
    return m_writer.write(frame) && (m_frameCount++ % framesPerSecond != 0 || m_writer.flush());
}

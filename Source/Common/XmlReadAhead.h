// Reads and parses XML files on threads of their own while the GUI thread does other work: loadXmlFile takes the
// document of a file read ahead once, in place of reading it again.
#pragma once

#include <wx/string.h>
#include <wx/xml/xml.h>

#include <future>
#include <map>
#include <memory>
#include <vector>

class eXmlReadAhead
{
public:
    // Starts one thread for each file. At most one read-ahead is in effect at a time.
    explicit eXmlReadAhead(const std::vector<wxString>& paths);
    // Waits for the files not taken, and drops them.
    ~eXmlReadAhead();
    eXmlReadAhead(const eXmlReadAhead&) = delete;
    eXmlReadAhead& operator=(const eXmlReadAhead&) = delete;

    // Until every file not taken has been read and parsed: what changes a file after this is not seen by its take.
    void wait() const;

    // The document of the file read ahead, once, waiting for it; null when the path was not read ahead or the
    // threads could not build it, so that the caller reads it itself and reports what it always reports.
    static std::unique_ptr<wxXmlDocument> take(const wxString& path);

private:
    std::map<wxString, std::future<std::unique_ptr<wxXmlDocument>>> m_documents;
};

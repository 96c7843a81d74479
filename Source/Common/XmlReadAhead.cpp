#include "Common/XmlReadAhead.h"

#include "Common/Xml.h"
#include "Platform/Process.h"

#include <filesystem>
#include <fstream>
#include <mutex>

namespace
{
// Guards the read-ahead in effect and its map, which any thread's loadXmlFile may look into.
std::mutex theLock;
eXmlReadAhead* theReadAhead = nullptr;

// The toolkit's file and log objects belong to the GUI thread: these are the standard library's. Whatever goes
// wrong is left to the reader on the GUI thread, which knows what to say.
std::unique_ptr<wxXmlDocument> readAndParse(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return nullptr;
    std::ifstream in{path, std::ios::binary};
    const eBytes bytes{std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
    if (in.bad())
        return nullptr;
    return parseXmlByParserAlone(bytes);
}
}

eXmlReadAhead::eXmlReadAhead(const std::vector<wxString>& paths)
{
    for (const wxString& path : paths)
    {
        try
        {
            m_documents.try_emplace(path, std::async(std::launch::async, [file = path.utf8_string()] {
                                        setThreadName("xml read");
                                        return readAndParse(file);
                                    }));
        }
        catch (const std::system_error&)
        {
            // Without a thread the file is read where it is needed.
        }
    }
    const std::lock_guard lock{theLock};
    if (!theReadAhead)
        theReadAhead = this;
}

eXmlReadAhead::~eXmlReadAhead()
{
    std::map<wxString, std::future<std::unique_ptr<wxXmlDocument>>> left;
    {
        const std::lock_guard lock{theLock};
        if (theReadAhead == this)
            theReadAhead = nullptr;
        left.swap(m_documents);
    }
    // Here the threads still reading are waited for.
}

void eXmlReadAhead::wait() const
{
    const std::lock_guard lock{theLock};
    for (const auto& [path, document] : m_documents)
        document.wait();
}

std::unique_ptr<wxXmlDocument> eXmlReadAhead::take(const wxString& path)
{
    std::future<std::unique_ptr<wxXmlDocument>> document;
    {
        const std::lock_guard lock{theLock};
        if (!theReadAhead)
            return nullptr;
        const auto found = theReadAhead->m_documents.find(path);
        if (found == theReadAhead->m_documents.end())
            return nullptr;
        document = std::move(found->second);
        theReadAhead->m_documents.erase(found);
    }
    try
    {
        return document.get();
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

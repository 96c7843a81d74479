#include "Support/Test.h"

#include "Common/Trace.h"

#include <sstream>

eTest::eTest()
{
    // Whatever an earlier test in the same process left, each starts with the trace and its warnings heard.
    muteDebugTrace(false);
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString& function, const wxString& condition, const wxString& text) {
            ADD_FAILURE_AT(file.utf8_str(), line) << (function + ": " + condition + " " + text).utf8_string();
        });
}

eBytes hexBytes(std::string_view text)
{
    std::istringstream in{std::string{text}};
    eBytes bytes;
    for (unsigned value = 0; in >> std::hex >> value;)
        bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

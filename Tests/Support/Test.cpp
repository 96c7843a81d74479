#include "Support/Test.h"

#include <sstream>

eTest::eTest()
{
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

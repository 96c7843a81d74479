/*
 * Turns names and numbers into pieces of C++ source and writes them to generated files. The
 * helpers are plain functions of their arguments, apart from the locale that formatting may
 * follow. A generated file passes its text to a safe file as UTF-8, and close() commits it.
 * Accessor lines are gathered while a structure's fields are written and flushed behind them.
 */
#include "Application/CodeGenerators/GeneratedText.h"

#include "Common/Files.h"
#include "Common/Text.h"
#include "Common/Trace.h"

#include <wx/filename.h>

#include <cmath>
#include <cwctype>
#include <limits>

namespace
{

// Generated numbers carry a decimal point whatever the locale.
wxString withDecimalPoint(wxString text)
{
    // Replaces every comma, so the text must be a single number and not a list.
    text.Replace(",", ".");
    return text;
}

bool isWordBreak(wxUniChar c)
{
    return c == ' ' || c == '.' || c == '/' || c == '_';
}

bool isAsciiLetter(wxUniChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

wxString prefixedCamelCase(const wxString& prefix, const wxString& text)
{
    wxString result = prefix;
    bool raiseNext = true;
    for (const wxUniChar c : text)
    {
        // Breaks are dropped and raise the next letter; other letters keep their case, so
        // "oil.tempMax" with "get" gives getOilTempMax.
        if (isWordBreak(c))
        {
            raiseNext = true;
            continue;
        }
        result += raiseNext ? wxUniChar(std::towupper(c.GetValue())) : c;
        raiseNext = false;
    }
    return result;
}

wxString capitalizeFirst(const wxString& text)
{
    if (text.empty())
        return text;
    return wxString(wxUniChar(std::towupper(text[0].GetValue()))) + text.Mid(1);
}

wxString upperSnakeIdentifier(const wxString& text)
{
    wxString result;
    wxUniChar previous = 0;
    for (const wxUniChar c : text)
    {
        if (isAsciiLetter(c))
        {
            // 91 is the first code after 'Z'. A capital therefore gets an underscore after a
            // lower-case letter, but not after a capital or a digit: engineRPM gives ENGINE_RPM,
            // and adc1Value gives ADC1VALUE.
            if (c >= 'A' && c <= 'Z' && !result.empty() && !result.EndsWith("_") && previous.GetValue() >= 91)
                result += '_';
            result += c;
        }
        else if (c >= '0' && c <= '9')
            result += result.empty() ? wxUniChar('_') : c;
        else if (result.empty() || !result.EndsWith("_"))
            result += '_';
        previous = c;
    }
    return result.Upper();
}

wxString floatLiteral(double value)
{
    // Out of range of a 32-bit integer the value cannot be whole in the sense below.
    const bool inRange = std::isfinite(value) && value > double(std::numeric_limits<int32_t>::min()) - 1 &&
                         value < double(std::numeric_limits<int32_t>::max()) + 1;
    // The range is tested first, because converting a double that does not fit into int32_t is
    // undefined.
    if (inRange && double(int32_t(value)) == value)
        return wxString::Format("%i.0F", int(value));
    return withDecimalPoint(wxString::Format("%.6fF", value));
}

wxString fixedPointText(float value)
{
    return withDecimalPoint(wxString::Format("%9.3f", double(value)));
}

wxString fourByteInitializer(uint32_t value)
{
    // Lowest byte first, whatever the byte order of the machine that runs the generator.
    return wxString::Format("{0x%02X,0x%02X,0x%02X,0x%02X}", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF,
                            (value >> 24) & 0xFF);
}

wxString charArrayLiteral(const wxString& text, int length)
{
    // A string literal needs room for its terminating zero. With length 16, 15 characters are
    // written as a string, while 16 or more become a list of the first 16 characters without a
    // terminator.
    if (int(text.length()) < length)
        return "\"" + text + "\"";
    wxString result = "{";
    for (int i = 0; i < length; ++i)
        result << (i > 0 ? "," : "") << "'" << text[i] << "'";
    return result + "}";
}

eGeneratedFile::eGeneratedFile(const wxString& folder, const wxString& name)
    : m_name(name), m_path(wxFileName(folder, name).GetFullPath())
{
    m_file = std::make_unique<eSafeFile>(m_path);
    if (!isOpen())
    {
        // Without the file, write() does nothing and close() returns false, so a caller may go on
        // without checks of its own.
        m_file.reset();
        debugWarning("Cannot open file '%s' for writing", name);
    }
}

eGeneratedFile::~eGeneratedFile()
{
    // Commits a file that was not closed explicitly. The result is lost here, though close() still
    // warns of a failure.
    if (m_file)
        close();
}

bool eGeneratedFile::isOpen() const
{
    return m_file && m_file->isOpen();
}

void eGeneratedFile::write(const wxString& text)
{
    if (m_file && !text.empty())
        m_file->write(toUtf8(text));
}

bool eGeneratedFile::close()
{
    if (!m_file)
        return false;
    const bool written = m_file->commit();
    // Dropped whether or not the commit succeeded, so later writes are ignored and a second
    // close() returns false.
    m_file.reset();
    if (!written)
        debugWarning("Cannot write file '%s': the disk may be full. The file that was there is kept.", m_path);
    return written;
}

void eAccessorLines::flush(eGeneratedFile& file)
{
    file.write("\n");
    for (const wxString& line : getterLines)
        file.write(line);
    file.write("\n");
    for (const wxString& line : setterLines)
        file.write(line);
    // Emptied so that the same object can serve the next structure.
    getterLines.clear();
    setterLines.clear();
}

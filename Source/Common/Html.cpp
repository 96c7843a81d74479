/*
 * Escapes text one character at a time, with the string overload feeding the single-character one;
 * escapeHtml reserves only the unescaped length, so the buffer may still grow as entities are
 * added.
 */
#include "Common/Html.h"

void appendHtmlEscaped(std::wstring& out, wchar_t character)
{
    switch (character)
    {
    case L'\'': out += L"&apos;"; break;
    case L'"': out += L"&quot;"; break;
    case L'<': out += L"&lt;"; break;
    case L'>': out += L"&gt;"; break;
    case L'&': out += L"&amp;"; break;
    default: out += character;
    }
}

void appendHtmlEscaped(std::wstring& out, std::wstring_view text)
{
    for (wchar_t character : text)
        appendHtmlEscaped(out, character);
}

wxString escapeHtml(const wxString& text)
{
    std::wstring out;
    out.reserve(text.length());
    appendHtmlEscaped(out, text.ToStdWstring());
    return out;
}

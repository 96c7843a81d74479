// The one HTML escape of the program: what every page that it writes uses for text from outside.
#pragma once

#include <string>
#include <string_view>
#include <wx/string.h>

// Appends the character as page text: ' " < > & become entities, everything else stays.
void appendHtmlEscaped(std::wstring& out, wchar_t character);
void appendHtmlEscaped(std::wstring& out, std::wstring_view text);

wxString escapeHtml(const wxString& text);

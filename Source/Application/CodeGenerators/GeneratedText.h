// The text helpers that turn names and values into firmware source text, and the one sink that every generated file
// is written through.
#pragma once

#include <wx/string.h>

#include <memory>
#include <vector>

class eSafeFile;

wxString prefixedCamelCase(const wxString& prefix, const wxString& text); // ("get", "engine_rpm") -> getEngineRpm
wxString capitalizeFirst(const wxString& text);
wxString upperSnakeIdentifier(const wxString& text); // LV_engineRpm -> LV_ENGINE_RPM
wxString floatLiteral(double value);                 // 10.0F, 0.500000F
wxString fixedPointText(float value);                // "    1.000"
wxString fourByteInitializer(uint32_t value);        // {0x34,0x12,0x00,0x00}
wxString charArrayLiteral(const wxString& text, int length);

// A generated file, written beside the old one and put in its place whole by close(), so that a full disk or a crash
// leaves the old file as it was. Text goes in as it stands and comes out as UTF-8; it is never taken as a format. A
// failed write is remembered, and reported by close().
class eGeneratedFile
{
public:
    eGeneratedFile(const wxString& folder, const wxString& name);
    ~eGeneratedFile();
    eGeneratedFile(const eGeneratedFile&) = delete;
    eGeneratedFile& operator=(const eGeneratedFile&) = delete;

    bool isOpen() const;
    void write(const wxString& text);
    // False, with a warning that names the file, when any write or the close failed.
    bool close();

private:
    wxString m_name;
    wxString m_path;
    std::unique_ptr<eSafeFile> m_file;
};

// The getter and setter lines of one generated structure, written after its last field.
struct eAccessorLines
{
    std::vector<wxString> getterLines;
    std::vector<wxString> setterLines;

    void flush(eGeneratedFile& file);
};

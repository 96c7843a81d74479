#include "Model/Keypads/KeyCodes.h"

#include "Common/Numbers.h"
#include "Model/Keypads/KeypadLayout.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <algorithm>

namespace keypad
{
namespace
{
std::vector<wxString> sortedImages(const wxString& folder)
{
    wxArrayString found;
    if (wxDir::Exists(folder))
        wxDir::GetAllFiles(folder, &found, "*.png", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    std::vector<wxString> paths(found.begin(), found.end());
    std::ranges::sort(paths, [](const wxString& a, const wxString& b) { return a.compare(b) < 0; });
    return paths;
}

wxString baseName(const wxString& path)
{
    return wxFileName(path).GetName();
}
} // namespace

eKeyFolder listMakerKeys(const wxString& folder)
{
    eKeyFolder result;
    for (const wxString& path : sortedImages(folder))
    {
        const wxString name = baseName(path).Upper();
        if (name == "BUG")
        {
            result.defaultPath = path;
            continue;
        }
        const bool isB = name.StartsWith("B");
        const int number = parseInt(isB ? name.Mid(1) : name, 0);
        result.keys.push_back({path, name, static_cast<uint16_t>((isB ? bFileBase : 0) + number)});
    }
    return result;
}

eKeyFolder listOtherMakerKeys(const wxString& folder)
{
    eKeyFolder result;
    for (const wxString& path : sortedImages(folder))
    {
        const wxString name = baseName(path).Lower();
        if (name == "bug")
        {
            result.defaultPath = path;
            continue;
        }
        const int number = parseInt(name, 0);
        if (number < 0 || number >= keyLabelCount)
            continue;
        result.keys.push_back({path, keyLabel(number), static_cast<uint16_t>(number)});
    }
    return result;
}

wxString makerCodeText(uint16_t code)
{
    if (code >= bFileBase)
        return wxString::Format("B%03u", static_cast<unsigned>(code - bFileBase));
    return wxString::Format("%03u", static_cast<unsigned>(code));
}

wxString otherMakerCodeText(uint16_t code)
{
    const unsigned key = code % codesPerPage;
    return key < keyLabelCount ? keyLabel(static_cast<int>(key)) : wxString::Format("%03u", key);
}
} // namespace keypad

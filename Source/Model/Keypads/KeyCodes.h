// The key images of the two palettes as files: which file holds which key code, and the text that names a code.
// The maker's keypads take their code from the file name ("007" is 7, "B007" 10007); the other makers' keypads
// number their keys 0 to 52 and add 1000 a colour page.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

namespace keypad
{
constexpr uint16_t bFileBase = 10000;
constexpr uint16_t codesPerPage = 1000;

struct eKeyFile
{
    wxString path;
    wxString name; // The maker palette's key name: the file name in upper case, without extension.
    uint16_t code = 0;
};

struct eKeyFolder
{
    std::vector<eKeyFile> keys; // In the order of their sorted paths.
    wxString defaultPath;       // The last "bug" image; empty without one.
};

// Every "*.png" below the folder, subfolders included, sorted by path.
eKeyFolder listMakerKeys(const wxString& folder);
// The same, keeping only the names that read as 0 to 52 (a name that is no number reads as 0).
eKeyFolder listOtherMakerKeys(const wxString& folder);

// "007", "B007", "1234": the file name of a maker key.
wxString makerCodeText(uint16_t code);
// The label of the key, whatever its page; "%03u" of a key number above 52.
wxString otherMakerCodeText(uint16_t code);
} // namespace keypad

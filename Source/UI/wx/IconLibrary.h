// The program's icons by name: Resources/Icons/<name>.svg, drawn for 16 x 16 in the dark theme's colours and
// recoloured for the light one. An unknown name gives "undefined".
#pragma once

#include "Common/Single.h"

#include <map>
#include <tuple>
#include <vector>
#include <wx/bmpbndl.h>
#include <wx/icon.h>

class eIconLibrary
{
public:
    static constexpr int iconSize = 16;
    static constexpr int sequenceLength = 16;

    // Sharp at every scale: prefer it wherever the toolkit takes one.
    wxBitmapBundle getBundle(const wxString& name, int size = iconSize);

    wxBitmap getBitmap(const wxString& name);
    wxBitmap getDisabledBitmap(const wxString& name);
    wxIcon getIcon(const wxString& name);

    // The icon in each of the eight graph colours, and then in each of them faintly. Empty for an unknown name. Drawn
    // once for each set of graph colours and screen scale.
    std::vector<wxBitmap> getSequence(const wxString& name);

    bool hasIcon(const wxString& name) { return !drawing(name).empty(); }

private:
    const wxString& drawing(const wxString& name);

    std::map<wxString, wxString> m_drawings;
    std::map<std::pair<wxString, int>, wxBitmapBundle> m_bundles;
    // By name, the graph colours as 0xRRGGBB, and the screen scale.
    using eSequenceKey = std::tuple<wxString, std::vector<uint32_t>, double>;
    std::map<eSequenceKey, std::vector<wxBitmap>> m_sequences;
};

inline eSingle<eIconLibrary> theIconLibrary;

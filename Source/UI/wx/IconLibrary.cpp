/*
 * Turns SVG drawings into icons in the theme's colours, at the scale of the screen. A request
 * passes through up to two caches: the drawing's text by name, and the finished bundle by name and
 * size. Sequences, one drawing tinted in each graph colour, have a cache of their own.
 */
#include "UI/wx/IconLibrary.h"

#include "Common/ClientSettings.h"
#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/Text.h"
#include "Common/Trace.h"
#include "UI/wx/Theme.h"

namespace
{
// The only colours that a drawing uses.
struct eInk
{
    // The colour as the drawings spell it, and so also the text that is searched for.
    const char* dark;
    const char* light;
};

// No light colour equals a dark one, so replacing them one after another never recolours an
// earlier result.
constexpr eInk inks[] = {
    {"#D5D9DE", "#3A3F46"}, // outline
    {"#5AA9FA", "#1569C7"}, // blue
    {"#6CCB76", "#1E7F2B"}, // green
    {"#F5BD4A", "#B57400"}, // amber
    {"#FF7570", "#C4231D"}, // red
};

wxBitmapBundle render(const wxString& drawing, int size)
{
    // An empty drawing still gives a valid bundle, so getBundle keeps it and does not render it on
    // every call.
    return drawing.empty() ? wxBitmapBundle{wxBitmap{size, size}}
                           : wxBitmapBundle::FromSVG(drawing.utf8_str().data(), {size, size});
}

wxBitmap atScreenScale(const wxBitmapBundle& bundle)
{
    const wxWindow* window = wxTheApp->GetTopWindow();
    return window ? bundle.GetBitmapFor(window) : bundle.GetBitmap(wxDefaultSize);
}
}

wxBitmapBundle eIconLibrary::getBundle(const wxString& name, int size)
{
    // A reference into the cache: the assignment below fills the entry itself.
    wxBitmapBundle& bundle = m_bundles[{name, size}];
    if (!bundle.IsOk())
    {
        wxString svg = drawing(hasIcon(name) ? name : "undefined");
        for (const eInk& ink : inks)
            svg.Replace(ink.dark, isDarkTheme ? ink.dark : ink.light);
        bundle = render(svg, size);
    }
    return bundle;
}

wxBitmap eIconLibrary::getBitmap(const wxString& name)
{
    return atScreenScale(getBundle(name));
}

wxBitmap eIconLibrary::getDisabledBitmap(const wxString& name)
{
    // The grey that colours are blended towards: a low value fades the icon into a dark
    // background, 255 into a light one.
    return getBitmap(name).ConvertToDisabled(isDarkTheme ? 60 : 255);
}

wxIcon eIconLibrary::getIcon(const wxString& name)
{
    wxIcon icon;
    icon.CopyFromBitmap(getBitmap(name));
    return icon;
}

std::vector<wxBitmap> eIconLibrary::getSequence(const wxString& name)
{
    if (!hasIcon(name))
        return {};
    constexpr int colours = sequenceLength / 2;
    const wxWindow* window = wxTheApp->GetTopWindow();
    // Name, colours and scale together form the key, so a changed graph colour or screen scale
    // leads to a new sequence and not to an outdated one.
    eSequenceKey key{name, {}, window ? window->GetDPIScaleFactor() : 1.0};
    for (int i = 0; i < colours; ++i)
    {
        const eRgb colour = theSettings->getGraphColour(i);
        // Packed as 0xRRGGBB: 255, 128, 0 becomes 0xFF8000.
        std::get<1>(key).push_back(colour.red << 16 | colour.green << 8 | colour.blue);
    }

    // Drawing them takes longer than a repaint of the window that shows them.
    std::vector<wxBitmap>& sequence = m_sequences[key];
    // Starts at what the cache holds, so a complete sequence skips the loop.
    for (int i = std::ssize(sequence); i < sequenceLength; ++i)
    {
        const wxColour colour = theSettings->getGraphColour(i % colours);
        // The first half has the graph colours as they are, the second half the same colours
        // darkened to 60.
        const wxString tint = colour.ChangeLightness(i < colours ? 100 : 60).GetAsString(wxC2S_HTML_SYNTAX);
        wxString svg = drawing(name);
        for (const eInk& ink : inks)
            svg.Replace(ink.dark, tint);
        sequence.push_back(atScreenScale(render(svg, iconSize)));
    }
    return sequence;
}

const wxString& eIconLibrary::drawing(const wxString& name)
{
    // The entry exists before the file is read, so a missing icon is looked for and traced only
    // once and stays an empty drawing.
    const auto [entry, isNew] = m_drawings.try_emplace(name);
    if (isNew)
    {
        if (const auto bytes = tryReadFile(joinPath(resourcePath("Icons"), safePathComponent(name) + ".svg")))
            entry->second = fromUtf8(*bytes);
        else
            debugTrace("There is no icon '%s'.\n", name);
    }
    return entry->second;
}

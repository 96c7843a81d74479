// A picture drawn from SVG artwork at one size, kept in a cache folder so that it is drawn only once. The artwork's
// rasteriser takes longer than the whole rest of the splash's paint; reading its pixels back takes a fraction of that.
#pragma once

#include <wx/bitmap.h>

// The artwork, of `size` at a scale of 1, drawn at that scale: the same pixels whether they come from the cache or from
// the artwork. The cached file is named after the artwork and the size, and records the artwork's bytes it was drawn
// from: when they differ, or the file is damaged or missing, the artwork is drawn and the file replaced. A cache folder
// that cannot be made or written only costs the drawing. Not ok when the artwork cannot be read.
wxBitmap cachedPicture(const wxString& artworkPath, wxSize size, double scale, const wxString& cacheFolder);

// Where cachedPicture keeps the artwork drawn at that size in pixels.
wxString cachedPicturePath(const wxString& artworkPath, wxSize pixels, const wxString& cacheFolder);

// The log of a tuner run: read-only text in colours, bold and italic. The page is white, or the dark theme's, where the
// colours are lightened until they read.
#pragma once

#include <wx/textctrl.h>

struct eTunerLogFormat
{
    wxColour colour = *wxBLACK;
    bool bold = false;
    bool italic = false;
    int indent = 0; // Tenths of a millimetre.
};

class eTunerLog : public wxTextCtrl
{
public:
    explicit eTunerLog(wxWindow* parent);

    // "\r\n" and "\n\r" are one line break. The log scrolls to its end.
    void append(const wxString& text, const eTunerLogFormat& format = {});
    void clearLog();
    // Scrolls back to the first line, where a log that introduces the tuner starts.
    void showStart();
};

// The tuners' colours: red (255, 0, 0), green (0, 160, 0), orange (255, 95, 31), blue (0, 0, 255).
namespace tunerColour
{
inline const wxColour red{255, 0, 0};
inline const wxColour green{0, 160, 0};
inline const wxColour orange{255, 95, 31};
inline const wxColour blue{0, 0, 255};
} // namespace tunerColour

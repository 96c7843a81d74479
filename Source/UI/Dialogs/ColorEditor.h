// Edits the user's list of graph colours.
#pragma once

#include "Common/Rgb.h"

#include <functional>
#include <vector>
#include <wx/dialog.h>

class wxListCtrl;

class eColorEditor : public wxDialog
{
public:
    // On OK it stores the colours in the settings and calls `onChanged`.
    eColorEditor(wxWindow* parent, int selected, std::function<void()> onChanged = {});

    bool TransferDataFromWindow() override;

private:
    void showColours(int selected);
    void changeColour(int index);

    std::vector<eRgb> m_colours;
    std::function<void()> m_onChanged;
    wxListCtrl* m_list;
};

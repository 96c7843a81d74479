// Lets the user find a channel by typing parts of its name.
#pragma once

#include "UI/Dialogs/ChannelFilter.h"

#include <wx/dialog.h>

class eChooseChannelDialog : public wxDialog
{
public:
    static constexpr unsigned anyChannel = 0xFFFF;

    // The chosen reference, or 0xC000. `currentText` is what to look for when `current` names no channel.
    static uint32_t chooseChannel(wxWindow* parent, uint32_t current, const wxString& currentText = {},
                                  unsigned firstId = 0, unsigned lastId = anyChannel, bool offerConstants = false);

    // False when cancelled.
    static bool chooseChannels(wxWindow* parent, std::vector<uint32_t>& chosen, unsigned firstId = 0,
                               unsigned lastId = anyChannel);

private:
    class List;

    eChooseChannelDialog(wxWindow* parent, eChannelFilter filter, bool multiple);

    static constexpr int designedHeight = 600;

    void applyFilter();
    void updateOkButton();
    std::vector<uint32_t> selection() const;
    void accept();
    void OnCharHook(wxKeyEvent& event);

    eChannelFilter m_filter;
    wxTextCtrl* m_text;
    List* m_list;
};

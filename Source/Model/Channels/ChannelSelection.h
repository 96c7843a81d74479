#pragma once

#include "Model/Channels/ChannelIds.h"

#include <wx/string.h>

// A channel, or one bit of it, that the user chose for a view. It keeps the name, and so finds the channel again when
// the channels have been renumbered or a project has brought it back.
class eChannelSelection
{
public:
    void setChannel(uint32_t reference);

    // Unbound until the next rebind.
    void setName(const wxString& name);

    bool isBound() const { return m_id != channelRef::none; }
    uint32_t id() const { return m_id; }

    // As layout files store it.
    const wxString& storedName() const { return m_name; }

    // As it is shown.
    wxString getName() const;
    wxString getNameWithUnit() const;

    void rebind();
    void rebindByName();

private:
    uint32_t m_id = channelRef::none;
    wxString m_name;
};

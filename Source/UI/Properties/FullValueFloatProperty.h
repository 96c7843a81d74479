#pragma once

#include <wx/propgrid/propgrid.h>

// A number row that always shows exactly its "Precision" decimals: 1.50, not 1.5.
class wxFullValueFloatProperty : public wxFloatProperty
{
public:
    using wxFloatProperty::wxFloatProperty;

    wxString ValueToString(wxVariant& value, int flags) const override
    {
        return wxFloatProperty::ValueToString(value, flags | wxPG_FULL_VALUE);
    }
};

#pragma once

#include <wx/propgrid/propgrid.h>

#include <deque>
#include <optional>

class eMapItem;
struct eChannelDef;
struct eStructDef;

// A field, and where the instance that holds it starts inside the edited one.
struct eVariableBinding
{
    const eMapItem* field = nullptr;
    int offset = 0;

    // Another field of the same instance.
    eVariableBinding sibling(const eMapItem* other) const { return {other, offset}; }

    bool operator==(const eVariableBinding&) const = default;
};

// Where the values of a variables grid live. A getter that answers with nothing leaves its row without a value.
class eIVariableValues
{
public:
    // Raw values; a colour is 0xRRGGBBAA.
    virtual std::optional<int> getInt(const eVariableBinding& binding) = 0;
    virtual void setInt(const eVariableBinding& binding, int raw) = 0;

    // Scaled values.
    virtual std::optional<float> getFloat(const eVariableBinding& binding) = 0;
    virtual void setFloat(const eVariableBinding& binding, float value) = 0;

    virtual std::optional<wxString> getText(const eVariableBinding& binding) = 0;
    virtual void setText(const eVariableBinding& binding, const wxString& text) = 0;

    virtual int getDecimals(const eVariableBinding& decimalPlaces) { return getInt(decimalPlaces).value_or(0); }
    virtual int getMaxDecimals(const eVariableBinding& channel);

    // Around every store.
    virtual void beginChange(const eMapItem&) {}
    virtual void endChange(const eMapItem&) {}

protected:
    ~eIVariableValues() = default;
};

// The most decimals that a value of the channel can be shown with.
int maxDecimalsForChannel(uint32_t reference);

// A property grid with a row for each field of a structure. It stores every edit at once, and keeps linked fields in
// step: a channel and its unit, decimal places and the numbers they format, a domain channel and the values in its
// scale.
class eVariablesGrid : public wxPropertyGrid
{
public:
    enum class eHost
    {
        dialog, // Also nested structures, domains and followed units; warns of a name that is too long.
        pane,   // Also read-only fields, and decimal places that a channel limits.
    };

    eVariablesGrid(wxWindow* parent, eIVariableValues& values, eHost host);

    // `addExtraRows` runs before the fields are added. The selected field stays selected.
    void fillProperties(const eStructDef* type, const std::function<void()>& addExtraRows = {});

    wxPGProperty* findRow(const eMapItem& field) const;
    void chooseChannel(wxPGProperty* row);
    void setSplitterFraction(double fraction);

private:
    struct eRow
    {
        eVariableBinding binding;
        wxPGProperty* property;
    };

    void addFields(const eStructDef& type);
    wxPGProperty* addRow(wxPGProperty* category, const eVariableBinding& binding, const wxString& name);
    wxPGProperty* makeRow(const eMapItem& field, const wxString& name) const;
    void showValue(const eRow& row);
    void showUnitChoice(const eRow& row);
    void showDomainValue(const eRow& row);
    void showNumber(const eRow& row);
    bool hasDomain(const eMapItem& field) const;
    const eChannelDef& channelOf(const eVariableBinding& binding);
    wxString unitNameOf(const eVariableBinding& unitField);

    // VariablesGridEdits.cpp
    const eRow* rowOf(const wxPGProperty* property) const;
    void onPropertyChanged(wxPropertyGridEvent& event);
    void storeValue(const eRow& row, const wxVariant& value);
    void storeText(const eRow& row, wxString text);
    void storeChannelText(const eRow& row, const wxString& text);
    void storeNumber(const eRow& row, const wxVariant& value);
    void storeChannel(const eVariableBinding& binding, uint32_t reference);
    void showDependentRows(const eVariableBinding& source);

    eIVariableValues& m_values;
    eHost m_host;
    std::deque<eRow> m_rows;
};

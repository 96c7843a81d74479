// The kinds of row that show the device's own things: channels, live values and pins.
#pragma once

#include "UI/SmartGrid/SGProperty.h"

// A setting whose value is a channel reference.
class eSGChannelProperty : public wxSGProperty
{
public:
    eSGChannelProperty(const wxString& rowLabel, const wxString& rowUnits);

    wxString getValueText() const override;
    std::shared_ptr<wxSGEditor> getEditor() override;
};

// The value of a channel, or of one of its bits, at the log cursor.
class eSGTextLogProperty : public wxSGProperty
{
public:
    eSGTextLogProperty(const wxString& rowLabel, uint32_t reference);

    const uint32_t channelRef;

    bool hasValue() const override { return true; }
    wxString getValueText() const override { return m_valueText; }
    eRgb getTextColour() const override;
    bool updateText() override;

private:
    wxString m_valueText;
};

// A setting that chooses a pin. It shows and edits the pin's number; the conflict mark only turns it red.
class eSGResourceIndexProperty : public wxSGEnumProperty
{
public:
    using wxSGEnumProperty::wxSGEnumProperty;

    bool hasConflict() const { return m_conflict; }
    void setValue(int32_t raw) override;
    eRgb getTextColour() const override;

private:
    bool m_conflict = false;
};

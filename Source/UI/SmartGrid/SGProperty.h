// What the rows of a smart grid stand for: a tree of labelled 32-bit values that know how to show themselves.
#pragma once

#include "Common/Rgb.h"

#include <wx/string.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

class eParamList;
class wxDC;
class wxRect;
class wxSGEditor;
struct ePItem;

// By itself, a row without a value: a group.
class wxSGProperty
{
public:
    explicit wxSGProperty(const wxString& rowLabel, const wxString& rowUnits = {});
    virtual ~wxSGProperty() = default;
    wxSGProperty(const wxSGProperty&) = delete;
    wxSGProperty& operator=(const wxSGProperty&) = delete;

    const wxString label;
    const std::wstring lowerCaseLabel; // What the filter searches.
    const uint64_t labelCharacters;    // Of lowerCaseLabel, by characterBit().
    wxString units;
    wxString icon; // A name of the icon library.
    int32_t minValue = std::numeric_limits<int32_t>::min();
    int32_t maxValue = std::numeric_limits<int32_t>::max();
    ePItem* userData = nullptr;

    std::vector<std::unique_ptr<wxSGProperty>> children;
    wxSGProperty* childSource = nullptr; // Its children are listed in place of these.

    bool valued = false; // It has no expander; its children are listed while its value is not 0.
    bool readOnly = false;
    bool expanded = false;
    // Take the place of `expanded` while a filter is active: what was set in the filter's turn, and otherwise true.
    bool filterExpanded = true;
    unsigned filterTurn = 0;
    bool countVisible = true;
    bool itemVisible = true;

    template <typename Property>
    Property& append(std::unique_ptr<Property> child)
    {
        Property& appended = *child;
        children.push_back(std::move(child));
        return appended;
    }

    int32_t value() const { return m_value; }
    virtual void setValue(int32_t raw) { m_value = raw; }
    // The text of the help pane for this row.
    wxString helpTopic() const;

    virtual bool hasValue() const { return valued; }
    virtual wxString getValueText() const { return {}; }
    virtual eRgb getTextColour() const;
    virtual bool isExpandable() const { return !children.empty() && !valued; }
    // A new editor for this row; null when there is nothing to edit.
    virtual std::shared_ptr<wxSGEditor> getEditor() { return nullptr; }
    // Steps to the next or previous value without an editor. False when the value stays.
    virtual bool quickChange(bool /*backwards*/) { return false; }
    // Catches up with a value that changes by itself. True when the value text has changed.
    virtual bool updateText() { return false; }

    // A view that is drawn below the row's line while the row is expanded.
    virtual bool hasEmbeddedView() const { return false; }
    // Fits the view to a width, and returns its height.
    virtual int layOutEmbedded(int /*width*/) { return 0; }
    virtual void drawEmbedded(wxDC&, const wxRect& /*area*/, bool /*isEditing*/) {}
    // Has the view repaint what has changed by itself.
    virtual void refreshEmbedded() {}

private:
    int32_t m_value = 1;
};

class wxSGBoolProperty : public wxSGProperty
{
public:
    wxSGBoolProperty(const wxString& rowLabel, const wxString& rowUnits);

    wxString getValueText() const override { return value() != 0 ? "[X]" : "[ ]"; }
    std::shared_ptr<wxSGEditor> getEditor() override;
    bool quickChange(bool backwards) override;
};

// Offers the entries of a paramlist that lie within its limits.
class wxSGEnumProperty : public wxSGProperty
{
public:
    wxSGEnumProperty(const wxString& rowLabel, const wxString& rowUnits, const eParamList& list);

    const eParamList& choiceList;

    bool offers(int32_t raw) const { return raw >= minValue && raw <= maxValue; }
    wxString getValueText() const override;
    std::shared_ptr<wxSGEditor> getEditor() override;
    bool quickChange(bool backwards) override;
};

class wxSGIntProperty : public wxSGProperty
{
public:
    wxSGIntProperty(const wxString& rowLabel, const wxString& rowUnits);

    wxString getValueText() const override { return format(value()); }
    std::shared_ptr<wxSGEditor> getEditor() override;

    virtual wxString format(int32_t raw) const;
    // False, leaving `raw` alone, for a text that is no number or lies outside the limits.
    virtual bool parse(const wxString& text, int32_t& raw) const;
    // By how much the arrows change the raw value.
    virtual int32_t rawStep() const { return 1; }

protected:
    bool takeIfInRange(double candidate, int32_t& raw) const;
};

// Shows raw / scale. Its value and limits are raw.
class wxSGFloatProperty : public wxSGIntProperty
{
public:
    wxSGFloatProperty(const wxString& rowLabel, const wxString& rowUnits, double rawPerUnit);

    const double scale;

    int getDecimals() const;
    wxString format(int32_t raw) const override;
    bool parse(const wxString& text, int32_t& raw) const override;
    int32_t rawStep() const override;
};

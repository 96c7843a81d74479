// The MAF, ignition coil and injector wizards: each offers the predefined definitions of its kind. The coil and
// injector wizards write the 12 values of the chosen one into the first row of a table, store its index in a
// selection variable and send both; the MAF wizard computes nothing yet and says so. No command opens them.
#pragma once

#include "UI/Properties/PropertyWindow.h"

class eMapTable;
class eMapVariable;

class eMAFWizard : public ePropertyWindow
{
public:
    eMAFWizard(wxWindow* parent, const wxString& title);

    void onPropertyChanged(ePropertyItem* item) override;
    int selectedIndex() const { return m_selected; }

protected:
    void onOK() override;

private:
    int m_choice;
    int m_selected = 0;
    ePropertyItem m_item;
};

// Writes a definition of 12 values into cells (0, 0) to (11, 0) of the table, as one undo step.
class eTableRowWizard : public ePropertyWindow
{
public:
    static constexpr int valueCount = 12;

    void onPropertyChanged(ePropertyItem* item) override;
    int selectedIndex() const { return m_selected; }

protected:
    // The table and the variable must outlive the wizard.
    eTableRowWizard(wxWindow* parent, const wxString& title, eMapTable& table, eMapVariable& variable,
                    const wxString& label, std::vector<ePropertyChoice> choices, const wxString& undoStepName);

    void onOK() override;
    virtual size_t definitionCount() const = 0;
    // The value that goes into that column, before the table's own scaling.
    virtual float definitionValue(size_t index, int column) const = 0;

private:
    eMapTable& m_table;
    eMapVariable& m_variable;
    wxString m_undoStepName;
    int m_choice;
    int m_selected;
    ePropertyItem m_item;
};

class eInjectorsWizard final : public eTableRowWizard
{
public:
    eInjectorsWizard(wxWindow* parent, const wxString& title, eMapTable& table, eMapVariable& variable);

private:
    size_t definitionCount() const override;
    float definitionValue(size_t index, int column) const override;
};

class eCoilsWizard final : public eTableRowWizard
{
public:
    eCoilsWizard(wxWindow* parent, const wxString& title, eMapTable& table, eMapVariable& variable);

protected:
    int defaultLabelWidth() const override { return 120; }

private:
    size_t definitionCount() const override;
    float definitionValue(size_t index, int column) const override;
};

// The pressure sensor wizard: sets a pressure sensor's two-point calibration table and its sensor type from a
// predefined sensor or the user's points, and sends both to the device in one packet. No undo step is recorded.
#pragma once

#include "Model/Tables/TableConfig.h"
#include "UI/Properties/PropertyWindow.h"

struct ePressureSensorCal;

class ePressureWizard : public ePropertyWindow
{
public:
    // The sensor names the structure instance that holds the table and its "sensorType" field.
    ePressureWizard(wxWindow* parent, const wxString& title, eMapTable& table, const eSensorWizardInfo& sensor);

    void onPropertyChanged(ePropertyItem* item) override;
    void applySensor(const ePressureSensorCal& definition);

protected:
    void onOK() override;

private:
    void addItems();
    // The points and the type that the table and the sensor hold now. False for a table of other than two cells.
    bool readTable();
    // kPa a raw step of the table's cells.
    double pressureResolution() const;
    void showUnits();
    // The text of the first check that the points fail, empty when they pass.
    wxString findRefusal() const;

    eMapTable& m_table;
    eSensorWizardInfo m_sensor;

    int selectedSensor;
    int m_type;        // An ePressureSensorType.
    double m_voltage1; // V.
    double m_voltage2;
    double m_pressure1; // kPa.
    double m_pressure2;

    ePropertyItem m_sensorItem;
    ePropertyItem m_typeItem;
    ePropertyItem m_voltage1Item;
    ePropertyItem m_pressure1Item;
    ePropertyItem m_voltage2Item;
    ePropertyItem m_pressure2Item;
};

// Shows the wizard on the table; true when the user accepted, and the table and the type were written and sent.
bool runPressureWizard(wxWindow* parent, eMapTable& table, const eSensorWizardInfo& sensor);

// The predefined sensor, injector and coil definitions that the calibration wizards offer, read once from
// "sensors.xml" in the installation's data folder. Entries keep the file's order and are addressed by index.
#pragma once

#include "Common/Single.h"

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <vector>

class wxXmlNode;

class eInjectorsCal
{
public:
    virtual ~eInjectorsCal() = default;
    virtual void setValue(int index, int raw) { values[index] = raw; }
    virtual float value(int index) const { return static_cast<float>(values[index]) / 1000.0f; }
    virtual void setName(const wxString& text) { m_name = text; }
    virtual wxString name() const { return m_name; }

    std::array<int32_t, 12> values{};

private:
    wxString m_name;
};

class eCoilsCal : public eInjectorsCal
{
public:
    float value(int index) const override { return static_cast<float>(values[index]) / 20.0f; }
};

class eMafSensorCal
{
public:
    virtual ~eMafSensorCal() = default;
    virtual void setValue(int index, int raw) { values[index] = raw; }
    virtual float value(int index) const { return static_cast<float>(values[index]) / 1000.0f; }
    virtual void setName(const wxString& text) { m_name = text; }
    virtual wxString name() const { return m_name; }
    virtual int count() const { return static_cast<int>(values.size()); }

    std::array<int32_t, 20> values{};

private:
    wxString m_name;
};

// Also the start values of the temperature wizard when the file has no sensor.
struct eTempSensorCal
{
    int32_t temperature1 = -40;
    int32_t temperature2 = 0;
    int32_t temperature3 = 120;
    int32_t value1 = 50000; // Ohm at temperature1.
    int32_t value2 = 4000;
    int32_t value3 = 200;
    wxString name;
};

enum class ePressureSensorType : uint8_t
{
    absolute = 0,
    gauge = 1,
    gaugeSealed = 2,
};

struct ePressureSensorCal
{
    double voltage1 = 0.5;
    double voltage2 = 4.5;
    double value1 = 0; // kPa at voltage1.
    double value2 = 10;
    wxString name;
    ePressureSensorType type = ePressureSensorType::gauge;
};

// "sensors.xml" in the folder "Xml/VELLIX" of this data folder.
wxString sensorsFilePath(const wxString& dataFolder);

// Signed hexadecimal with an optional "0x", as far as the digits go, held within 32 bits; 0 without digits.
int32_t parseHexToken(const wxString& token);
// The first `count` values of blank-separated hexadecimal tokens; missing ones are 0.
std::vector<int32_t> parseHexValues(const wxString& text, size_t count);

class eCalibrationManager
{
public:
    // Reads the file of that data folder. A file that does not load gives one warning with its path and leaves the
    // lists alone.
    void initialize(const wxString& dataFolder);
    // Why the document does not load, as the warning for the user: missing, unreadable or damaged. Empty when it did.
    wxString loadFile(const wxString& path);
    // Appends the definitions of the known sections below this root.
    void parseRoot(const wxXmlNode& root);

    void parseTempSensors(const wxXmlNode& section);
    void parseInjectors(const wxXmlNode& section);
    void parseCoils(const wxXmlNode& section);
    void parsePressureSensors(const wxXmlNode& section);
    void parseMafSensors(const wxXmlNode& section);

    std::vector<eTempSensorCal> tempSensors;
    std::vector<eInjectorsCal> injectors;
    std::vector<eCoilsCal> coils;
    std::vector<ePressureSensorCal> pressureSensors;
    std::vector<eMafSensorCal> mafSensors;
};

// The application owns it and fills it once the description is loaded; the wizards read it.
inline eSingle<eCalibrationManager> theCalibrationManager;

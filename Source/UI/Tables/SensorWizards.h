// The wizards that compute a sensor's calibration table. A table offers the one that is registered for its sensor.
#pragma once

#include "Common/Single.h"
#include "UI/Tables/TableConfig.h"

#include <functional>
#include <map>

class wxWindow;

struct eSensorWizard
{
    // How many columns the table will have.
    std::function<int()> columns;
    // Shows the wizard. True when the user accepted and the table was rewritten; the caller sends it.
    std::function<bool(wxWindow* parent, eMapTable& table, const eSensorWizardInfo& sensor)> run;
};

class eSensorWizards
{
public:
    void add(eSensorWizardKind kind, eSensorWizard wizard) { m_wizards[kind] = std::move(wizard); }

    // Null when the table calibrates no sensor, or one without a wizard.
    const eSensorWizard* findFor(const eTableConfig& config) const
    {
        const std::optional<eSensorWizardInfo> sensor = config.getSensorWizard();
        const auto found = sensor ? m_wizards.find(sensor->kind) : m_wizards.end();
        return found == m_wizards.end() ? nullptr : &found->second;
    }

private:
    std::map<eSensorWizardKind, eSensorWizard> m_wizards;
};

inline eSingle<eSensorWizards> theSensorWizards;

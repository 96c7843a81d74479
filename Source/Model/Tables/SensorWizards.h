// The wizards that compute a sensor's calibration table. A table offers the one that is registered for its sensor.
#pragma once

#include "Common/Single.h"
#include "Model/Tables/TableConfig.h"

#include <functional>
#include <map>

class wxWindow;

struct eSensorWizard
{
    // How many columns the table will have.
    std::function<int()> columns;
    // Shows the wizard. True when the user accepted and the table was rewritten; the caller sends it.
    std::function<bool(wxWindow* parent, eMapTable& table, const eSensorWizardInfo& sensor)> run;
    // Offered only where the grid edits the device's image, not a private copy.
    bool needsDeviceImage = false;
    // The wizard has sent all that it changed, so the table is not sent again.
    bool sendsItself = false;
};

class eSensorWizards
{
public:
    void add(eSensorWizardKind kind, eSensorWizard wizard) { m_wizards[kind] = std::move(wizard); }

    // Null when the table calibrates no sensor, or one without a wizard that serves this grid.
    const eSensorWizard* findFor(const eTableConfig& config, bool editsDeviceImage = true) const
    {
        const std::optional<eSensorWizardInfo> sensor = config.getSensorWizard();
        const auto found = sensor ? m_wizards.find(sensor->kind) : m_wizards.end();
        if (found == m_wizards.end() || (found->second.needsDeviceImage && !editsDeviceImage))
            return nullptr;
        return &found->second;
    }

private:
    std::map<eSensorWizardKind, eSensorWizard> m_wizards;
};

inline eSingle<eSensorWizards> theSensorWizards;

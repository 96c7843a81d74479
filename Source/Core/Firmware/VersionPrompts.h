#pragma once

#include "Common/Single.h"

#include <wx/string.h>

#include <optional>

// What the user is asked when the versions of client, device and project differ.
class eVersionPrompts
{
public:
    // Offers this release's firmware to a connected device with an older one, until the user has decided.
    void offerFirmwareUpgradeOnConnect();

    // Between reading a project of this configuration version and applying it. False: leave the open project alone.
    bool confirmProjectFirmwareOnOpen(int projectVersion);

private:
    struct eOffer
    {
        wxString heading;
        wxString message;
        bool preferUpgrade;
        bool beforeLoading;
    };

    // True when the device was upgraded, or the user chose to go on without.
    bool showFirmwareUpgradeOffer(const eOffer& offer);
    std::optional<int> selectOlderProjectConfiguration(int projectVersion);
    bool confirmNewerProject(int projectVersion);

    int m_olderProjectChoice = 0;
};

inline eSingle<eVersionPrompts> theVersionPrompts;

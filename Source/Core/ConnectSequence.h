#pragma once

#include "Core/Communication.h"

// Takes the selected unit from "answers" to "connected": identifies it, loads its description, unlocks it, and brings
// its configuration and the working image into agreement. Nothing is written to the unit unless the user chose that.
class eConnectSequence
{
public:
    // What to do when the two configurations differ.
    enum class eOnDifference
    {
        Ask,
        SendOurs,
    };

    explicit eConnectSequence(eCommunication& comm, eOnDifference onDifference = eOnDifference::Ask);

    // True when the unit is connected afterwards.
    bool run();

private:
    void identify();
    bool prepareConfiguration();
    bool loadDescription();
    bool checkLayout();
    bool unlock();
    bool tryPassword(const wxString& password);
    bool failUnanswered();
    bool resetToFactoryDefaults();
    bool reconcile();
    bool takeDeviceConfiguration();
    bool repairDamagedConfiguration();
    bool upload(const std::function<bool()>& send);
    bool refuse(eDeviceList::eRefusal reason);
    void forgetProject();

    eCommunication& m_comm;
    eConnectionHost& m_host;
    eOnDifference m_onDifference;
    eConnectedDevice m_device; // A copy: the table can change under a dialog.
    bool m_imageReplaced = false;
    bool m_erased = false;
};

// For the current device. Nothing when the user cancels.
std::optional<wxString> askForDevicePassword();

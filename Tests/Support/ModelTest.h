// The fixture of tests that need the device model, and a device that only listens.
#pragma once

#include "Model/DeviceLink.h"
#include "Model/Image/MemoryMap.h"
#include "Model/ModelObjects.h"
#include "Support/Test.h"

// Loads the description that is installed with the program.
void loadShippedDescription();

// By path: "engine/cylindersCount", "engine/volumetricEff/base". A wrong path ends the test.
eMapVariable& variableAt(const wxString& path);
eMapTable& tableAt(const wxString& path);

// The model's objects with the shipped description loaded. No device is connected.
class eModelTest : public eTest
{
protected:
    eModelTest() { loadShippedDescription(); }

    eModelObjects modelObjects;
};

// While it lives the model believes itself connected, and what it sends is kept here.
class eRecordingLink : public eOfflineLink
{
public:
    bool isConnected() const override { return true; }
    bool sendPacketNoLock(ePacketBuilder& builder) override;

    std::vector<eBytes> packets; // The items of each, without the packet's header.
    int lostPacket = -1;         // The number of the one packet that is not acknowledged.

private:
    eDeviceLinkAttachment m_attachment{*this};
};

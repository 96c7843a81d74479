/*
 * Follows a configuration from the test's device to the client and back, once for each kind of
 * adapter. The device's memory gets a value before the client connects, which checks reading
 * first. Then a single variable, a whole image with one changed table cell and the permanent store
 * are written, with the two sides compared on the way. After a reboot the data is read again and
 * must match the client's.
 */
#include "Core/Transport.h"
#include "Model/Image/Upload.h"
#include "Support/ConnectedTest.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
class EachAdapter : public eLinkTest, public testing::WithParamInterface<std::pair<const char*, const char*>>
{
};

// The first of the pair picks the adapter and names the test; the second is the status text
// expected.
TEST_P(EachAdapter, CarriesAConfigurationThroughAReboot)
{
    plugIn({{}}, GetParam().first);
    const auto displacement = [] { return variableAt("engine/displacement").getRawValueAt(); };
    storeU16(device()->memory.variable("engine/displacement").data(), 1234);

    ASSERT_TRUE(connectClient());
    EXPECT_EQ(theCommManager->getStatus(eStatusField::Adapter).text, GetParam().second);
    EXPECT_EQ(displacement(), 1234);
    EXPECT_TRUE(deviceHoldsImage());

    variableAt("engine/displacement").setRawValue(theMemoryMap->workingImage.data(), 2345);
    ASSERT_TRUE(theCommManager->writeSingleVariable(variableAt("engine/displacement")));
    EXPECT_TRUE(deviceHoldsImage());
    tableAt("ignition/angle/base1").setRawCell(3, 4, 123);
    ASSERT_TRUE(sendAllDataToQARNO());
    EXPECT_TRUE(deviceHoldsImage());
    ASSERT_TRUE(theCommManager->makeMapsPermanent());
    EXPECT_EQ(theCommManager->getStatus(eStatusField::Connection).text, "PERMANENT");

    // Comes after makeMapsPermanent, so the edits must survive the restart.
    ASSERT_TRUE(theCommManager->rebootDevice());
    ASSERT_TRUE(theCommManager->commands().readAllDataToTransfer());
    EXPECT_FALSE(theMemoryMap->differsFromDevice());
    EXPECT_EQ(displacement(), 2345);
    EXPECT_TRUE(deviceHoldsImage());
    receiveFrames(30);
    EXPECT_EQ(theCommManager->getStatus(eStatusField::TriggerSync).text, "Synced");
    EXPECT_THAT(prompter.messages, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Link, EachAdapter,
                         testing::Values(std::pair{"brannoc", "Brannoc"}, std::pair{"peak", "PCAN-USB"},
                                         std::pair{"kvaser", "Kvaser"}),
                         [](const auto& info) { return info.param.first; });
}

#include "ModelUse.h"

#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Log/LogStore.h"
#include "Model/Log/LogValueText.h"
#include "Model/Tables/TableBlocks.h"
#include "Support/Test.h"
#include "Support/TestElements.h"

std::string configurationState()
{
    const auto& bytes = theMemoryMap->workingImage.bytes;
    return std::string{reinterpret_cast<const char*>(bytes.data()), bytes.size()} +
           theMemoryMap->getProjectPath().utf8_string();
}

void useConfiguration()
{
    wxString error;
    EXPECT_TRUE(theUberBuffer->validateImage(theMemoryMap->workingImage.uberBuffer(), &error)) << error;
    EXPECT_EQ(unpackTables(), "");
    projectTreeText();
}

void useLog()
{
    theLogStore->setCursorTick(theLogStore->endTick() / 2);
    for (unsigned id = 0; id < maxChannels; ++id)
    {
        if (const eLogChannel* channel = theLogStore->channel(id))
        {
            channel->getMinMax();
            formatValueAtCursor(id);
        }
    }
    theLogStore->compareLaps({});
}

/*
 * Checks the header that mirrors the log in C++ structures, from one member up to the whole file.
 * fieldText() runs writeLogField() on a hand-made channel and returns the member text, while the
 * accessors gather in an eAccessorLines. generateLogHeader() writes the complete Log.h from the
 * global model, which some tests alter beforehand. The expected texts depend on column widths and
 * tabs, so accessor() builds them in the same layout as the generator.
 */
#include "Application/CodeGenerators/ProjectCodeGenerator.h"

#include "Model/Channels/LogMap.h"
#include "Support/ExtendedDescription.h"
#include "Support/ModelTest.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace
{

using LogHeader = eModelTest;

// Makes a channel with no scaling and no array unless told otherwise. The stored number times
// multiplier divided by divider is the value that the accessors deal in.
eChannelDef channel(const char* id, eStorageType storage, uint16_t multiplier = 1, double divider = 1, int count = 0)
{
    eChannelDef made;
    made.id = id;
    made.storage = storage;
    made.multiplier = multiplier;
    made.divider = divider;
    made.count = count;
    return made;
}

struct eFieldCase
{
    eChannelDef channel;
    int spaceClass;
    const char* member;
    // An empty getter means that the channel must produce no accessors at all; the setter is then
    // not looked at.
    std::string getter;
    std::string setter;
};

// Writes one member and returns its text, while the accessors are added to lines. The file object
// is gone before the read, so the text is complete.
std::string fieldText(const eChannelDef& channel, int spaceClass, eAccessorLines& lines, const eSandbox& sandbox)
{
    {
        eGeneratedFile file(sandbox.tempPath(""), "field.h");
        eProjectCodeGenerator().writeLogField(file, lines, channel, spaceClass, "\t");
    }
    return eSandbox::readFile(sandbox.tempPath("field.h"));
}

// The accessor columns: the type in 10 characters, the signature in the width that the kind of channel has.
std::string accessor(const char* type, const std::string& signature, size_t width, const char* body)
{
    // Fills up with spaces to the given width; a longer text is left uncut.
    const auto pad = [](std::string text, size_t to) {
        return text.size() < to ? text + std::string(to - text.size(), ' ') : text;
    };
    return "\tinline " + pad(type, 10) + "  " + pad(signature, width) + "  " + body + "\n";
}

TEST_F(LogHeader, AChannelGetsItsMemberAndTheAccessorsOfItsScale)
{
    // The member takes its name from the end of the id, without the "$", so "a/$b" becomes b. The
    // count of 4 makes it an array, and its accessors take an index.
    eChannelDef arrayed = channel("a/$b", eStorageType::u16, 1, 1, 4);
    eChannelDef placeholder = channel("placeholder#9", eStorageType::s16, 1, 1, 3);
    // A placeholder array becomes one unnamed bit-field of 16 bits for each element. The space
    // stays taken, but there is nothing to name or access.
    placeholder.groupName = "placeholder";
    eChannelDef client = channel("slip", eStorageType::u16);
    // A channel flagged for the client keeps its room in the structure as an unnamed field, so the
    // members after it do not move.
    client.clientFlag = true;
    // A scaled member carries its scale in its name, first the divider and then the multiplier.
    // With multiplier 2 and divider 100 it is duty_x100d2, and a stored 50 reads as 50 * 2 / 100 =
    // 1.0. Scaled accessors end in F and use float, unscaled ones keep the storage type. The id
    // "^" gives the member name value.
    const eFieldCase cases[] = {
        {channel("rpm", eStorageType::u16), 3, "\tuint16_t   rpm;\n",
         accessor("uint16_t", "getRpm() const", 26, "{ return rpm; }"),
         accessor("void", "setRpm(const uint16_t in)", 40, "{ rpm = in; }")},
        {channel("lambda", eStorageType::u16, 1, 100), 3, "\tuint16_t   lambda_x100;\n",
         accessor("float", "getLambdaF() const", 26, "{ return lambda_x100 * 0.01F; }"),
         accessor("void", "setLambdaF(const float in)", 40, "{ lambda_x100 = (uint16_t)(in * 100.0F); }")},
        {channel("duty", eStorageType::u8, 2, 100), 0, "\tuint8_t    duty_x100d2;\n",
         accessor("float", "getDutyF() const", 26, "{ return duty_x100d2 * (float)(2.0F / 100.0F); }"),
         accessor("void", "setDutyF(const float in)", 40, "{ duty_x100d2 = (uint8_t)(in * (float)(100.0F / 2.0F)); }")},
        {channel("^", eStorageType::s32), 2, "\tint32_t    value;\n",
         accessor("int32_t", "getValue() const", 26, "{ return value; }"),
         accessor("void", "setValue(const int32_t in)", 40, "{ value = in; }")},
        {arrayed, 3, "\tuint16_t   b[4];\n",
         accessor("uint16_t", "getB(const uint32_t index) const", 30, "{ return b[index]; }"),
         accessor("void", "setB(const uint32_t index, const uint16_t in)", 60, "{ b[index] = in; }")},
        {placeholder,
         3,
         "\tint16_t       : 16; // array[0] placeholder\n\tint16_t       : 16; // array[1] placeholder\n"
         "\tint16_t       : 16; // array[2] placeholder\n",
         {},
         {}},
        {client, 3, "\tuint16_t      : 16; // client\n", {}, {}},
    };
    for (const eFieldCase& test : cases)
    {
        // Adds the channel id to a failure message, since the cases share the same assertions.
        SCOPED_TRACE(test.channel.id.utf8_string());
        eAccessorLines lines;
        EXPECT_EQ(fieldText(test.channel, test.spaceClass, lines, *this), test.member);
        if (!test.getter.empty())
        {
            EXPECT_THAT(lines.getterLines, ElementsAre(test.getter));
            EXPECT_THAT(lines.setterLines, ElementsAre(test.setter));
        }
        else
        {
            EXPECT_THAT(lines.getterLines, IsEmpty());
            EXPECT_THAT(lines.setterLines, IsEmpty());
        }
    }
}

std::string generateLogHeader(const eSandbox& sandbox)
{
    eProjectCodeGenerator().create_Log_h(sandbox.tempPath(""));
    return eSandbox::readFile(sandbox.tempPath("Log.h"));
}

// In the wide classes an embedded structure must not swallow what comes after it: bytesFree and
// serialNumber both follow transfer.
TEST_F(LogHeader, MembersAfterAnEmbeddedStructInTheWideClassesAreKept)
{
    const std::string text = generateLogHeader(*this);
    EXPECT_THAT(text, HasSubstr("struct eLoggerFlashDriveLog32\n{\n\teLoggerFlashDriveTransferLog32 transfer;\n"
                                "\tuint32_t   bytesFree;\n"));
    EXPECT_THAT(text, HasSubstr("struct eLoggerFlashDriveLog128\n{\n\tunknown    volumeLabel;\n"
                                "\teLoggerFlashDriveTransferLog128 transfer;\n\tunknown    serialNumber;\n"));
    EXPECT_THAT(prompter.takeMessages(), IsEmpty());
}

TEST_F(LogHeader, EachScopeGetsAStructurePerClassAndTheUnionsChangeOnce)
{
    const std::string text = generateLogHeader(*this);
    EXPECT_EQ(
        text.rfind("#ifndef __Log_h__\n#define __Log_h__\n#pragma once\n\n//#define EXPORTED_FILE_VERSION  903\n", 0),
        0U);
    EXPECT_TRUE(text.ends_with("\t\t}; // struct\n\t}; // union\n\n};\n\n\n#endif\n"));
    size_t changes = 0;
    // Counts how often the heading of the wide union occurs. The 8-bit class has a union of its
    // own and the other three share the second, so the change happens once, not once per class.
    for (size_t at = text.find("// x128, x32, x16\n"); at != std::string::npos;
         at = text.find("// x128, x32, x16\n", at + 1))
        ++changes;
    EXPECT_EQ(changes, 1U);
    // A scope member is named after the scope and the width of its class, for example ecu16 for
    // the 16-bit channels of ecu.
    EXPECT_THAT(text, HasSubstr("\t\t\t} ecu16;\n"));
    EXPECT_THAT(text, HasSubstr("\t\t\t} ecu32;\n"));
    EXPECT_THAT(text, HasSubstr("\t\t\t} logger128;\n"));
    // The engine scope has no 128-bit channels.
    EXPECT_THAT(text, Not(HasSubstr("} engine128;")));
}

TEST_F(LogHeader, AStructChannelWithoutItsVariableKeepsItsCell)
{
    const eLogGroupDef& group = theLogMap->logGroups[size_t(theMemoryMap->findScope("ecu")->logGroup)];
    const uint16_t id = theLogMap->toChannelIds(group.start)[channelClass::bits16];
    eChannelDef& cell = theLogMap->getChannelDef(id);
    // Takes the first 16-bit channel of the ecu scope and gives it depth 2, so that the generator
    // looks for a structure variable it cannot find. An unnamed 16-bit field with a remark takes
    // its place, and the cells after it keep their positions.
    cell.depth = 2;
    const std::string text = generateLogHeader(*this);
    EXPECT_THAT(text, HasSubstr("\t\t\t\tuint16_t : 16; // NOT-FOUND: depth:2, id:'" + cell.id.utf8_string() + "'\n"));
}

TEST_F(LogHeader, ADerivedStructIsReportedOncePerClassWithChannels)
{
    // The derived structure has one u8 and one u16 channel, so it is written for two classes and
    // the same message arrives twice. Both structures are still written, with the base class in
    // place.
    loadExtendedDescription(*this,
                            R"(<struct id="eProbeBase" name="Probe base"><variable id="a" name="A" type="u8"/></struct>
                               <struct id="eProbe" name="Probe" base="eProbeBase">
                                 <channel id="level" name="Level" type="u8"/>
                                 <channel id="speed" name="Speed" type="u16"/>
                               </struct>)",
                            "");
    const std::string text = generateLogHeader(*this);
    EXPECT_THAT(text, HasSubstr("struct eProbeLog8 : public eProbeBase\n{\n\tuint8_t    level;\n"));
    EXPECT_THAT(text, HasSubstr("struct eProbeLog16 : public eProbeBase\n{\n\tuint16_t   speed;\n"));
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Extending structs for log generation not allowed ('eProbe').",
                                                     "Extending structs for log generation not allowed ('eProbe')."));
}

// The failure to open the file is reported once, although the generator has a whole header to
// write.
TEST_F(LogHeader, AMissingFolderGivesOneWarning)
{
    eProjectCodeGenerator().create_Log_h(tempPath("missing"));
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Cannot open file 'Log.h' for writing"));
}

} // namespace

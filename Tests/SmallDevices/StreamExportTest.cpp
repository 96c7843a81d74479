/*
 * Exports the stream layout of a made-up device as CANX and DBC files, reads the files back and
 * compares the decoded values with those of the live view. The same sample frames go both ways:
 * into the active device, whose rows give the live text, and through the exported scaling, byte
 * order and bit positions. The DBC file is also decoded by canmatrix, so the result does not rest
 * on the program's own reader alone. Further tests cover the naming and number formatting helpers,
 * failed writes and items that cannot be exported. Messages to the user are collected by the
 * sandbox's prompter and taken after an export.
 */
#include "StreamFixture.h"

#include "SmallDevice/StreamExport.h"

#include "Model/CanFiles/CanxImport.h"
#include "Model/CanFiles/DbcReader.h"
#include "Support/CanmatrixPeer.h"
#include "Support/Sandbox.h"

#include <map>

using namespace SmallDevice;

namespace
{
// Two slots of a device: slot 0 at 0x600 + 1 over two frames, slot 2 extended; slot 5 has no base id, slot 1 is
// compound. Names repeat: A, A and A1.
eSimDescriptorBuilder streamingDevice()
{
    // The low four bits of an id variable's semantic hold its slot, with the kind above them: Ext
    // is for slot 2 and Compound for slot 1. Stream items name their slot in slotByte, next to
    // flag bits. Base and Offset both belong to slot 0, so its frames 0 and 1 get 0x600 + 1 + 0 =
    // 0x601 and 0x600 + 1 + 1 = 0x602.
    eSimDescriptorBuilder b;
    b.variable({.text = "Base",
                .offset = 0,
                .type = u16Type,
                .semantic = outCanIdSemantic << 4,
                .maximum = 0x7FF,
                .defaultValue = 0x600})
        .variable(
            {.text = "Offset", .offset = 2, .type = u8Type, .semantic = canIdOffsetSemantic << 4, .defaultValue = 1})
        .variable({.text = "Ext",
                   .offset = 4,
                   .type = u32Type,
                   .semantic = outCanIdSemantic << 4 | 2,
                   .defaultValue = 0x20012345})
        .variable({.text = "Compound",
                   .offset = 8,
                   .type = u16Type,
                   .semantic = outCanIdSemantic << 4 | 1,
                   .defaultValue = 0x650})
        .enumItem(0, "Off")
        .enumItem(1, "On \"full\"")
        .endEnum()
        .streamItem({.text = "Temp\ndegC", .frame = 0, .type = u16Type, .detail = 1, .divider = 10, .offset = -40})
        .streamItem({.text = "A",
                     .byteInFrame = 2,
                     .frame = 0,
                     .type = s16Type,
                     .slotByte = streamLittleEndianBit,
                     .detail = 2,
                     .multiplier = 3,
                     .divider = 50012})
        .streamItem({.text = "A", .byteInFrame = 4, .frame = 0, .type = u8Type, .bitCount = 4, .bitPosition = 2})
        .streamItem({.text = "A1", .byteInFrame = 5, .frame = 0, .type = s8Type})
        .streamItem({.text = "State", .byteInFrame = 0, .frame = 1, .type = u8Type | enumeratedTypeBit})
        .streamItem({.text = "Wide\nrpm",
                     .byteInFrame = 4,
                     .frame = 1,
                     .type = u32Type,
                     .multiplier = 2,
                     .divider = 4,
                     .offset = 100})
        .streamItem(
            {.text = "Far", .byteInFrame = 0, .frame = 0, .type = s32Type, .slotByte = 2 | 0x80, .divider = 1000})
        .streamItem({.text = "Nowhere", .frame = 0, .type = u8Type, .slotByte = 5})
        .streamItem({.text = "Indexed", .frame = 0, .type = u8Type, .slotByte = 1 | streamCompoundBit});
    return b;
}

// The order must match the order of messages in the exported file, as the CANX test pairs them by
// index. Raw values include Temp 0x01F4 = 500, the first A 0xFF38 = -200 in little-endian order,
// A1 0x85 = -123, and Far 0xFFFFFC18 = -1000.
const std::vector<std::pair<uint32_t, std::array<uint8_t, 8>>> sampleFrames = {
    {0x601, {0x01, 0xF4, 0x38, 0xFF, 0x6C, 0x85, 0, 0}},
    {0x602, {0x01, 0, 0, 0, 0x12, 0x34, 0x56, 0x78}},
    {0x20012345, {0x18, 0xFC, 0xFF, 0xFF, 0, 0, 0, 0}},
};

// What the live view shows for each named channel after the sample frames.
std::map<wxString, wxString> liveValues(eActiveDevice& active)
{
    // All frames go in before the rows are read, since the rows of one device draw on several ids.
    for (const auto& [id, data] : sampleFrames)
        active.receive(id, data);
    std::map<wxString, wxString> values;
    // The lookup runs before the new key is inserted, so the first A keeps its name and the second
    // becomes "A#". This tells two rows of one name apart, not three.
    for (const eTSChannelRow& row : active.channels.rows())
        values[row.name + (values.contains(row.name) ? "#" : "")] = wxString::FromUTF8(row.value);
    return values;
}

// Both exporters must give exactly these messages in this order: Nowhere lies in slot 5, which has
// no id, and Indexed lies in the compound slot 1.
const std::vector<std::string> noIdAndCompound = {
    "Not exported, as the device sets no CAN identifier for the stream that carries them: Nowhere.",
    "Compound Index not supported.\n"};

// The sandbox is a base class, so it exists before active is built and outlives it. Each test gets
// a fresh device with no frames received.
class StreamExport : public ::testing::Test, protected eSandbox
{
protected:
    eActiveDevice active{streamingDevice()};
};
} // namespace

TEST(StreamExportNames, NumbersRepeatedNamesPastTakenOnes)
{
    // The full list is given up front, so a repeated name can avoid names that come later. Both
    // uses of A get a number, starting at 2 because A1 is taken; A2x does not block A2, as whole
    // names count.
    eTSUniqueNames names{{"A", "A", "A1", "B", "A2x"}};
    EXPECT_EQ(names.next("A"), "A2");
    EXPECT_EQ(names.next("A"), "A3");
    EXPECT_EQ(names.next("A1"), "A1");
    EXPECT_EQ(names.next("B"), "B");

    // A prefix with nothing usable left, such as "1234", falls back to "id".
    EXPECT_EQ(makeDbcMessagePrefix("Lumora-2"), "Lumora");
    EXPECT_EQ(makeDbcMessagePrefix("1234"), "id");
    // A leading digit, a space and a non-ASCII letter each become one underscore; the two UTF-8
    // bytes of the last letter count as one character. Digits further on stay, as the next case
    // shows.
    EXPECT_EQ(makeDbcSignalName(wxString::FromUTF8("2nd gear\xC3\xA4")), "_nd_gear_");
    EXPECT_EQ(makeDbcSignalName(wxString::FromUTF8("Öl 2")), "_l_2");

    // The text is compared literally, trailing zeros included. A divider of 0 gives the same text
    // as 1, and very small factors are written out without an exponent.
    const struct
    {
        int32_t numerator;
        uint32_t divider;
        const char* text;
    } scales[] = {{1, 4, "0.250000"},
                  {1, 1000, "0.001"},
                  {0, 7, "0"},
                  {5, 1, "5"},
                  {5, 0, "5"},
                  {-3, 20, "-0.15"},
                  {7, 2000000000, "0.0000000035"}};
    for (const auto& s : scales)
        EXPECT_EQ(formatScaleText(s.numerator, s.divider), s.text) << s.divider;
}

TEST_F(StreamExport, TheCanxFileImportsToTheLiveValues)
{
    const wxString path = tempPath("device.canx");
    writeCanxFile(*active.device, active.state, path);
    EXPECT_EQ(prompter.takeMessages(), noIdAndCompound);

    // The unit by the name that the import finds: "degC" is written as the registry's "°C".
    EXPECT_NE(readFile(path).find("unit=\"\xC2\xB0"
                                  "C\""),
              std::string::npos)
        << readFile(path);
    const eCanxFile file = readCanxFile(path);
    // The streamed front() is evaluated only if the check fails, which is when the list has an
    // entry.
    ASSERT_TRUE(file.failures.empty()) << file.failures.front();
    EXPECT_TRUE(file.warnings.empty()) << file.warnings.front();
    // Must stop the test on a mismatch, as the indexes below and into sampleFrames depend on it.
    ASSERT_EQ(file.messages.size(), 3u);
    EXPECT_EQ(file.messages[0].canId, 0x601u);
    EXPECT_EQ(file.messages[1].canId, 0x602u);
    EXPECT_EQ(file.messages[2].canId, 0x20012345u);
    EXPECT_EQ(file.messages[2].id, "m_2");

    // Each channel decoded from the attributes the import read gives the live view's value.
    const std::map<wxString, wxString> live = liveValues(active);
    std::map<wxString, double> exported;
    for (size_t m = 0; m < file.messages.size(); ++m)
        for (const eCanxReadChannel& channel : file.messages[m].frames.at(0).channels)
        {
            const std::array<uint8_t, 8>& data = sampleFrames[m].second;
            const bool le = channel.type.EndsWith("-le");
            const int bytes = channel.type.Contains("32") ? 4 : channel.type.Contains("16") ? 2 : 1;
            int64_t raw = 0;
            // Puts the bytes together by hand in the channel's byte order. For Temp, big-endian,
            // 0x01 is shifted by 8 and 0xF4 by 0, which gives 500. The 64-bit raw value holds a
            // full u32 without turning negative.
            for (int i = 0; i < bytes; ++i)
                raw |= int64_t{data[static_cast<size_t>(channel.byteOffset + i)]} << (le ? 8 * i : 8 * (bytes - 1 - i));
            // A bit field is cut out and gets no sign handling: 0x6C >> 2 = 27, and the low 4 bits
            // of that are 11. Otherwise a signed type wraps at half its range, so 0x85 = 133
            // becomes 133 - 256 = -123.
            if (channel.bitCount)
                raw = (raw >> channel.bitPosition) & ((1 << *channel.bitCount) - 1);
            else if (channel.type.StartsWith("s"))
                raw = raw >= (int64_t{1} << (8 * bytes - 1)) ? raw - (int64_t{1} << (8 * bytes)) : raw;
            // The cast comes first so that the division keeps its fraction.
            exported[channel.id] = static_cast<double>(raw) * channel.multiplier / channel.divider + channel.offset;
        }
    // Live names on the left, exported ones on the right; the two A rows are numbered past A1.
    // State is left out because its live value is a label, not a number.
    const std::map<wxString, wxString> names = {{"Temp", "Temp"}, {"A", "A2"},      {"A#", "A3"},
                                                {"A1", "A1"},     {"Wide", "Wide"}, {"Far", "Far"}};
    for (const auto& [liveName, canxName] : names)
    {
        // Without this check, the lookup below would insert a missing channel as 0.
        ASSERT_TRUE(exported.contains(canxName)) << canxName;
        double shown = 0;
        ASSERT_TRUE(live.at(liveName).ToCDouble(&shown)) << live.at(liveName);
        EXPECT_NEAR(exported[canxName], shown, 0.01) << canxName;
    }
    // Pins one absolute value, 500 / 10 - 40, so that the two sides cannot agree on a wrong result
    // unnoticed.
    EXPECT_EQ(live.at("Temp"), "10.0");
    EXPECT_FALSE(exported.contains("Nowhere"));
    EXPECT_FALSE(exported.contains("Indexed"));
}

TEST_F(StreamExport, TheDbcFileDecodesToTheLiveValuesElsewhereToo)
{
    const wxString path = tempPath("device.dbc");
    // Must come before the export, as the message names in the file start with this kind name.
    active.device->setKindName("Lumora");
    writeDbcFile(*active.device, active.state, path);
    EXPECT_EQ(prompter.takeMessages(), noIdAndCompound);
    const std::string text = readFile(path);
    // 2147558213 is 0x80012345: DBC marks an extended id with bit 31, so the device's own flag
    // 0x20000000 is not carried over. The name ends in the bare id as eight hex digits.
    EXPECT_NE(text.find("BO_ 2147558213 Lumora_00012345: 8 Vector__XXX\n"), std::string::npos) << text;
    // The unit as the screen shows it, in the file's own encoding (ISO 8859-1), which our import and the peer read.
    EXPECT_NE(text.find(" SG_ Temp : 7|16@0+ (0.1,-40) [0|0] \"\xB0"
                        "C\" Vector__XXX\n"),
              std::string::npos);
    // 1538 is 0x602, the frame that holds State. DBC text stands in double quotes, so those inside
    // a label are written as single ones.
    EXPECT_NE(text.find("VAL_ 1538 State 0 \"Off\" 1 \"On 'full'\" ;\n"), std::string::npos);

    eDbcConverter ours;
    ASSERT_TRUE(ours.loadDbcFile(path)) << ours.failure;
    ASSERT_EQ(ours.messages.size(), 3u);
    EXPECT_EQ(ours.messages[2].id, 0x12345u | dbcExtendedFlag);
    std::map<wxString, wxString> ourUnits;
    for (const eDbcMessage& message : ours.messages)
        for (const eDbcSignal& signal : message.signals)
            ourUnits[signal.name()] = signal.unit();
    // The literal is split because C is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_EQ(ourUnits["Temp"], wxString::FromUTF8("\xC2\xB0"
                                                   "C"));
    EXPECT_EQ(unitsWithCanmatrix(path.utf8_string())["Temp"], "\xC2\xB0"
                                                              "C");

    std::map<std::string, double> decoded =
        bySignal(decodeWithCanmatrix(path.utf8_string(), sampleFrames, tempPath("frames.txt").utf8_string()));

    const std::map<wxString, wxString> live = liveValues(active);
    const std::map<wxString, std::string> names = {{"Temp", "Temp"}, {"A", "A2"},    {"A#", "A3"},      {"A1", "A1"},
                                                   {"Wide", "Wide"}, {"Far", "Far"}, {"State", "State"}};
    for (const auto& [liveName, signal] : names)
    {
        ASSERT_TRUE(decoded.contains(signal)) << signal;
        double shown = 0;
        // The live view shows the label where the decoder gives the number, so the label is turned
        // back into 1. Any other text becomes 0 and fails against the 1 in the sample frame.
        if (liveName == "State")
            shown = live.at(liveName) == "On 'full'" || live.at(liveName) == "On \"full\"" ? 1 : 0;
        else
            ASSERT_TRUE(live.at(liveName).ToCDouble(&shown)) << live.at(liveName);
        EXPECT_NEAR(decoded[signal], shown, 0.01) << signal;
    }
}

TEST_F(StreamExport, FailuresToWriteAreReported)
{
    writeDbcFile(*active.device, active.state, tempPath("no/such/folder/device.dbc"));
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(prompter.takeMessages().at(0).rfind("Failed to create file", 0), 0u);
    writeCanxFile(*active.device, active.state, tempPath("no/such/folder/device.canx"));
    EXPECT_EQ(prompter.takeMessages().at(0).rfind("Failed to create file", 0), 0u);

    const wxString old = writeFile("old.dbc", "the earlier file");
    {
        // The block ends the full disk before the file is read again. The failed export must leave
        // the earlier content whole, not cut short or half replaced.
        eFullDisk full{100};
        writeDbcFile(*active.device, active.state, old);
    }
    EXPECT_EQ(prompter.takeMessages().at(0).rfind("Failed to save file", 0), 0u);
    EXPECT_EQ(readFile(old), "the earlier file");
}

// A device that streams without a CAN identifier: what its window lists is named, as neither file can hold it.
TEST_F(StreamExport, ItemsOfAStreamWithoutAnIdentifierAreNamed)
{
    eActiveDevice ostrid{simLittleEndianDevice()};
    ASSERT_EQ(ostrid.channels.rows().size(), 1u);
    EXPECT_EQ(ostrid.channels.rows()[0].name, "Level");
    // The whole list is compared, so a second message, such as the one about compound slots, would
    // fail the test for either format.
    const std::vector<std::string> told = {
        "Not exported, as the device sets no CAN identifier for the stream that carries them: Level."};
    writeCanxFile(*ostrid.device, ostrid.state, tempPath("ostrid.canx"));
    EXPECT_EQ(prompter.takeMessages(), told);
    writeDbcFile(*ostrid.device, ostrid.state, tempPath("ostrid.dbc"));
    EXPECT_EQ(prompter.takeMessages(), told);
}

// Damaged DBC, CANX and ".unitmap" files, read as the imports and the converter read them.
#include "Common/Numbers.h"
#include "Driver.h"
#include "Model/CanFiles/CanxImport.h"
#include "Model/CanFiles/DbcReader.h"
#include "Model/CanFiles/UnitMap.h"
#include "Samples.h"
#include "Support/ModelTest.h"

#include <sstream>

namespace
{
// Messages of both kinds of identifier, both byte orders, a multiplexor, units of both encodings, and lines that are
// skipped.
constexpr char dbcSample[] = "VERSION \"\"\n"
                             "BU_: ECU DASH\n"
                             "BO_ 100 Engine: 8 ECU\n"
                             " SG_ Speed : 0|16@1+ (0.25,0) [0|16383.75] \"rpm\" DASH\n"
                             " SG_ Temp : 23|8@0- (1,-40) [-40|215] \"\xB0"
                             "C\" DASH\n"
                             " SG_ Mode M : 32|4@1+ (1,0) [0|15] \"\" DASH\n"
                             " SG_ PageA m1 : 40|12@1+ (0.001,0) [0|4] \"V\" DASH\n"
                             " SG_ PageB m2 : 40|12@1- (10,5) [-100|100] \"kPa\" DASH\n"
                             "BO_ 2147484672 Body: 6 ECU\n"
                             " SG_ Level : 0|12@1+ (1E-3,+2.5e1) [-1.5E+2|3] \"unit10\" DASH\n"
                             " SG_ Flag : 12|1@1+ (1,0) [0|1] \"\" DASH\n"
                             "CM_ SG_ 100 Speed \"The crank's speed\";\n"
                             "BA_DEF_ \"GenMsgCycleTime\" INT 0 10000;\n"
                             "VAL_ 100 Mode 0 \"Off\" 1 \"On\";\n";

// The rules differ in case sensitivity, so asking for both "F" and "f" tries a sensitive rule, and
// "rpm" and "RPM" one that is not.
constexpr char unitMapSample[] =
    "<UnitMap>"
    "<unit from=\"rpm\" to=\"rpm\" caseSensitive=\"0\" scale=\"1\" offset=\"0\"/>"
    "<unit from=\"unit10\" to=\"V\" caseSensitive=\"0\" scale=\"0.001\" offset=\"0\"/>"
    "<unit from=\"F\" to=\"C\" caseSensitive=\"1\" scale=\"0.5555555\" offset=\"-17.7777\"/>"
    "</UnitMap>";

// As the file stores them: numbers with nine decimals at most.
std::string rulesOf(const eUnitMap& map)
{
    // Two maps are compared through this text, so a scale with more digits than a file keeps does
    // not count as a difference: 0.12345678912 and the 0.123456789 read back give the same line.
    std::ostringstream text;
    for (const eUnitMapRule& rule : map.rules())
        text << rule.from << '>' << rule.to << ' ' << doubleToString(rule.scale) << ' ' << doubleToString(rule.offset)
             << ' ' << rule.caseSensitive << '\n';
    return text.str();
}

std::string joined(const std::vector<wxString>& texts)
{
    // No texts give an empty string, which the tests take as no failure. Each text ends in a line
    // break, so even a single empty one still shows as a failure.
    std::string text;
    for (const wxString& line : texts)
        text += line.utf8_string() + '\n';
    return text;
}

using BadCanFileInput = eModelTest;

TEST_F(BadCanFileInput, Dbc)
{
    // The array ends with the literal's terminating zero; the -1 leaves it out, so the bytes are
    // those of the text alone.
    const eBytes sample(std::begin(dbcSample), std::end(dbcSample) - 1);
    std::optional<eDbcConverter> converter;
    const auto read = [&](eMutator& mutator) {
        // A new converter for each input, so no message of the input before is left in it.
        converter.emplace();
        converter->loadDbcText(mutator.mutateBytes(sample));
        converter->finishLoad();
        // No DBC text counts as refused: whatever the load has kept goes on to the use step.
        return true;
    };
    const auto use = [&](eMutator&) {
        // The names and units as the import shows them, and the converter's CANX file, which must read back.
        for (const eDbcMessage& message : converter->messages)
            for (const eDbcSignal& signal : message.signals)
            {
                // The results are dropped: the calls are there to run on names and units that may
                // be damaged.
                signal.name();
                signal.unit();
            }
        eUnitMap unitMap;
        const wxString canx = tempPath("converted.canx");
        converter->saveCanx(canx, unitMap);
        // Writing no file is accepted here, but a file that was written has to import without a
        // failure.
        if (wxFileExists(canx))
        {
            const eCanxFile file = readCanxFile(canx);
            EXPECT_EQ(joined(file.failures), "") << "the converter wrote a file that its own import refuses";
            // Otherwise a later input for which nothing is written would be judged by this file.
            wxRemoveFile(canx);
        }
    };
    feedBadInput(prompter, {1000, read, [] { return std::string{}; }, use});
}

TEST_F(BadCanFileInput, Canx)
{
    // The CANX sample is made by the converter from the DBC sample. It has to import without
    // failures before it is damaged, so that a later failure comes from the damage and not from
    // the sample.
    eDbcConverter converter;
    converter.loadDbcText(eBytes(std::begin(dbcSample), std::end(dbcSample) - 1));
    converter.finishLoad();
    eUnitMap unitMap;
    const wxString converted = tempPath("sample.canx");
    converter.saveCanx(converted, unitMap);
    const std::string sample = readFile(converted);
    ASSERT_FALSE(sample.empty());
    ASSERT_EQ(joined(readCanxFile(converted).failures), "");

    std::optional<eCanxFile> file;
    const auto read = [&](eMutator& mutator) {
        // Parsed from memory, with no file behind the name. The result is kept outside the lambda
        // because the use step and the failure text both read it.
        file = readCanxText(mutator.mutateXml(sample), "in.canx");
        return file->failures.empty();
    };
    const auto use = [&](eMutator& mutator) {
        // As the import dialog offers the inputs, and makes frames of the checked ones.
        eCanxImport import{*file};
        // About three of four inputs are checked, so that frames are made from partial selections
        // too.
        for (size_t input = 0; input < import.inputs().size(); ++input)
        {
            import.setChecked(input, !mutator.oneIn(4));
            import.channel(import.inputs()[input]);
        }
        import.mobName();
        // A file may hold no inputs, or chance may have unchecked them all; then there is nothing
        // to make frames of.
        if (!import.hasSelection())
            return;
        std::vector<wxString> skipped;
        // Half the time the file's own first identifier, otherwise one from 0 to 0x7FF, the range
        // of 11-bit identifiers.
        const uint32_t base = mutator.oneIn(2) ? import.firstCanId() : static_cast<uint32_t>(mutator.below(0x800));
        import.frames(base, static_cast<uint8_t>(mutator.below(2)), skipped);
    };
    feedBadInput(prompter, {1000, read, [] { return std::string{}; }, use,
                            [&] { return file ? joined(file->failures) : std::string{}; }});
}

TEST_F(BadCanFileInput, UnitMap)
{
    std::optional<eUnitMap> map;
    const wxString input = tempPath("in.unitmap");
    const auto read = [&](eMutator& mutator) {
        // The map is loaded from disk, so each damaged text goes to the same path before the load.
        writeInput(input, mutator.mutateXml(unitMapSample));
        // A new map each time: the check for leftover rules below would otherwise also see those
        // of an earlier input.
        map.emplace();
        const bool read = map->load(input);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns a
        // bool. An accepted map may be without rules.
        EXPECT_TRUE(read || map->rules().empty()) << "a refused map kept rules";
        return read;
    };
    // The degree sign's bytes stand in a literal of their own, as a C right after \xB0 would be
    // read as one more hex digit.
    const auto use = [&](eMutator&) {
        // As the converter asks for units, and the rules dialog saves them.
        for (const char* unit : {"rpm", "RPM", "unit10", "F", "f",
                                 "\xC2\xB0"
                                 "C",
                                 ""})
        {
            eUnitMapResult result;
            map->convertUnit(wxString::FromUTF8(unit), result);
        }
        map->unconvertedUnitsReport();
        const wxString saved = tempPath("saved.unitmap");
        // A failed ASSERT leaves only this lambda, not the test.
        ASSERT_TRUE(map->save(saved)) << map->failure;
        eUnitMap again;
        ASSERT_TRUE(again.load(saved)) << again.failure;
        // Saving and loading again must keep the rules, their order and their case flags, even
        // where the damage has changed their names or numbers.
        EXPECT_EQ(rulesOf(again), rulesOf(*map));
    };
    // The map is empty until the first read, hence the test before its failure text is taken.
    feedBadInput(prompter, {1000, read, [] { return std::string{}; }, use,
                            [&] { return map ? map->failure.utf8_string() : std::string{}; }});
}
}

// Damaged projects, of this version and of older ones, and damaged descriptions.
#include "Common/Paths.h"
#include "Driver.h"
#include "Model/Description/ProjectStructure.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/Upload.h"
#include "Model/Project/ProjectFile.h"
#include "Model/Project/ProjectFormat.h"
#include "Model/Upgrade/ProjectUpgrader.h"
#include "ModelUse.h"
#include "Samples.h"
#include "Support/ModelTest.h"

#include <sys/resource.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/zipstrm.h>
#include <wx/zstream.h>

namespace
{
// The entry gets a fixed date, so the same project always packs to the same bytes.
eBytes archiveOf(eByteSpan project)
{
    wxMemoryOutputStream memory;
    wxZipOutputStream archive{memory, wxZ_BEST_SPEED};
    archive.PutNextEntry(projectEntryName, wxDateTime{1, wxDateTime::Jan, 2026});
    archive.Write(project.data(), project.size());
    // Close() writes the zip's directory of entries, so the length may be taken only after it.
    archive.Close();
    eBytes bytes(memory.GetLength());
    memory.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

class BadModelInput : public eTest
{
protected:
    // Changes only the first match. If there is none, the assertion leaves this helper alone: the
    // calling test goes on with the text unchanged.
    static void replaceOnce(std::string& text, std::string_view from, std::string_view to)
    {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }

    // Each input is one of the samples, damaged, packed and loaded. What was loaded is then used
    // as the program would use it.
    void feedProjects(int usualCount, const std::vector<std::string>& samples)
    {
        const auto read = [&](eMutator& mutator) {
            const std::string& sample = mutator.pick(samples);
            // Most of the damage is done to the XML before it is packed, so that the zip still
            // opens and the damage reaches the code behind it. About one input in ten has the
            // bytes of the finished zip damaged instead.
            const eBytes file = mutator.oneIn(10) ? mutator.mutateBytes(archiveOf(asBytes(sample)))
                                                  : archiveOf(mutator.mutateXml(sample));
            return loadProject(writeInput(tempPath("in.vellix"), file));
        };
        const auto use = [&](eMutator& mutator) {
            useConfiguration();
            if (mutator.oneIn(8))
                expectSameAfterSavingAndReopening();
        };
        feedBadInput(prompter, {usualCount, read, configurationState, use});
    }

    // The saved text is written as it is, without a zip around it, so this also needs loadProject
    // to take plain XML. It compares the texts of two saves, so a value that loads but is written
    // back differently shows up here.
    void expectSameAfterSavingAndReopening()
    {
        const std::string saved = currentProjectXml();
        ASSERT_TRUE(loadProject(writeInput(tempPath("saved.vellix"), asBytes(saved))));
        EXPECT_EQ(currentProjectXml(), saved);
    }

    eModelObjects modelObjects;
};

TEST_F(BadModelInput, Project)
{
    // The order counts: the sample elements refer to channels such as engine/rpm, and the sample
    // is then written from the image that holds both.
    eDescriptionTexts::small().load(*this);
    addSampleElements();

    // Most channels are left out, or nearly every change would hit one.
    std::string sample = currentProjectXml();
    // Of the channels found, the first three go and the fourth stays, and so on: eight leave the
    // fourth and the eighth. The erased range ends with the next '>', which takes a self-closing
    // element whole.
    for (size_t at = 0, count = 0; (at = sample.find("<channel ", at + 1)) != sample.npos;)
        if (++count % 4 != 0)
            sample.erase(at, sample.find('>', at) + 1 - at);
    feedProjects(30, {sample});
}

// There is one sample for each upgrade step, so damage is met at every age of project that the
// upgrader knows.
TEST_F(BadModelInput, OldProject)
{
    eDescriptionTexts::small().load(*this);
    std::vector<std::string> samples;
    for (size_t step = 0; step < eProjectUpgrader::steps().size(); ++step)
        samples.push_back(oldProjectXml(step));
    feedProjects(20, samples);
}

// Ten million elements once took gigabytes and minutes, and rounding up the largest size overflowed.
TEST_F(BadModelInput, NumbersOfTheDescriptionAreCutToWhatFits)
{
    eDescriptionTexts texts = eDescriptionTexts::small();
    replaceOnce(texts.project, R"(type="s32a2"/>)", R"(type="s32a2" count="10101010"/>)");
    texts.load(*this);
    EXPECT_THAT(prompter.messages, testing::Contains("'count'=10101010 is out of range."));
    size_t longest = 0;
    for (const auto& structure : theMemoryMap->structures)
        longest = std::max<size_t>(longest, std::ranges::count(structure->fields, "const1", &eMapItem::fullId));
    // Each element of the array is a field of its own under the same full id, so counting the
    // fields named const1 gives the count after the cut: as many four-byte elements as fit below
    // maxVariableEnd.
    EXPECT_EQ(longest, size_t{imageLayout::maxVariableEnd / 4});

    // An element that is a structure brings its tables and channels along: 22 million of them took a gigabyte.
    texts = eDescriptionTexts::small("dbw");
    replaceOnce(texts.project, R"(type="eDbwThrottle" count="2")", R"(type="eDbwThrottle" count="22222222")");
    prompter.messages.clear();
    // ru_maxrss is the highest use so far and never falls, in kilobytes on Linux. The difference
    // below is therefore what this load adds to the earlier peak, and it must stay under 256 MB.
    const auto peakKilobytes = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };
    const long peak = peakKilobytes();
    EXPECT_THROW(texts.load(*this), eQuit);
    EXPECT_LT(peakKilobytes() - peak, 256 * 1024);
    EXPECT_THAT(prompter.messages, testing::Contains("'count'=22222222 is out of range."));
    EXPECT_THAT(prompter.messages, testing::Contains(testing::StartsWith("Variable Buffer overflow")));

    // A unit cannot keep that much state for an element.
    texts = eDescriptionTexts::small();
    // Rounded up to a multiple of 4, 2147483647 becomes 2147483648, one more than a signed 32-bit
    // integer holds.
    replaceOnce(texts.project, R"(stateSize="16" stateAlign="4")", R"(stateSize="2147483647" stateAlign="4")");
    EXPECT_THROW(texts.load(*this), eQuit);
}

TEST_F(BadModelInput, AScopeNamesAHelpFileInTheHelpFolder)
{
    eDescriptionTexts texts = eDescriptionTexts::small();
    replaceOnce(texts.project, R"(<scope id="ecu")", R"(<scope id="../../ecu")");
    texts.load(*this);

    // GetPath() gives the folder without a separator at its end, the same form as for the help
    // files below, so the two can be compared as text.
    const wxString folder = wxFileName::DirName(resourcePath("Help/Content")).GetPath();
    // Without any scope the loop below would check nothing and pass.
    ASSERT_FALSE(theProjectStructure->root.children.empty());
    for (const auto& scope : theProjectStructure->root.children)
        EXPECT_EQ(wxFileName{scope->helpFile}.GetPath(), folder);
}

// A description that is refused ends the program, so there is nothing to keep.
TEST_F(BadModelInput, Description)
{
    const eDescriptionTexts samples[] = {eDescriptionTexts::small(), eDescriptionTexts::small("switches"),
                                         eDescriptionTexts::small("dbw")};
    const auto read = [&](eMutator& mutator) {
        // This is a copy, so the damage does not pile up in the samples from one input to the
        // next.
        eDescriptionTexts texts = mutator.pick(samples);
        std::string& text = mutator.oneIn(4) ? texts.log : texts.project;
        const eBytes damaged = mutator.mutateXml(text);
        text.assign(damaged.begin(), damaged.end());
        texts.load(*this);
        // A refusal leaves load() as an exception, so whatever gets here was accepted.
        return true;
    };
    const auto use = [&](eMutator& mutator) {
        useConfiguration();
        if (!mutator.oneIn(4))
            return;
        currentProjectXml();
        const eRecordingLink link;
        sendAllDataToQARNO();
    };
    feedBadInput(prompter, {10, read, [] { return ""; }, use});
}
}

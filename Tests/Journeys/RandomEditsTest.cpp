// The device holds what the screen shows: random edits, on a sound bus and on a faulty one.
// VELLIX_EDITS gives the number of edits and VELLIX_SEED the seed.
#include "Common/Bytes.h"
#include "Common/Numbers.h"
#include "Model/Description/ProjectStructure.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/ChannelReference.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Image/Upload.h"
#include "Model/Log/LogRequestBlock.h"
#include "Model/Log/LogStore.h"
#include "Model/Project/ProjectFile.h"
#include "Model/Tables/TableBlocks.h"
#include "Protocol/LinkFrames.h"
#include "RandomTuner.h"
#include "Simulator/LogEncoder.h"
#include "Support/ConnectedTest.h"
#include "Support/ReportRecorder.h"
#include "UI/Tables/FuelTrims.h"

using testing::AllOf;
using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;
using testing::Ge;
using testing::IsEmpty;
using testing::Le;
using testing::SizeIs;

namespace
{
constexpr int stepsBetweenReopenings = 50;
constexpr int stepsBetweenLogChecks = 10;
constexpr int stepsBetweenFaults = 3;
constexpr int faultsBetweenOutages = 15;

int numberFromEnvironment(const char* name, int standard)
{
    const char* text = getenv(name);
    return text ? parseInt(text, standard) : standard;
}

// All that the user has configured, as it is now.
class eConfiguration
{
public:
    AssertionResult isOnScreen() const
    {
        const eConfiguration now;
        for (const eMapVariable& variable : theMemoryMap->variables)
        {
            const auto bytesIn = [&](const eBytes& variables) {
                return eByteSpan{variables}.subspan(variable.offset, variable.getStorageSize());
            };
            if (const auto result = compare(bytesIn(m_variables), bytesIn(now.m_variables)); !result)
                return AssertionFailure() << "the variable " << variable.id.utf8_string() << result.message();
        }
        for (size_t id = 0; id < maxChannels; ++id)
        {
            if (m_rates[id] != now.m_rates[id])
                return AssertionFailure() << "the log rates of channel " << id << " differ";
        }
        for (const eUberRegionInfo& region : theUberBuffer->regions())
        {
            if (const auto result = compare(uberRegionBytes(m_uberBuffer, region.index),
                                            uberRegionBytes(now.m_uberBuffer, region.index));
                !result && region.index != N_NameBufferHeader)
                return AssertionFailure() << "the region " << region.name.utf8_string() << result.message();
        }
        return compare(m_uberBuffer, now.m_uberBuffer);
    }

    // This state as undo or redo brings it back. A setting that kept the user's choice names a channel as the state
    // has it: as deleted when the state lacks it, and with its sign (which the device's form of a reference tells).
    eConfiguration broughtBack() const
    {
        eConfiguration state = *this;
        forEachSetting([&](const eMapItem& item, int at) {
            if (item.storage != eStorageType::channel)
                return;
            const uint32_t reference = decodeChannelRef(loadU16(&state.m_variables[at]));
            const uint16_t id = channelRef::id(reference);
            if (channelRef::isConstant(reference) || theUberBuffer->unifiedClassOf(id) == nameKind::plain)
                return;
            const bool exists = theUberBuffer->isUnifiedChannelDefined(id);
            storeU16(&state.m_variables[at], encodeChannelRef(exists ? reference : channelRef::deleted));
        });
        return state;
    }

    // A change that makes no undo step is kept through undo and redo: every state takes the variable bytes it changed.
    // A setting is taken whole: the device's form of a channel reference can change in one byte and mean another
    // channel then with the other byte of an earlier state.
    void takeVariables(const eConfiguration& before, const eConfiguration& after)
    {
        for (size_t at = 0; at < m_variables.size(); ++at)
            if (before.m_variables[at] != after.m_variables[at])
                m_variables[at] = after.m_variables[at];
        forEachSetting([&](const eMapItem& item, int at) {
            const auto bytesOf = [&](const eConfiguration& state) {
                return eByteSpan{state.m_variables}.subspan(at, item.getStorageSize());
            };
            if (!std::ranges::equal(bytesOf(before), bytesOf(after)))
                std::ranges::copy(bytesOf(after), m_variables.begin() + at);
        });
    }

private:
    // Each variable, and each field of one that is a structure, with its offset.
    static void forEachSetting(const std::function<void(const eMapItem&, int offset)>& visit)
    {
        const std::function<void(const eMapItem&, int)> walk = [&](const eMapItem& item, int base) {
            const int at = base + item.offset;
            if (!item.isStruct())
                return visit(item, at);
            for (const eStructDef* level = item.getStruct(); level; level = level->getBase())
            {
                for (const eMapItem& field : level->fields)
                    walk(field, at);
            }
        };
        for (const eMapVariable& variable : theMemoryMap->variables)
            walk(variable, 0);
    }

    static AssertionResult compare(eByteSpan expected, eByteSpan actual)
    {
        const auto [a, b] = std::ranges::mismatch(expected, actual);
        if (a == expected.end() && b == actual.end())
            return AssertionSuccess();
        const auto excerpt = [](auto from, auto end) {
            return testing::PrintToString(std::vector<int>(from, from + std::min<ptrdiff_t>(end - from, 8)));
        };
        return AssertionFailure() << " differs at byte " << a - expected.begin() << ": " << excerpt(b, actual.end())
                                  << " of " << actual.size() << ", not " << excerpt(a, expected.end()) << " of "
                                  << expected.size();
    }

    eBytes m_variables{theMemoryMap->workingImage.data(),
                       theMemoryMap->workingImage.data() + theMemoryMap->variableEnd};
    eBytes m_uberBuffer{theUberBuffer->image().begin(), theUberBuffer->image().end()};
    decltype(eLogRequestBlock::channelFrequencies) m_rates = workingLogSettings().channelFrequencies;
};

// What the next connection will ask of it, and that the rates on the screen are the ones in the device's request.
AssertionResult isImageSound()
{
    if (wxString error; !theUberBuffer->validateImage(theMemoryMap->workingImage.uberBuffer(), &error))
        return AssertionFailure() << error.utf8_string();

    const auto tablePlaces = [] {
        std::vector<std::pair<int, int>> places;
        for (const eMapTable& table : theMemoryMap->tables)
            places.emplace_back(table.blockOffset, table.blockLength);
        return places;
    };
    const auto places = tablePlaces();
    if (const wxString faults = unpackTables(); !faults.empty() || places != tablePlaces())
        return AssertionFailure() << "the tables are not where the client takes them to be\n" << faults.utf8_string();

    // A project file tells channels by their names.
    std::set<wxString> names;
    for (const eUberNameEntry& entry : theUberBuffer->unifiedNames())
    {
        if (!names.insert(entry.name.Lower()).second)
            return AssertionFailure() << "two channels are named " << entry.name.utf8_string();
    }

    eLogRequestBlock wanted = workingLogSettings();
    if (!prepareLogRequestsToQARNO(wanted))
        return AssertionFailure() << describeExceededLogLimit(wanted.usage).utf8_string();
    if (wanted.request != workingLogSettings().request ||
        !std::ranges::equal(wanted.request.header, theUberBuffer->regionBytes(L_RequestHeader)) ||
        !std::ranges::equal(wanted.request.profile(0), theUberBuffer->regionBytes(L_ProfileOne)) ||
        !std::ranges::equal(wanted.request.profile(1), theUberBuffer->regionBytes(L_ProfileTwo)))
        return AssertionFailure() << "the log request is not that of the rates on the screen";
    return AssertionSuccess();
}

class RandomEdits : public eConnectedTest
{
protected:
    void run(int standardCount)
    {
        const int count = numberFromEnvironment("VELLIX_EDITS", standardCount);
        for (int step = 1; step <= count && !HasFailure(); ++step)
        {
            SCOPED_TRACE(testing::Message() << "VELLIX_SEED=" << seed << ", step " << step);
            prompter.messages.clear();
            if (dice.oneIn(stepsBetweenFaults))
                disturbBus(dice.oneIn(faultsBetweenOutages));
            ASSERT_NO_FATAL_FAILURE(editAndCheck());
            if (step % stepsBetweenLogChecks == 0)
                expectLiveLog();
            if (!HasFailure() && (dice.oneIn(stepsBetweenReopenings) || step == count))
                saveAndReopen();
            ++tally["edits"];
        }
        for (const auto& [what, number] : tally)
            std::cout << what << ": " << number << '\n';
        for (const auto& [what, number] : tuner.outcomes)
            std::cout << what << ": " << number << '\n';
    }

    bool isBusFaulty = false;

private:
    void editAndCheck()
    {
        const eConfiguration before;
        const int position = theUndoHistory->position();
        const bool wasNewest = !theUndoHistory->canRedo();
        const eRandomEdit edit = tuner.edit();
        SCOPED_TRACE(edit.name + ", after which the user saw " + testing::PrintToString(prompter.messages));
        ++tally["step: " + edit.name];
        countRefusals();

        const int now = theUndoHistory->position();
        if (edit.role == eUndoRole::unrecorded)
        {
            const eConfiguration after;
            for (auto& [_, state] : history)
                state.takeVariables(before, after);
        }
        else if (now == position)
            ASSERT_TRUE(before.isOnScreen());
        else if (edit.role == eUndoRole::recorded)
        {
            history.erase(history.upper_bound(position), history.end());
            history[position] = before;
        }
        else
        {
            if (wasNewest)
                history[position] = before;
            ASSERT_TRUE(history.contains(now) ? history[now].broughtBack().isOnScreen() : AssertionSuccess());
        }
        ASSERT_TRUE(isImageSound());
        expectDeviceHoldsImage();
    }

    void expectDeviceHoldsImage()
    {
        bus()->clearFaults();
        theCommManager->tick();
        ASSERT_TRUE(theCommManager->isConnected() || isOutage) << "the device refused a write, or no retry helped";
        isOutage = false;
        if (!theCommManager->isConnected())
            reconnect();
        ASSERT_TRUE(deviceHoldsImage());
    }

    void countRefusals()
    {
        for (const std::string& message : prompter.messages)
        {
            for (const char* limit : {"free table memory", "free memory", "per log frame", "Too many",
                                      "Nothing has been imported", "holds at most", "was left out"})
                if (message.find(limit) != std::string::npos)
                    ++tally[std::string{"refusals for \""} + limit + '"'];
        }
    }

    // One to three mishaps, each to one of the next few frames of one kind; or the line goes dead at such a frame.
    void disturbBus(bool outage)
    {
        if (!isBusFaulty)
            return;
        using enum eFrameFault::eKind;
        static constexpr uint32_t ids[] = {canId::request, canId::requestRest, canId::requestRest, canId::reply,
                                           canId::reply,   canId::replyRest,   canId::log};
        static constexpr eFrameFault::eKind kinds[] = {Drop, Duplicate, Corrupt, Delay};
        static constexpr int delaysMs[] = {5, 80, 600}; // Below the time-outs, above a poll's, above a request's.

        isOutage = outage;
        for (int count = isOutage ? 1 : dice.between(1, 3); count > 0; --count)
        {
            const auto matches = [this, id = dice.among(ids),
                                  spared = dice.below(4) * dice.below(2)](const eCanFrame& frame) mutable {
                // Polls come by the clock, and would make the run differ from one time to the next.
                const bool hit = frame.id == id && frame.dlc == eCanFrame::maxLength && --spared < 0;
                framesHit += hit;
                return hit;
            };
            bus()->addFault(isOutage ? eFrameFault{dice.oneIn(2) ? Drop : Corrupt, matches, INT_MAX}
                                     : eFrameFault{dice.among(kinds), matches, 1, dice.among(delaysMs)});
        }
    }

    // The status bar says that the device is gone. When it is back the user is asked, if it holds anything else.
    void reconnect()
    {
        EXPECT_EQ(theCommManager->getStatus(eStatusField::Connection).level, eStatusLevel::Bad);
        ++tally["connections lost"];

        const eConfiguration edited;
        const bool differs = !deviceHoldsImage() && !theMemoryMap->isSameAsReference();
        const bool keepsOurs = !dice.oneIn(4);
        prompter.messages.clear();
        prompter.choices = {keepsOurs};
        prompter.answers = {wxYES};
        disturbBus(false);
        ASSERT_TRUE(connectClient());
        bus()->clearFaults();
        theProjectStructure->evaluateControlRules();

        // A device whose upload was cut off is asked about even if all its bytes had arrived.
        EXPECT_THAT(prompter.messages, SizeIs(AllOf(Ge(differs), Le(1))));
        tally["differences put to the user"] += differs;
        EXPECT_TRUE(differs && keepsOurs ? edited.isOnScreen() : AssertionSuccess());
        EXPECT_TRUE(isImageSound());
        if (theUndoHistory->count() == 0)
            history.clear();
    }

    void expectLiveLog()
    {
        const int end = theLogStore->endTick();
        simulator->advanceClock(2 * logFrameMs);
        EXPECT_TRUE(tickUntil([end] { return theLogStore->endTick() > end; }))
            << "the client cannot read the device's log frames";
    }

    // As File > Open does it.
    void saveAndReopen()
    {
        SCOPED_TRACE("save and reopen");
        const eConfiguration saved;
        const eReportRecorder reports;
        const wxString path = tempPath("random.vellix");
        prompter.messages.clear();
        ASSERT_TRUE(saveProject(path) && loadProject(path));
        EXPECT_EQ(reports.details(), "");
        EXPECT_THAT(prompter.messages, IsEmpty());
        EXPECT_TRUE(saved.isOnScreen());

        theUndoHistory->clear();
        history.clear();
        theProjectStructure->evaluateControlRules();
        disturbBus(dice.oneIn(4));
        EXPECT_TRUE(sendAllDataToQARNO() || isOutage);
        expectDeviceHoldsImage();
        ++tally["reopenings"];
    }

    const unsigned seed = numberFromEnvironment("VELLIX_SEED", 1);
    eSingleOwner<eFuelTrims> fuelTrims{theFuelTrims};
    eRandomTuner tuner{seed, prompter, tempPath("can")};
    eDice dice{~seed};
    std::map<int, eConfiguration> history; // What undo and redo must bring back, by their position.
    bool isOutage = false;
    std::map<std::string, int> tally;
    int& framesHit = tally["frames disturbed"]; // Counted on the simulator's thread, while there are faults.
};

TEST_F(RandomEdits, OnASoundBus)
{
    run(400);
}

TEST_F(RandomEdits, OnAFaultyBus)
{
    isBusFaulty = true;
    run(150);
}
}

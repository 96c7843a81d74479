// A user who edits at random, through the operations that the panes call. Now and then it sets out to fill the table
// memory, the uberBuffer, the channel pools or the log frame, and then goes on editing at that limit.
#pragma once

#include "Model/Elements/ProgramOperation.h"
#include "Model/Elements/ProjectTree.h"
#include "Model/Tables/MapTable.h"
#include "Support/ScriptedPrompter.h"

#include <map>
#include <optional>
#include <random>
#include <set>

class eAdapter;
class eReceiveFrameModel;
class eTableEditor;
struct eBinsRecipe;
struct ePProperty;
struct eReceiveChannelSettings;

// The same numbers with every standard library, which its distributions do not promise.
class eDice
{
public:
    explicit eDice(unsigned seed) : m_engine{seed} {}

    int below(size_t count) { return static_cast<int>(m_engine() % count); }
    int between(int64_t low, int64_t high) { return static_cast<int>(low + m_engine() % (high - low + 1)); }
    bool oneIn(int count) { return below(count) == 0; }

    template <class List>
    auto& among(List& list)
    {
        return list[below(std::size(list))];
    }

    // A copy of the element, from a list that is gone after the call.
    template <class List>
    requires(!std::is_lvalue_reference_v<List>) auto among(List&& list) { return list[below(std::size(list))]; }

private:
    std::mt19937 m_engine;
};

enum class eUndoRole
{
    recorded,   // Makes an undo step, or changes nothing.
    unrecorded, // Settings make none, and keep their values through undo and redo.
    travels,    // Undo and redo themselves.
};

struct eRandomEdit
{
    std::string name;
    eUndoRole role;
};

class eRandomTuner
{
public:
    // Stands in for the element dialogs from now on. The CAN files that it imports are written into `folder`.
    eRandomTuner(unsigned seed, eScriptedPrompter& prompter, const wxString& folder);

    eRandomEdit edit();

    // What came of the steps, for the report at the end.
    std::map<std::string, int> outcomes;

private:
    using eStep = void (eRandomTuner::*)();
    using eFill = bool (eRandomTuner::*)(int size);

    void changeSetting();
    void changeCells();
    void changeBin();
    void insertOrDeleteLine();
    void swapAxes();
    void runBinsWizard();
    void transferTrims();
    void addBlock();
    void addFrameOrGroup();
    void editElement();
    void duplicateElement();
    void moveElement();
    void regroupElements();
    void deleteElements();
    void setChannelRate();
    void setGroupRate();
    void addCanFrame();
    void editCanFrame();
    void moveOrDeleteCanFrame();
    void importCanxFile();
    void importDbcFile();
    void undo();
    void redo();

    // Each tries for more of what is limited, and is false when refused. Size 0 asks for the least.
    bool growTable(int size);
    bool growProgram(int size);
    bool growChannelPools(int size);
    bool growLogFrame(int size);
    eRandomEdit continueFilling();

    bool fillInNumber(eElementEdit& edit);
    bool fillInLogical(eElementEdit& edit);
    bool fillInTable(eElementEdit& edit);
    bool fillInReceiveFrame(eElementEdit& edit);
    bool fillInTransmitFrame(eElementEdit& edit);
    void changeReceiveFrame(eReceiveFrameModel& frame);
    eReceiveChannelSettings anyChannelSettings(const wxString& name);

    void editTable(const std::function<void(eTableEditor&)>& operation);
    eBinsRecipe anyBins(int count);
    int32_t anyValueOf(const ePProperty& setting);
    uint32_t anyChannel();
    uint32_t anyOperand();
    eProgramOperations anyOperations(uint8_t firstOpcode, uint8_t lastOpcode);
    eElementSelection anyElements(int most);
    eAxis anyAxis() { return m_dice.oneIn(2) ? eAxis::x : eAxis::y; }
    wxString newName();
    wxString nameFor(const eElementEdit& edit);
    uint32_t anyCanId();
    eAdapter& anyFrameKind();
    // A name of a frame or channel in a CAN file.
    wxString fileName();
    wxString canFilePath(const wxString& extension);
    std::optional<wxString> earlierFile(const wxString& extension);

    eDice m_dice;
    eScriptedPrompter& m_prompter;
    std::vector<uint32_t> m_firmwareChannels;
    std::set<wxString> m_usedAwkwardNames;
    int m_names = 0;
    wxString m_folder;
    std::map<wxString, std::vector<wxString>> m_canFiles; // The latest of each extension.
    int m_files = 0;
    bool m_undoesImport = false;
    eFill m_fill = nullptr;
    int m_fillSize = 0;
};

#pragma once

#include "Model/Elements/Adapter.h"

// The rows of the project tree, and the commands that work on a selection of them.

struct eElementRef
{
    int kind = -1;
    int index = -1;

    bool isGroup() const;
    // False for no element, and for one that has gone.
    bool exists() const;
    eAdapter& adapter() const;

    bool operator==(const eElementRef&) const = default;
};

using eElementSelection = std::vector<eElementRef>;

enum eProjectViewMode
{
    VIEW_ALL,
    VIEW_CANBUS,
    VIEW_NONE,
};

struct eProjectTreeRow
{
    eElementRef element;
    bool isMember; // Of the group whose row came last.
};

// Each group followed by its members, then the elements of no group; those in the order of the kinds.
std::vector<eProjectTreeRow> listProjectTreeRows(eProjectViewMode mode = VIEW_ALL);

// The number of the group that a row is or lies in; 0 for the top level.
uint8_t groupAt(const eElementRef& element);

// The commands make their undo steps with such payloads, send their changes, and tell whether there were any.
class eProjectTreeCommands
{
public:
    using ePayloadFactory = std::function<std::unique_ptr<eCustomUndo>()>;

    explicit eProjectTreeCommands(ePayloadFactory makePayload = [] { return nullptr; });

    static bool canGroup(const eElementSelection& selection);
    static bool canUngroup(const eElementSelection& selection);

    // Asks for the name of a new group.
    bool group(const eElementSelection& selection) const;

    // Takes elements out of their groups, and dissolves groups.
    bool ungroup(const eElementSelection& selection) const;
    bool setGroupOfSelection(const eElementSelection& selection, uint8_t group) const;

    // A group goes with its members. Each run of neighbours is one undo step. Answers with the element to select.
    std::optional<eElementRef> deleteElements(const eElementSelection& selection) const;

private:
    using eMarks = std::vector<std::vector<bool>>; // By kind and index.

    static bool confirmLostConnections(const eMarks& marks);
    std::optional<eElementRef> deleteMarkedRuns(int kind, const std::vector<bool>& marks) const;

    ePayloadFactory m_makePayload;
};

// The settings and table axes that use a marked channel.
std::vector<wxString> collectConnections(const std::vector<bool>& channelMarks);
wxString lostConnectionsText(const std::vector<wxString>& connections);

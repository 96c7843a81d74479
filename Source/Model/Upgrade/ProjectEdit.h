// One row of an upgrade step: an edit of the project document, a condition, or a table of further rows.
// Rows run in order, and a row whose node is missing does nothing, so one table serves every older project.
// Paths are those of ProjectXml.h, from the "scopes" element.
#pragma once

#include "Model/Project/ProjectXml.h"

#include <span>
#include <string_view>

using ePath = std::string_view;
using eIntConverter = void (*)(int&);

enum class eEditKind
{
    include,
    onlyWith,
    onlyIfValue,
    onlyUnlessValue,

    addScope,
    addStructure,
    addValue,
    addArray,
    addItem,

    move,
    moveQuietly,
    moveTableAndChannel,
    moveNumbered,
    copy,
    rename,
    setId,
    redirect,
    remove,

    setValue,
    scaleValue,
    rewriteValue,
    scaleCells,
    scaleAxes,
    flipAxes,
    retargetXAxis,

    editNode,
    call
};

// What one round of a repeated row puts in place of "@" and "%".
struct eEditNames
{
    constexpr eEditNames(const char* before = "", const char* after = "") : name(before), newName(after) {}

    std::string_view name;
    std::string_view newName;
};

struct eProjectEdit
{
    eEditKind kind;
    ePath path = {};
    std::string_view argument = {}; // A new path, an id, a value or an old channel.
    std::string_view detail = {};   // A type, an element name or a new channel.
    int number = 0;
    eChannelNodes channels = eChannelNodes::included;
    eIntConverter converter = nullptr;
    void (*nodeEditor)(wxXmlNode* node) = nullptr;
    void (*function)(eProjectConversion& conversion, wxXmlNode* scopes) = nullptr;
    const eProjectEdit* rows = nullptr;
    size_t rowCount = 0;
    std::span<const eEditNames> repeatNames = {};
    int repeatCount = 0;
    bool isRunTwice = false;
};

using eEditTable = std::span<const eProjectEdit>;

// The words that the tables are written in.
namespace edits
{

constexpr eProjectEdit include(eEditTable table)
{
    return {.kind = eEditKind::include, .rows = table.data(), .rowCount = table.size()};
}

// Repeats a row or a table with "@" and "%" standing for each entry of `names`.
constexpr eProjectEdit forEach(std::span<const eEditNames> names, eProjectEdit edit)
{
    edit.repeatNames = names;
    return edit;
}

constexpr eProjectEdit forEach(std::span<const eEditNames> names, eEditTable table)
{
    return forEach(names, include(table));
}

// Repeats a row or a table with "$" standing for 1 to `count`.
constexpr eProjectEdit forNumbers(int count, eProjectEdit edit)
{
    edit.repeatCount = count;
    return edit;
}

constexpr eProjectEdit forNumbers(int count, eEditTable table)
{
    return forNumbers(count, include(table));
}

// For an id that a table shares with its channel: the second run finds the one that the first left.
constexpr eProjectEdit twice(eProjectEdit edit)
{
    edit.isRunTwice = true;
    return edit;
}

// Conditions: when the node is missing or its value is not as asked, the rest of the table is skipped.

constexpr eProjectEdit onlyWith(ePath path)
{
    return {eEditKind::onlyWith, path};
}

constexpr eProjectEdit onlyIfValue(ePath path, std::string_view value)
{
    return {eEditKind::onlyIfValue, path, value};
}

constexpr eProjectEdit onlyUnlessValue(ePath path, std::string_view value)
{
    return {eEditKind::onlyUnlessValue, path, value};
}

// New nodes, each the last child of its parent.

constexpr eProjectEdit newScope(ePath path)
{
    return {eEditKind::addScope, path};
}

constexpr eProjectEdit newStructure(ePath path, std::string_view type)
{
    return {eEditKind::addStructure, path, {}, type};
}

constexpr eProjectEdit newValue(ePath path, std::string_view value, std::string_view type = {})
{
    return {eEditKind::addValue, path, value, type};
}

constexpr eProjectEdit newArray(ePath path, std::string_view type)
{
    return {eEditKind::addArray, path, {}, type};
}

constexpr eProjectEdit newItem(ePath array)
{
    return {eEditKind::addItem, array};
}

// New places and ids. These take the first node of the path, a channel too, and references to it follow.

constexpr eProjectEdit moveNode(ePath path, ePath newPath)
{
    return {eEditKind::move, path, newPath};
}

constexpr eProjectEdit renameNode(ePath path, std::string_view newId)
{
    return {eEditKind::rename, path, newId};
}

// Moves the table or setting quietly, then the channel of the same id.
constexpr eProjectEdit moveTableAndChannel(ePath path, ePath newPath)
{
    return {eEditKind::moveTableAndChannel, path, newPath};
}

constexpr eProjectEdit moveChannels(int count, ePath pattern, ePath newPattern)
{
    return {eEditKind::moveNumbered, pattern, newPattern, {}, count};
}

// References follow, although no node moves.
constexpr eProjectEdit redirectChannel(ePath path, ePath newPath)
{
    return {eEditKind::redirect, path, newPath};
}

// These pass over channels, and references stay as they are.

constexpr eProjectEdit moveQuietly(ePath path, ePath newPath)
{
    return {eEditKind::moveQuietly, path, newPath};
}

constexpr eProjectEdit setId(ePath path, std::string_view newId)
{
    return {eEditKind::setId, path, newId};
}

constexpr eProjectEdit setVariableId(ePath path, std::string_view newId)
{
    return {eEditKind::setId, path, newId, "variable"};
}

constexpr eProjectEdit setTableId(ePath path, std::string_view newId)
{
    return {eEditKind::setId, path, newId, "table"};
}

constexpr eProjectEdit copyNode(ePath path, ePath newPath, eChannelNodes channels = eChannelNodes::included)
{
    return {.kind = eEditKind::copy, .path = path, .argument = newPath, .channels = channels};
}

constexpr eProjectEdit deleteNode(ePath path, eChannelNodes channels = eChannelNodes::included)
{
    return {.kind = eEditKind::remove, .path = path, .channels = channels};
}

// New values.

constexpr eProjectEdit setValue(ePath path, std::string_view value)
{
    return {eEditKind::setValue, path, value};
}

// A value that is no number stays.
constexpr eProjectEdit scaleValue(ePath path, eIntConverter converter)
{
    return {.kind = eEditKind::scaleValue, .path = path, .converter = converter};
}

constexpr eProjectEdit rewriteValue(ePath path, eIntConverter converter, int resultForNoNumber = 0)
{
    return {.kind = eEditKind::rewriteValue, .path = path, .number = resultForNoNumber, .converter = converter};
}

constexpr eProjectEdit scaleCells(ePath table, eIntConverter converter)
{
    return {.kind = eEditKind::scaleCells, .path = table, .converter = converter};
}

// Axes name their channel by its old path until all steps have run, so these rows use that path.

constexpr eProjectEdit scaleAxes(ePath channel, eIntConverter converter)
{
    return {.kind = eEditKind::scaleAxes, .path = channel, .converter = converter};
}

// For a channel that changed its sign.
constexpr eProjectEdit flipAxes(ePath channel)
{
    return {eEditKind::flipAxes, channel};
}

constexpr eProjectEdit retargetXAxis(ePath table, ePath oldChannel, ePath newChannel)
{
    return {eEditKind::retargetXAxis, table, oldChannel, newChannel};
}

// What no row can say.

constexpr eProjectEdit editNode(ePath path, void (*editor)(wxXmlNode* node))
{
    return {.kind = eEditKind::editNode, .path = path, .nodeEditor = editor};
}

constexpr eProjectEdit call(void (*function)(eProjectConversion& conversion, wxXmlNode* scopes))
{
    return {.kind = eEditKind::call, .function = function};
}

}

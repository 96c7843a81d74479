/*
 * Expands tables of project edits into single edits and carries them out on the project's XML.
 * visitTable repeats each row for its rounds, fills in the placeholders and hands the bound row to
 * a visitor. applyEdits supplies a visitor that changes the tree, while visitEdits lets a caller
 * go over the same bound rows with its own. Rows run in table order, so each sees the tree as the
 * earlier ones left it. A visitor that answers false ends the current table, which is how the
 * "only" rows guard those below them.
 */
#include "Model/Upgrade/EditInterpreter.h"

#include "Common/Numbers.h"
#include "Common/Xml.h"
#include "Model/Project/ProjectConversion.h"
#include "Model/Upgrade/TableXml.h"
#include "Model/Upgrade/UnplacedValues.h"

namespace
{

// What "@", "%" and "$" stand for in the current round; an included table inherits them from the
// row that includes it.
struct ePlaceholders
{
    eEditNames names;
    int number = 0; // 0 leaves "$" in place, for a row that numbers its paths itself.
};

// Fills in the placeholders in one pass, so text that was put in is not searched again. With name
// "a" and number 2, "@/x$" becomes "a/x2".
wxString bind(std::string_view text, const ePlaceholders& placeholders)
{
    std::string result;
    for (const char character : text)
    {
        if (character == '@')
            result += placeholders.names.name;
        else if (character == '%')
            result += placeholders.names.newName;
        else if (character == '$' && placeholders.number > 0)
            result += std::to_string(placeholders.number);
        else
            result += character;
    }
    // Converts as ASCII, so the rows and the names put into them must not hold other characters.
    return wxString::FromAscii(result.data(), result.size());
}

// Repeats by name and by number are added up, not multiplied: two names and a repeatCount of 3
// make five rounds. A named round keeps the outer number, and a numbered one the outer names.
std::vector<ePlaceholders> roundsOf(const eProjectEdit& row, const ePlaceholders& outer)
{
    std::vector<ePlaceholders> rounds;
    for (const eEditNames& names : row.repeatNames)
        rounds.push_back({names, outer.number});
    for (int number = 1; number <= row.repeatCount; ++number)
        rounds.push_back({outer.names, number});
    // isRunTwice counts only for a row without repeats. Such a row still gets at least one round,
    // with the outer placeholders unchanged.
    if (rounds.empty())
        rounds.assign(row.isRunTwice ? 2 : 1, outer);
    return rounds;
}

void visitTable(eEditTable table, const ePlaceholders& outer, const eEditVisitor& visitor)
{
    for (const eProjectEdit& row : table)
    {
        for (const ePlaceholders& round : roundsOf(row, outer))
        {
            // A false answer skips the remaining rounds and rows of this table only. The result of
            // an included table is not looked at, so a guard inside it does not stop the table
            // that includes it.
            if (row.kind == eEditKind::include)
                visitTable({row.rows, row.rowCount}, round, visitor);
            else if (!visitor({row, bind(row.path, round), bind(row.argument, round), bind(row.detail, round)}))
                return;
        }
    }
}

class eEditInterpreter
{
public:
    eEditInterpreter(eProjectConversion& conversion, wxXmlNode* scopes) : m_conversion{conversion}, m_scopes{scopes} {}

    // Answers false only for an "only" row whose condition fails. An edit that finds no node still
    // answers true, so the table goes on.
    bool run(const eBoundEdit& edit)
    {
        const auto& [row, path, argument, detail] = edit;
        switch (row.kind)
        {
        // visitTable expands these rows itself and never hands them to the visitor.
        case eEditKind::include: break;
        case eEditKind::onlyWith: return find(path) != nullptr;
        case eEditKind::onlyIfValue: return find(path) && getXmlAttr(find(path), "value") == argument;
        // Not the opposite of onlyIfValue: when the node is missing, both end the table.
        case eEditKind::onlyUnlessValue: return find(path) && getXmlAttr(find(path), "value") != argument;

        // The path of an added node is one that does not exist yet: its parent is looked up and
        // its last part becomes the id. addItem differs, as its path names the array itself.
        case eEditKind::addScope: addScope(findParent(path), lastProjectPathId(path)); break;
        case eEditKind::addStructure: addVariable(findParent(path), lastProjectPathId(path), detail); break;
        case eEditKind::addValue: addValue(edit); break;
        case eEditKind::addArray: addArrayVariable(findParent(path), lastProjectPathId(path), detail); break;
        case eEditKind::addItem: addArrayItem(find(path)); break;

        case eEditKind::move: move(edit, eMoveMode::recorded); break;
        case eEditKind::moveQuietly: move(edit, eMoveMode::quiet); break;
        case eEditKind::moveTableAndChannel:
            // Both moves use the same paths, so the second works on what the first has left there.
            move(edit, eMoveMode::quiet);
            move(edit, eMoveMode::recorded);
            break;
        case eEditKind::moveNumbered: moveNumberedChannels(m_conversion, m_scopes, path, argument, row.number); break;
        case eEditKind::copy: copyProjectNode(m_scopes, path, argument, row.channels); break;
        case eEditKind::rename: renameProjectNode(m_conversion, m_scopes, path, argument, row.channels); break;
        case eEditKind::setId: setId(edit); break;
        // Only registers the new path with the conversion; the tree is not touched.
        case eEditKind::redirect: m_conversion.addPathRename(path, argument); break;
        case eEditKind::remove: remove(path, row.channels); break;

        case eEditKind::setValue: setValue(path, argument); break;
        case eEditKind::scaleValue: convertProjectIntAttr(m_scopes, path, "value", row.converter); break;
        case eEditKind::rewriteValue:
            // When the converter cannot be applied, the row's fixed number is written instead.
            if (!convertProjectIntAttr(m_scopes, path, "value", row.converter))
                setValue(path, intToString(row.number));
            break;
        case eEditKind::scaleCells: convertTableValues(m_scopes, path, row.converter); break;
        // In the axis rows the path is the channel that a table's axis uses, not the place of a
        // node to edit.
        case eEditKind::scaleAxes: scaleAxes(path, row.converter); break;
        case eEditKind::flipAxes: flipAxes(path); break;
        case eEditKind::retargetXAxis: replaceTableXChannel(find(path), argument, detail); break;

        case eEditKind::editNode:
            if (wxXmlNode* node = find(path))
                row.nodeEditor(node);
            break;
        // Called whatever the tree holds, unlike a node editor, so the function has to look up its
        // own nodes.
        case eEditKind::call: row.function(m_conversion, m_scopes); break;
        }
        return true;
    }

private:
    wxXmlNode* find(const wxString& path) const { return findProjectNode(path, m_scopes); }
    wxXmlNode* findParent(const wxString& path) const { return find(parentProjectPath(path)); }

    void addValue(const eBoundEdit& edit)
    {
        // Without a detail, the variable is added with no type of its own.
        if (edit.detail.empty())
            addValueVariable(findParent(edit.path), lastProjectPathId(edit.path), edit.argument);
        else
            addTypedValueVariable(findParent(edit.path), lastProjectPathId(edit.path), edit.detail, edit.argument);
    }

    void move(const eBoundEdit& edit, eMoveMode mode)
    {
        moveProjectNode(m_conversion, m_scopes, edit.path, edit.argument, mode);
    }

    // A row that names a kind of element renames every such element of the id; any other, the first node of the path.
    void setId(const eBoundEdit& edit)
    {
        if (edit.detail.empty())
        {
            setProjectNodeId(edit.path, m_scopes, eChannelNodes::skipped, edit.argument);
            return;
        }
        for (wxXmlNode* node : xmlChildren(findParent(edit.path), edit.detail))
        {
            if (getXmlAttr(node, "id") == lastProjectPathId(edit.path))
                setXmlAttr(node, "id", edit.argument);
        }
    }

    // What a step removes is lost to the user, unless an earlier row has moved it out.
    void remove(const wxString& path, eChannelNodes channels)
    {
        // A node that is already gone is passed over without a note.
        if (wxXmlNode* node = findProjectNode(path, m_scopes, channels))
            dropProjectNode(m_conversion, node, path);
    }

    void setValue(const wxString& path, const wxString& value)
    {
        if (wxXmlNode* node = find(path))
            setXmlAttr(node, "value", value);
    }

    void scaleAxes(const wxString& channel, eIntConverter converter)
    {
        forEachTableWithAxisChannel(m_scopes, channel,
                                    [&](wxXmlNode* table) { convertTableAxis(table, channel, converter); });
    }

    void flipAxes(const wxString& channel)
    {
        forEachTableWithAxisChannel(m_scopes, channel, [&](wxXmlNode* table) { flipTableAxis(table, channel); });
    }

    eProjectConversion& m_conversion;
    wxXmlNode* m_scopes;
};

}

void visitEdits(eEditTable table, const eEditVisitor& visitor)
{
    visitTable(table, {}, visitor);
}

void applyEdits(eEditTable table, eProjectConversion& conversion, wxXmlNode* scopes)
{
    eEditInterpreter interpreter{conversion, scopes};
    // The answer must be handed back, or the "only" rows would no longer stop anything.
    visitEdits(table, [&](const eBoundEdit& edit) { return interpreter.run(edit); });
}

void dropProjectNode(eProjectConversion& conversion, wxXmlNode* node, const wxString& path)
{
    // Writes one note for each stored value below the node, so dropping a structure of three
    // settings gives three notes. This has to come before the deletion, as the notes are read from
    // the node; the caller must not use it afterwards.
    forEachStoredValue(*node, path, [&](const wxXmlNode& value, const wxString& valuePath) {
        const char* format = value.GetName() == "table" ? "Table '%s' no longer exists. Dropped."
                                                        : "Setting '%s' no longer exists. Dropped.";
        conversion.addNote(wxString::Format(format, oldPathOfValue(value, valuePath)));
    });
    deleteXmlNode(node);
}

// The list of an import dialog without its window: one input a channel or signal with a check box, shown grouped by
// frame or as one row a name, filtered by words, with the ticks kept per input. The CANX and the DBC import dialogs
// both show it.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <wx/string.h>

constexpr size_t importTreeColumns = 4;

struct eImportTreeInput
{
    int group = 0;       // Inputs of one frame follow each other with the same group.
    wxString groupLabel; // The first input of a group's gives the group's; the others may leave it empty.
    // The key of the flat list: inputs of names that compare equal share one row. Empty: the text of column 0.
    wxString name;
    // Of the columns, from the first; empty when the tree's text source gives them.
    std::vector<wxString> texts;
    std::array<bool, importTreeColumns> warnings{};
    std::vector<wxString> searched; // What the filter's words are looked for in, in any letter case; read by setInputs.
    bool checked = false;
};

enum class eCheckState
{
    unchecked,
    checked,
    undetermined,
};

struct eImportTreeNode
{
    bool isGroup = false;
    int parent = -1;           // A node of a group's row, or -1 at the top.
    std::vector<int> inputs;   // A row's inputs: one, or in the flat list all of its name.
    std::vector<int> children; // A group's rows.
    wxString label;            // A group's.
};

class eImportTree
{
public:
    // The text of an input's column, made when it is asked for: a list of thousands of rows then holds no copies of
    // texts that its owner has already. Any thread may call it while the owner's texts stay as they are.
    using eTextSource = std::function<wxString(size_t input, size_t column)>;

    // Before setInputs, when the inputs leave their texts empty.
    void setTextSource(eTextSource source) { m_textSource = std::move(source); }
    void setInputs(std::vector<eImportTreeInput> inputs);
    // Frees the inputs' searched texts, which setInputs has read, for a tree whose inputs are not given again.
    void releaseSearched();
    wxString text(size_t input, size_t column) const;
    wxString nameOf(size_t input) const;
    // Inputs with the longest texts in the column (or group labels, column -1), the only ones worth measuring for its
    // width: found by setInputs, where the texts are made anyway.
    const std::vector<size_t>& longestInputs(int column) const;

    // Rebuilds the nodes; the ticks stay with the inputs.
    void setFilter(const wxString& text);
    // All that decides which rows are shown, set together and rebuilt once, as a dialog does on any change.
    void setShown(bool grouped, bool warningsOnly, const wxString& filter);
    void setGrouped(bool grouped);
    // Only rows for which `hasWarning` says so; nothing limits them when it is empty.
    void setWarningsOnly(bool only, std::function<bool(const eImportTreeInput&)> hasWarning);

    const std::vector<eImportTreeInput>& inputs() const { return m_inputs; }
    std::vector<eImportTreeInput>& inputs() { return m_inputs; }
    const std::vector<eImportTreeNode>& nodes() const { return m_nodes; }
    const std::vector<int>& topNodes() const { return m_top; }
    // The input whose texts a row shows.
    const eImportTreeInput& shownInput(int node) const;
    size_t shownInputIndex(int node) const;

    eCheckState state(int node) const;
    // Ticks or clears the node's inputs, and a group's rows.
    void setChecked(int node, bool checked);
    // Space on a selection: clears all when any is checked, else ticks all.
    void toggle(const std::vector<int>& nodes);
    // Every shown row; rows that the filter hides keep their ticks.
    void setAllChecked(bool checked);
    bool anyChecked() const;

    // The names of the shown rows in the order of `less`, each followed by CR LF, for the clipboard.
    wxString shownNamesText(const std::function<bool(const wxString&, const wxString&)>& less) const;

private:
    void setWords(const wxString& filter);
    // Whether the input passes the warnings choice and has every word of the filter in one of its texts.
    bool matchesFilter(size_t input) const;
    // Whether each input passes, into m_passes. A filter that only narrows the last one (each of its earlier words is
    // in one of its words, as when a letter is typed) looks only at the inputs that passed it.
    void match();
    void rebuild();
    // The next node of a rebuild, emptied; `count` is the number of nodes made so far.
    eImportTreeNode& nextNode(size_t& count);
    std::vector<int> inputsUnder(int node) const;

    std::vector<eImportTreeInput> m_inputs;
    eTextSource m_textSource;
    std::array<std::vector<size_t>, importTreeColumns + 1> m_longest; // Group labels first.
    // The inputs in the natural order of their names, letter case ignored, and where the inputs of each name end.
    std::vector<int> m_nameOrder;
    std::vector<size_t> m_nameEnds;
    std::vector<eImportTreeNode> m_nodes;
    std::vector<eImportTreeNode> m_spareNodes; // Emptied, with the memory of their lists, for a wider filter.
    std::vector<int> m_top;
    std::vector<std::wstring> m_words;
    std::vector<char> m_passes; // Of each input, under m_passedWords; empty when not known.
    std::vector<std::wstring> m_passedWords;
    std::wstring m_searched;
    std::vector<size_t> m_searchedEnds; // Of each input's lines in m_searched.
    bool m_grouped = true;
    bool m_warningsOnly = false;
    std::function<bool(const eImportTreeInput&)> m_hasWarning;
};

// The order of the CANX list's copy: names that begin with "ecu." first, then natural order.
bool compareNamesEcuFirst(const wxString& a, const wxString& b);
bool naturalLessNoCase(const wxString& a, const wxString& b);

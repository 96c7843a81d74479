// The list of an import dialog without its window: one input a channel or signal with a check box, shown grouped by
// frame or as one row a name, filtered by words, with the ticks kept per input. The CANX and the DBC import dialogs
// both show it.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <ranges>
#include <span>
#include <string>
#include <vector>
#include <wx/string.h>

constexpr size_t importTreeColumns = 4;

// A value that most inputs leave empty, kept behind a pointer: when empty it takes 8 bytes instead of its own size,
// which counts in a list of hundreds of thousands of inputs.
template <class T>
class eRarely
{
public:
    eRarely() = default;
    eRarely(const eRarely& other) : m_value{copyOf(other)} {}
    eRarely(eRarely&&) noexcept = default;
    eRarely& operator=(const eRarely& other)
    {
        if (this != &other)
            m_value = copyOf(other);
        return *this;
    }
    eRarely& operator=(eRarely&&) noexcept = default;
    eRarely& operator=(T value)
    {
        if (value.empty())
            m_value.reset();
        else
            m_value = std::make_unique<T>(std::move(value));
        return *this;
    }

    const T& get() const
    {
        static const T none;
        return m_value ? *m_value : none;
    }
    operator const T&() const { return get(); }
    bool empty() const { return !m_value; }
    void clear() { m_value.reset(); }

private:
    static std::unique_ptr<T> copyOf(const eRarely& other)
    {
        return other.m_value ? std::make_unique<T>(*other.m_value) : nullptr;
    }

    std::unique_ptr<T> m_value;
};

struct eImportTreeInput
{
    int group = 0; // Inputs of one frame follow each other with the same group.
    std::array<bool, importTreeColumns> warnings{};
    bool checked = false;
    eRarely<wxString> groupLabel; // The first input of a group's gives the group's; the others may leave it empty.
    // The key of the flat list: inputs of names that compare equal share one row. Empty: the text of column 0.
    eRarely<wxString> name;
    // Of the columns, from the first; empty when the tree's text source gives them.
    eRarely<std::vector<wxString>> texts;
    // What the filter's words are looked for in, in any letter case; read by setInputs.
    eRarely<std::vector<wxString>> searched;
};

enum class eCheckState
{
    unchecked,
    checked,
    undetermined,
};

// A row or a group of the shown list. Small and without lists of its own, as a file can make hundreds of thousands:
// a group's rows are the nodes that follow it, and a row's inputs lie in the tree (eImportTree::inputsOf).
struct eImportTreeNode
{
    bool isGroup = false;
    int parent = -1; // A node of a group's row, or -1 at the top.
    int input = -1;  // A group's: the input that gives its label. A row's: its input when it has one only.
    int childCount = 0;
    // A row's inputs in the flat list, where all the inputs of its name share it: a range of the tree's name order.
    int namesFrom = 0;
    int namesCount = 0;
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

    // After the texts that the source gives for the column changed, and the inputs' warnings with them: measures the
    // column anew, and the next rebuild looks again at which inputs pass the warnings choice. Names and searched texts
    // are as they were, so nothing is sorted or searched again.
    void columnChanged(size_t column);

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
    // A row's inputs: one, or in the flat list all of its name.
    std::span<const int> inputsOf(int node) const;
    // A group's rows: the nodes after it.
    std::ranges::iota_view<int, int> childrenOf(int node) const;
    const wxString& labelOf(int node) const;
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
    // Calls visit(input) for each input of the row, or of a group's rows.
    template <class Visit>
    void forEachInputUnder(int node, const Visit& visit) const;

    std::vector<eImportTreeInput> m_inputs;
    eTextSource m_textSource;
    std::array<std::vector<size_t>, importTreeColumns + 1> m_longest; // Group labels first.
    // The inputs in the natural order of their names, letter case ignored, and where the inputs of each name end.
    std::vector<int> m_nameOrder;
    std::vector<size_t> m_nameEnds;
    std::vector<eImportTreeNode> m_nodes;
    std::vector<int> m_top;
    // In UTF-8, where a word is in a text just where its characters are: a quarter of the memory of wide characters.
    std::vector<std::string> m_words;
    std::vector<char> m_passes; // Of each input, under m_passedWords; empty when not known.
    std::vector<std::string> m_passedWords;
    std::string m_searched;
    std::vector<size_t> m_searchedEnds; // Of each input's lines in m_searched.
    bool m_grouped = true;
    bool m_warningsOnly = false;
    std::function<bool(const eImportTreeInput&)> m_hasWarning;
};

// The order of the CANX list's copy: names that begin with "ecu." first, then natural order.
bool compareNamesEcuFirst(const wxString& a, const wxString& b);
bool naturalLessNoCase(const wxString& a, const wxString& b);

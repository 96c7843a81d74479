/*
 * Turns a list of inputs into the flat array of nodes that a dialog shows, either as groups
 * followed by their rows or as one row for each name. setInputs does the costly work once: it
 * lower-cases the searched texts, finds the longest texts and sorts the names. The filter and view
 * setters change only their own choice and then call rebuild, which lets match decide which inputs
 * pass and lays the nodes out again. Node numbers therefore hold only until the next rebuild,
 * while ticks lie in the inputs and outlast it.
 */
#include "Model/CanFiles/ImportTree.h"

#include "Common/Text.h"

#include <algorithm>
#include <span>

bool naturalLessNoCase(const wxString& a, const wxString& b)
{
    return naturalCompareNoCase(a, b) < 0;
}

bool compareNamesEcuFirst(const wxString& a, const wxString& b)
{
    // The prefix is compared with its letter case, unlike the order after it: "Ecu.a" is sorted
    // among the ordinary names.
    const bool aEcu = a.StartsWith("ecu.");
    const bool bEcu = b.StartsWith("ecu.");
    if (aEcu != bEcu)
        return aEcu;
    return naturalLessNoCase(a, b);
}

namespace
{
// Widths are measured from so many of the longest texts of a column: in one font the text of the most characters is
// nearly always among the widest.
constexpr size_t measuredTexts = 40;

// The inputs of the longest texts, by the length that `lengthOf` gives each.
template <class LengthOf>
std::vector<size_t> longest(size_t count, const LengthOf& lengthOf)
{
    std::vector<std::pair<size_t, size_t>> lengths; // Length, input.
    lengths.reserve(count);
    for (size_t i = 0; i < count; ++i)
        lengths.emplace_back(lengthOf(i), i);
    const size_t kept = std::min(count, measuredTexts);
    // Moves the longest to the front in no particular order, which is cheaper than a full sort.
    // With 40 inputs or fewer the position is the end of the list, and all are kept.
    std::ranges::nth_element(lengths, lengths.begin() + static_cast<ptrdiff_t>(kept), std::greater{});
    std::vector<size_t> inputs;
    for (size_t i = 0; i < kept; ++i)
        inputs.push_back(lengths[i].second);
    return inputs;
}
}

void eImportTree::setInputs(std::vector<eImportTreeInput> inputs)
{
    m_inputs = std::move(inputs);
    // Results of the old inputs must not pass for those of the new ones, which match() could not
    // tell apart if both lists had the same size.
    m_passes.clear();
    // Each input's searched texts in lower case, one line each, so that a word is looked for once an input.
    m_searched.clear();
    m_searchedEnds.clear();
    m_searchedEnds.reserve(m_inputs.size());
    for (eImportTreeInput& input : m_inputs)
    {
        for (const wxString& text : input.searched.get())
        {
            m_searched += text.Lower().utf8_string();
            // The line end keeps a word from matching across two texts: "bc" is not found in "ab"
            // followed by "cd".
            m_searched += '\n';
        }
        // Texts "Ab" and "c" are stored as "ab\nc\n", so the first input ends at 5. A second input
        // without texts ends at 5 too, an empty range.
        m_searchedEnds.push_back(m_searched.size());
    }
    m_searched.shrink_to_fit();
    m_longest[0] = longest(m_inputs.size(), [&](size_t i) { return m_inputs[i].groupLabel.get().length(); });
    for (size_t column = 0; column < importTreeColumns; ++column)
        m_longest[column + 1] = longest(m_inputs.size(), [&](size_t i) { return text(i, column).length(); });

    // Sorted once: a filter then only walks the list.
    std::vector<wxString> names;
    names.reserve(m_inputs.size());
    for (size_t i = 0; i < m_inputs.size(); ++i)
        names.push_back(nameOf(i));
    std::vector<int> order(m_inputs.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // Stable, so inputs of equal names stay in input order and the last of a range is the last one
    // given; shownInputIndex and rebuild rely on that.
    std::ranges::stable_sort(order, [&](int a, int b) { return naturalLessNoCase(names[a], names[b]); });
    m_nameEnds.clear();
    // Sorted names "a", "A", "b" give the ends 2 and 3. An empty list gives none, as the loop
    // starts at 1.
    for (size_t i = 1; i <= order.size(); ++i)
        if (i == order.size() || naturalCompareNoCase(names[order[i - 1]], names[order[i]]) != 0)
            m_nameEnds.push_back(i);
    m_nameOrder = std::move(order);
    rebuild();
}

void eImportTree::releaseSearched()
{
    // Filtering goes on working, since matchesFilter reads the joined copy in m_searched.
    for (eImportTreeInput& input : m_inputs)
        input.searched.clear();
}

wxString eImportTree::text(size_t input, size_t column) const
{
    const std::vector<wxString>& texts = m_inputs.at(input).texts;
    // An input may hold only its first columns; the source is asked for the rest.
    if (column < texts.size())
        return texts[column];
    return m_textSource ? m_textSource(input, column) : wxString{};
}

wxString eImportTree::nameOf(size_t input) const
{
    const wxString& name = m_inputs.at(input).name;
    return name.empty() ? text(input, 0) : name;
}

void eImportTree::columnChanged(size_t column)
{
    m_longest.at(column + 1) = longest(m_inputs.size(), [&](size_t i) { return text(i, column).length(); });
    m_passes.clear();
}

const std::vector<size_t>& eImportTree::longestInputs(int column) const
{
    return m_longest.at(static_cast<size_t>(column + 1));
}

void eImportTree::setFilter(const wxString& text)
{
    setWords(text);
    rebuild();
}

void eImportTree::setWords(const wxString& filter)
{
    m_words.clear();
    // Lower case, to match m_searched. A filter of spaces only leaves no words, and then every
    // input has them all.
    for (const wxString& word : splitAndTrim(filter.Lower(), ' '))
        if (!word.empty())
            m_words.push_back(word.utf8_string());
}

void eImportTree::setShown(bool grouped, bool warningsOnly, const wxString& filter)
{
    m_grouped = grouped;
    // Only a changed warnings choice makes the known results useless; grouping does not affect
    // them, and match() compares the words itself.
    if (warningsOnly != m_warningsOnly)
        m_passes.clear();
    m_warningsOnly = warningsOnly;
    setWords(filter);
    rebuild();
}

void eImportTree::setGrouped(bool grouped)
{
    m_grouped = grouped;
    rebuild();
}

void eImportTree::setWarningsOnly(bool only, std::function<bool(const eImportTreeInput&)> hasWarning)
{
    m_warningsOnly = only;
    m_hasWarning = std::move(hasWarning);
    // Two functions cannot be compared, so a new one always means asking about each input again.
    m_passes.clear();
    rebuild();
}

bool eImportTree::matchesFilter(size_t i) const
{
    if (m_warningsOnly && m_hasWarning && !m_hasWarning(m_inputs[i]))
        return false;
    const size_t from = i == 0 ? 0 : m_searchedEnds[i - 1];
    const std::string_view searched = std::string_view{m_searched}.substr(from, m_searchedEnds[i] - from);
    return std::ranges::all_of(m_words,
                               [&](const std::string& word) { return searched.find(word) != std::string_view::npos; });
}

void eImportTree::match()
{
    // After "en", the filter "eng rp" narrows: an input without "en" cannot contain "eng". Going
    // back from "eng" to "en" does not, and every input is looked at. Emptying m_passes also
    // forces that, as its size then differs from the inputs'.
    const bool narrows =
        m_passes.size() == m_inputs.size() && std::ranges::all_of(m_passedWords, [&](const std::string& earlier) {
            return std::ranges::any_of(
                m_words, [&](const std::string& word) { return word.find(earlier) != std::string::npos; });
        });
    if (narrows && m_words == m_passedWords)
        return;
    m_passes.resize(m_inputs.size());
    for (size_t i = 0; i < m_inputs.size(); ++i)
        if (!narrows || m_passes[i])
            m_passes[i] = matchesFilter(i);
    m_passedWords = m_words;
}

eImportTreeNode& eImportTree::nextNode(size_t& count)
{
    // The nodes of the last filter are overwritten in place: a keystroke in the filter allocates nothing.
    if (count == m_nodes.size())
        m_nodes.emplace_back();
    // The reference holds only until the next call, which may move the nodes as the vector grows.
    // That is why rebuild remembers the group by its index.
    eImportTreeNode& node = m_nodes[count++];
    node = eImportTreeNode{};
    return node;
}

void eImportTree::rebuild()
{
    match();
    size_t count = 0;
    m_top.clear();
    if (m_grouped)
    {
        int group = -1;
        int groupValue = 0;
        int labelInput = -1; // Of the run of inputs with the same group, its first.
        for (size_t i = 0; i < m_inputs.size(); ++i)
        {
            const eImportTreeInput& input = m_inputs[i];
            // Noted before the filter is applied, because the label lies with the first input of
            // the run even when that one is hidden. If inputs 3 to 5 form a group and only 5
            // passes, the group's node refers to 3 and its row to 5.
            if (i == 0 || input.group != m_inputs[i - 1].group)
                labelInput = static_cast<int>(i);
            if (!m_passes[i])
                continue;
            // The test for a negative group gives the first passing input a group node even when
            // its group is 0, the starting value of groupValue.
            if (group < 0 || input.group != groupValue)
            {
                group = static_cast<int>(count);
                groupValue = input.group;
                eImportTreeNode& node = nextNode(count);
                node.isGroup = true;
                node.input = labelInput;
                m_top.push_back(group);
            }
            eImportTreeNode& node = nextNode(count);
            node.parent = group;
            node.input = static_cast<int>(i);
            ++m_nodes[static_cast<size_t>(group)].childCount;
        }
    }
    else
    {
        // The step reads the end of the current name as the next start before it advances, also
        // after a continue.
        for (size_t name = 0, from = 0; name < m_nameEnds.size(); from = m_nameEnds[name++])
        {
            const size_t end = m_nameEnds[name];
            // The last input of a name, whose texts the row shows, decides for the whole row.
            if (!m_passes[static_cast<size_t>(m_nameOrder[end - 1])])
                continue;
            m_top.push_back(static_cast<int>(count));
            eImportTreeNode& node = nextNode(count);
            node.namesFrom = static_cast<int>(from);
            node.namesCount = static_cast<int>(end - from);
            if (node.namesCount == 1)
                node.input = m_nameOrder[from];
        }
    }
    // Drops the nodes left from a longer list; the vector keeps its memory for the next rebuild.
    m_nodes.resize(count);
}

const eImportTreeInput& eImportTree::shownInput(int node) const
{
    return m_inputs.at(shownInputIndex(node));
}

size_t eImportTree::shownInputIndex(int node) const
{
    // The node must be a row: a group has no inputs of its own, and its span has no last element.
    return static_cast<size_t>(inputsOf(node).back());
}

std::span<const int> eImportTree::inputsOf(int node) const
{
    const eImportTreeNode& n = m_nodes.at(static_cast<size_t>(node));
    if (n.isGroup)
        return {};
    if (n.namesCount > 1)
        return std::span{m_nameOrder}.subspan(static_cast<size_t>(n.namesFrom), static_cast<size_t>(n.namesCount));
    // The span points into the node itself, so it must not be kept across a rebuild.
    return {&n.input, 1};
}

std::ranges::iota_view<int, int> eImportTree::childrenOf(int node) const
{
    const eImportTreeNode& n = m_nodes.at(static_cast<size_t>(node));
    // Node 5 with three rows gives 6, 7 and 8; a row has no children and gives an empty range.
    return std::views::iota(node + 1, node + 1 + n.childCount);
}

const wxString& eImportTree::labelOf(int node) const
{
    // Static, so that the returned reference outlives the call.
    static const wxString none;
    const eImportTreeNode& n = m_nodes.at(static_cast<size_t>(node));
    return n.isGroup ? m_inputs.at(static_cast<size_t>(n.input)).groupLabel : none;
}

template <class Visit>
void eImportTree::forEachInputUnder(int node, const Visit& visit) const
{
    const eImportTreeNode& n = m_nodes.at(static_cast<size_t>(node));
    if (!n.isGroup)
    {
        for (const int input : inputsOf(node))
            visit(static_cast<size_t>(input));
        return;
    }
    // One level is enough, as a group holds rows only.
    for (const int child : childrenOf(node))
        for (const int input : inputsOf(child))
            visit(static_cast<size_t>(input));
}

eCheckState eImportTree::state(int node) const
{
    bool any = false;
    bool all = true;
    forEachInputUnder(node, [&](size_t input) {
        const bool checked = m_inputs[input].checked;
        any |= checked;
        all &= checked;
    });
    // With no inputs `all` stays true, and `any` makes the result unchecked.
    return all && any ? eCheckState::checked : any ? eCheckState::undetermined : eCheckState::unchecked;
}

void eImportTree::setChecked(int node, bool checked)
{
    forEachInputUnder(node, [&](size_t input) { m_inputs[input].checked = checked; });
}

void eImportTree::toggle(const std::vector<int>& nodes)
{
    // Decided before anything changes, so a group selected together with its own rows gets one
    // value throughout. A partly ticked group does not count as checked: alone, it becomes fully
    // ticked.
    const bool anyChecked = std::ranges::any_of(nodes, [&](int node) { return state(node) == eCheckState::checked; });
    for (const int node : nodes)
        setChecked(node, !anyChecked);
}

void eImportTree::setAllChecked(bool checked)
{
    // The top nodes reach every shown row, since setChecked on a group goes on to its rows.
    for (const int node : m_top)
        setChecked(node, checked);
}

bool eImportTree::anyChecked() const
{
    return std::ranges::any_of(m_inputs, &eImportTreeInput::checked);
}

wxString eImportTree::shownNamesText(const std::function<bool(const wxString&, const wxString&)>& less) const
{
    std::vector<wxString> names;
    // Walks all nodes rather than the top ones, so that rows within groups are included and group
    // labels are not.
    for (size_t node = 0; node < m_nodes.size(); ++node)
        if (!m_nodes[node].isGroup)
            names.push_back(nameOf(shownInputIndex(static_cast<int>(node))));
    std::ranges::stable_sort(names, less);
    wxString text;
    for (const wxString& name : names)
        text << name << "\r\n";
    return text;
}

/*
 * Parses the control rules of the description, such as 'mode == 2: gain !limit', into conditions
 * with targets, and evaluates the comparisons. eExpressionParser reads the part before the first
 * colon from left to right, and parseTargets() the names after it. addRule() then gives the names
 * slots in the block's inputNames and targetNames, for a rule and its nested rules alike. A rule
 * must therefore pass through addRule() before its slots mean anything.
 */
#include "Model/Description/ControlRules.h"

#include "Common/Xml.h"

#include "Common/Trace.h"

#include <wx/tokenzr.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cwctype>
#include <limits>
#include <string>
#include <string_view>

namespace
{
struct eOperatorName
{
    eControlOp op;
    std::wstring_view token;
    const char* condition;
};

// "<" and ">" cannot stand in XML text, so rules use the signs U+227A and U+227B. Longer tokens come first.
constexpr eOperatorName operatorNames[] = {
    {eControlOp::GreaterOrEqual, L"\u227B=", "ge"},
    {eControlOp::LessOrEqual, L"\u227A=", "le"},
    {eControlOp::Greater, L"\u227B", "gt"},
    {eControlOp::Less, L"\u227A", "lt"},
    {eControlOp::Equal, L"==", "eq"},
    {eControlOp::NotEqual, L"!=", "ne"},
    {eControlOp::Or, L"||", "or"},
    {eControlOp::And, L"&&", "and"},
    {eControlOp::In, {}, "in"},
};

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Each read consumes its token and the white space after it.
class eExpressionParser
{
public:
    explicit eExpressionParser(std::wstring_view text) : m_rest(text) { take(0); }

    // Returns the error, or null.
    const char* parse(eControlExpression& result)
    {
        // An empty condition is no error: the rule ': gain' parses with an empty leftName, which
        // internNames() passes over.
        if (m_rest.empty())
            return nullptr;
        if (!std::iswalpha(m_rest[0]) && m_rest[0] != L'.')
            return "identifier expected at start of an expression.";
        result.leftName = readIdentifier();

        if (m_rest.empty())
        {
            // A name alone tests for non-zero: 'mode' becomes mode != 0.
            result.op = eControlOp::NotEqual;
            setConstant(result, "0");
            return nullptr;
        }
        result.op = readOperator();
        // readOperator() consumes nothing when it fails, and m_rest was not empty above, so its
        // first character can be read here.
        if (result.op == eControlOp::None)
            return m_rest[0] == L'=' ? "use '==' for equals operator." : "unrecognized condition.";
        if (!readOperand(result))
            return "identifier or integer constant expected at right side of an expression.";
        return m_rest.empty() ? nullptr : "junk at the end of an expression.";
    }

private:
    wxString take(size_t length)
    {
        const wxString token{m_rest.data(), length};
        // Without further text find_first_not_of() gives npos, which min() turns into the end of
        // the view. The token is copied first, as the view then moves on: take(1) on 'a  != 3'
        // returns 'a' and leaves '!= 3'.
        m_rest.remove_prefix(std::min(m_rest.find_first_not_of(L" \t\n\r\v\f", length), m_rest.size()));
        return token;
    }

    wxString readIdentifier()
    {
        const auto continues = [](wchar_t c) { return std::iswalnum(c) || c == L'/' || c == L'.'; };
        return take(std::ranges::find_if_not(m_rest, continues) - m_rest.begin());
    }

    eControlOp readOperator()
    {
        for (const eOperatorName& name : operatorNames)
        {
            // Every text starts with the empty token of In, so without the first test an unknown
            // operator would be read as In.
            if (!name.token.empty() && m_rest.starts_with(name.token))
            {
                take(name.token.size());
                return name.op;
            }
        }
        return eControlOp::None;
    }

    bool readOperand(eControlExpression& result)
    {
        if (!m_rest.empty() && std::iswalpha(m_rest[0]))
        {
            result.rightKind = eControlOperand::Identifier;
            result.rightText = readIdentifier();
            return true;
        }
        // A minus sign must have a digit right after it: '-5' is read, '-' and '- 5' are refused.
        const auto digits = m_rest.begin() + (m_rest.starts_with(L'-') ? 1 : 0);
        const auto end = std::find_if_not(digits, m_rest.end(), isDigit);
        if (end == digits)
            return false;
        setConstant(result, take(end - m_rest.begin()));
        return true;
    }

    static void setConstant(eControlExpression& result, const wxString& text)
    {
        using eLimits = std::numeric_limits<int32_t>;
        result.rightKind = eControlOperand::Constant;
        result.rightText = text;
        // Values beyond 32 bits saturate: '5000000000' gives 2147483647.
        result.rightValue = static_cast<int32_t>(
            std::clamp<long long>(std::wcstoll(text.wc_str(), nullptr, 10), eLimits::min(), eLimits::max()));
    }

    std::wstring_view m_rest;
};

std::vector<eControlTarget> parseTargets(const wxString& text)
{
    std::vector<eControlTarget> targets;
    bool negated = false;
    for (wxString name : wxStringTokenize(text, L" \t\r\n"))
    {
        if (name.StartsWith(L"!"))
        {
            // The flag outlasts a '!' that stands alone, so '! a b' negates a, and b is plain
            // again.
            negated = true;
            name.erase(0, 1);
        }
        if (name.empty())
            continue;
        targets.push_back({.name = name, .negated = negated});
        negated = false;
    }
    return targets;
}

int intern(std::vector<wxString>& names, const wxString& name)
{
    // A known name keeps its slot, and new ones go to the end: with a and b stored, b gives 1 and
    // c gives 2. Rules keep these numbers, so the order must not change.
    const size_t slot = std::ranges::find(names, name) - names.begin();
    if (slot == names.size())
        names.push_back(name);
    return static_cast<int>(slot);
}

void internNames(eControlBlock& block, eControlRule& rule)
{
    if (!rule.leftName.empty())
        rule.leftSlot = intern(block.inputNames, rule.leftName);
    // rightValue has two meanings: a slot for an identifier, the number itself for a constant.
    if (rule.rightKind == eControlOperand::Identifier)
        rule.rightValue = intern(block.inputNames, rule.rightText);
    for (eControlTarget& target : rule.targets)
        target.slot = intern(block.targetNames, target.name);
    for (eControlRule& child : rule.children)
        internNames(block, child);
}
}

eControlExpression parseControlExpression(const wxString& text)
{
    // The parser holds a view of this string, so the string must outlive the parsing.
    const std::wstring characters = text.ToStdWstring();
    eControlExpression expression;
    if (const char* error = eExpressionParser{characters}.parse(expression))
    {
        debugWarning("Parsing <control> expression '%s': %s", text.Strip(wxString::both), error);
        return {};
    }
    expression.parsed = true;
    return expression;
}

bool eControlRule::parse(const wxXmlNode& element)
{
    const wxString text = element.GetNodeContent();
    if (!text.Contains(L":"))
    {
        debugWarning("<control> rule must be in format: 'expression: properties'.");
        return false;
    }

    // Assigns just the base part. A rule with a bad condition is still kept, but without targets
    // or nested rules; the lack of a colon alone makes parse() fail.
    eControlExpression::operator=(parseControlExpression(text.BeforeFirst(':')));
    if (!parsed)
        return true;
    targets = parseTargets(text.AfterFirst(':'));
    typeDisable = getXmlAttr(&element, "type") == L"disable";
    for (const wxXmlNode* child = element.GetChildren(); child; child = child->GetNext())
    {
        eControlRule nested;
        if (child->GetName() == L"control" && nested.parse(*child))
            children.push_back(std::move(nested));
    }
    return true;
}

void eControlBlock::addRule(eControlRule rule)
{
    // Slots are written into the rule, so this comes before the move.
    internNames(*this, rule);
    rules.push_back(std::move(rule));
}

void eControlBlock::addAssumption(eAssumption assumption)
{
    assumptions.push_back(std::move(assumption));
}

eAssumption parseAssumption(const wxXmlNode& element)
{
    eAssumption assumption{getXmlAttr(&element, "arg1"), getXmlAttr(&element, "arg2"),
                           parseConditionName(getXmlAttr(&element, "cond"))};
    debugWarning("<assume> not implemented.");
    return assumption;
}

eControlOp parseConditionName(const wxString& text)
{
    for (const eOperatorName& name : operatorNames)
    {
        if (text == name.condition)
            return name.op;
    }
    // An empty text ends here as well, since no condition name is empty.
    debugWarning("Unknown cond '%ls'.", text);
    return eControlOp::Equal;
}

bool compareControlValues(int32_t left, eControlOp op, int32_t right)
{
    switch (op)
    {
    case eControlOp::Greater: return left > right;
    case eControlOp::Less: return left < right;
    case eControlOp::Equal: return left == right;
    case eControlOp::NotEqual: return left != right;
    case eControlOp::GreaterOrEqual: return left >= right;
    case eControlOp::LessOrEqual: return left <= right;
    case eControlOp::Or: return left != 0 || right != 0;
    // Takes the numbers as truth values, not as bits: 1 && 2 is true.
    case eControlOp::And: return left != 0 && right != 0;
    case eControlOp::None:
    case eControlOp::In: break;
    }
    return false;
}

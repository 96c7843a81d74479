#pragma once

// The <control> rules with which a firmware description shows and hides settings by the values of other settings.
// A rule's text is "expression: targets", as in "mode == 2: gain !fixedDuty".

#include <wx/string.h>

#include <cstdint>
#include <vector>

class wxXmlNode;

enum class eControlOp
{
    None,
    Greater,
    Less,
    Equal,
    NotEqual,
    GreaterOrEqual,
    LessOrEqual,
    In,
    Or,
    And
};

enum class eControlOperand
{
    None,
    Identifier,
    Constant
};

struct eControlExpression
{
    bool parsed = false;
    wxString leftName;
    eControlOp op = eControlOp::None;
    wxString rightText;
    eControlOperand rightKind = eControlOperand::None;
    int32_t rightValue = 0; // The constant; for an identifier, its input slot once the rule has joined a block.
};

struct eControlTarget
{
    wxString name;
    int slot = -1;
    bool negated = false;
};

struct eControlRule : eControlExpression
{
    std::vector<eControlTarget> targets;
    std::vector<eControlRule> children; // In effect only while this rule holds.
    int leftSlot = -1;
    bool typeDisable = false;

    // False when the text is no rule at all. A rule with a bad expression is kept, unparsed, and has no effect.
    bool parse(const wxXmlNode& element);
};

struct eAssumption
{
    wxString firstArg;
    wxString secondArg;
    eControlOp cond = eControlOp::Equal;
};

// The rules of one scope or structure. Their names are interned, so that evaluation works on slot numbers.
struct eControlBlock
{
    std::vector<eControlRule> rules;
    std::vector<eAssumption> assumptions;
    std::vector<wxString> inputNames;
    std::vector<wxString> targetNames;

    void addRule(eControlRule rule);
    void addAssumption(eAssumption assumption);
};

eControlExpression parseControlExpression(const wxString& text);
eAssumption parseAssumption(const wxXmlNode& element);
eControlOp parseConditionName(const wxString& text);
bool compareControlValues(int32_t left, eControlOp op, int32_t right);

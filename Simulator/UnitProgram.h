#pragma once

#include "Simulator/UnitElementImage.h"
#include "Simulator/UnitReference.h"

// The user's program of tables, numbers and logical functions, as the firmware runs it: every block once a tick, in the
// order of the program, each into its own channel. A later block sees what an earlier one computed in the same tick.
class eUnitProgram
{
public:
    static constexpr int tickMs = 2;

    explicit eUnitProgram(const eUnitDescription& description);

    // Takes the blocks of the program array. A block whose bytes did not change keeps its state (timers, latches,
    // edges); any other starts afresh.
    void load(const eUnitElementImage& image);

    void run(eChannelValues& values);

    // After a restart every block starts afresh.
    void reset() { m_blocks.clear(); }

private:
    struct eOperation
    {
        std::array<eUnitReference, 3> operands;
        std::array<uint8_t, 3> scales{};
        int32_t constant = 0;
        uint16_t time1 = 0;
        uint16_t time2 = 0;
        uint8_t opcode = 0;
        bool groupStart = false;
        bool polarity = false;
    };

    // What a logical operation remembers from one tick to the next.
    struct eOperationState
    {
        bool started = false;
        bool lastInput = false;
        bool output = false;
        bool active = false;
        int64_t ticks = 0;
        int pulsesLeft = 0;
        int32_t reference = 0;
    };

    struct eBlock
    {
        eBytes bytes;
        uint8_t type = 0;
        std::optional<uint16_t> channel;
        eUnitChannelScale scale;
        uint8_t format = 0;
        bool isFloating = false;
        std::vector<eOperation> operations;
        std::vector<eOperationState> states;
    };

    eBlock decodeBlock(const eUnitElementItem& item) const;

    int32_t table(const eBlock& block, const eChannelValues& values) const;
    int32_t number(const eBlock& block, const eChannelValues& values) const;
    std::optional<double> operationValue(const eOperation& operation, bool isFloating,
                                         const eChannelValues& values) const;
    double operandValue(const eUnitReference& operand, uint8_t scale, bool isFloating,
                        const eChannelValues& values) const;

    bool logical(eBlock& block, const eChannelValues& values) const;
    bool logicalOperation(const eOperation& operation, eOperationState& state, const eChannelValues& values) const;

    const eUnitDescription& m_description;
    std::vector<eUnitChannelScale> m_scales; // Of every channel, by id: the firmware's, then the elements'.
    std::vector<eBlock> m_blocks;
};

// A rectangle of copied cells, in the form in which another running instance can paste it.
#pragma once

#include "Common/Bytes.h"
#include "Common/Single.h"
#include "UI/Tables/TableSelection.h"

#include <array>
#include <optional>

class eTableConfig;

class ePasteBlock
{
public:
    static constexpr size_t encodedSize = 4108;

    ePasteBlock() = default;
    ePasteBlock(const eTableConfig& config, const eCellBlock& cells);

    // Little-endian: marker, columns, rows, 32 x 32 floats. Nothing for anything else.
    static std::optional<ePasteBlock> decode(eByteSpan bytes);
    eBytes encode() const;

    bool empty() const { return m_columns == 0; }
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    // Rows count from the top.
    float value(int column, int rowFromTop) const;

private:
    int m_columns = 0;
    int m_rows = 0;
    std::array<float, maxTableBins * maxTableBins> m_hundredths{};
};

// What this process copied last; pasted when the system clipboard holds no block.
inline eSingle<ePasteBlock> thePasteBuffer;

// For other programs: top row first, a tab after every cell, CR LF after every row.
wxString formatCellsAsText(const eTableConfig& config, const eCellBlock& cells);

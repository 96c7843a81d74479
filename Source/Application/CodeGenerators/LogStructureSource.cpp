/*
 * Writes logStructure.cpp, an array with one scaling row per entry of theLogMap->channels. A row
 * is tied to its channel by position alone, so the order of that vector must be kept; the id
 * appears only in the trailing comment.
 */
#include "Application/CodeGenerators/GeneratedText.h"
#include "Application/CodeGenerators/ProjectCodeGenerator.h"
#include "Model/Channels/LogMap.h"

#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// The stored divider column: truncated toward zero, held within 32 bits.
int32_t truncatedDivider(double divider)
{
    // NaN passes through std::clamp unchanged, and converting it to an integer is undefined, so it
    // is caught first.
    if (std::isnan(divider))
        return 0;
    constexpr double low = std::numeric_limits<int32_t>::min();
    constexpr double high = std::numeric_limits<int32_t>::max();
    // 0.5 gives 0, -2.7 gives -2 and 1e12 gives 2147483647. Clamping has to come before the cast,
    // which is undefined out of range.
    return int32_t(std::clamp(divider, low, high));
}

} // namespace

void eProjectCodeGenerator::create_logStructure_cpp(const wxString& folder) const
{
    eGeneratedFile file(folder, "logStructure.cpp");
    if (!file.isOpen())
        return;
    file.write("#include \"stdafx.h\"\n#include \"..\\localVariables.h\"\n\n");
    file.write("const eChannelDesc g_channelsDescriptions[eCHANNEL_FIRST_16BIT + eMAX_LOCAL_VARIABLES16] = {\n");
    file.write("// float factor, u16 multiplier, u16 divider, s8 offset, u8 quantity, u8 unit\n");
    const std::vector<eChannelDef>& channels = theLogMap->channels;
    for (size_t i = 0; i < channels.size(); ++i)
    {
        const eChannelDef& channel = channels[i];
        // The factor comes from the divider itself: a divider of 0.5 doubles, it does not divide by zero.
        const double factor = double(channel.multiplier) / channel.divider;
        // Formatting may follow the locale's decimal comma, which would split the C++ literal in
        // two.
        wxString factorText = wxString::Format("%15e", factor);
        factorText.Replace(",", ".");
        // The separating comma stands before the row's comment, which would otherwise swallow it.
        file.write(wxString::Format("\t{ %sF,  %5i, %5i, %3i,  %3i, %3i }%s // %s\n", factorText,
                                    int(channel.multiplier), int(truncatedDivider(channel.divider)),
                                    int(channel.valueOffset), int(channel.unitRef.quantity), int(channel.unitRef.unit),
                                    i + 1 < channels.size() ? "," : "", channel.id));
    }
    file.write("};\n\n");
    if (file.close())
        wxLogStatus("File 'logStructure.cpp' created sucessfully !");
}

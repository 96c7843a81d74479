/*
 * Adds elements to the uberBuffer for tests and lists the project tree as text. The functions that
 * add a single element pass an adapter and a filling callback to one helper, which loads the
 * adapter's items, lets the callback write the records and applies them as one change. Their
 * result is that change's, so false means that it was not made. The adapter registry and the
 * uberBuffer must exist before any of them is called.
 */
#include "Support/TestElements.h"

#include "Model/Elements/CanbusAdapters.h"
#include "Model/Elements/GroupAdapter.h"
#include "Model/Elements/ProjectTree.h"
#include "Model/Tables/TableBlocks.h"

namespace
{
bool addElement(const eAdapter& kind, const std::function<void(eUberItems&)>& fill)
{
    // The position is the present count, one past the last index, so the new element comes after
    // the existing ones.
    eUberItems items = kind.loadItems(kind.count(), 0);
    fill(items);
    return changeElements("New", nullptr,
                          [&](ePacketBuilder& builder) { return theUberBuffer->applyItems(items, builder); });
}

// Appends one record of defaults, and answers with it.
eMutableByteSpan appendRecord(eUberItem& items)
{
    eUberItem one;
    one.reset(*items.array, 0, 0);
    one.initNew(nameKind::plain, 0, {});
    // Data, state and count grow together, so that they keep describing the same records. The
    // returned span looks into the item's own buffer: write through it before the next append,
    // which may move that buffer.
    eByteWriter{items.data()}.bytes(one.data());
    eByteWriter{items.state()}.bytes(one.state());
    ++items.itemCount;
    return eMutableByteSpan{items.data()}.last(one.data().size());
}
}

eProgramOperation makeOperation(uint8_t opcode, const wxString& a, const wxString& b, int32_t constant)
{
    return {.operandA = parseChannelRef(a),
            .operandB = parseChannelRef(b),
            .constant = constant,
            .opcode = opcode,
            .scaleA = 1,
            .scaleB = 1,
            .scaleC = 1};
}

eProgramOperation startingGroup(eProgramOperation operation)
{
    // The parameter is a copy, so the caller's operation stays as it was.
    operation.groupStart = true;
    return operation;
}

bool addNumber(const wxString& name, const eProgramOperations& operations, uint8_t format, uint8_t method)
{
    const eProgramAdapter& program = theAdapterRegistry->program();
    return addElement(program, [&](eUberItems& items) {
        // This must come first, since it sets up the record whose bytes are written below.
        program.numbers.initNew(items[0], name);
        program.numbers.saveOperations(items[0], operations);
        items[0].data()[blockRecord::format] = format;
        items[0].data()[blockRecord::method] = method;
        // The name's class is derived from the same format that went into the record, so the two
        // agree.
        items[0].setNumberName(unifiedChannelClass(format), name, true, 0, 0);
    });
}

bool addLogical(const wxString& name, const eProgramOperations& operations)
{
    const eProgramAdapter& program = theAdapterRegistry->program();
    return addElement(program, [&](eUberItems& items) {
        program.logicals.initNew(items[0], name);
        program.logicals.saveOperations(items[0], operations);
    });
}

bool addTableBlock(const wxString& name, const wxString& xChannel, const wxString& yChannel)
{
    return addElement(theAdapterRegistry->program(), [&](eUberItems& items) {
        eBytes block;
        eByteWriter out{block};
        out.u8(eMapTable::magic).u8(2).u8(2).u8(static_cast<uint8_t>(eStorageType::s16));
        for (const wxString& channel : {xChannel, yChannel})
        {
            const uint32_t reference = parseChannelRef(channel);
            const bool isSigned = theUberBuffer->isUnifiedChannelDefined(reference);
            // Bit 15 is set for a channel that the uberBuffer defines: an encoded reference of
            // 0x0123 is then written as 0x8123. The axis points 10 and 20 follow.
            out.u16(encodeChannelRef(reference) | (isSigned ? 0x8000 : 0)).u16(10).u16(20);
        }
        // As s16, 0xFFFE is -2, so the four cells are 1, -2, 3 and 4, and a reader that loses the
        // sign shows up.
        out.u16(1).u16(0xFFFE).u16(3).u16(4);
        // The block is built apart because its size goes in front of it: 4 bytes of head, 6 for
        // each of the two axes and 8 of cells make 24.
        eByteWriter{items[0].data()}.u16(block.size()).u16(0).u8(blockType::table).u8(0).bytes(block);
        items[0].setNumberName(nameKind::x16, name, true, 9, 0);
    });
}

bool addTransmitFrame(const wxString& name, uint32_t canId, const wxString& firstChannel, uint8_t frequency)
{
    return addElement(theAdapterRegistry->transmitFrames(), [&](eUberItems& items) {
        // This lays down the defaults, and the lines below overwrite three fields in place. In the
        // other order the values would be at risk of being reset.
        items[0].initNew(nameKind::plain, 0, name);
        storeU32(&items[0].data()[transmitFrameRecord::canId], canId);
        storeU16(&items[0].data()[transmitFrameRecord::channels], encodeChannelRef(parseChannelRef(firstChannel)));
        items[0].data()[transmitFrameRecord::frequency] = frequency;
    });
}

bool addGroup(const wxString& name)
{
    return addElement(theAdapterRegistry->groups(),
                      [&](eUberItems& items) { items[0].initNew(nameKind::plain, 0, name); });
}

bool addGroupWithAMember()
{
    if (!addGroup("group") || !addLogical("member"))
        return false;
    // The member is addressed as program element 0, which is right only if the project had no
    // program element before the call.
    eProjectTreeCommands{}.setGroupOfSelection({{elementKind::program, 0}}, 1);
    return true;
}

bool addReceiveFrame(const wxString& name, const std::vector<std::vector<wxString>>& subFrames)
{
    constexpr size_t numSubFramesAt = 7;
    constexpr size_t numChannelsAt = 2;
    return addElement(theAdapterRegistry->receiveFrames(), [&](eUberItems& items) {
        items[0].initNew(nameKind::plain, 0, name);
        items[0].data()[numSubFramesAt] = static_cast<uint8_t>(subFrames.size());
        // The channels of all subframes stand one after another in the third item, and each
        // subframe's count tells how many are its own. For {{a, b}, {c}} the frame says 2
        // subframes, their counts are 2 and 1, and there are three channel records.
        for (const std::vector<wxString>& channels : subFrames)
        {
            appendRecord(items[1])[numChannelsAt] = static_cast<uint8_t>(channels.size());
            for (const wxString& channel : channels)
            {
                appendRecord(items[2])[receiveChannelRecord::format] = 1;
                // The name goes in first, as the channel entry needs the length that this returns.
                const size_t length = appendNameEntry(items[2].regions[N_TypesNames], nameKind::x16, 0, channel);
                items[2].addChannelEntry(nameKind::x16, channel, length, {.multiplier = 1.0f / 65536, .offset = -40});
            }
        }
    });
}

void fillUberBuffer()
{
    // The condition does the adding, and the loop ends at the first refusal. Numbers with 40
    // operations each take up most of the room, then groups, which are given only a name, fill
    // what is left.
    for (int number = 0; addNumber(wxString::Format("filler%i", number), eProgramOperations(40)); ++number)
        continue;
    for (int number = 0; addGroup(wxString::Format("%i", number)); ++number)
        continue;
}

std::vector<std::string> projectTreeText()
{
    std::vector<std::string> lines;
    for (const auto& [element, isMember] : listProjectTreeRows())
    {
        // Trim(false) strips blanks on the left only. A member "m" with the formula "a + b"
        // becomes "  m: a + b", and without a formula just "  m".
        const wxString formula = element.adapter().describeFormula(element.index).Trim(false);
        const wxString line = (isMember ? "  " : "") + element.adapter().name(element.index);
        lines.push_back((formula.empty() ? line : line + ": " + formula).utf8_string());
    }
    return lines;
}

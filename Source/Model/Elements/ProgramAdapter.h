#pragma once

#include "Model/Elements/Adapter.h"
#include "Model/Elements/BlockHandler.h"

// The program that the device evaluates: a list of tables, numbers and logical functions, each of which publishes its
// value as a channel. The kind parameter of a new element is its block type.
class eProgramAdapter : public eAdapter
{
public:
    eProgramAdapter();

    const eTableHandler tables;
    const eNumberHandler numbers;
    const eLogicalHandler logicals;

    // Null for an unknown type.
    const eBlockHandler* handler(int type) const;
    int blockType(int index) const;

    bool remapChannels(const eChannelRemap& remap, ePacketBuilder& builder) const;

    wxString elementLabel(int index) const override;
    wxString newElementLabel(int kindParameter) const override;
    wxString describeFormula(int index) const override;
    wxString describeDetails(int index) const override;
    wxString defaultName(int kindParameter) const override;
    bool hasEditor(int kindParameter) const override;
    bool canEdit(int index) const override;
    bool editDialog(eElementEdit& edit) override;
    void writeXml(wxXmlNode* parent) const override;

protected:
    wxString readElementXml(const wxXmlNode* item, eProjectConversion& conversion) override;

private:
    const eBlockHandler& handlerForNew(int kindParameter) const;
    const eBlockHandler* handlerOfSound(eByteSpan record) const;
    const eUberArray& array() const { return *bindings().front().array; }
};

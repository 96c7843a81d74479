#pragma once

#include "Model/Image/UberBuffer.h"
#include "Model/Image/UberItem.h"
#include "Model/Undo/UndoHistory.h"

#include <memory>
#include <optional>

class eAdapter;
class eMapItem;
class eProjectConversion;
class wxXmlNode;

// One nesting level of an element kind. The items of the next level lie in the order of their parents, and each parent
// holds the number of its own.
struct eAdapterArrayBinding
{
    wxString arrayName; // Its id in a project file.
    const eUberArray* array = nullptr;
    bool channelItems = false;
    const eMapItem* countVariable = nullptr;
    const eMapItem* groupField = nullptr;

    int nestedCount(int item) const;
    void setNestedCount(int32_t itemAddress, int count) const;
};

// A variable of the image with the bytes that an edit gives it.
struct eVariableEdit
{
    const eMapItem* variable;
    std::vector<uint8_t> bytes;
};

// What an element dialog is given. It changes the working copies only, and only when it answers true.
struct eElementEdit
{
    eAdapter& adapter;
    int index; // Of the element in the image; -1 for a new element or a copy, which no check may take for another.
    eUberItems& items;
    wxString title;
    int kindParameter;
    bool isNew;
    wxString name;
    // Variables outside the element that the edit changes with it: written and sent in the element's undo step, so
    // that undo and redo bring them back together with the element.
    std::vector<eVariableEdit> variables;
};

// A kind of user-defined element. It holds no element itself: every query reads the configuration image.
class eAdapter
{
public:
    static constexpr int noElement = -1;

    virtual ~eAdapter() = default;
    eAdapter(const eAdapter&) = delete;
    eAdapter& operator=(const eAdapter&) = delete;

    bool isEnabled() const { return m_maximumCount > 0; }
    int maximumCount() const { return m_maximumCount; }
    const wxString& label() const { return m_label; } // With the menu's mnemonic.
    const wxString& plainLabel() const { return m_plainLabel; }
    const wxString& namePrefix() const { return m_namePrefix; }
    wxString kindCode() const { return m_namePrefix.BeforeFirst('_'); }
    const wxString& iconName() const { return m_iconName; }
    const std::vector<eAdapterArrayBinding>& bindings() const { return m_bindings; }

    int count() const;
    wxString name(int index) const;

    // What messages and undo steps call an element, or a new one.
    virtual wxString elementLabel(int index) const;
    virtual wxString newElementLabel(int kindParameter) const;
    virtual wxString describeFormula(int index) const;
    virtual wxString describeDetails(int index) const;

    // Says why not.
    virtual bool canAdd() const;

    // The kind parameter chooses the type of a new program block; the other kinds have no use for it.
    virtual wxString defaultName(int kindParameter) const;
    wxString defaultNameFirst() const { return defaultName(0); }
    wxString uniqueName(int index) const;

    // Whether the element's own name is the name of a channel.
    bool namesChannel() const { return !m_bindings.empty() && m_bindings.front().channelItems; }

    // The ids of the unified channels that an element and its nested items define.
    std::vector<uint16_t> channelsOf(int index) const;

    // --- Editing. Each of these is one undo step, and is sent to the device. ---

    // Runs the dialog that is registered for the kind (eAdapterRegistry::registerEditor).
    virtual bool editDialog(eElementEdit& edit);
    virtual bool hasEditor(int kindParameter) const;
    virtual bool canEdit(int index) const;

    // The index of the new element; noElement when the dialog was cancelled or the element does not fit.
    int onNew(int kindParameter, std::unique_ptr<eCustomUndo> payload = nullptr);
    bool onEdit(int index, std::unique_ptr<eCustomUndo> payload = nullptr);
    int onDuplicate(int index, std::unique_ptr<eCustomUndo> payload = nullptr);
    void onDelete(int first, int count, std::unique_ptr<eCustomUndo> payload = nullptr);
    bool moveUp(int index, std::unique_ptr<eCustomUndo> payload = nullptr);
    bool moveDown(int index, std::unique_ptr<eCustomUndo> payload = nullptr);

    // --- Parts of a larger edit. The caller pushes the undo step and ends with eUberBuffer::commitEdits. ---

    // One working copy a level, with all nested items. Count 0 prepares an empty run.
    eUberItems loadItems(int first, int count) const;

    // Appends an element with the defaults of its structure.
    int createNamed(const wxString& name, uint8_t firstDataByte, ePacketBuilder& builder);
    bool removeElements(int first, int count, ePacketBuilder& builder);
    bool exchangeWithNext(int index, ePacketBuilder& builder);

    // Group 0 is none, and group n the group element n - 1.
    uint8_t getGroup(int index) const;
    void setGroup(int index, uint8_t group);
    void setGroupAndQueue(int index, uint8_t group, ePacketBuilder& builder);

    // --- Project files ---

    virtual void writeXml(wxXmlNode* parent) const;
    void readXml(const wxXmlNode* parent, eProjectConversion& conversion);

    // --- Channels ---

    // The class of the unified channel that the item at `address` defines.
    virtual uint8_t channelClass(size_t level, int32_t address) const;

    // Marks, by channel id, the channels that an element provides outside the unified pools. No kind of this product
    // has any.
    virtual void markChannelsUsed(int index, std::vector<bool>& channelMarks) const;

    // Refreshes the channel definitions that an element provides outside the unified pools.
    virtual void updateChannels(int index);

protected:
    // Bit 3 of the product mask enables the kind in this product.
    eAdapter(const wxString& label, const wxString& namePrefix, const wxString& iconName, uint8_t productMask);

    void addBinding(const wxString& arrayName, const wxString& imageArray, bool channelItems = false,
                    const wxString& countVariable = {});
    // The prefix and the first number from first upward that no element of this kind is named with; from count + 1
    // when first is not given.
    wxString numberedName(const wxString& prefix, std::optional<int> first = std::nullopt) const;
    eMutableByteSpan record(int index) const;

    // Appends one element to the image. Answers with the reason when it cannot be taken.
    virtual wxString readElementXml(const wxXmlNode* item, eProjectConversion& conversion);

    virtual void onElementsInserted(ePacketBuilder& builder, int index);
    virtual void onElementsRemoved(ePacketBuilder& builder, int first, int count);
    virtual void onElementsSwapped(ePacketBuilder& builder, int a, int b);

private:
    wxString tooManyElementsText() const;
    bool applyElement(const eUberItems& items, ePacketBuilder& builder);
    bool runEdit(eElementEdit edit, std::unique_ptr<eCustomUndo> payload);
    void writeLevelXml(size_t level, int count, wxXmlNode* parent, std::vector<int>& cursors) const;
    wxString readItemXml(size_t level, const wxXmlNode* item, eProjectConversion& conversion);

    std::vector<eAdapterArrayBinding> m_bindings;
    wxString m_label;
    wxString m_plainLabel;
    wxString m_namePrefix;
    wxString m_iconName;
    int m_maximumCount;
};

// Makes a change of the elements one undo step and sends it. `change` queues into the builder; when it answers false it
// has changed nothing, and there is no step.
bool changeElements(const wxString& stepName, std::unique_ptr<eCustomUndo> payload,
                    const std::function<bool(ePacketBuilder&)>& change);

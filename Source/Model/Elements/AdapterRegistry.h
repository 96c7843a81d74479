#pragma once

#include "Common/Single.h"
#include "Common/TextSet.h"

#include <wx/hashmap.h>
#include <wx/string.h>

#include <functional>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

class eAdapter;
class eCanbusReceiveFrameAdapter;
class eCanbusTransmitAdapter;
class eGroupAdapter;
class eProgramAdapter;
class eProjectConversion;
class wxXmlNode;
struct eElementEdit;

// The places of the kinds in the registry.
namespace elementKind
{
constexpr int receiveFrame = 0;
constexpr int keyboard = 1;
constexpr int enumeration = 2;
constexpr int timer = 3;
constexpr int program = 4;
constexpr int transmitFrame = 5;
constexpr int group = 6;
}

constexpr size_t maxElementNameBytes = 30;

// Shows a modal dialog; true when it ended with OK.
using eElementEditor = std::function<bool(eElementEdit&)>;

// Imports a file of CAN definitions; answers with the first receive frame that it touched, or -1.
using eElementImporter = std::function<int(const wxString& path)>;

// The kinds of user-defined elements, the rules for their names, and the dialogs that edit them.
class eAdapterRegistry
{
public:
    eAdapterRegistry();
    ~eAdapterRegistry();

    // After eUberBuffer::buildRegions. Replaces the kinds: keep no pointer to one across a description load.
    void build();

    int kindCount() const { return static_cast<int>(m_kinds.size()); }
    eAdapter& kind(int index) const { return *m_kinds.at(index); }
    static bool endsGroup(int kindIndex); // A separator follows the kind in menus.

    eCanbusReceiveFrameAdapter& receiveFrames() const;
    eProgramAdapter& program() const;
    eCanbusTransmitAdapter& transmitFrames() const;
    eGroupAdapter& groups() const;

    // `scope` is the project's scope "custom". Reading appends to the elements that are there.
    void writeXml(wxXmlNode* scope) const;
    void readXml(const wxXmlNode* scope, eProjectConversion& conversion);

    void updateChannels();
    bool checkKeyboardFirmware(int firmwareVersion) const;

    // Whether the element `index` of a kind may take a name. A sub-index other than -1 means an item inside the
    // element.
    bool checkChannelName(const eAdapter* adapter, int index, const wxString& name, int subIndex,
                          bool showMessages) const;

    // The same for a text control, which gets the focus when its text is refused.
    template <typename TextControl>
    bool checkChannelNameCtrl(const eAdapter* adapter, int index, TextControl* control, int subIndex,
                              bool showMessages) const
    {
        const bool accepted = checkChannelName(adapter, index, control->GetValue(), subIndex, showMessages);
        if (!accepted)
            control->SetFocus();
        return accepted;
    }

    // Whether an element or a channel has the name already.
    bool isNameUsed(const wxString& name) const;
    wxString makeUniqueName(const wxString& name) const;

    // An editor is registered under the name of the structure it edits: "eTable", "eNumber", ...
    void registerEditor(const wxString& structName, eElementEditor editor);
    const eElementEditor* findEditor(const wxString& structName) const;

    // By file extension, in lower case: ".canx", ".dbc".
    std::map<wxString, eElementImporter> importers;

    // Enumeration numbers below this count are the user's; the firmware's paramlists follow. The loader of the log
    // description loads it before it reads the channels.
    void loadUserEnumerationCount();
    int userEnumerationCount() const { return m_userEnumerationCount; }

    // What checkChannelName would say; empty when the name may be taken.
    wxString findNameProblem(const eAdapter* adapter, int index, const wxString& name, int subIndex) const;

private:
    wxString findOtherUser(const eAdapter* adapter, int index, const wxString& name) const;

    std::vector<std::unique_ptr<eAdapter>> m_kinds;
    std::map<wxString, eElementEditor> m_editors;
    int m_userEnumerationCount = 0;
};

inline eSingle<eAdapterRegistry> theAdapterRegistry;

// Answers for many names as checkChannelName(nullptr, eAdapter::noElement, name, -1, false) does, while the elements,
// the channels and the unified channels stay as they are: it reads the elements' and the unified channels' names once,
// and finds the channels through the log map's index. An import checks all its names before it changes the image.
class eFreeNames
{
public:
    eFreeNames();

    // `lowerName` is name.Lower().
    bool isFree(const wxString& name, const wxString& lowerName) const;
    // The same for the UTF-8 forms of both.
    bool isFree(const eHashedText& name, const eHashedText& lowerName) const;

private:
    eTextSet m_elementNames; // As spelt: case matters.
    eTextSet m_unifiedNames; // Lower-cased.
};

struct eNameSuffix
{
    wxString base;
    unsigned number;
};

// Splits off a last "-" that is followed by two or more digits.
eNameSuffix splitNameSuffix(const wxString& name, unsigned defaultNumber);

// The same for the UTF-8 form of a name.
struct eNameSuffixBytes
{
    std::string_view base;
    unsigned number;
};
eNameSuffixBytes splitUtf8NameSuffix(std::string_view name, unsigned defaultNumber);

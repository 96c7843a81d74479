#pragma once

#include "Model/Image/UberEditor.h"

// A working copy of a run of items of one array: their bytes in every region, and their names. Dialogs edit copies,
// never the image; eUberEditor::applyItems then puts the items held now in the place of those that were loaded.
class eUberItem
{
public:
    const eUberArray* array = nullptr;
    int firstItem = -1;
    int itemCount = 0;
    int loadedCount = 0;
    std::array<eBytes, uber::maxRegionSlots> regions;
    std::vector<eUberNameEntry> names;
    eUnifiedCounts channelCounts{};

    // The items' records, and their run-time state.
    eBytes& data() { return regions[array->settingsRegion]; }
    const eBytes& data() const { return regions[array->settingsRegion]; }
    eBytes& state() { return regions[array->runtimeRegion]; }

    void reset(const eUberArray& ofArray, int first, int count);

    // Makes the copy one new element with the defaults of the array's structure.
    void initNew(uint8_t kind, uint8_t extra, const wxString& name);

    // For a copy of one item. A renamed item keeps its link to the channel it had.
    wxString getName() const;
    void setName(uint8_t kind, uint8_t extra, const wxString& name);
    void setNumberName(uint8_t kind, const wxString& name, bool isSigned, int decimalPlaces, uint16_t unitId);

    // Decodes `names` from the bytes.
    void parseNames(bool pending);

    // Appends an entry and its channel record; the caller keeps the bytes of N_TypesNames.
    void addChannelEntry(uint8_t kind, const wxString& name, size_t encodedLength, const eUnifiedChannel& channel);

    // After entries were inserted, removed or moved.
    void recountNameEntries();
    // After one entry was appended to counted ones: it takes the slots behind theirs.
    void countLastNameEntry();
    void clearNames();

private:
    void addNameEntry(eUberNameEntry entry, bool pending);
    void takeSlots(eUberNameEntry& entry);
    void replaceFirstNameEntry(uint8_t kind, uint8_t extra, const wxString& name, const eUnifiedChannel& channel);
};

// Applying the copies will replace the items they hold now.
void markUberItemsLoaded(eUberItems& copies);

// Makes the copies stand for new items right behind those they were loaded from.
void commitUberItemNames(eUberItems& copies);

// Applying the copies will delete the items they were loaded with.
void clearUberItems(eUberItems& copies);

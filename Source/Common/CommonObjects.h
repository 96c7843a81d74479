// The single objects that every layer may use. Built first and destroyed last.
#pragma once

#include "Common/ClientSettings.h"
#include "Common/Product.h"
#include "Common/SettingsStore.h"

struct eCommonObjects
{
    eSingleOwner<eProductFlags> productFlags{theProductFlags};
    eSingleOwner<eSettingsStore> settingsStore{theSettingsStore};
    eSingleOwner<eClientSettings> settings{theSettings};
};

// Builds the model's single objects in order, and takes them down in reverse. The common objects must exist.
#pragma once

#include <memory>

class eModelObjects
{
public:
    eModelObjects();
    ~eModelObjects();

private:
    struct eOwners; // The list is in ModelObjects.cpp.
    std::unique_ptr<eOwners> m_owners;
};

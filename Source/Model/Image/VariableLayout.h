// Places the variables in the image, and sums the whole layout up in the signature that the device must share.
#pragma once

class eMemoryMap;
struct eMapScope;

// Lays out the structures, then the variables scope by scope.
void layoutVariables(eMemoryMap& map);
bool scopeNeedsWordAlignment(const eMemoryMap& map, const eMapScope& scope);

// Also writes the image header, and keeps the working image as the reference image.
void computeLayoutSignature(eMemoryMap& map);

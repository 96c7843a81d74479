// Feeds one reader with damaged input. Each input must be read, or refused with a message and without a change, and
// none may hang or take memory without bounds.
//
// VELLIX_INPUTS gives the number of inputs, and VELLIX_SEED the seed of the first.
#pragma once

#include "Mutator.h"
#include "Support/ScriptedPrompter.h"

struct eReaderUnderTest
{
    // So many that the test takes a few seconds under the sanitizers.
    int usualCount;

    // Makes an input and hands it to the reader. False, or a quit of the program, is a refusal.
    std::function<bool(eMutator&)> read;

    // What a refusal must leave as it was.
    std::function<std::string()> state;

    // Puts what was read to the uses that the program has for it.
    std::function<void(eMutator&)> use = [](eMutator&) {};

    // What a refusal told, where that is not a message box: a stream of blobs says why in the trace.
    std::function<std::string()> told;
};

void feedBadInput(eScriptedPrompter& prompter, const eReaderUnderTest& reader);

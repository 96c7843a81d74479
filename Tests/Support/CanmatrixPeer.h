// python3-canmatrix as the outside reader and writer of our DBC files, through canmatrix_peer.py.
#pragma once

#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <vector>

// The system's Python, which has the Debian package.
inline constexpr const char* peerPython = "/usr/bin/python3";

// The peer program, for its "write" command.
std::string canmatrixPeer();

struct ePeerFrame
{
    uint32_t id; // With bit 29 for an extended identifier.
    std::vector<uint8_t> data;
};

struct eDecodedSignal
{
    size_t frame; // Its index in the frames given.
    std::string signal;
    double value;
};

// What the peer decodes from each frame with the DBC file, in the frames' order. It reads the frames from
// `framesPath` and writes beside it; a peer that fails fails the test.
std::vector<eDecodedSignal> decodeWithCanmatrix(const std::string& dbcPath, const std::vector<ePeerFrame>& frames,
                                                const std::string& framesPath);

// The same for any list of (identifier, bytes) pairs.
template <class Frames>
std::vector<eDecodedSignal> decodeWithCanmatrix(const std::string& dbcPath, const Frames& frames,
                                                const std::string& framesPath)
{
    std::vector<ePeerFrame> list;
    for (const auto& [id, data] : frames)
        list.push_back({id, {std::begin(data), std::end(data)}});
    return decodeWithCanmatrix(dbcPath, list, framesPath);
}

// The messages that the peer reads in the DBC file, by identifier: "ID MESSAGE SIGNAL...", the identifier in
// hexadecimal and the signals sorted by name.
std::vector<std::string> listWithCanmatrix(const std::string& dbcPath);

// The unit of each signal that the peer reads in the DBC file, in UTF-8, by the signal's name.
std::map<std::string, std::string> unitsWithCanmatrix(const std::string& dbcPath);

// Keyed by "FRAME SIGNAL".
std::map<std::string, double> byFrameAndSignal(const std::vector<eDecodedSignal>& decoded);
// Keyed by the signal alone: the value of the last frame that carried it.
std::map<std::string, double> bySignal(const std::vector<eDecodedSignal>& decoded);

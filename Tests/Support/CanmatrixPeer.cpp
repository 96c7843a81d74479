/*
 * Hands DBC files to the Python peer program and turns its text output into C++ values. Each call
 * runs the peer to its end with its output in a file beside the input, then reads that file. A
 * peer that fails is recorded as a test failure, and the caller still gets whatever could be read.
 * The two functions at the end turn decoded signals into maps for looking up.
 */
#include "Support/CanmatrixPeer.h"

#include "Support/ChildProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

std::string canmatrixPeer()
{
    return builtProgram("../Tests/canmatrix_peer.py");
}

std::vector<eDecodedSignal> decodeWithCanmatrix(const std::string& dbcPath, const std::vector<ePeerFrame>& frames,
                                                const std::string& framesPath)
{
    {
        // The block closes the file, so every frame is on disk before the peer starts.
        std::ofstream out{framesPath};
        for (const auto& [id, data] : frames)
        {
            out << std::hex << std::uppercase << id << ' ';
            for (const uint8_t byte : data)
                out << (byte < 16 ? "0" : "") << int{byte};
            out << '\n';
        }
    }
    const std::string outputPath = framesPath + ".decoded";
    const std::optional<int> exitCode =
        eChildProcess({peerPython, canmatrixPeer(), "decode", dbcPath, framesPath}, outputPath).wait();
    std::ifstream output{outputPath};
    const std::string text{std::istreambuf_iterator<char>{output}, {}};
    // Checked only after reading, so that a failure shows what the peer printed, its errors
    // included.
    EXPECT_EQ(exitCode, 0) << text;

    std::vector<eDecodedSignal> decoded;
    std::istringstream in{text};
    eDecodedSignal each{};
    // Fields are split at blanks, and reading stops at the first group that is not a number, a
    // word and a number.
    while (in >> each.frame >> each.signal >> each.value)
        decoded.push_back(each);
    return decoded;
}

std::vector<std::string> listWithCanmatrix(const std::string& dbcPath)
{
    const std::string outputPath = dbcPath + ".listed";
    const std::optional<int> exitCode =
        eChildProcess({peerPython, canmatrixPeer(), "list", dbcPath}, outputPath).wait();
    std::ifstream output{outputPath};
    std::vector<std::string> lines;
    for (std::string line; std::getline(output, line);)
        lines.push_back(line);
    EXPECT_EQ(exitCode, 0) << testing::PrintToString(lines);
    return lines;
}

std::map<std::string, std::string> unitsWithCanmatrix(const std::string& dbcPath)
{
    const std::string outputPath = dbcPath + ".units";
    const std::optional<int> exitCode =
        eChildProcess({peerPython, canmatrixPeer(), "units", dbcPath}, outputPath).wait();
    std::ifstream output{outputPath};
    std::map<std::string, std::string> units;
    for (std::string line; std::getline(output, line);)
    {
        const size_t blank = line.find(' ');
        // Only the first blank separates, so a unit may contain blanks itself. A line without one
        // is a signal with an empty unit.
        units[line.substr(0, blank)] = blank == std::string::npos ? std::string{} : line.substr(blank + 1);
    }
    EXPECT_EQ(exitCode, 0) << dbcPath;
    return units;
}

std::map<std::string, double> byFrameAndSignal(const std::vector<eDecodedSignal>& decoded)
{
    std::map<std::string, double> values;
    for (const eDecodedSignal& each : decoded)
        values[std::to_string(each.frame) + " " + each.signal] = each.value;
    return values;
}

std::map<std::string, double> bySignal(const std::vector<eDecodedSignal>& decoded)
{
    std::map<std::string, double> values;
    for (const eDecodedSignal& each : decoded)
        values[each.signal] = each.value;
    return values;
}

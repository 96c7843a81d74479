// The floor of the client's load at its start, in a fresh process as the client's own load is: expat reading the
// files named on the command line, with no handler. It says how long that took, from before the first read to the end
// of the last parse, as "parsed in <seconds>".

#include <expat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i < argc; ++i)
    {
        std::ifstream in{argv[i], std::ios::binary};
        const std::string text{std::istreambuf_iterator<char>{in}, {}};
        XML_Parser parser = XML_ParserCreate(nullptr);
        const bool parsed =
            in && XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_OK;
        XML_ParserFree(parser);
        if (!parsed)
        {
            std::fprintf(stderr, "expat could not read %s\n", argv[i]);
            return 1;
        }
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("parsed in %.6f\n", took.count());
    return 0;
}

// The floor of the client's load at its start, in a fresh process as the client's own load is: expat parsing the files
// named on the command line, with no handler, and reading the bytes of those named after "--read" (the load keeps
// those and parses them when they are first shown). It says how long that took, from before the first read to the end
// of the last, as "parsed in <seconds>".

#include <expat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

int main(int argc, char** argv)
{
    const auto start = std::chrono::steady_clock::now();
    bool parses = true;
    size_t bytesRead = 0;
    for (int i = 1; i < argc; ++i)
    {
        if (std::string_view{argv[i]} == "--read")
        {
            parses = false;
            continue;
        }
        std::ifstream in{argv[i], std::ios::binary};
        const std::string text{std::istreambuf_iterator<char>{in}, {}};
        if (!parses)
        {
            if (!in && !in.eof())
            {
                std::fprintf(stderr, "could not read %s\n", argv[i]);
                return 1;
            }
            bytesRead += text.size();
            continue;
        }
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
    std::printf("parsed in %.6f (and %zu bytes read)\n", took.count(), bytesRead);
    return 0;
}

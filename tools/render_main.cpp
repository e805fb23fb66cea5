// zarvo_render: renders the drum engine offline to an audio file (see --help).
#include "tools/OfflineRender.h"
#include "tools/RenderJob.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace zarvo::tools;
    const std::string program = argc > 0 ? argv[0] : "zarvo_render";
    // Drops the program name; with an argc of 0 there is none to drop, and the range is empty.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ParsedArguments parsed = parseRenderArguments(args);
    // Exit status 2 means bad arguments and 1 a failed render, so scripts can tell them apart.
    // Usage goes to stderr here but to stdout when asked for, where it can be piped.
    if (!parsed.ok) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.error.c_str(), renderUsage(program).c_str());
        return 2;
    }
    if (parsed.help) {
        std::fputs(renderUsage(program).c_str(), stdout);
        return 0;
    }
    const RenderOutcome outcome = renderToFile(parsed.job);
    if (!outcome.ok) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), outcome.error.c_str());
        return 1;
    }
    std::printf("Wrote %s (%.2f s, %d channel%s, %d Hz, %s)\n", outcome.path.c_str(), outcome.seconds,
                outcome.channels, outcome.channels == 1 ? "" : "s", outcome.sampleRate, outcome.format.c_str());
    return 0;
}

// vc-jury: the jury's tools for the vertex cover problem, one sub-command
// each.
#include "arguments.hpp"
#include "commands.hpp"
#include "graph.hpp"
#include "platform.hpp"

#include <exception>
#include <iostream>
#include <span>
#include <string_view>

namespace {

using namespace jury;

constexpr int kExitFailure = 1;  // the tool itself failed (a file it cannot write)
constexpr int kExitUsage = 2;    // bad arguments or a refused graph

struct Command {
    std::string_view name;
    std::string_view usage;
    int (*run)(std::span<char*>);  // nullptr: not in this build yet
};

constexpr Command kCommands[] = {
    {"make",
     "make --graph FILE [--format dimacs|input] [--complement] [--weights unit|FILE|random:SEED:LO:HI]\n"
     "          --out DIR [--time-limit SECONDS] [--solver auto|dense|cliquer|cbc] [--allow-nonpositive] [--verbose]\n"
     "          [--quiet]",
     runMake},
    {"verify",
     "verify --input FILE --answer FILE [--output FILE] [--allow-nonpositive] [--time-limit SECONDS]\n"
     "          [--solver auto|dense|cliquer|cbc]",
     runVerify},
    {"package",
     "package --graphs DIR|FILES... --out DIR [--complement] [--weights W] [--time-limit SECONDS]\n"
     "          [--samples K] [--programs DIR]",
     runPackage},
};

void printUsage(std::ostream& out)
{
    out << "usage:\n";
    for (const Command& command : kCommands)
        out << "  vc-jury " << command.usage << '\n';
}

}  // namespace

int main(int argc, char** argv)
{
    platform::setArguments(argc, argv);
    const std::span<char*> args(argv, static_cast<std::size_t>(argc));
    if (args.size() < 2) {
        printUsage(std::cerr);
        return kExitUsage;
    }
    const std::string_view name = args[1];
    for (const Command& command : kCommands) {
        if (command.name != name)
            continue;
        if (command.run == nullptr) {
            std::cerr << "vc-jury " << name << ": not available in this build\n";
            return kExitUsage;
        }
        try {
            return command.run(args.subspan(2));
        } catch (const UsageError& e) {
            std::cerr << "vc-jury " << name << ": " << e.message << '\n';
            printUsage(std::cerr);
            return kExitUsage;
        } catch (const GraphError& e) {
            std::cerr << "vc-jury " << name << ": " << e.what() << '\n';
            return kExitUsage;
        } catch (const std::exception& e) {
            std::cerr << "vc-jury " << name << ": " << e.what() << '\n';
            return kExitFailure;
        }
    }
    std::cerr << "vc-jury: unknown command \"" << name << "\"\n";
    printUsage(std::cerr);
    return kExitUsage;
}

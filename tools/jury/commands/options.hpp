// What the sub-commands' command lines share: the options that several
// take, and how numbers of seconds and counts are printed.
#pragma once

#include "solver.hpp"

#include <CLI/App.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jury {

// The longest time limit accepted: one day.
inline constexpr double kMaxTimeLimitSeconds = 86400.0;

// --time-limit SECONDS (above 0, at most a day), --solver
// auto|dense|cliquer|cbc|branch and --memory-limit SIZE (MiB, or with a
// unit: 512M, 1.5G), --solver-config FILE and --solver-option KEY=VALUE
// (the solver's tuning, SolverConfig; the options over the file).
void addSolveOptions(CLI::App& command, SolveOptions& solve);

// Why a solve ended unproven, with its bounds: "not proven within 60 s:
// optimum between 10 and 12", or "stopped at the memory limit after 29.10
// s: ..." when a search stopped there.
std::string unprovenText(const Solution& solution, double timeLimitSeconds);

// A whole number of at least 0: "a whole number, not \"-1\"" for another.
CLI::Validator wholeNumber();

// An option whose value is one of a few names, each standing for a value of
// target's type: "--format: dimacs or input, not \"xml\"" for another.
template <typename T>
CLI::Option* addChoice(CLI::App& command, const std::string& name, T& target,
               const std::vector<std::pair<std::string, T>>& choices, const std::string& help)
{
    std::string names;
    for (std::size_t i = 0; i < choices.size(); ++i)
        names += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i].first;
    std::string typeName;
    for (const auto& choice : choices)
        typeName += (typeName.empty() ? "" : "|") + choice.first;
    const auto fault = [choices, names](const std::string& value) {
        for (const auto& choice : choices)
            if (choice.first == value)
                return std::string();
        return names + ", not \"" + value + "\"";
    };
    const auto take = [choices, &target](const std::string& value) {
        for (const auto& choice : choices)
            if (choice.first == value)
                target = choice.second;
    };
    return command.add_option_function<std::string>(name, take, help)
        ->type_name(typeName)
        ->check(CLI::Validator(fault, ""));
}

// A limit the user gave: "60", "0.01", "1e+03".
std::string limitText(double seconds);
// A time measured: "1.23".
std::string measuredText(double seconds);
// "1 edge", "2 edges": the count and the word that fits it.
std::string counted(std::size_t count, std::string_view one, std::string_view many);

}  // namespace jury

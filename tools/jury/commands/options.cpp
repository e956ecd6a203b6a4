#include "options.hpp"

#include <CLI/Validators.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace jury {
namespace {

// A number of seconds above 0 and at most a day, or the reason it is not.
std::string secondsFault(const std::string& text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool number = error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
    if (number && value > 0 && value <= kMaxTimeLimitSeconds)
        return "";
    return "a number of seconds above 0 and at most " + limitText(kMaxTimeLimitSeconds) + " (a day), not \"" +
           text + "\"";
}

std::string wholeNumberFault(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && value >= 0)
        return "";
    return "a whole number, not \"" + text + "\"";
}

}  // namespace

CLI::Validator wholeNumber() { return {wholeNumberFault, ""}; }

void addSolveOptions(CLI::App& command, SolveOptions& solve)
{
    command.add_option("--time-limit", solve.timeLimitSeconds, "the longest a proof may take")
        ->type_name("SECONDS")
        ->capture_default_str()
        ->check(CLI::Validator(secondsFault, ""));
    addChoice(command, "--solver", solve.solver,
              {{"auto", SolverChoice::Auto},
               {"dense", SolverChoice::Dense},
               {"cliquer", SolverChoice::Cliquer},
               {"cbc", SolverChoice::Cbc},
               {"branch", SolverChoice::Branch}},
              "the exact solver; auto (the default) picks one for each piece by its density and size");
}

std::string limitText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

std::string measuredText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

std::string counted(std::size_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace jury

#include "options.hpp"

#include <CLI/Validators.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <optional>
#include <string_view>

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

// The units a memory limit may carry, and how many bytes each stands for.
struct MemoryUnit {
    std::string_view name;
    double bytes;
};
constexpr double kMiB = 1024.0 * 1024.0;
constexpr MemoryUnit kMemoryUnits[] = {{"", kMiB},
                                       {"K", 1024.0},
                                       {"KiB", 1024.0},
                                       {"M", kMiB},
                                       {"MiB", kMiB},
                                       {"G", 1024.0 * kMiB},
                                       {"GiB", 1024.0 * kMiB}};

// Below one MiB the solve has no room to search in; more than a TiB no
// machine a jury runs on has.
constexpr double kLeastMemoryBytes = kMiB;
constexpr double kMostMemoryBytes = 1024.0 * 1024.0 * kMiB;

// The bytes a memory limit stands for: a number of MiB, or a number with
// one of the units; nullopt for anything else or out of range.
std::optional<std::size_t> memoryBytes(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || !std::isfinite(value))
        return std::nullopt;
    const std::string_view unit = text.substr(static_cast<std::size_t>(end - text.data()));
    for (const MemoryUnit& known : kMemoryUnits)
        if (unit == known.name) {
            const double bytes = value * known.bytes;
            if (bytes < kLeastMemoryBytes || bytes > kMostMemoryBytes)
                return std::nullopt;
            return static_cast<std::size_t>(bytes);
        }
    return std::nullopt;
}

std::string memoryFault(const std::string& text)
{
    if (memoryBytes(text))
        return "";
    return "a number of MiB, or of K, M or G (KiB, MiB, GiB), from 1 MiB to 1 TiB, not \"" + text + "\"";
}

// The text of a configuration file, or nullopt when it cannot be read.
std::optional<std::string> fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

// Why a configuration file does not set the solver, or "" when it does.
std::string configFileFault(const std::string& path, SolverConfig& config)
{
    const auto text = fileText(path);
    if (!text)
        return "cannot read \"" + path + "\"";
    if (const auto fault = readSolverConfig(config, *text))
        return path + ": " + *fault;
    return "";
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
    command.add_option_function<std::string>(
               "--memory-limit", [&solve](const std::string& text) { solve.memoryLimitBytes = *memoryBytes(text); },
               "the most memory the solve may take: MiB, or with a unit (512M, 2G); 1024 MiB unless given")
        ->type_name("SIZE")
        ->check(CLI::Validator(memoryFault, ""));
    // The file first: an option given on the command line overrides it.
    command
        .add_option_function<std::string>(
            "--solver-config",
            [&solve](const std::string& path) { configFileFault(path, solve.config); },
            "the solver's tuning from a file of lines \"KEY VALUE\" (# starts a comment)")
        ->type_name("FILE")
        ->check(CLI::Validator(
            [](const std::string& path) {
                SolverConfig trial;
                return configFileFault(path, trial);
            },
            ""));
    command
        .add_option_function<std::vector<std::string>>(
            "--solver-option",
            [&solve](const std::vector<std::string>& assignments) {
                for (const std::string& assignment : assignments)
                    setSolverOption(solve.config, assignment);
            },
            "one value of the solver's tuning (branch.funnel-size=500); may be given more than once")
        ->type_name("KEY=VALUE")
        ->allow_extra_args(false)
        ->check(CLI::Validator(
            [](const std::string& assignment) {
                SolverConfig trial;
                return setSolverOption(trial, assignment).value_or("");
            },
            ""));
}

std::string unprovenText(const Solution& solution, double timeLimitSeconds)
{
    const std::string stop = solution.memoryStopSeconds
                                 ? "stopped at the memory limit after " + measuredText(*solution.memoryStopSeconds) + " s"
                                 : "not proven within " + limitText(timeLimitSeconds) + " s";
    return stop + ": optimum between " + std::to_string(solution.lowerBound) + " and " +
           std::to_string(solution.upperBound);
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

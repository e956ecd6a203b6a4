// The options of a sub-command, read one after another: `--name value`
// pairs, flags, and lists that run to the next option.
#pragma once

#include "solver.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace jury {

// A command line the tool refuses; the message says why.
struct UsageError {
    std::string message;
};

class OptionReader {
public:
    explicit OptionReader(std::span<char*> arguments) : arguments_(arguments) {}

    // Moves to the next option; false when none is left.
    bool next()
    {
        if (at_ >= arguments_.size())
            return false;
        name_ = arguments_[at_++];
        return true;
    }

    [[nodiscard]] std::string_view name() const { return name_; }

    // The value of the option: the argument after it.
    std::string value()
    {
        if (at_ >= arguments_.size())
            throw UsageError{std::string(name_) + " wants a value"};
        return arguments_[at_++];
    }

    // Every argument up to the next option; at least one.
    std::vector<std::string> values()
    {
        std::vector<std::string> list;
        while (at_ < arguments_.size() && !std::string_view(arguments_[at_]).starts_with("--"))
            list.emplace_back(arguments_[at_++]);
        if (list.empty())
            throw UsageError{std::string(name_) + " wants a value"};
        return list;
    }

    [[noreturn]] void unknown() const { throw UsageError{"unknown argument \"" + std::string(name_) + "\""}; }

private:
    std::span<char*> arguments_;
    std::size_t at_ = 0;
    std::string_view name_;
};

// A non-negative, finite number of seconds.
inline double parseSeconds(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
        throw UsageError{"--time-limit wants a number of seconds, not \"" + std::string(text) + "\""};
    return value;
}

// A whole number of at least 0.
inline int parseCount(std::string_view name, std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        throw UsageError{std::string(name) + " wants a whole number, not \"" + std::string(text) + "\""};
    return value;
}

// auto, dense, cliquer or cbc.
inline SolverChoice parseSolver(const std::string& name)
{
    const std::optional<SolverChoice> choice = parseSolverChoice(name);
    if (!choice)
        throw UsageError{"--solver is auto, dense, cliquer or cbc, not \"" + name + "\""};
    return *choice;
}

}  // namespace jury

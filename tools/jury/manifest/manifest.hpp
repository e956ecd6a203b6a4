// The manifest: the jury's description of a problem's tests in one text
// file kept under version control. The problem's settings come first,
// with the jury's own submissions and the verdicts they must get, then
// one block a test: where its graph comes from, how it is turned into the
// test (format, complement, weights), whether it is a sample, the test
// group it is scored in when the settings declare groups, and, once
// proven, the optimum with the solver, its seconds and the digest of the
// test's input file. tools/jury/README.md states the format.
#pragma once

#include "graph.hpp"
#include "package_layout.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace jury {

// A manifest the tool refuses: the line (from 1) and what is wrong on it.
class ManifestError : public std::runtime_error {
public:
    ManifestError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
    [[nodiscard]] int line() const { return line_; }

private:
    int line_;
};

// A proven optimum of a test and what proved it.
struct Proof {
    std::int64_t optimum = 0;
    std::string solver;   // reductions, dense, cliquer+cbc, ... (as make prints it)
    double seconds = 0;   // as the solver reported it
    std::string sha256;   // of the test's input file, 64 lower-case hex digits
    friend bool operator==(const Proof&, const Proof&) = default;
};

// Where a test's graph comes from: a file (relative to the manifest) or a
// generated family with its parameters and seed.
struct GraphSource {
    std::string file;    // set for a file
    std::string family;  // set for a generated graph: FAMILY or FAMILY:PARAMS
    std::uint64_t seed = 0;
    [[nodiscard]] bool generated() const { return !family.empty(); }
};

struct ManifestTest {
    std::string name;  // its name in the package: tests/NAME/
    GraphSource source;
    Format format = Format::Sniff;
    bool complement = false;
    std::string weights = "own";  // own, unit, random:SEED:LO:HI or file PATH
    bool sample = false;
    std::string group;  // the test group it is scored in (settings.groups); empty for none
    std::optional<Proof> proof;
};

// A submission of the jury's: a C++ file (relative to the manifest) and
// the verdict it must get, which is its folder in the package.
struct ManifestSubmission {
    SubmissionVerdict verdict = SubmissionVerdict::Accepted;
    std::string file;
    int line = 0;  // where the manifest names it, from 1
    // Below the package's submissions/: VERDICT/FILE'S NAME.
    [[nodiscard]] std::string packageName() const;
};

struct Manifest {
    PackageSettings settings;
    // Whether contest-time-limit is given; when not, package derives the
    // limit from the accepted submissions' times.
    bool timeLimitGiven = false;
    std::vector<ManifestSubmission> submissions;
    std::vector<ManifestTest> tests;
};

// Reads a manifest; the first fault found is thrown as a ManifestError.
Manifest parseManifest(std::string_view text);

// The manifest in its canonical form, every key written out.
std::string manifestText(const Manifest& manifest);

// One test's block of that form, from its blank line on.
std::string testText(const ManifestTest& test);

// The manifest's text with each test's optimum line made to say what
// proofs holds (a line for a proof, none for nullopt), every other line,
// comments included, kept as it was; tests named in dropped are left out
// whole. text must be a manifest that parseManifest accepts.
std::string withProofs(std::string_view text, const std::vector<std::optional<Proof>>& proofs,
                       const std::vector<std::string>& dropped = {});

// The manifest's text with the contest's time limit that package derived
// stated after the first line, and a comment that says so; every other
// line kept. text must be a manifest that gives no contest-time-limit.
std::string withDerivedTimeLimit(std::string_view text, double seconds);

std::string_view formatName(Format format);

}  // namespace jury

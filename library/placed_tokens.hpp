// A second reading of a data file, after the check has read it: its
// tokens from the start, each with its place. Tokens and the end of the
// data follow the check's rules (blanks, tabs, CR and LF separate tokens; a
// byte 26 ends the data), so the k-th token here is the k-th token the
// check read. It is slow beside the check's own reading, a byte at a time,
// and is meant for the diagnosis of a verdict already given.
#pragma once

#include "short_string.hpp"

#include <cstdint>
#include <optional>
#include <vector>

// Where a token stands: its line and its column in bytes, both from 1 (a
// CR is a byte of its line, an LF ends it), and the count of bytes before
// it.
struct FilePlace {
    std::uint64_t line = 1;
    std::uint64_t column = 1;
    std::uint64_t offset = 0;
};

class PlacedTokens {
public:
    enum class Opened : unsigned char {
        Yes,
        Missing,   // the named file is not there
        NotAgain,  // standard input is a pipe, or no descriptor or memory is left
    };

    // The named file, or standard input from its start when path is
    // nullptr: a file on standard input is rewound, a pipe cannot be.
    explicit PlacedTokens(const char* path);
    ~PlacedTokens();
    PlacedTokens(const PlacedTokens&) = delete;
    PlacedTokens& operator=(const PlacedTokens&) = delete;

    [[nodiscard]] Opened opened() const { return opened_; }

    // Moves to the next token and takes its first bytes into token, all of
    // a token the check would take, and its whole length; false at the end
    // of the data.
    bool next(ShortString& token, std::uint64_t& length);

    // Where the last token starts, and where the reading stands.
    [[nodiscard]] const FilePlace& tokenPlace() const { return start_; }
    [[nodiscard]] const FilePlace& here() const { return place_; }
    // Whether opening or a read failed, so that what was read is not all.
    [[nodiscard]] bool failed() const { return opened_ != Opened::Yes || failed_; }

private:
    // The current byte, nullopt at the end of the data.
    std::optional<unsigned char> current();
    void advance();
    void fetch();

    std::optional<int> handle_;
    bool named_;
    Opened opened_ = Opened::NotAgain;
    std::vector<unsigned char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    bool failed_ = false;
    FilePlace place_;
    FilePlace start_;
};

// CheckStream: one of the three data files, read front to back one
// character at a time, always holding the next unread character.
//
// The stream also knows whose file it is. Bad data in the contestant's
// output is reported with the verdict the reader asks for; bad data in the
// jury's files always fails the check, with the file name attached.
#pragma once

#include "char_set.hpp"
#include "short_string.hpp"
#include "verdict.hpp"

#include <array>
#include <cstdint>
#include <string_view>

enum class StreamRole : std::uint8_t {
    Input = 0,   // the test's input file
    Output = 1,  // the contestant's output
    Answer = 2,  // the jury's answer
};

class CheckStream {
public:
    constexpr CheckStream() = default;
    CheckStream(const CheckStream&) = delete;
    CheckStream& operator=(const CheckStream&) = delete;

    // Opens the named file; its first character becomes current. A missing
    // output file ends the check; missing jury files read as empty.
    void open(const char* name, StreamRole role);
    void close();

    // Ends the check over bad data in this file.
    [[noreturn]] void reject(Verdict verdict, std::string_view message) const;

    // The current character; reading it at the end of the data fails the
    // check.
    unsigned char currentChar() const
    {
        if (pos_ == end_)
            failReadPastEnd();
        return *pos_;
    }

    // Returns the current character and moves on to the next one.
    unsigned char takeChar()
    {
        const unsigned char c = currentChar();
        if (++pos_ == end_)
            refill();
        return c;
    }

    [[nodiscard]] bool atEnd() const { return pos_ == end_; }

    void skipWhile(const CharSet& set);

    // Skips characters of skip, then collects up to the next character of
    // stop (which stays current) or the end of the data. A token longer
    // than 255 characters is rejected.
    ShortString readToken(const CharSet& skip, const CharSet& stop);

    // Skips separators; true when nothing else is left.
    bool atEndAfterBlanks()
    {
        skipWhile(Separators);
        return atEnd();
    }

    std::int32_t readInt32();
    std::int16_t readInt16();

    [[nodiscard]] std::int32_t size() const { return size_; }

private:
    static constexpr std::size_t kBufferSize = 64 * 1024;

    [[noreturn]] void failReadPastEnd() const;
    // Called when every buffered character has been taken: fetches the next
    // block, or marks the end of the data.
    void refill();
    // Takes the token at the current character, known not to be the end.
    std::string_view takeToken(ShortString& spill);

    std::string_view name_;
    StreamRole role_ = StreamRole::Input;
    int file_ = -1;
    bool opened_ = false;
    // The data ended: a byte 26 was met, or the file's physical end.
    bool dataEnded_ = true;
    std::int32_t size_ = 0;

    // The unread characters are [pos_, end_). When they run out and the
    // data has not ended, refill() fetches more at once, so pos_ == end_
    // means the end of the data: the current character is EndMark. The
    // byte at end_ is always a 0, which no digit loop runs past.
    std::array<unsigned char, kBufferSize + 1> buffer_{};
    const unsigned char* pos_ = buffer_.data();
    const unsigned char* end_ = buffer_.data();
};

extern CheckStream inputFile;
extern CheckStream outputFile;
extern CheckStream answerFile;

// CheckStream: one of the three data files, read front to back one
// character at a time, always holding the next unread character.
//
// The stream also knows whose file it is. Bad data in the contestant's
// output is reported with the verdict the reader asks for; bad data in the
// jury's files always fails the check, with the file name attached.
#pragma once

#include "char_set.hpp"
#include "plain_token.hpp"
#include "short_string.hpp"
#include "verdict.hpp"

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

enum class StreamRole : std::uint8_t {
    Input = 0,   // the test's input file
    Output = 1,  // the contestant's output
    Answer = 2,  // the jury's answer
};

// Where the data of a stream ends: before its first byte 26, as the
// checker reads every file, or only at the file's physical end, where a
// byte 26 is a byte like any other.
enum class DataEnd : std::uint8_t { AtCtrlZ, AtFileEnd };

class CheckStream {
public:
    constexpr CheckStream() = default;
    CheckStream(const CheckStream&) = delete;
    CheckStream& operator=(const CheckStream&) = delete;

    // Opens the file at path, called name in messages; its first character
    // becomes current. A missing output file ends the check; missing jury
    // files read as empty.
    void open(const char* path, std::string_view name, StreamRole role);
    // Reads standard input instead: a pipe or a file, read as a stream.
    // A standard input closed when the program started fails the check.
    void openStandardInput(std::string_view name, StreamRole role, DataEnd end = DataEnd::AtCtrlZ);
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
        skipSeparators();
        return atEnd();
    }

    std::int32_t readInt32()
    {
        // The usual token: one to nine decimal digits and then a separator,
        // all in the buffer, whose value cannot leave 32 bits. The 0 at
        // end_ stops both loops and is no separator, so a token that may go
        // on in the next block takes the general path, as do a sign, a "$",
        // a tenth digit, a stray byte after the digits and the end of the
        // data. The scan keeps its place in a local, which the bytes read
        // cannot alias.
        const PlainToken t = scanPlainToken(pos_);
        if (t.stop == kSeparatorClass && t.digits() - 1 < 9) {
            pos_ = t.end;
            return static_cast<std::int32_t>(t.value);
        }
        pos_ = t.start;
        skipSeparators();
        return readIntegerToken();
    }

    std::int16_t readInt16()
    {
        const std::int32_t value = readInt32();
        if (value < std::numeric_limits<std::int16_t>::min() ||
            value > std::numeric_limits<std::int16_t>::max())
            failTooLarge();
        return static_cast<std::int16_t>(value);
    }

    // Reads up to max plain numbers from the buffered block into out: what
    // max calls of readInt16 would read, as long as each token is one to
    // five digits ended by a separator, all in the buffer, of a value from
    // 0 to limit (at most 32767). Stops before the first token that is not,
    // which the next readInt16 takes; never reports anything. Returns how
    // many were read.
    std::size_t readInt16Run(std::int16_t* out, std::size_t max, std::int16_t limit);

    // How many characters of the current block are still unread; with the
    // blocks fetched so far, this tells where the stream stands.
    [[nodiscard]] std::size_t bufferedLeft() const { return static_cast<std::size_t>(end_ - pos_); }

private:
    static constexpr std::size_t kBufferSize = 64 * 1024;

    void skipSeparators()
    {
        const unsigned char* p = pos_;
        while (isSeparator(*p))
            ++p;
        pos_ = p;
        if (p == end_ && !dataEnded_)
            skipWhile(Separators);  // fetches the next block and goes on
    }

    void start(std::string_view name, StreamRole role);
    void attach(int file, DataEnd end);
    [[noreturn]] void failReadPastEnd() const;
    [[noreturn]] void failTooLarge() const;
    // readInt32 for any token: reads it whole, however long or split across
    // blocks, and checks its syntax. Separators are already skipped.
    std::int32_t readIntegerToken();
    // Called when every buffered character has been taken: fetches the next
    // block, or marks the end of the data.
    void refill();
    // Takes the token at the current character, known not to be the end.
    std::string_view takeToken(ShortString& spill);

    std::string_view name_;
    StreamRole role_ = StreamRole::Input;
    int file_ = -1;
    bool opened_ = false;
    // Nothing more is to be fetched: a byte 26 was met, the file's physical
    // end was reached, or there is no file at all.
    bool dataEnded_ = true;
    DataEnd dataEnd_ = DataEnd::AtCtrlZ;

    // The unread characters are [pos_, end_). When they run out and the
    // data has not ended, refill() fetches more at once, so pos_ == end_
    // means the end of the data, where atEnd() holds and currentChar()
    // fails the check. The byte at end_ is always a 0, which no digit loop
    // runs past.
    std::array<unsigned char, kBufferSize + 1> buffer_{};
    const unsigned char* pos_ = buffer_.data();
    const unsigned char* end_ = buffer_.data();
};

extern CheckStream inputFile;
extern CheckStream outputFile;
extern CheckStream answerFile;

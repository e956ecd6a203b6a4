#include "check_stream.hpp"

#include "cp866.hpp"
#include "integer_syntax.hpp"
#include "number_run.hpp"
#include "platform.hpp"

#include <cstring>

CheckStream inputFile;
CheckStream outputFile;
CheckStream answerFile;

namespace {

constexpr Message kMissingFile{u8"Отсутствует файл "_cp866, "Missing file "};
constexpr Message kCannotOpen{u8"Ошибка открытия файла "_cp866, "Cannot open file "};
constexpr Message kNoStandardInput{u8"Стандартный ввод закрыт: "_cp866, "Standard input is closed: "};
constexpr Message kReadPastEnd{u8"Чтение после конца файла"_cp866, "Read past the end of the file"};
constexpr Message kReadError{u8"Ошибка чтения файла"_cp866, "File read error"};
constexpr Message kTokenTooLong{u8"Слишком длинная строка во входном файле"_cp866, "Too long a token in the file"};
constexpr Message kUnexpectedEnd{u8"Неожиданный конец файла, ожидалось целое число"_cp866,
                                 "Unexpected end of file, an integer expected"};
constexpr Message kInsteadOf{u8"Вместо "_cp866, "Instead of "};
constexpr Message kExpectedInteger{u8" ожидалось целое число"_cp866, " an integer expected"};
constexpr Message kTooLarge{u8"Слишком большое число (ожидалось Integer)"_cp866,
                            "Too large a number (a 16-bit integer expected)"};

constexpr std::size_t kMaxToken = ShortString::kCapacity;

}  // namespace

void CheckStream::open(const char* path, std::string_view name, StreamRole role)
{
    start(name, role);
    const platform::OpenResult opened = platform::openForReading(path);
    // A system with no descriptor or memory left says nothing of the file.
    if (opened.outOfResources)
        finish(Verdict::CheckFailed, concat(text(kCannotOpen), name_));
    if (!opened.handle) {
        if (role == StreamRole::Output)
            reject(Verdict::WrongFormat, concat(text(kMissingFile), name_));
        return;  // a missing jury file reads as an empty one
    }
    // The length is never used, but a file that cannot be opened a second
    // time is no file to check with.
    if (!platform::fileSize(path)) {
        platform::closeFile(*opened.handle);
        finish(Verdict::CheckFailed, concat(text(kCannotOpen), name_));
    }
    attach(*opened.handle, DataEnd::AtCtrlZ);
}

void CheckStream::openStandardInput(std::string_view name, StreamRole role, DataEnd end)
{
    start(name, role);
    const std::optional<int> input = platform::standardInput();
    // Whatever a closed standard input might seem to hold is no data.
    if (!input)
        finish(Verdict::CheckFailed, concat(text(kNoStandardInput), name_));
    attach(*input, end);
}

void CheckStream::start(std::string_view name, StreamRole role)
{
    name_ = name;
    role_ = role;
    pos_ = end_ = buffer_.data();
    buffer_[0] = 0;
    opened_ = false;
    dataEnded_ = true;
}

void CheckStream::attach(int file, DataEnd end)
{
    file_ = file;
    dataEnd_ = end;
    opened_ = true;
    dataEnded_ = false;
    refill();
}

void CheckStream::close()
{
    if (opened_)
        platform::closeFile(file_);
    opened_ = false;
}

void CheckStream::reject(Verdict verdict, std::string_view message) const
{
    if (role_ == StreamRole::Output)
        finish(verdict, message);
    finish(Verdict::CheckFailed, concat(message, " (", name_, ")"));
}

void CheckStream::failReadPastEnd() const { reject(Verdict::CheckFailed, text(kReadPastEnd)); }

void CheckStream::refill()
{
    pos_ = end_ = buffer_.data();
    buffer_[0] = 0;
    if (dataEnded_)
        return;
    // A failed fetch is an error, never the end of the data.
    const std::optional<std::size_t> got =
        platform::readBlock(file_, {buffer_.data(), kBufferSize});
    if (!got)
        reject(Verdict::CheckFailed, text(kReadError));
    if (*got == 0) {
        dataEnded_ = true;
        return;
    }
    // The data ends before the first Ctrl-Z; nothing after it is read.
    const void* ctrlZ = dataEnd_ == DataEnd::AtCtrlZ ? std::memchr(buffer_.data(), EndMark, *got) : nullptr;
    std::size_t count = *got;
    if (ctrlZ != nullptr) {
        count = static_cast<std::size_t>(static_cast<const unsigned char*>(ctrlZ) - buffer_.data());
        dataEnded_ = true;
    }
    end_ = buffer_.data() + count;
    buffer_[count] = 0;
}

void CheckStream::skipWhile(const CharSet& set)
{
    for (;;) {
        while (pos_ != end_ && set.contains(*pos_))
            ++pos_;
        if (pos_ != end_ || dataEnded_)
            return;
        refill();
    }
}

ShortString CheckStream::readToken(const CharSet& skip, const CharSet& stop)
{
    skipWhile(skip);
    ShortString token;
    for (;;) {
        // Scan at most one character past the limit: finding it is the error.
        const std::size_t room = kMaxToken + 1 - token.size();
        const unsigned char* limit =
            static_cast<std::size_t>(end_ - pos_) > room ? pos_ + room : end_;
        const unsigned char* p = pos_;
        while (p != limit && !stop.contains(*p))
            ++p;
        const auto taken = static_cast<std::size_t>(p - pos_);
        if (token.size() + taken > kMaxToken)
            reject(Verdict::WrongFormat, text(kTokenTooLong));
        token.append({reinterpret_cast<const char*>(pos_), taken});
        pos_ = p;
        if (pos_ != end_ || dataEnded_)
            return token;
        refill();
    }
}

std::string_view CheckStream::takeToken(ShortString& spill)
{
    // Usually the whole token lies in the buffer and is parsed in place.
    // The scan stops one character past the longest token allowed.
    const auto left = static_cast<std::size_t>(end_ - pos_);
    const unsigned char* limit = pos_ + (left < kMaxToken + 1 ? left : kMaxToken + 1);
    const unsigned char* p = pos_;
    while (p != limit && !isSeparator(*p))
        ++p;
    const auto length = static_cast<std::size_t>(p - pos_);
    if (length <= kMaxToken && (p != end_ || dataEnded_)) {
        const std::string_view token{reinterpret_cast<const char*>(pos_), length};
        pos_ = p;  // at a separator, or at the end of the data
        return token;
    }
    spill = readToken(NoChars, Separators);
    return spill;
}

std::int32_t CheckStream::readIntegerToken()
{
    if (atEnd())
        reject(Verdict::WrongFormat, text(kUnexpectedEnd));
    ShortString spill;
    const std::string_view token = takeToken(spill);
    const std::optional<std::int32_t> value = parseInteger(token);
    if (!value)
        reject(Verdict::WrongFormat, concat(text(kInsteadOf), "\"", token, "\"", text(kExpectedInteger)));
    return *value;
}

std::size_t CheckStream::readInt16Run(std::int16_t* out, std::size_t max, std::int16_t limit)
{
    const NumberRun run = decodeNumberRun(pos_, end_, out, max, limit);
    pos_ = run.stop;
    return run.count;
}

void CheckStream::failTooLarge() const { reject(Verdict::WrongFormat, text(kTooLarge)); }

#include "placed_tokens.hpp"

#include "char_set.hpp"
#include "platform.hpp"

#include <algorithm>
#include <span>

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

}  // namespace

PlacedTokens::PlacedTokens(const char* path) : named_(path != nullptr)
{
    if (named_) {
        const platform::OpenResult file = platform::openForReading(path);
        handle_ = file.handle;
        opened_ = file.handle ? Opened::Yes : file.outOfResources ? Opened::NotAgain : Opened::Missing;
    } else if (const std::optional<int> in = platform::standardInput(); in && platform::rewind(*in)) {
        handle_ = in;
        opened_ = Opened::Yes;
    }
    if (opened_ == Opened::Yes)
        buffer_.resize(kBlockSize);
    ended_ = opened_ != Opened::Yes;
}

PlacedTokens::~PlacedTokens()
{
    // Standard input stays open for whoever reads it next.
    if (named_ && handle_)
        platform::closeFile(*handle_);
}

bool PlacedTokens::next(ShortString& token, std::uint64_t& length)
{
    while (current() && Separators.contains(*current()))
        advance();
    if (!current())
        return false;
    start_ = place_;
    token = {};
    length = 0;
    for (std::optional<unsigned char> c; (c = current()) && !Separators.contains(*c); advance()) {
        if (length < ShortString::kCapacity)
            token.append(static_cast<char>(*c));
        ++length;
    }
    return true;
}

std::optional<unsigned char> PlacedTokens::current()
{
    if (pos_ == end_ && !ended_)
        fetch();
    if (pos_ == end_)
        return std::nullopt;
    return buffer_[pos_];
}

void PlacedTokens::advance()
{
    if (buffer_[pos_++] == '\n') {
        ++place_.line;
        place_.column = 1;
    } else {
        ++place_.column;
    }
    ++place_.offset;
}

void PlacedTokens::fetch()
{
    pos_ = end_ = 0;
    const std::optional<std::size_t> got = platform::readBlock(*handle_, buffer_);
    if (!got || *got == 0) {
        failed_ = !got;
        ended_ = true;
        return;
    }
    const auto data = std::span<const unsigned char>(buffer_).first(*got);
    const auto ctrlZ = std::ranges::find(data, EndMark);
    end_ = static_cast<std::size_t>(ctrlZ - data.begin());
    ended_ = ctrlZ != data.end();
}

// What a report looks like, as the tests expect it: verdict texts, the
// console line and the result file, built from UTF-8 literals.
#pragma once

#include "support/text.hpp"

#include <string>
#include <string_view>

namespace e2e {

// The verdict text of a code, as UTF-8.
inline std::u8string descriptionOf(int code)
{
    switch (code) {
    case 0:
        return u8"ok";
    case 1:
        return u8"WA Неверный ответ";
    case 2:
        return u8"PE Неверный формат вывода";
    case 3:
    case 4:
    case 5:
        return u8"ОШИБКА";
    case 6:
        return u8"PC Частично верный ответ";
    default: {
        const std::string points = std::to_string(code - 6);
        return u8"PC" + std::u8string(points.begin(), points.end()) + u8" Частично верный ответ";
    }
    }
}

// The console text of a report on a pipe, for a comment short enough not
// to be cut.
inline std::string consoleReport(int code, std::u8string_view comment)
{
    return support::utf8(descriptionOf(code)) + " " + support::utf8(comment) + " \r\n";
}

// The result file of a report whose comment is given as code page 866
// bytes (a contestant's raw token may be part of it), byte for byte.
inline std::string resultFileBytes(int code, std::string_view cp866Comment)
{
    return ".Result Number = " + std::to_string(code) + "\r\n.Result Description = " +
           support::toCp866(descriptionOf(code)) + "\r\n.Check Comments = " + std::string(cp866Comment) +
           "\r\n";
}

// The result file of a report, byte for byte.
inline std::string resultFileText(int code, std::u8string_view comment)
{
    return resultFileBytes(code, support::toCp866(comment));
}

}  // namespace e2e

// The tests of the check that both runners run, typed once: included by
// exactly one file of each (library_e2e_tests.cpp, and the Windows
// runner's check_tests.cpp), where support::shippedCheck starts build/check
// or check.exe under Wine. The tables come from check_cases.hpp.
#pragma once

#include "check_cases.hpp"
#include "e2e.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace shared_check_tests {

using e2e::CheckCase;
using e2e::kAnswer;
using support::Finished;
using support::shippedCheck;
using support::TempDirectory;
using support::utf8;

inline const std::vector<std::string> kFiles{"in.txt", "out.txt", "ans.txt"};
inline const std::vector<std::string> kFilesWithResult{"in.txt", "out.txt", "ans.txt", "res.txt"};

// in.txt, out.txt with output and ans.txt with answer.
inline void writeFiles(const TempDirectory& box, std::string_view output, std::string_view answer = kAnswer)
{
    box.write("in.txt", "1");
    box.write("out.txt", output);
    box.write("ans.txt", answer);
}

class Streams : public testing::TestWithParam<CheckCase> {};

TEST_P(Streams, VerdictInBothModes) { e2e::runCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Check, Streams, testing::ValuesIn(e2e::streamCases()), e2e::caseName<CheckCase>);

class VertexCover : public testing::TestWithParam<CheckCase> {};

TEST_P(VertexCover, VerdictInBothModes) { e2e::runCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Check, VertexCover, testing::ValuesIn(e2e::coverCases()), e2e::caseName<CheckCase>);

TEST(Files, DirectoryNamedAsAFileCannotBeOpened)
{
    const TempDirectory box;
    writeFiles(box, "3 1");
    std::filesystem::create_directory(box.path("dir"));

    const Finished output = support::run(shippedCheck({"in.txt", "dir", "ans.txt"}), box);
    EXPECT_EQ(output.exitCode, 2);
    EXPECT_EQ(output.console, e2e::consoleReport(2, u8"Отсутствует файл dir"));

    const Finished answer = support::run(shippedCheck({"in.txt", "out.txt", "dir"}), box);
    EXPECT_EQ(answer.exitCode, 5);
    EXPECT_EQ(answer.console, e2e::consoleReport(5, u8"Неожиданный конец файла, ожидалось целое число (dir)"));

    const Finished input = support::run(shippedCheck({"dir", "out.txt", "ans.txt"}), box);
    EXPECT_EQ(input.exitCode, 0);
    EXPECT_EQ(input.console, e2e::consoleReport(0, u8""));
}

TEST(Files, ResultFileThatCannotBeCreatedFailsTheCheck)
{
    const TempDirectory box;
    writeFiles(box, "3 1");
    std::filesystem::create_directory(box.path("dir"));
    for (const std::string name : {"no/such/dir/res.txt", "dir", "/dev/full"}) {
        const Finished run = support::run(shippedCheck({"in.txt", "out.txt", "ans.txt", name}), box);
        EXPECT_EQ(run.exitCode, 5) << name;
        EXPECT_EQ(run.console,
                  utf8(u8"ОШИБКА Невозможно создать файл с результатом проверки ") + name + " \r\n");
    }
}

TEST(Files, ResultFileReplacesAnOldOne)
{
    const TempDirectory box;
    writeFiles(box, "3");
    box.write("res.txt", std::string(5000, 'o'));
    const Finished run = support::run(shippedCheck(kFilesWithResult), box);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(box.read("res.txt"), e2e::resultFileText(1, u8"Не покрывает"));
}

TEST(Cuts, LongBadTokenInTheOutput)
{
    const TempDirectory box;
    writeFiles(box, "3 1 " + std::string(250, 'x'));
    // "Вместо \"" is 8 bytes: the comment keeps 247 of the 250 x.
    const Finished console = support::run(shippedCheck(kFiles), box);
    EXPECT_EQ(console.exitCode, 2);
    EXPECT_EQ(console.console, utf8(u8"PE Неверный формат вывода Вместо \"") + std::string(246, 'x'));

    const Finished file = support::run(shippedCheck(kFilesWithResult), box);
    EXPECT_EQ(file.exitCode, 0);
    EXPECT_EQ(box.read("res.txt"), ".Result Number = 2\r\n.Result Description = " +
                                       support::toCp866(u8"PE Неверный формат вывода") +
                                       "\r\n.Check Comments = " + support::toCp866(u8"Вместо \"") +
                                       std::string(247, 'x') + "\r\n");
}

TEST(Finish, OkWithMoreThanSeparatorsLeftIsAFormatError)
{
    struct Leftover {
        std::string output;
        bool extra;
    };
    const std::vector<Leftover> leftovers = {
        {"", false}, {" \t\r\n \r\n", false}, {"  \x1a more", false}, {" 1", true}, {"\r\n\x01", true},
    };
    const TempDirectory box;
    for (const Leftover& l : leftovers) {
        box.write("out.txt", l.output);
        const std::u8string comment = l.extra ? u8"Лишняя информация в выходном файле" : u8"";
        const int code = l.extra ? 2 : 0;

        const Finished console = support::run(e2e::finishProbe({"0", "", "out.txt"}), box);
        EXPECT_EQ(console.exitCode, code) << testing::PrintToString(l.output);
        EXPECT_EQ(console.console, e2e::consoleReport(code, comment)) << testing::PrintToString(l.output);

        const Finished file = support::run(e2e::finishProbe({"0", "", "out.txt", "res.txt"}), box);
        EXPECT_EQ(file.exitCode, 0);
        EXPECT_EQ(file.console, "");
        EXPECT_EQ(box.read("res.txt"), e2e::resultFileText(code, comment)) << testing::PrintToString(l.output);
    }
}

}  // namespace shared_check_tests

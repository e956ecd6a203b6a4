// The jury's files under kills, failures, a full disk, a file size limit
// and a second run: vc-jury and its fault-injecting build vc-jury-faults
// run as processes on real files. After each run the destination holds
// the old content byte for byte or the new one, never a mix, and beside it
// nothing is left once a run has ended normally.
#include "e2e.hpp"
#include "jury_run.hpp"
#include "support/process.hpp"
#include "support/temp_directory.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using support::Finished;
using support::Launch;
using support::TempDirectory;

// Every file and folder below root, by its path there: a file's bytes, a
// folder as "/"; a root that is a file, by the name "".
using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const fs::path& root)
{
    Snapshot files;
    if (!fs::exists(root))
        return files;
    if (fs::is_regular_file(root))
        return {{"", support::readWholeFile(root.string()).value_or("?")}};
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        files[name] = entry.is_directory() ? "/" : support::readWholeFile(entry.path().string()).value_or("?");
        // A package's copy of its manifest without its proofs' measured
        // seconds: a run after a fault solves again, in its own time.
        if (entry.path().filename() == "manifest.txt")
            files[name] = jury_e2e::withoutSolversAndSeconds(files[name]);
    }
    return files;
}

// The names in a folder.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string programsFolder() { return fs::path(support::checkProgram()).parent_path().string(); }

Launch tool(const std::string& program, std::vector<std::string> arguments)
{
    Launch launch(program, std::move(arguments));
    launch.writesStandardOutput = true;
    return launch;
}

// vc-jury-faults with the faults named, syncing nothing: the tests that go
// through every step make hundreds of runs, and would wait on the disk
// for each (the shipped vc-jury syncs in the others).
Launch withFaults(std::vector<std::string> arguments, std::vector<support::Environment> faults)
{
    Launch launch = tool(JURY_FAULTS_EXECUTABLE, std::move(arguments));
    launch.environment = std::move(faults);
    launch.environment.push_back({"VC_JURY_FAULT_NO_SYNC", "1"});
    launch.mayBeKilled = true;
    return launch;
}

// Two small graphs whose tests differ in every file, and a third for a
// package of three.
const std::string kTriangle = "p edge 4 4\ne 1 2\ne 2 3\ne 1 3\ne 3 4\n";
const std::string kPath = "p edge 3 2\ne 1 2\ne 2 3\n";
const std::string kStar = "p edge 5 4\ne 1 2\ne 1 3\ne 1 4\ne 1 5\n";

// The graphs, and small stand-ins for the judges' programs that a package
// copies (the checks are run from the build instead): the copies of the
// real ones would take most of the time of each of the many runs.
void writeGraphs(const TempDirectory& box)
{
    box.write("triangle.clq", kTriangle);
    box.write("path.clq", kPath);
    box.write("star.clq", kStar);
    for (const std::string program : {"check", "check-kattis", "check-cms", "check-ejudge", "check-input"})
        box.write("programs/" + program, "#!/bin/sh\n# stands in for " + program + "\nexit 1\n");
}

std::vector<std::string> makeArguments(const std::string& graph)
{
    return {"make", "--graph", graph, "--out", "out"};
}

std::vector<std::string> packageArguments(std::vector<std::string> graphs, std::string programs = "programs")
{
    std::vector<std::string> arguments{"package", "--graphs"};
    arguments.insert(arguments.end(), graphs.begin(), graphs.end());
    // The programs are stand-ins: nothing to typeset with, no submission run.
    arguments.insert(arguments.end(),
                     {"--out", "out", "--programs", std::move(programs), "--no-pdf", "--no-submission-runs"});
    return arguments;
}

// What a write leaves: the folder "out" in the box, and everything beside it.
struct Written {
    Snapshot out;
    std::vector<std::string> box;

    friend bool operator==(const Written&, const Written&) = default;
    friend void PrintTo(const Written& w, std::ostream* os)
    {
        *os << w.out.size() << " entries in out; beside it:";
        for (const std::string& name : w.box)
            *os << ' ' << name;
    }
};

Written written(const TempDirectory& box) { return {snapshot(box.path("out")), namesIn(box.root())}; }

// The old and the new content of "out" for one kind of write, each made by
// the shipped vc-jury in a box of its own.
struct Contents {
    std::optional<std::vector<std::string>> oldArguments;  // none: "out" is missing before the write
    std::vector<std::string> newArguments;
    Snapshot before;
    Snapshot after;
    std::vector<std::string> boxNames;  // of a box after a clean write
    std::shared_ptr<TempDirectory> old = std::make_shared<TempDirectory>();  // a box holding the old content
};

Snapshot madeBy(const std::vector<std::string>& arguments, std::vector<std::string>* boxNames = nullptr)
{
    const TempDirectory box;
    writeGraphs(box);
    const Finished made = support::run(tool(JURY_EXECUTABLE, arguments), box);
    EXPECT_EQ(made.exitCode, 0) << made.console;
    if (boxNames != nullptr)
        *boxNames = namesIn(box.root());
    return snapshot(box.path("out"));
}

Contents contents(std::optional<std::vector<std::string>> oldArguments, std::vector<std::string> newArguments)
{
    Contents c{std::move(oldArguments), std::move(newArguments), {}, {}, {}};
    writeGraphs(*c.old);
    if (c.oldArguments) {
        const Finished made = support::run(tool(JURY_EXECUTABLE, *c.oldArguments), *c.old);
        EXPECT_EQ(made.exitCode, 0) << made.console;
        c.before = snapshot(c.old->path("out"));
    }
    c.after = madeBy(c.newArguments, &c.boxNames);
    EXPECT_NE(c.before, c.after);
    return c;
}

// A box holding the old content, ready for the write.
void prepare(const TempDirectory& box, const Contents& c)
{
    fs::copy(c.old->root(), box.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// The shipped check accepts the reference output of every test the
// content holds, against its answer file: in a test folder of make's, or
// in each of a package's tests/NN.
void expectAccepted(const Snapshot& content)
{
    if (content.contains(""))
        return;  // a graph file that generate wrote holds no test
    const TempDirectory box;
    std::vector<std::string> tests;
    for (const auto& [name, bytes] : content) {
        if (bytes != "/")
            box.write("t/" + name, bytes);
        if (name.ends_with("output.txt"))
            tests.push_back(fs::path(name).parent_path().string());
    }
    EXPECT_FALSE(tests.empty());
    for (const std::string& test : tests) {
        const std::string at = test.empty() ? "t/" : "t/" + test + "/";
        const Finished check =
            support::run(support::shippedCheck({at + "input.txt", at + "output.txt", at + "answer.txt"}), box);
        EXPECT_EQ(check.exitCode, 0) << at << ": " << check.console;
    }
}

struct WriteCase {
    std::string name;
    std::optional<std::vector<std::string>> oldArguments;
    std::vector<std::string> newArguments;

    friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<std::string> generateArguments(const std::string& family)
{
    return {"generate", family, "--seed", "1", "--out", "out"};
}

// make over an older test and into nothing; package over an older package
// (three graphs, then two of them in another order) and into nothing;
// generate over an older file and into nothing.
std::vector<WriteCase> writeCases()
{
    return {
        {"generate_over_a_file", generateArguments("tree:n=5"), generateArguments("tree:n=6")},
        {"generate_into_nothing", std::nullopt, generateArguments("tree:n=6")},
        {"make_over_a_test", makeArguments("triangle.clq"), makeArguments("path.clq")},
        {"make_into_nothing", std::nullopt, makeArguments("path.clq")},
        {"package_over_a_package", packageArguments({"triangle.clq", "path.clq", "star.clq"}),
         packageArguments({"path.clq", "triangle.clq"})},
        {"package_into_nothing", std::nullopt, packageArguments({"path.clq", "triangle.clq"})},
    };
}

class Write : public testing::TestWithParam<WriteCase> {
protected:
    const Contents c = contents(GetParam().oldArguments, GetParam().newArguments);

    Finished faulty(const TempDirectory& box, std::vector<support::Environment> faults) const
    {
        return support::run(withFaults(c.newArguments, std::move(faults)), box);
    }

    // After a run that ended, the new content in place; what a fault left
    // beside it (an old tree not yet removed, the lock file) is gone after
    // the next run.
    void expectNewContentAndCleanAfterTheNextRun(const TempDirectory& box) const
    {
        EXPECT_EQ(written(box).out, c.after);
        if (written(box).box == c.boxNames)
            return;
        const Finished next = faulty(box, {});
        EXPECT_EQ(next.exitCode, 0) << next.console;
        EXPECT_EQ(written(box).out, c.after);
        EXPECT_EQ(written(box).box, c.boxNames);
    }

    // A run that failed: exit 1, the old content exactly, nothing beside it.
    void expectUntouched(const TempDirectory& box, const Finished& run, const std::string& reason) const
    {
        EXPECT_EQ(run.exitCode, 1) << run.console;
        EXPECT_TRUE(run.console.starts_with("vc-jury " + c.newArguments[0] + ": cannot ")) << run.console;
        EXPECT_TRUE(run.console.ends_with(": " + reason + "\n")) << run.console;
        EXPECT_EQ(written(box).out, c.before);
        EXPECT_EQ(written(box).box, namesIn(c.old->root()));
    }
};

// Kill vc-jury at each step of the write in turn (before each step and
// halfway through each file): the old content or the new is there, whole;
// the next run takes over what the killed one left and leaves nothing
// beside the destination.
TEST_P(Write, AKillAtEveryStepLeavesTheOldOrTheNewContent)
{
    expectAccepted(c.after);
    if (GetParam().oldArguments)
        expectAccepted(c.before);
    int oldSeen = 0;
    int newSeen = 0;
    for (int step = 1;; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        const TempDirectory box;
        prepare(box, c);
        const Finished killed = faulty(box, {{"VC_JURY_FAULT_STEP", std::to_string(step)}, {"VC_JURY_FAULT", "kill"}});
        const Snapshot left = snapshot(box.path("out"));
        EXPECT_TRUE(left == c.before || left == c.after);
        oldSeen += left == c.before ? 1 : 0;
        newSeen += left == c.after ? 1 : 0;
        const Finished next = faulty(box, {});
        EXPECT_EQ(next.exitCode, 0) << next.console;
        EXPECT_EQ(written(box).out, c.after);
        EXPECT_EQ(written(box).box, c.boxNames);
        if (killed.exitCode == 0)
            break;  // past the last step
        ASSERT_EQ(killed.exitCode, -SIGKILL) << killed.console;
        ASSERT_LT(step, 500);
    }
    // The kills fell both before and after the content changed.
    EXPECT_GT(oldSeen, 0);
    EXPECT_GT(newSeen, 1);
}

// Fail each step in turn with an I/O error: exit 1 with the reason, the
// old content exactly, and nothing left beside it. A step after the new
// content is in place (removing the old, removing the lock file) that
// fails is left for the next run.
TEST_P(Write, AFailedStepLeavesTheOldContentAndNothingElse)
{
    for (int step = 1;; ++step) {
        SCOPED_TRACE("failed at step " + std::to_string(step));
        const TempDirectory box;
        prepare(box, c);
        const Finished failed = faulty(box, {{"VC_JURY_FAULT_STEP", std::to_string(step)}, {"VC_JURY_FAULT", "fail"}});
        if (failed.exitCode != 0) {
            expectUntouched(box, failed, "Input/output error");
            ASSERT_LT(step, 500);
            continue;
        }
        const bool clean = written(box).box == c.boxNames;
        expectNewContentAndCleanAfterTheNextRun(box);
        if (clean)
            break;  // past the last step
    }
}

// The disk fills up at each file in turn: exit 1 naming the file and the
// reason, the old content exactly, nothing left beside it.
TEST_P(Write, AFullDiskAtAnyFileLeavesTheOldContent)
{
    for (int file = 1;; ++file) {
        SCOPED_TRACE("full at file " + std::to_string(file));
        const TempDirectory box;
        prepare(box, c);
        const Finished full = faulty(box, {{"VC_JURY_FAULT_NO_SPACE", std::to_string(file)}});
        if (full.exitCode == 0) {
            EXPECT_EQ(written(box).out, c.after);
            EXPECT_EQ(written(box).box, c.boxNames);
            break;
        }
        expectUntouched(box, full, "No space left on device");
        ASSERT_LT(file, 200);
    }
}

// A second run on a destination whose lock another holds is refused (exit
// 2), nothing touched; once the lock is free the write goes through and
// the lock file is gone.
TEST_P(Write, ASecondRunOnTheSameDestinationIsRefused)
{
    const TempDirectory box;
    prepare(box, c);
    const Snapshot before = snapshot(box.path("out"));
    const int lock = ::open(box.path(".vc-jury-lock.out").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    const Finished refused = support::run(tool(JURY_EXECUTABLE, c.newArguments), box);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.console.starts_with("vc-jury " + c.newArguments[0] +
                                            ": out is being written by another run of vc-jury (it holds /"))
        << refused.console;
    EXPECT_TRUE(refused.console.ends_with("/.vc-jury-lock.out); nothing written\n")) << refused.console;
    EXPECT_EQ(snapshot(box.path("out")), before);
    ::close(lock);
    const Finished next = support::run(tool(JURY_EXECUTABLE, c.newArguments), box);
    EXPECT_EQ(next.exitCode, 0) << next.console;
    EXPECT_EQ(written(box).out, c.after);
    EXPECT_EQ(written(box).box, c.boxNames);
}

INSTANTIATE_TEST_SUITE_P(Jury, Write, testing::ValuesIn(writeCases()), e2e::caseName<WriteCase>);

// A real limit on the size of a file (RLIMIT_FSIZE, set in the child): a
// write past it fails (exit 1) and the old content stays. make's answer
// file and package's programs are over the limits below.
TEST(WriteSafety, AFileSizeLimitLeavesTheOldContent)
{
    struct LimitCase {
        WriteCase write;
        rlim_t bytes;
    };
    std::string edges;
    int edgeCount = 0;
    for (int u = 1; u <= 40; ++u)
        for (int v = u + 1; v <= 40; v += 2, ++edgeCount)
            edges += "e " + std::to_string(u) + " " + std::to_string(v) + "\n";
    const std::string dense = "p edge 40 " + std::to_string(edgeCount) + "\n" + edges;
    const std::vector<LimitCase> cases = {
        {{"make", makeArguments("triangle.clq"), makeArguments("dense.clq")}, 2000},
        {{"package", packageArguments({"triangle.clq", "path.clq", "star.clq"}),
          packageArguments({"path.clq"}, programsFolder())},
         100000},
    };
    for (const LimitCase& l : cases) {
        SCOPED_TRACE(l.write.name);
        const TempDirectory box;
        writeGraphs(box);
        box.write("dense.clq", dense);
        ASSERT_EQ(support::run(tool(JURY_EXECUTABLE, *l.write.oldArguments), box).exitCode, 0);
        const Written before = written(box);
        Launch limited = tool(JURY_EXECUTABLE, l.write.newArguments);
        limited.beforeExec = [bytes = l.bytes] {
            const rlimit limit{bytes, bytes};
            return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? 0 : 126;
        };
        const Finished run = support::run(limited, box);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.console.find(": File too large\n"), std::string::npos) << run.console;
        EXPECT_EQ(written(box), before);
    }
}

// Standard output on a full device: the report cannot be written, which
// is a failure (exit 1); the test itself is written whole.
TEST(WriteSafety, AReportThatCannotBeWrittenFails)
{
    const TempDirectory box;
    writeGraphs(box);
    Launch full = tool(JURY_EXECUTABLE, makeArguments("path.clq"));
    full.writesStandardOutput = false;
    full.beforeExec = [] {
        const int device = ::open("/dev/full", O_WRONLY);
        return device >= 0 && ::dup2(device, STDOUT_FILENO) >= 0 ? 0 : 126;
    };
    const Finished run = support::run(full, box);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.console, "vc-jury make: cannot write the report to standard output\n");
    EXPECT_EQ(written(box).out, madeBy(makeArguments("path.clq")));
}

// A package over an older one of three graphs is exactly the package of
// the two: no trace of the third in any judge's layout.
TEST(WriteSafety, APackageReplacesAnOlderOneWhole)
{
    const Snapshot fresh = madeBy(packageArguments({"path.clq", "triangle.clq"}));
    const TempDirectory box;
    writeGraphs(box);
    ASSERT_EQ(support::run(tool(JURY_EXECUTABLE, packageArguments({"triangle.clq", "path.clq", "star.clq"})), box)
                  .exitCode,
              0);
    ASSERT_TRUE(box.exists("out/tests/03/input.txt"));
    const Finished again = support::run(tool(JURY_EXECUTABLE, packageArguments({"path.clq", "triangle.clq"})), box);
    EXPECT_EQ(again.exitCode, 0) << again.console;
    EXPECT_EQ(snapshot(box.path("out")), fresh);
    EXPECT_TRUE(fresh.contains(".vc-jury-package"));
}

struct RefusedCase {
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> present;  // files in the box; "" ending in / a folder
    std::string message;
};

// The run is refused, exit 2, with the message, and nothing in the box
// changes.
void expectRefusedUntouched(const RefusedCase& r)
{
    SCOPED_TRACE(r.message);
    const TempDirectory box;
    writeGraphs(box);
    for (const auto& [name, bytes] : r.present)
        if (name.ends_with("/"))
            fs::create_directories(box.path(name));
        else
            box.write(name, bytes);
    const Snapshot before = snapshot(box.root());
    const Finished run = support::run(tool(JURY_EXECUTABLE, r.arguments), box);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.console, r.message);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(snapshot(box.root()), before);
}

// A folder that is not ours is refused before any work, exit 2, nothing
// touched: package into a folder without the package's marker, make into
// a folder holding more than a test's three files.
TEST(WriteSafety, AFolderThatIsNotOursIsRefused)
{
    const std::vector<RefusedCase> cases = {
        {packageArguments({"path.clq"}), {{"out/notes.txt", "mine"}},
         "vc-jury package: out is not empty and not a package written by vc-jury (it has no .vc-jury-package); "
         "nothing written\n"},
        {packageArguments({"path.clq"}), {{"out/tests/01/input.txt", "1 0\n1\n"}},
         "vc-jury package: out is not empty and not a package written by vc-jury (it has no .vc-jury-package); "
         "nothing written\n"},
        {makeArguments("path.clq"), {{"out/input.txt", "old"}, {"out/notes.txt", "mine"}},
         "vc-jury make: out holds notes.txt, which is not one of a test's input.txt, answer.txt and output.txt; "
         "nothing written\n"},
        {makeArguments("path.clq"), {{"out/input.txt", "old"}, {"out/output.txt/", ""}},
         "vc-jury make: out holds output.txt, which is not one of a test's input.txt, answer.txt and output.txt; "
         "nothing written\n"},
        {makeArguments("path.clq"), {{"out", "a file"}}, "vc-jury make: out is not a folder; nothing written\n"},
    };
    for (const RefusedCase& r : cases)
        expectRefusedUntouched(r);
}

// The package folder is the tool's alone: what a run reads (or writes
// beside the package) inside it is refused before any work, by name, and
// nothing is touched, so a manifest or a graph kept there cannot vanish
// with the old package.
TEST(WriteSafety, NothingTheRunUsesMayLieInsideThePackageFolder)
{
    const std::string manifest = "vc-jury manifest 1\ntest 01\ngraph out/mine/path.clq\n";
    const std::vector<std::string> settings = {"--programs", "programs", "--no-pdf", "--no-submission-runs"};
    const auto with = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), settings.begin(), settings.end());
        return arguments;
    };
    const std::vector<RefusedCase> cases = {
        {with({"package", "--manifest", "out/m.txt", "--out", "out"}),
         {{"out/m.txt", "vc-jury manifest 1\ntest 01\ngraph ../path.clq\n"}},
         "vc-jury package: the manifest out/m.txt lies inside out, which the package replaces whole: keep it "
         "outside; nothing written\n"},
        {with({"package", "--manifest", "m.txt", "--out", "./out/"}), {{"m.txt", manifest}, {"out/mine/path.clq", kPath}},
         "vc-jury package: test 01's graph ./out/mine/path.clq lies inside ./out/, which the package replaces whole: "
         "keep it outside; nothing written\n"},
        {with({"package", "--manifest", "m.txt", "--out", "out"}),
         {{"m.txt", "vc-jury manifest 1\ntest 01\ngraph path.clq\nweights file out/w.txt\n"}, {"out/w.txt", "1 2 3\n"}},
         "vc-jury package: test 01's weights ./out/w.txt lies inside out, which the package replaces whole: keep it "
         "outside; nothing written\n"},
        {with({"package", "--graphs", "out/g", "--out", "out"}), {{"out/g/path.clq", kPath}},
         "vc-jury package: the graphs out/g lies inside out, which the package replaces whole: keep it outside; "
         "nothing written\n"},
        {with({"package", "--graphs", "path.clq", "--write-manifest", "out/m.txt", "--out", "out"}), {},
         "vc-jury package: the manifest out/m.txt lies inside out, which the package replaces whole: keep it "
         "outside; nothing written\n"},
        {{"package", "--graphs", "path.clq", "--out", "out", "--programs", "out/bin", "programs", "--no-pdf",
          "--no-submission-runs"},
         {{"out/bin/check", "#!/bin/sh\n"}},
         "vc-jury package: --programs out/bin lies inside out, which the package replaces whole: keep it outside; "
         "nothing written\n"},
        {with({"package", "--graphs", "path.clq", "--out", "."}), {},
         "vc-jury package: the graphs path.clq lies inside ., which the package replaces whole: keep it outside; "
         "nothing written\n"},
    };
    for (const RefusedCase& c : cases)
        expectRefusedUntouched(c);
}

// An old package that holds a file the tool did not write (a solution the
// jury added, a note, a folder of its own) is refused by name, never
// emptied; the files an older package wrote that the new one does not
// (a test left out) are the tool's to replace. verify --package names the
// same files, a folder of them once.
TEST(WriteSafety, AFileThePackageDidNotWriteIsNeverLost)
{
    const TempDirectory box;
    writeGraphs(box);
    ASSERT_EQ(support::run(tool(JURY_EXECUTABLE, packageArguments({"triangle.clq", "path.clq", "star.clq"})), box)
                  .exitCode,
              0);
    box.write("out/kattis/submissions/accepted/mine.cpp", "int main() {}\n");
    box.write("out/NOTES.md", "ours\n");
    for (int i = 0; i < 30; ++i)
        box.write("out/check/stray/deep/" + std::to_string(i), "x");
    const Snapshot before = snapshot(box.root());
    const Finished run = support::run(tool(JURY_EXECUTABLE, packageArguments({"path.clq", "triangle.clq"})), box);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.console,
              "vc-jury package: out holds what vc-jury did not write: NOTES.md, check/stray/: 30 files, "
              "kattis/submissions/accepted/mine.cpp; the package replaces the folder whole, so move them out (the "
              "jury's own submissions come in through the manifest); nothing written\n");
    EXPECT_EQ(snapshot(box.root()), before);

    const Finished verified = support::run(tool(JURY_EXECUTABLE, {"verify", "--package", "out", "--quiet"}), box);
    EXPECT_EQ(verified.exitCode, 1);
    for (const std::string line : {"extra: NOTES.md\n", "extra: check/stray/: 30 files\n",
                                   "extra: kattis/submissions/accepted/mine.cpp\n"})
        EXPECT_NE(verified.console.find(line), std::string::npos) << verified.console;

    fs::remove_all(box.path("out/check/stray"));
    fs::remove(box.path("out/NOTES.md"));
    fs::remove(box.path("out/kattis/submissions/accepted/mine.cpp"));
    const Finished fewer = support::run(tool(JURY_EXECUTABLE, packageArguments({"path.clq", "triangle.clq"})), box);
    EXPECT_EQ(fewer.exitCode, 0) << fewer.console;
    EXPECT_FALSE(box.exists("out/tests/03"));

    // An earlier version's marker lists no files: what the new package
    // writes is all the tool may replace.
    box.write("out/.vc-jury-package", "A problem package written by vc-jury.\n");
    box.write("out/tests/03/input.txt", "old\n");
    const Snapshot earlier = snapshot(box.root());
    const Finished upgraded = support::run(tool(JURY_EXECUTABLE, packageArguments({"path.clq", "triangle.clq"})), box);
    EXPECT_EQ(upgraded.exitCode, 2);
    EXPECT_NE(upgraded.console.find("out holds what vc-jury did not write: tests/03/: 1 file;"), std::string::npos)
        << upgraded.console;
    EXPECT_EQ(snapshot(box.root()), earlier);
}

// A symbolic link is never written through: not at the destination,
// however its name is written, nor in place of the lock file beside it.
// Exit 2 or 1, nothing touched, and nothing made where the link leads.
TEST(WriteSafety, ASymbolicLinkIsNeverWrittenThrough)
{
    struct LinkCase {
        std::string out;
        std::string link;  // made to lead to "real"
        int exitCode;
        std::string message;  // the console after "vc-jury make: "
    };
    const std::vector<LinkCase> cases = {
        {"out", "out", 2, "out is a symbolic link: name the folder itself; nothing written"},
        {"out/", "out", 2, "out/ is a symbolic link: name the folder itself; nothing written"},
        {"out//", "out", 2, "out// is a symbolic link: name the folder itself; nothing written"},
        {"./out/.", "out", 2, "./out/. is a symbolic link: name the folder itself; nothing written"},
        {"out", ".vc-jury-lock.out", 1, "cannot lock {box}/.vc-jury-lock.out: Too many levels of symbolic links"},
    };
    for (const LinkCase& c : cases) {
        for (const bool realIsThere : {false, true}) {
            SCOPED_TRACE(c.out + ", " + c.link + (realIsThere ? " leading to a test" : " leading nowhere"));
            const TempDirectory box;
            writeGraphs(box);
            // Where the link leads: a test in its own folder, or a file.
            if (realIsThere && c.link == "out") {
                ASSERT_EQ(support::run(tool(JURY_EXECUTABLE, makeArguments("path.clq")), box).exitCode, 0);
                fs::rename(box.path("out"), box.path("real"));
            } else if (realIsThere) {
                box.write("real", "mine");
            }
            fs::create_symlink("real", box.path(c.link));
            const Snapshot before = snapshot(box.root());
            const Finished run =
                support::run(tool(JURY_EXECUTABLE, {"make", "--graph", "triangle.clq", "--out", c.out}), box);
            std::string message = c.message;
            if (const std::size_t at = message.find("{box}"); at != std::string::npos)
                message.replace(at, 5, box.root().string());
            EXPECT_EQ(run.exitCode, c.exitCode);
            EXPECT_EQ(run.console, "vc-jury make: " + message + "\n");
            EXPECT_EQ(snapshot(box.root()), before);
            EXPECT_TRUE(fs::is_symlink(box.path(c.link)));
        }
    }
}

}  // namespace

namespace {

// A package made from a manifest, whose proofs the run writes back: the
// package folder and the manifest beside it.
struct ManifestRun {
    std::vector<std::string> arguments = {"package", "--manifest", "m.txt", "--out",   "out", "--programs",
                                          "programs", "--no-pdf", "--no-submission-runs"};
    std::string manifest = "vc-jury manifest 1\ntest 01\ngraph path.clq\n\ntest 02\ngraph triangle.clq\n";

    // The box with an older package (of the star) and the manifest without
    // its proofs.
    void prepare(const TempDirectory& box) const
    {
        writeGraphs(box);
        ASSERT_EQ(support::run(tool(JURY_EXECUTABLE, packageArguments({"star.clq"})), box).exitCode, 0);
        box.write("m.txt", manifest);
    }
};

struct PackageAndManifest {
    Snapshot out;
    std::string manifest;
    std::vector<std::string> box;
    friend bool operator==(const PackageAndManifest&, const PackageAndManifest&) = default;
    friend void PrintTo(const PackageAndManifest& p, std::ostream* os)
    {
        *os << p.out.size() << " entries in out, the manifest:\n" << p.manifest << "beside them:";
        for (const std::string& name : p.box)
            *os << ' ' << name;
    }
};

// The proofs' measured seconds masked: a run after a fault solves again,
// in its own time.
PackageAndManifest packageAndManifest(const TempDirectory& box)
{
    return {snapshot(box.path("out")), jury_e2e::withoutSolversAndSeconds(box.read("m.txt").value_or("")),
            namesIn(box.root())};
}

}  // namespace

// The manifest is written with its package, in one step under both locks:
// a failed step leaves both as they were (the package put back when the
// manifest cannot take its place), a kill leaves both old, both new, or
// (killed between the two renames) the package new and the manifest old,
// whose next run proves the tests again; the next run ends with both new.
TEST(WriteSafety, AManifestIsWrittenWithItsPackageOrNotAtAll)
{
    const ManifestRun r;
    const TempDirectory first;
    r.prepare(first);
    const PackageAndManifest before = packageAndManifest(first);
    ASSERT_EQ(support::run(tool(JURY_EXECUTABLE, r.arguments), first).exitCode, 0);
    const PackageAndManifest after = packageAndManifest(first);
    ASSERT_NE(after.manifest, before.manifest);
    ASSERT_NE(after.out, before.out);

    for (const std::string fault : {"fail", "kill"}) {
        int between = 0;
        for (int step = 1;; ++step) {
            SCOPED_TRACE(fault + " at step " + std::to_string(step));
            ASSERT_LT(step, 500);
            const TempDirectory box;
            r.prepare(box);
            const Finished run =
                support::run(withFaults(r.arguments, {{"VC_JURY_FAULT_STEP", std::to_string(step)}, {"VC_JURY_FAULT", fault}}), box);
            const PackageAndManifest left = packageAndManifest(box);
            if (run.exitCode == 0 && left == after)
                break;  // past the last step
            if (fault == "fail" && run.exitCode != 0) {
                EXPECT_EQ(run.exitCode, 1) << run.console;
                EXPECT_EQ(left, before);
            } else if (left.out == after.out && left.manifest == before.manifest) {
                ++between;
            } else {
                EXPECT_TRUE(left.out == before.out || left.out == after.out);
                EXPECT_EQ(left.manifest, left.out == before.out ? before.manifest : after.manifest);
            }
            const Finished next = support::run(withFaults(r.arguments, {}), box);
            EXPECT_EQ(next.exitCode, 0) << next.console;
            EXPECT_EQ(packageAndManifest(box), after);
        }
        // Killed before the package folder's sync or before the manifest's
        // rename; a failed step there puts the old package back.
        EXPECT_LE(between, fault == "kill" ? 2 : 0);
    }
}

// A run refused because another run holds the package's lock, or the
// manifest's, writes neither.
TEST(WriteSafety, ARunRefusedByALockWritesNeitherPackageNorManifest)
{
    const ManifestRun r;
    for (const std::string held : {".vc-jury-lock.out", ".vc-jury-lock.m.txt"}) {
        SCOPED_TRACE(held);
        const TempDirectory box;
        r.prepare(box);
        const int lock = ::open(box.path(held).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        ASSERT_GE(lock, 0);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        const PackageAndManifest before = packageAndManifest(box);
        const Finished refused = support::run(tool(JURY_EXECUTABLE, r.arguments), box);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_TRUE(refused.console.ends_with("/" + held + "); nothing written\n")) << refused.console;
        EXPECT_EQ(packageAndManifest(box), before);
        ::close(lock);
    }
}

// Typesetting a statement into a PDF with pdflatex (Debian: the part
// `statement` of .ci/install), in a fresh temporary folder, without a shell
// and within a time limit. The typesetter's log is kept only when it fails.
#pragma once

#include <optional>
#include <string>

namespace jury {

struct Typesetter {
    std::string program;  // pdflatex's path
};

// pdflatex from PATH; nullopt when it is not installed.
std::optional<Typesetter> findTypesetter();

// The PDF of a whole LaTeX document (UTF-8). Throws std::runtime_error that
// names the folder where the log is kept when pdflatex fails or runs out
// of time.
std::string typeset(const Typesetter& typesetter, const std::string& document, double timeLimitSeconds = 120);

}  // namespace jury

// What a long command shows while it works: one line on standard error,
// rewritten in place, when standard error is a terminal; nothing in a pipe
// or a file, nor when the user asks for quiet.
#pragma once

#include <mutex>
#include <string>

namespace jury {

class ProgressLine {
public:
    // Shown only when wanted and standard error is a terminal.
    explicit ProgressLine(bool wanted);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Whether the line is shown at all: wanted, on a terminal.
    [[nodiscard]] bool shown() const { return shown_; }
    // The line says text now.
    void show(const std::string& text);
    // The line is taken away, so that other text can be written; the next
    // show() writes it again.
    void clear();

private:
    bool shown_;
    bool onScreen_ = false;
    std::mutex mutex_;
};

}  // namespace jury

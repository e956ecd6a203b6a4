// The checker's messages, in the two languages it speaks.
//
// Every message is written once in Russian (code page 866, the checker's
// own) and once in English (ASCII, which is also valid code page 866), side
// by side where it is used. A run speaks one language, Russian unless a
// front end chose English before the run began.
#pragma once

#include <string_view>

struct Message {
    std::string_view russian;
    std::string_view english;
};

enum class Language : unsigned char { Russian, English };

// The language of this run.
extern Language language;

// The message in the language of this run.
inline std::string_view text(const Message& message)
{
    return language == Language::English ? message.english : message.russian;
}

#include "embedded_files.hpp"

#include <stdexcept>
#include <string>

namespace jury {

std::string_view embeddedFile(std::string_view name)
{
    for (const EmbeddedFile& file : embeddedFiles())
        if (file.name == name)
            return file.text;
    throw std::logic_error("vc-jury was built without " + std::string(name));
}

}  // namespace jury

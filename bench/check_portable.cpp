// check-portable: check with the portable number decoder only, whatever the
// processor, so that the benchmark can measure that path too. Never
// installed.
#include "number_run.hpp"
#include "output_check.hpp"

int main(int argc, char** argv)
{
    number_run::choosePath(number_run::Path::Portable);
    runCheck(argc, argv);
}

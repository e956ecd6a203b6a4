// check: the checker of a minimum-weight vertex cover.
//
//   check <input file> <output file> <answer file> [<result file>]
#include "output_check.hpp"

int main(int argc, char** argv) { runCheck(argc, argv); }

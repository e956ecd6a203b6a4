// Wrong: the accepted solution, printing its cover from the highest vertex
// down. The cover and its weight are right, but the vertices are not in
// increasing order: a partial answer, which Kattis and DOMjudge reject.
// vc-jury writes this file into a package with the accepted solution in
// place of the #include, so that it stays one file.
#define VC_PRINT_DESCENDING
#include "../accepted/vertex_cover.cpp"

/* A maximum-weight independent set by Cliquer, as a plain C call: Cliquer's
 * headers are C that no C++ compiler accepts, so only this file includes
 * them. */
#ifndef JURY_CLIQUER_BRIDGE_H
#define JURY_CLIQUER_BRIDGE_H

#ifdef __cplusplus
extern "C" {
#endif

struct jury_independent_set {
    int complete; /* 1: members is a maximum-weight independent set */
    int weight;   /* its weight; when not complete, the heaviest found so far */
    int count;    /* members[0..count-1] when complete */
};

/* Vertices 0..n-1 of weights[i] >= 1 (adding up to at most INT_MAX), edges
 * (edge_u[k], edge_v[k]) for k < edge_count. Searches the complement graph
 * for a maximum-weight clique, giving up once seconds of wall time have
 * passed. members must have room for n numbers. */
struct jury_independent_set jury_max_weight_independent_set(int n, const int *weights, long edge_count,
                                                             const int *edge_u, const int *edge_v,
                                                             double seconds, int *members);

#ifdef __cplusplus
}
#endif

#endif

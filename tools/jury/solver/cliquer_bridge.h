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
    int weight;   /* its weight; when not complete, the heaviest found */
    int count;    /* members[0..count-1] when complete */
};

/* Called whenever the search has found a heavier independent set. */
typedef void (*jury_progress)(int best_weight, void *context);

/* Vertices 0..n-1 of weights[i] >= 1 (adding up to at most INT_MAX), edges
 * (edge_u[k], edge_v[k]) for k < edge_count. Searches the complement graph
 * for a maximum-weight clique to the end: it has no time limit (Cliquer
 * looks at the clock only between the steps of its outer loop, and a search
 * stopped there ends with Cliquer's assertion text), so a caller with a
 * deadline runs it in a process it can end. members must have room for n
 * numbers. on_progress may be NULL. */
struct jury_independent_set jury_max_weight_independent_set(int n, const int *weights, long edge_count,
                                                             const int *edge_u, const int *edge_v, int *members,
                                                             jury_progress on_progress, void *context);

#ifdef __cplusplus
}
#endif

#endif

#include "cliquer_bridge.h"

#include <cliquer/cliquer.h>

struct search_clock {
    double seconds;
    int gave_up;
    int best_weight;
    jury_progress on_progress;
    void *context;
};

/* Called by Cliquer after each vertex of its outer loop with the heaviest
 * clique weight so far (max) and the wall time since the search began. */
static boolean keep_searching(int level, int i, int n, int max, double user_time, double real_time,
                              clique_options *opts)
{
    struct search_clock *clock = (struct search_clock *)opts->user_data;
    (void)i;
    (void)n;
    (void)user_time;
    if (level == 1 && max > clock->best_weight) {
        clock->best_weight = max;
        if (clock->on_progress != NULL)
            clock->on_progress(max, clock->context);
    }
    if (real_time >= clock->seconds) {
        clock->gave_up = 1;
        return FALSE;
    }
    return TRUE;
}

/* The complement of the given graph: every pair, less the given edges. */
static graph_t *complement_graph(int n, const int *weights, long edge_count, const int *edge_u, const int *edge_v)
{
    graph_t *g = graph_new(n);
    int i, j;
    long k;
    for (i = 0; i < n; i++) {
        g->weights[i] = weights[i];
        for (j = i + 1; j < n; j++)
            GRAPH_ADD_EDGE(g, i, j);
    }
    for (k = 0; k < edge_count; k++)
        GRAPH_DEL_EDGE(g, edge_u[k], edge_v[k]);
    return g;
}

struct jury_independent_set jury_max_weight_independent_set(int n, const int *weights, long edge_count,
                                                             const int *edge_u, const int *edge_v,
                                                             double seconds, int *members,
                                                             jury_progress on_progress, void *context)
{
    struct jury_independent_set result = {0, 0, 0};
    struct search_clock clock = {0.0, 0, 0, NULL, NULL};
    clique_options opts;
    graph_t *g;
    set_t clique;
    int i;

    clock.seconds = seconds;
    clock.on_progress = on_progress;
    clock.context = context;
    opts.reorder_function = reorder_by_default;
    opts.reorder_map = NULL;
    opts.time_function = keep_searching;
    opts.output = NULL;
    opts.user_function = NULL;
    opts.user_data = &clock;
    opts.clique_list = NULL;
    opts.clique_list_length = 0;

    g = complement_graph(n, weights, edge_count, edge_u, edge_v);
    clique = clique_find_single(g, 0, 0, FALSE, &opts);
    if (clique != NULL && !clock.gave_up) {
        result.complete = 1;
        for (i = 0; i < n; i++)
            if (SET_CONTAINS(clique, i)) {
                members[result.count++] = i;
                result.weight += weights[i];
            }
    } else {
        result.weight = clock.best_weight;
    }
    if (clique != NULL)
        set_free(clique);
    graph_free(g);
    return result;
}

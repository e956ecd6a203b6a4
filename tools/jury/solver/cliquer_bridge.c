#include "cliquer_bridge.h"

#include <cliquer/cliquer.h>

struct search_progress {
    int best_weight;
    jury_progress on_progress;
    void *context;
};

/* Called by Cliquer after each vertex of its outer loop with the heaviest
 * clique weight so far (max). It never stops the search: a search stopped
 * here frees Cliquer's current clique twice, which Cliquer's own assertion
 * reports on standard error. */
static boolean report_progress(int level, int i, int n, int max, double user_time, double real_time,
                               clique_options *opts)
{
    struct search_progress *progress = (struct search_progress *)opts->user_data;
    (void)i;
    (void)n;
    (void)user_time;
    (void)real_time;
    if (level == 1 && max > progress->best_weight) {
        progress->best_weight = max;
        if (progress->on_progress != NULL)
            progress->on_progress(max, progress->context);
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
                                                             const int *edge_u, const int *edge_v, int *members,
                                                             jury_progress on_progress, void *context)
{
    struct jury_independent_set result = {0, 0, 0};
    struct search_progress progress = {0, NULL, NULL};
    clique_options opts;
    graph_t *g;
    set_t clique;
    int i;

    progress.on_progress = on_progress;
    progress.context = context;
    opts.reorder_function = reorder_by_default;
    opts.reorder_map = NULL;
    opts.time_function = report_progress;
    opts.output = NULL;
    opts.user_function = NULL;
    opts.user_data = &progress;
    opts.clique_list = NULL;
    opts.clique_list_length = 0;

    g = complement_graph(n, weights, edge_count, edge_u, edge_v);
    clique = clique_find_single(g, 0, 0, FALSE, &opts);
    if (clique != NULL) {
        result.complete = 1;
        for (i = 0; i < n; i++)
            if (SET_CONTAINS(clique, i)) {
                members[result.count++] = i;
                result.weight += weights[i];
            }
        set_free(clique);
    } else {
        result.weight = progress.best_weight;
    }
    graph_free(g);
    return result;
}

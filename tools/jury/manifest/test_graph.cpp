#include "test_graph.hpp"

namespace jury {
namespace {

Graph sourceGraph(const ManifestTest& test, const std::filesystem::path& base)
{
    if (test.source.generated())
        throw GraphError("generate is not available in this build (test " + test.name + ", generate " +
                         test.source.family + ")");
    return readGraph((base / test.source.file).string(), test.format);
}

}  // namespace

Graph testGraph(const ManifestTest& test, const std::filesystem::path& base)
{
    Graph graph = sourceGraph(test, base);
    checkLimits(graph, false);
    if (test.complement)
        graph = complement(graph);
    if (test.weights.starts_with("file "))
        graph.weights = makeWeights((base / test.weights.substr(5)).string(), graph.vertexCount);
    else if (test.weights != "own")
        graph.weights = makeWeights(test.weights, graph.vertexCount);
    checkLimits(graph, true);
    return graph;
}

}  // namespace jury

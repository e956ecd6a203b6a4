#include "test_graph.hpp"

#include "generate.hpp"

#include <string>

namespace jury {
namespace {

Graph sourceGraph(const ManifestTest& test, const std::filesystem::path& base)
{
    if (test.source.generated())
        return generate(parseFamily(test.source.family), test.source.seed).graph;
    return readGraph((base / test.source.file).string(), test.format, test.complement);
}

// A test the package's input validator would refuse, named by its graph
// and its name.
[[noreturn]] void refuse(const ManifestTest& test, const std::filesystem::path& base, const std::string& fault)
{
    const std::string source = test.source.generated() ? test.source.family : (base / test.source.file).string();
    throw GraphError(source + (test.complement ? ", complemented" : "") + " (test " + test.name + "): " + fault);
}

}  // namespace

Graph testGraph(const ManifestTest& test, const std::filesystem::path& base)
{
    Graph graph = sourceGraph(test, base);
    if (const std::string fault = testSizeFault(graph, test.complement); !fault.empty())
        refuse(test, base, fault);
    if (test.complement)
        graph = complement(graph);
    if (test.weights.starts_with("file "))
        graph.weights = makeWeights((base / test.weights.substr(5)).string(), graph.vertexCount);
    else if (test.weights != "own")
        graph.weights = makeWeights(test.weights, graph.vertexCount);
    if (const std::string fault = inputFormatFault(graph); !fault.empty())
        refuse(test, base, fault);
    return graph;
}

}  // namespace jury
